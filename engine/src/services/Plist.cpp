// XML property lists: the standard Apple DTD format, so any plist reader accepts what we write.
#include <cmath>
#include <sstream>

#include <pugixml.hpp>

#include "RealText.h"
#include "stage/FileUtils.h"

namespace stage::plist {

namespace {

// Bounds the recursion of readValue and readDict, so a deeply nested file ends in an error instead
// of exhausting the stack.
constexpr int kMaxDepth = 100;
constexpr const char* kDoctype =
    "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

// Returns the length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8Length(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    // Lead bytes 0x80 to 0xC1 get length 0: they are continuation bytes, or the starts of overlong
    // two-byte forms.
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    // The size test must come before the loop below, which reads the following bytes: a three-byte
    // lead with one byte after it stops here.
    if (len == 0 || c > 0xF4 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogate
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // above U+10FFFF
    return len;
}

// XML 1.0 cannot carry most control characters or broken UTF-8; they become U+FFFD so that the
// document stays readable by every XML parser.
std::string xmlSafe(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = utf8Length(s, i);
        bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
        if (len == 0 || control) {
            out += "\xEF\xBF\xBD";
            // A broken sequence costs one byte, so the next byte gets its own chance: 0xC3
            // followed by "A" gives U+FFFD and then "A".
            i += len == 0 ? 1 : len;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
    return out;
}

std::string formatReal(double d) {
    // These are handled first because shortestReal takes finite numbers only. readReal accepts the
    // three spellings, so they survive a round trip.
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    std::string s = detail::shortestReal(d);
    // Keep it recognisably real for readers that look at the text.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

void writeValue(pugi::xml_node parent, const Value& v);

void writeDict(pugi::xml_node parent, const ValueMap& dict) {
    pugi::xml_node node = parent.append_child("dict");
    for (const auto& [key, value] : dict) {
        // The key has to go along with the value: a key left alone would make readDict take the
        // next <key> for its value and reject the file.
        if (value.isNull()) continue;  // a plist has no null
        node.append_child("key").text().set(xmlSafe(key).c_str());
        writeValue(node, value);
    }
}

void writeValue(pugi::xml_node parent, const Value& v) {
    switch (v.getType()) {
        case Value::Type::Null:
            // Nothing is written for a null inside an array either, so 1, null, 2 reads back as
            // two items.
            return;
        case Value::Type::Bool:
            parent.append_child(v.asBool() ? "true" : "false");
            return;
        case Value::Type::Integer:
            parent.append_child("integer").text().set(v.asInt());
            return;
        case Value::Type::Real:
            parent.append_child("real").text().set(formatReal(v.asDouble()).c_str());
            return;
        case Value::Type::String:
            parent.append_child("string").text().set(xmlSafe(v.asString()).c_str());
            return;
        case Value::Type::Vector: {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : v.asValueVector()) writeValue(array, item);
            return;
        }
        case Value::Type::Map:
            writeDict(parent, v.asValueMap());
            return;
    }
}

// Reading ---------------------------------------------------------------------------------------

struct Reader {
    std::string error;

    // Keeps the first reason and returns false, so a reader can fail in one statement and the
    // callers above just pass the false up.
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    static std::string trimmed(const char* text) {
        std::string s(text);
        auto first = s.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return {};
        auto last = s.find_last_not_of(" \t\r\n");
        return s.substr(first, last - first + 1);
    }

    bool readInteger(pugi::xml_node node, Value& out) {
        std::string s = trimmed(node.child_value());
        // from_chars takes a minus but no plus, so "+42" is parsed as "42".
        if (!s.empty() && s[0] == '+') s.erase(0, 1);
        long long n = 0;
        auto res = std::from_chars(s.data(), s.data() + s.size(), n);
        // The parse must use up the text: "12a" stops at the "a" and is refused. A number too
        // large for long long fails here too, with this same message.
        if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size())
            return fail("<integer> holds '" + s + "', not a whole number");
        // 3000000000 fits long long but not int, so it is caught here before the cast could change
        // it.
        if (n < INT32_MIN || n > INT32_MAX) return fail("<integer> " + s + " does not fit 32 bits");
        out = Value(static_cast<int>(n));
        return true;
    }

    bool readReal(pugi::xml_node node, Value& out) {
        std::string s = trimmed(node.child_value());
        if (!s.empty() && s[0] == '+') s.erase(0, 1);
        std::optional<double> d = detail::readReal(s);
        if (!d) return fail("<real> holds '" + s + "', not a number");
        out = Value(*d);
        return true;
    }

    // Sets out only on success; on failure the reason is in error. The outer <dict> is read at
    // depth 0 and its values at 1, so a value at depth 100 is still read and one at 101 is
    // refused.
    bool readValue(pugi::xml_node node, Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nested deeper than " + std::to_string(kMaxDepth));
        std::string name = node.name();
        if (name == "true")
            out = Value(true);
        else if (name == "false")
            out = Value(false);
        else if (name == "integer")
            return readInteger(node, out);
        else if (name == "real")
            return readReal(node, out);
        else if (name == "string")
            out = Value(std::string(node.child_value()));
        else if (name == "array") {
            ValueVector items;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Text and other nodes between the items are skipped, not treated as errors.
                if (child.type() != pugi::node_element) continue;
                Value item;
                if (!readValue(child, item, depth + 1)) return false;
                items.push_back(std::move(item));
            }
            out = Value(std::move(items));
        } else if (name == "dict") {
            ValueMap dict;
            // The depth is passed on unchanged because readDict adds the one for its values; a
            // dict thus costs one level, like an array.
            if (!readDict(node, dict, depth)) return false;
            out = Value(std::move(dict));
        } else {
            // One element of another kind, such as <date> or <data>, fails the whole read instead
            // of being dropped silently.
            return fail("unsupported element <" + name + ">");
        }
        return true;
    }

