/*
 * Turns a JNI signature text into a list of argument types and a result type, then compares actual
 * arguments with that list. parse walks the text once from left to right and gives up at the first
 * thing it does not support. The comparison converts nothing: an int offered for an F is a
 * mismatch.
 */
#include "engine/host/HostSignature.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

HostType typeOf(const HostArg& arg) {
    if (std::holds_alternative<std::string>(arg)) return HostType::String;
    if (std::holds_alternative<float>(arg)) return HostType::Float;
    return HostType::Int;
}

}  // namespace

std::optional<HostSignature> HostSignature::parse(const std::string& text) {
    HostSignature signature;
    if (text.empty() || text[0] != '(') {
        log("host signature \"%s\": does not start with '('", text.c_str());
        return std::nullopt;
    }
    // In "(FLjava/lang/String;)Z" the position goes from 1 to 2, then to 20 past the 18-character
    // string type, where ')' stands; 20 + 2 equals the length 22, and Z gives Boolean.
    size_t at = 1;
    while (at < text.size() && text[at] != ')') {
        const char code = text[at];
        if (code == 'I') {
            signature.arguments_.push_back(HostType::Int);
            ++at;
        } else if (code == 'F') {
            signature.arguments_.push_back(HostType::Float);
            ++at;
        } else if (text.compare(at, std::char_traits<char>::length(kStringType), kStringType) == 0) {
            signature.arguments_.push_back(HostType::String);
            at += std::char_traits<char>::length(kStringType);
        } else {
            log("host signature \"%s\": unsupported argument type at %zu", text.c_str(), at);
            return std::nullopt;
        }
    }
    // Also catches a missing ')': "(I" stops at 2, and 4 is not 2. Past this check text[at + 1] is
    // in range.
    if (at + 2 != text.size()) {
        log("host signature \"%s\": expected ')' and one result type at the end", text.c_str());
        return std::nullopt;
    }
    switch (text[at + 1]) {
        case 'V':
            signature.result_ = HostType::Void;
            break;
        case 'Z':
            signature.result_ = HostType::Boolean;
            break;
        case 'I':
            signature.result_ = HostType::Int;
            break;
        default:
            log("host signature \"%s\": unsupported result type", text.c_str());
            return std::nullopt;
    }
    return signature;
}

bool HostSignature::accepts(const std::vector<HostArg>& args) const {
    if (args.size() != arguments_.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (typeOf(args[i]) != arguments_[i]) return false;
    }
    return true;
}

}  // namespace engine
