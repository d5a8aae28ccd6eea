/*
 * Parses layout JSON and gives checked, typed access to its values. The keyed readers handle a
 * missing key and pass present values to checks that throw LayoutError, with a message built from
 * the caller's description of the place. A key that is present but null counts as a wrong type,
 * not as missing.
 */
#include "LayoutDocument.h"

#include <climits>
#include <cmath>

namespace stage::ui::detail {

namespace {

// Must match the document's "format" string exactly; any other value is refused.
constexpr const char* kFormat = "tilepop-layout/1";

[[noreturn]] void fail(const std::string& message) {
    throw LayoutError(message);
}

// Shows a value in a message without dumping a whole (possibly huge or deep) structure.
std::string brief(const Json& v) {
    if (v.is_array()) return "an array of " + std::to_string(v.size());
    if (v.is_object()) return "an object";
    // The replace handler keeps dump from throwing on invalid UTF-8, which would hide the error
    // being reported.
    std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

}  // namespace

Json parseDocument(const std::string& text) {
    if (text.empty()) fail("the file is empty");
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // The library puts its own exception tag before "parse error"; cutting there leaves the
        // readable part with the position.
        auto colon = what.find("parse error");
        fail("not valid JSON (" + (colon == std::string::npos ? what : what.substr(colon)) + ")");
    }
    if (!doc.is_object()) fail("the document is not a JSON object");
    auto format = doc.find("format");
    if (format == doc.end()) fail("no \"format\" (expected \"" + std::string(kFormat) + "\")");
    if (!format->is_string() || format->get<std::string>() != kFormat)
        fail("\"format\" is " + brief(*format) + ", expected \"" + kFormat + "\"");
    // The result is discarded: this only makes a malformed size fail at parse time, even for a
    // caller that never reads it.
    if (doc.contains("size")) asPair(doc["size"], "\"size\"");
    return doc;
}

float asNumber(const Json& v, const std::string& what) {
    if (!v.is_number()) fail(what + " must be a number, not " + brief(v));
    double d = v.get<double>();
    // The limit is checked on the double, before narrowing to float.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) fail(what + " is out of range: " + brief(v));
    return static_cast<float>(d);
}

int asInteger(const Json& v, const std::string& what) {
    // The JSON parser stores non-negative whole numbers as unsigned. They are compared in that
    // type first, since a value above the long long range would change when read as signed.
    // 3000000000 is refused here, being above 2147483647.
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() > INT_MAX) fail(what + " is out of range: " + brief(v));
        return static_cast<int>(v.get<unsigned long long>());
    }
    // A number written with a fraction, even 3.0, is stored as floating point and refused.
    if (!v.is_number_integer()) fail(what + " must be a whole number, not " + brief(v));
    long long n = v.get<long long>();
    if (n < INT_MIN || n > INT_MAX) fail(what + " is out of range: " + brief(v));
    return static_cast<int>(n);
}

Vec2 asPair(const Json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 2) fail(what + " must be [x, y], not " + brief(v));
    return {asNumber(v[0], what + "[0]"), asNumber(v[1], what + "[1]")};
}

float number(const Json& obj, const char* key, float def, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? def : asNumber(*it, where + " \"" + key + "\"");
}

int integer(const Json& obj, const char* key, int def, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? def : asInteger(*it, where + " \"" + key + "\"");
}

bool boolean(const Json& obj, const char* key, bool def, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_boolean()) fail(where + " \"" + key + "\" must be true or false, not " + brief(*it));
    return it->get<bool>();
}

std::string string(const Json& obj, const char* key, const std::string& def, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_string()) fail(where + " \"" + key + "\" must be a string, not " + brief(*it));
    return it->get<std::string>();
}

Vec2 pair(const Json& obj, const char* key, Vec2 def, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? def : asPair(*it, where + " \"" + key + "\"");
}

Color4B color(const Json& obj, const char* key, Color4B def, bool withAlpha, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    std::string what = where + " \"" + key + "\"";
    size_t want = withAlpha ? 4 : 3;
    if (!it->is_array() || it->size() != want)
        fail(what + " must be " + (withAlpha ? "[r, g, b, a]" : "[r, g, b]") + ", not " + brief(*it));
    // Alpha starts at 255, so without alpha [255, 128, 0] becomes the opaque {255, 128, 0, 255}.
    uint8_t c[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < want; ++i) {
        int v = asInteger((*it)[i], what);
        // Checked before the cast, which would turn 256 into 0.
        if (v < 0 || v > 255) fail(what + " components must be 0..255, not " + brief(*it));
        c[i] = static_cast<uint8_t>(v);
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace stage::ui::detail
