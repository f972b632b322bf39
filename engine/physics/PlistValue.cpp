/*
 * Parses an XML property list in two stages: tinyxml2 checks the XML, then PlistBuilder walks the
 * elements recursively, picks a value type by element name and fills the tree. Each container
 * hands its children a fresh value to fill. The first fault stores a message and makes each level
 * return false at once, so the tree may be half built and is meant to be used only after a true
 * result. The values copy their text, so they outlive the XML document.
 */
#include "engine/physics/PlistValue.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace engine {

namespace {

// Deep enough for any real property list; keeps a hostile file from recursing without end.
constexpr int kMaxDepth = 32;
// Element names and keys quoted in error texts are cut to this length.
constexpr std::size_t kMaxQuoted = 40;

std::string quoted(const char* text) {
    std::string s = text ? text : "";
    if (s.size() > kMaxQuoted) s = s.substr(0, kMaxQuoted) + "...";
    return s;
}

// The bounds matter beyond the length: strchr would count the terminating zero as a match. Null or
// all-blank text gives an empty string.
std::string trimmed(const char* text) {
    if (!text) return {};
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && std::strchr(" \t\r\n", *begin)) ++begin;
    while (end > begin && std::strchr(" \t\r\n", end[-1])) --end;
    return std::string(begin, end);
}

template <class T>
bool parseWhole(const std::string& text, T& out) {
    // from_chars takes no leading plus sign, so it is stepped over. The whole text must be used
    // up: "+5" gives 5, while "5x", "+" and an empty text fail.
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin < end && *begin == '+') ++begin;
    if (begin == end) return false;
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

// Turns the checked XML elements into values; lives here so PlistValue's fields stay private.
class PlistBuilder {
  public:
    explicit PlistBuilder(std::string& error) : error_(error) {}

    bool build(const tinyxml2::XMLElement* element, PlistValue& out, int depth) {
        // The top value has depth 0 and each container adds 1, so depth 32 is still accepted and
        // 33 is refused before any further recursion.
        if (depth > kMaxDepth) return fail(element, "nesting is too deep");
        const char* name = element->Name();
        if (std::strcmp(name, "dict") == 0) return buildDict(element, out, depth);
        if (std::strcmp(name, "array") == 0) return buildArray(element, out, depth);
        // Below this point only plain values remain. GetText does not gather text from nested
        // elements, so markup inside a value would otherwise shorten it unnoticed.
        if (element->FirstChildElement()) return fail(element, "a plain value holds elements");
        if (std::strcmp(name, "string") == 0) {
            out.type_ = PlistValue::Type::String;
            // GetText is null for an empty element, which counts as an empty string. Unlike
            // numbers, strings keep their surrounding blanks.
            out.text_ = element->GetText() ? element->GetText() : "";
            return true;
        }
        if (std::strcmp(name, "real") == 0) {
            out.type_ = PlistValue::Type::Real;
            // from_chars also understands "inf" and "nan", so finiteness needs its own test.
            if (!parseWhole(trimmed(element->GetText()), out.number_) || !std::isfinite(out.number_)) {
                return fail(element, "is not a finite number");
            }
            return true;
        }
        if (std::strcmp(name, "integer") == 0) {
            out.type_ = PlistValue::Type::Integer;
            if (!parseWhole(trimmed(element->GetText()), out.integer_)) {
                return fail(element, "is not a 64-bit integer");
            }
            // Lets number() serve both numeric types. Above 2^53 the double is rounded,
            // 9007199254740993 becoming 9007199254740992, while integer() stays exact.
            out.number_ = static_cast<double>(out.integer_);
            return true;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            if (!trimmed(element->GetText()).empty()) return fail(element, "holds text");
            out.type_ = PlistValue::Type::Bool;
            // The name is "true" or "false" here, so its first letter decides.
            out.boolean_ = name[0] == 't';
            return true;
        }
        return fail(element, "is not a supported value type");
    }

  private:
    bool buildDict(const tinyxml2::XMLElement* element, PlistValue& out, int depth) {
        out.type_ = PlistValue::Type::Dict;
        std::unordered_set<std::string> seen;
        // Keys and values are siblings in turn, so each round uses two elements: for key a, 1, key
        // b, 2 the first round reads a and 1, the assignment at the end moves to 1, and the loop
        // step moves on to b.
        for (auto* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
            if (std::strcmp(key->Name(), "key") != 0 || key->FirstChildElement()) {
                return fail(key, "stands where a dictionary key belongs");
            }
            const auto* value = key->NextSiblingElement();
            std::string text = key->GetText() ? key->GetText() : "";
            if (!value) return fail(key, ("key '" + quoted(text.c_str()) + "' has no value").c_str());
            // The set takes a copy, because the text is moved into the entry afterwards.
            if (!seen.insert(text).second)
                return fail(key, ("key '" + quoted(text.c_str()) + "' is repeated").c_str());
            // The entry is added empty and filled in place, which saves copying whole subtrees.
            // The reference stays valid because the recursion adds only to the nested value's own
            // lists.
            out.entries_.emplace_back(std::move(text), PlistValue());
            if (!build(value, out.entries_.back().second, depth + 1)) return false;
            key = value;
        }
        return true;
    }

    bool buildArray(const tinyxml2::XMLElement* element, PlistValue& out, int depth) {
        out.type_ = PlistValue::Type::Array;
        for (auto* item = element->FirstChildElement(); item; item = item->NextSiblingElement()) {
            out.items_.emplace_back();
            if (!build(item, out.items_.back(), depth + 1)) return false;
        }
        return true;
    }

    // Returns false in every case, so callers can report and leave in one statement.
    bool fail(const tinyxml2::XMLElement* element, const char* what) {
        error_ =
            "line " + std::to_string(element->GetLineNum()) + ": <" + quoted(element->Name()) + "> " + what;
        return false;
    }

    // Refers to the caller's string, which must outlive the builder.
    std::string& error_;
};

bool PlistValue::parse(const char* data, std::size_t size, PlistValue& root, std::string& error) {
    // The builder appends to the lists it is given, so leftovers of an earlier parse have to go
    // first.
    root = PlistValue();
    if (!data || size == 0) {
        error = "the document is empty";
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML (") + doc.ErrorName() + " at line " +
                std::to_string(doc.ErrorLineNum()) + ")";
        return false;
    }
    const auto* plist = doc.RootElement();
    if (!plist || std::strcmp(plist->Name(), "plist") != 0) {
        error = "the root element is not <plist>";
        return false;
    }
    const auto* top = plist->FirstChildElement();
    if (!top || top->NextSiblingElement()) {
        error = "<plist> must hold exactly one value";
        return false;
    }
    return PlistBuilder(error).build(top, root, 0);
}

// A linear search, as entries are kept in file order. The pointer refers into this value and lasts
// only until the tree is changed or destroyed.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

const char* PlistValue::typeName(Type type) {
    switch (type) {
        case Type::Dict:
            return "a dictionary";
        case Type::Array:
            return "an array";
        case Type::String:
            return "a string";
        case Type::Real:
            return "a real";
        case Type::Integer:
            return "an integer";
        case Type::Bool:
            return "a boolean";
    }
    // Reached only for a value outside the enumerators.
    return "an unknown value";
}

}  // namespace engine
