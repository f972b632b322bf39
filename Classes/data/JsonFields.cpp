/*
 * Parses JSON text and reads typed members from it, turning absent or mistyped values into
 * defaults. parseObject must succeed first; the typed readers then look a name up through member
 * and check its type before taking the value, since rapidjson asserts on access as the wrong type.
 * Values returned by pointer belong to the caller's document and last no longer than it does.
 */
#include "data/JsonFields.h"

#include "data/TextNumber.h"
#include "engine/base/Log.h"

bool JsonFields::parseObject(rapidjson::Document& doc, const std::string& text) const {
    // A NUL byte would end the terminated stream early; JSON text never holds one.
    if (text.find('\0') != std::string::npos) {
        engine::log("%s: holds a NUL byte; not loaded", file_.c_str());
        return false;
    }
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
    if (doc.HasParseError()) {
        engine::log("%s: not valid JSON (error %d at offset %zu); not loaded", file_.c_str(),
                    static_cast<int>(doc.GetParseError()), doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject()) {
        engine::log("%s: the top level is not an object; not loaded", file_.c_str());
        return false;
    }
    return true;
}

// The object check must come first, as FindMember is valid only on an object. It also lets the
// readers run on the null value that objectOf may return.
const rapidjson::Value* JsonFields::member(const rapidjson::Value& object, const char* name) const {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

void JsonFields::wrongType(const char* name, const char* expected) const {
    engine::log("%s: member \"%s\" is not %s; using the default", file_.c_str(), name, expected);
}

int JsonFields::intOf(const rapidjson::Value& object, const char* name) const {
    const rapidjson::Value* v = member(object, name);
    if (!v) return 0;
    // IsInt is false for 2.0 and for 3000000000, so both are logged and read as 0.
    if (v->IsInt()) return v->GetInt();
    wrongType(name, "an integer");
    return 0;
}

int JsonFields::truncatedOf(const rapidjson::Value& object, const char* name) const {
    const rapidjson::Value* v = member(object, name);
    if (!v) return 0;
    // 2.9 gives 2 and -2.9 gives -2; 3000000000 is clamped to INT_MAX instead of being refused.
    if (v->IsNumber()) return clampToInt(v->GetDouble());
    wrongType(name, "a number");
    return 0;
}

float JsonFields::floatOf(const rapidjson::Value& object, const char* name) const {
    const rapidjson::Value* v = member(object, name);
    if (!v) return 0.f;
    if (v->IsNumber()) return clampToFloat(v->GetDouble());
    wrongType(name, "a number");
    return 0.f;
}

bool JsonFields::boolOf(const rapidjson::Value& object, const char* name) const {
    const rapidjson::Value* v = member(object, name);
    // A mistyped value is logged here and still ends as false below, because IsTrue holds for JSON
    // true alone.
    if (v && !v->IsBool()) wrongType(name, "true or false");
    return v && v->IsTrue();
}

std::string JsonFields::textOf(const rapidjson::Value& object, const char* name) const {
    const rapidjson::Value* v = member(object, name);
    if (v && v->IsString()) return std::string(v->GetString(), v->GetStringLength());
    if (v) {
        wrongType(name, "a text");
    } else {
        engine::log("%s: text member \"%s\" is missing; using the empty text", file_.c_str(), name);
    }
    return {};
}

// Unlike the number and text readers, this does not log a wrong type.
const rapidjson::Value* JsonFields::arrayOf(const rapidjson::Value& object, const char* name) const {
    const rapidjson::Value* v = member(object, name);
    return v && v->IsArray() ? v : nullptr;
}

const rapidjson::Value& JsonFields::objectOf(const rapidjson::Value& object, const char* name) const {
    // One shared null value serves all failed lookups, so the returned reference stays valid after
    // the call.
    static const rapidjson::Value kNone;
    const rapidjson::Value* v = member(object, name);
    return v && v->IsObject() ? *v : kNone;
}

void JsonFields::logSkipped(const char* list, unsigned index) const {
    engine::log("%s: element %u of \"%s\" is not an object; skipped", file_.c_str(), index, list);
}
