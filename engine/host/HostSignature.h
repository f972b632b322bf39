#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a host call: text (passed as a Java string), float or int.
using HostArg = std::variant<std::string, float, int>;

// The value types host methods may take and return.
enum class HostType { Void, Boolean, Int, Float, String };

// A parsed JNI method signature, limited to what host calls carry: arguments of type String,
// float and int, and a void, boolean or int result. Checking arguments against it before a call
// keeps a mistyped call from reaching the VM, where it would be undefined behaviour.
class HostSignature {
  public:
    // Null when the text is not a signature of that shape (the reason is logged).
    static std::optional<HostSignature> parse(const std::string& text);

    const std::vector<HostType>& arguments() const { return arguments_; }
    HostType result() const { return result_; }
    // True when the arguments have the signature's types, in its order.
    bool accepts(const std::vector<HostArg>& args) const;

  private:
    HostSignature() = default;

    std::vector<HostType> arguments_;
    HostType result_ = HostType::Void;
};

}  // namespace engine
