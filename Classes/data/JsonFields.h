#pragma once

#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

// Reads members of the game's JSON files with their fallbacks: a missing number is 0, a missing
// bool false, a missing list absent; a text member is required, so a missing one or a value of the
// wrong type gives the default and one log line naming the file and the member. Reads from a value
// that is not an object give the defaults too.
class JsonFields {
  public:
    explicit JsonFields(std::string file) : file_(std::move(file)) {}

    // Parses text into the document (iteratively, so deep nesting cannot exhaust the stack).
    // False, with a log line, when the root is not an object.
    bool parseObject(rapidjson::Document& doc, const std::string& text) const;

    int intOf(const rapidjson::Value& object, const char* name) const;
    // Any JSON number, truncated toward zero.
    int truncatedOf(const rapidjson::Value& object, const char* name) const;
    float floatOf(const rapidjson::Value& object, const char* name) const;
    // Only JSON true is true; a value of another type is logged.
    bool boolOf(const rapidjson::Value& object, const char* name) const;
    std::string textOf(const rapidjson::Value& object, const char* name) const;
    // The member when it is an array; null (the list stays empty) otherwise.
    const rapidjson::Value* arrayOf(const rapidjson::Value& object, const char* name) const;
    // The member when it is an object; otherwise a null value, whose members all read as missing.
    const rapidjson::Value& objectOf(const rapidjson::Value& object, const char* name) const;

    const std::string& file() const { return file_; }
    void logSkipped(const char* list, unsigned index) const;

  private:
    const rapidjson::Value* member(const rapidjson::Value& object, const char* name) const;
    void wrongType(const char* name, const char* expected) const;

    std::string file_;
};

// Fills `out` with one record per element of the list member, in order; an element that is not an
// object is logged and skipped. A missing or non-array member leaves the list empty.
template <class Record, class Fill>
void readObjectList(const JsonFields& json, const rapidjson::Value& object, const char* name,
                    std::vector<Record>& out, Fill fill) {
    out.clear();
    const rapidjson::Value* list = json.arrayOf(object, name);
    if (!list) return;
    out.reserve(list->Size());
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const rapidjson::Value& element = (*list)[i];
        if (!element.IsObject()) {
            json.logSkipped(name, i);
            continue;
        }
        Record record;
        fill(element, record);
        out.push_back(std::move(record));
    }
}
