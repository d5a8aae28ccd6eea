/*
 * Reads a variant as the type asked for, with conversions among booleans and numbers in some
 * getters, and falls back to false, zero or empty when the held kind does not fit.
 */
#include "stage/Value.h"

namespace stage {

namespace {
// Static, so that the getters returning references have something to refer to after a mismatch.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
}  // namespace

bool Value::asBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* i = std::get_if<int>(&v_)) return *i != 0;
    return false;
}

int Value::asInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    // Drops the fraction toward zero: 2.9 gives 2.
    if (auto* d = std::get_if<double>(&v_)) return static_cast<int>(*d);
    return 0;
}

double Value::asDouble() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* i = std::get_if<int>(&v_)) return *i;
    return 0;
}

std::string Value::asString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return {};
}

const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&v_)) return *v;
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<ValueMap>(&v_)) return *m;
    return kEmptyMap;
}

}  // namespace stage