    bool readDict(pugi::xml_node node, ValueMap& dict, int depth) {
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            while (n && n.type() != pugi::node_element) n = n.next_sibling();
            return n;
        };
        // Each round takes a key and the element after it. For a, 1, b, 2 it starts on a, moves
        // child to 1 at the end, and the loop step then lands on b.
        for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
            if (std::string(child.name()) != "key")
                return fail("<dict> holds <" + std::string(child.name()) + "> where a <key> belongs");
            std::string key = child.child_value();
            pugi::xml_node valueNode = nextElement(child.next_sibling());
            if (!valueNode) return fail("key '" + key + "' has no value");
            Value value;
            if (!readValue(valueNode, value, depth + 1)) return false;
            // When a key occurs twice, the later value replaces the earlier one.
            dict[key] = std::move(value);
            child = valueNode;
        }
        return true;
    }
};

}  // namespace

std::string write(const ValueMap& dict) {
    pugi::xml_document doc;
    // Children are saved in the order they are added, and XML wants the declaration first and the
    // doctype before the root.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype).set_value(kDoctype);
    pugi::xml_node root = doc.append_child("plist");
    root.append_attribute("version") = "1.0";
    writeDict(root, dict);
    std::ostringstream out;
    // Without indentation or line breaks: a file read in is never written back longer for its layout,
    // which keeps a store the reader accepted within the bound they share.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::optional<ValueMap> read(const std::string& xml, std::string* error) {
    auto failWith = [&](const std::string& why) -> std::optional<ValueMap> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (xml.empty()) return failWith("the file is empty");
    pugi::xml_document doc;
    // Keeps a string made only of spaces, which the default would drop, while blank space between
    // elements still goes. Without parse_eol a carriage return in a string stays one instead of
    // turning into a line feed.
    unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    if (!parsed)
        return failWith(std::string("not well-formed XML (") + parsed.description() + " at byte " +
                        std::to_string(parsed.offset) + ")");
    // Passes over the declaration and doctype. A null node has an empty name, so a document
    // without a root fails the same test.
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "plist") return failWith("the root element is not <plist>");
    pugi::xml_node dictNode = root.first_child();
    while (dictNode && dictNode.type() != pugi::node_element) dictNode = dictNode.next_sibling();
    if (!dictNode || std::string(dictNode.name()) != "dict")
        return failWith("<plist> does not hold a <dict>");
    Reader reader;
    ValueMap dict;
    // The map may be partly filled when this fails; it is dropped, so callers get the whole list
    // or nothing.
    if (!reader.readDict(dictNode, dict, 0)) return failWith(reader.error);
    return dict;
}

}  // namespace stage::plist
