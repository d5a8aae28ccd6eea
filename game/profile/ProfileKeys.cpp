/*
 * Reads settings by key through one checked lookup, storedValue, whose null result the three
 * public readers turn into 0, false or an empty string. Nothing is written back, so a value of the
 * wrong kind stays in the store and is logged again at each read.
 */
#include "profile/ProfileKeys.h"

#include "stage/Log.h"
#include "stage/UserDefault.h"
#include "stage/Value.h"

namespace {

// Words for the log line. The return after the switch covers a type value that matches no case.
const char* kindName(stage::Value::Type type) {
    switch (type) {
        case stage::Value::Type::Null:
            return "nothing";
        case stage::Value::Type::Bool:
            return "a boolean";
        case stage::Value::Type::Integer:
            return "an integer";
        case stage::Value::Type::Real:
            return "a real number";
        case stage::Value::Type::String:
            return "a string";
        case stage::Value::Type::Vector:
            return "an array";
        case stage::Value::Type::Map:
            return "a dictionary";
    }
    return "an unknown value";
}

// Returns the stored value of key when it has the expected kind; logs and returns null when the
// key holds another kind; returns null silently when it is absent.
const stage::Value* storedValue(const char* key, stage::Value::Type expected) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    if (!store) return nullptr;
    // The returned pointer refers into this map, so the readers copy the value out at once, before
    // a write could change or remove the entry.
    const stage::ValueMap& values = store->values();
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    if (it->second.getType() != expected) {
        stage::log("profile: \"%s\" holds %s instead of %s; reading the default", key,
                   kindName(it->second.getType()), kindName(expected));
        return nullptr;
    }
    return &it->second;
}

}  // namespace

int readProfileInteger(const char* key, int min, int max) {
    const stage::Value* value = storedValue(key, stage::Value::Type::Integer);
    if (!value) return 0;
    const int v = value->asInt();
    // Both bounds are allowed: with 0 to 7, a stored 7 reads 7 and a stored 8 reads 0. The
    // fallback is 0 even when min is greater.
    if (v < min || v > max) {
        stage::log("profile: \"%s\" holds %d, outside %d to %d; reading 0", key, v, min, max);
        return 0;
    }
    return v;
}

bool readProfileBool(const char* key) {
    const stage::Value* value = storedValue(key, stage::Value::Type::Bool);
    // A stored false and an absent key look the same to the caller.
    return value && value->asBool();
}

std::string readProfileString(const char* key) {
    const stage::Value* value = storedValue(key, stage::Value::Type::String);
    return value ? value->asString() : std::string();
}
