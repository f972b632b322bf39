#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One value of an XML property list: a tree of dictionaries, arrays, strings, numbers and booleans.
// Parsing checks the syntax of the whole document, so readers of a format only check its schema.
class PlistValue {
  public:
    enum class Type { Dict, Array, String, Real, Integer, Bool };

    // Parses a document "<plist><dict|array ...></plist>" from a buffer (need not end in '\0').
    // On failure returns false and describes the first fault in `error` (no file content in it).
    static bool parse(const char* data, std::size_t size, PlistValue& root, std::string& error);

    Type type() const { return type_; }
    bool isNumber() const { return type_ == Type::Real || type_ == Type::Integer; }
    // Real or integer, as a double.
    double number() const { return number_; }
    int64_t integer() const { return integer_; }
    bool boolean() const { return boolean_; }
    const std::string& text() const { return text_; }

    // Dictionary entries in file order (keys are unique), array items in order.
    const std::vector<std::pair<std::string, PlistValue>>& entries() const { return entries_; }
    const std::vector<PlistValue>& items() const { return items_; }
    // Value of a dictionary key; null when absent or when this is not a dictionary.
    const PlistValue* find(const std::string& key) const;

    static const char* typeName(Type type);

  private:
    friend class PlistBuilder;

    Type type_ = Type::Dict;
    double number_ = 0;
    int64_t integer_ = 0;
    bool boolean_ = false;
    std::string text_;
    std::vector<std::pair<std::string, PlistValue>> entries_;
    std::vector<PlistValue> items_;
};

}  // namespace engine
