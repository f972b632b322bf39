/*
 * Reads typed, range-checked members out of parsed JSON and turns each failure into a short text
 * for a log line. A reader first calls parseVersionedObject, which guarantees an object at the top
 * level, then fetches members one by one; the typed readers share the lookup in member() and write
 * `out` only after every check has passed. A default placed in `out` beforehand therefore survives
 * both a missing member and a bad one.
 */
#include "engine/platform/JsonFields.h"

#include <rapidjson/error/en.h>

#include <cmath>

namespace engine {
namespace json_fields {

namespace {
constexpr std::size_t kMaxQuoted = 40;
}

// `object` must be a JSON object, as FindMember requires; nested values need an IsObject() check
// first. The pointer refers into the document and lives no longer than it.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool readNumber(const rapidjson::Value& object, const char* name, double lo, double hi, float& out,
                std::string& problem) {
    const rapidjson::Value* v = member(object, name);
    if (!v) return true;
    if (!v->IsNumber()) {
        problem = std::string("'") + name + "' is not a number";
        return false;
    }
    const double d = v->GetDouble();
    // The range is tested on the double, before narrowing to float can round it. NaN compares
    // false with both bounds, so it needs the isfinite test.
    if (!std::isfinite(d) || d < lo || d > hi) {
        problem = std::string("'") + name + "' is out of range " + rangeText(lo, hi);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool readInt(const rapidjson::Value& object, const char* name, int lo, int hi, int& out,
             std::string& problem) {
    const rapidjson::Value* v = member(object, name);
    if (!v) return true;
    // The JSON type decides, not the value: 2 is accepted, 2.0 is refused.
    if (!v->IsInt()) {
        problem = std::string("'") + name + "' is not an integer";
        return false;
    }
    if (v->GetInt() < lo || v->GetInt() > hi) {
        problem =
            std::string("'") + name + "' is out of range " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    out = v->GetInt();
    return true;
}

bool readBool(const rapidjson::Value& object, const char* name, bool& out, std::string& problem) {
    const rapidjson::Value* v = member(object, name);
    if (!v) return true;
    if (!v->IsBool()) {
        problem = std::string("'") + name + "' is not true or false";
        return false;
    }
    out = v->GetBool();
    return true;
}

bool readString(const rapidjson::Value& object, const char* name, std::string& out, std::string& problem) {
    const rapidjson::Value* v = member(object, name);
    if (!v) return true;
    if (!v->IsString()) {
        problem = std::string("'") + name + "' is not a string";
        return false;
    }
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool parseVersionedObject(const char* data, std::size_t size, int version, rapidjson::Document& doc,
                          std::string& problem) {
    // Null data is parsed as an empty text, which ends in the parse error below. Strings are
    // copied into `doc`, so the buffer may be freed afterwards.
    doc.Parse<rapidjson::kParseIterativeFlag>(data ? data : "", data ? size : 0);
    if (doc.HasParseError()) {
        problem = std::string("not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                  " at byte " + std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    if (!doc.IsObject()) {
        problem = "the top level is not an object";
        return false;
    }
    const rapidjson::Value* v = member(doc, "version");
    if (!v || !v->IsInt() || v->GetInt() != version) {
        problem = "'version' is not " + std::to_string(version);
        return false;
    }
    return true;
}

std::string quoted(const std::string& text) {
    return "'" + (text.size() > kMaxQuoted ? text.substr(0, kMaxQuoted) + "..." : text) + "'";
}

std::string rangeText(double lo, double hi) {
    auto text = [](double v) {
        std::string s = std::to_string(v);
        // to_string gives six decimals: 0.5 becomes "0.500000", then "0.5". For 10, stripping
        // stops at the point, leaving "10.", and the next line drops the point, so the zero of 10
        // itself is kept.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return text(lo) + ".." + text(hi);
}

}  // namespace json_fields
}  // namespace engine
