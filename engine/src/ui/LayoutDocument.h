#pragma once
// Reading a layout document: the JSON text, its format tag, and typed access to its keys with
// errors that say where they are.

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "stage/Types.h"

namespace stage::ui::detail {

using Json = nlohmann::json;

// A problem in a layout document; the loader turns it into one log line.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses a layout document and checks its format tag; throws LayoutError.
Json parseDocument(const std::string& text);

// Typed reads of obj[key] (where names the object in messages); a missing key gives def, a key of the
// wrong type throws LayoutError.
float number(const Json& obj, const char* key, float def, const std::string& where);
int integer(const Json& obj, const char* key, int def, const std::string& where);
bool boolean(const Json& obj, const char* key, bool def, const std::string& where);
std::string string(const Json& obj, const char* key, const std::string& def, const std::string& where);
Vec2 pair(const Json& obj, const char* key, Vec2 def, const std::string& where);
// [r, g, b] or [r, g, b, a], components 0..255.
Color4B color(const Json& obj, const char* key, Color4B def, bool withAlpha, const std::string& where);

// Checks that a JSON value is a number / whole number / [x, y] and returns it.
float asNumber(const Json& v, const std::string& what);
int asInteger(const Json& v, const std::string& what);
Vec2 asPair(const Json& v, const std::string& what);

}  // namespace stage::ui::detail
