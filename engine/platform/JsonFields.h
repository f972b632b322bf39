#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace engine {

// Checked reading of members of a JSON object, shared by the readers of our data files. Optional
// members: a missing one leaves `out` as it is and gives true; a present one of the wrong type or
// out of range sets `problem` (text for the reader's log line) and gives false.
namespace json_fields {

// The member, or null when the object has none by that name.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name);

bool readNumber(const rapidjson::Value& object, const char* name, double lo, double hi, float& out,
                std::string& problem);
bool readInt(const rapidjson::Value& object, const char* name, int lo, int hi, int& out,
             std::string& problem);
bool readBool(const rapidjson::Value& object, const char* name, bool& out, std::string& problem);
bool readString(const rapidjson::Value& object, const char* name, std::string& out, std::string& problem);

// Parses a whole data file (iteratively: deep nesting in a broken file cannot exhaust the stack)
// and checks that it is an object whose "version" is `version`; false with `problem` set otherwise.
bool parseVersionedObject(const char* data, std::size_t size, int version, rapidjson::Document& doc,
                          std::string& problem);

// A name quoted for a log line, cut to a readable length.
std::string quoted(const std::string& text);
// "lo..hi" without trailing zeros.
std::string rangeText(double lo, double hi);

}  // namespace json_fields
}  // namespace engine
