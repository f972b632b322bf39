/*
 * Looks a call up by class, method and signature together, so overloads are separate entries. A
 * hit is logged, recorded and given to its handler, whose int is then shaped by the signature's
 * result type. A miss returns a default HostResult and leaves nothing in the log or in calls_.
 */
#include "engine/host/ScriptedHost.h"

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

void ScriptedHost::define(const std::string& className, const std::string& name, const std::string& signature,
                          Handler handler) {
    methods_[Key(className, name, signature)] = std::move(handler);
}

void ScriptedHost::undefine(const std::string& className, const std::string& name,
                            const std::string& signature) {
    methods_.erase(Key(className, name, signature));
}

HostResult ScriptedHost::callStatic(const HostMethod& method, const HostSignature& signature,
                                    const std::vector<HostArg>& args) {
    const auto found = methods_.find(Key(method.className, method.name, method.signature));
    if (found == methods_.end()) return HostResult{};
    log("host call %s.%s(%s)", method.className.c_str(), method.name.c_str(), describe(args).c_str());
    calls_.push_back(HostCallRecord{method, args});
    // A copy: the handler may deliver a callback that redefines methods.
    const Handler handler = found->second;
    // A method defined with an empty handler still counts as present and yields 0; calling an
    // empty std::function would throw.
    const int value = handler ? handler(args) : 0;
    // A handler returning 5 gives 1 for Boolean but 5 for Int; other result types get 0.
    if (signature.result() == HostType::Boolean) return HostResult{true, value != 0 ? 1 : 0};
    if (signature.result() == HostType::Int) return HostResult{true, value};
    return HostResult{true, 0};
}

int ScriptedHost::callCount(const std::string& name) const {
    int count = 0;
    for (const HostCallRecord& call : calls_) count += call.method.name == name ? 1 : 0;
    return count;
}

std::string ScriptedHost::describe(const std::vector<HostArg>& args) {
    std::string text;
    for (const HostArg& arg : args) {
        // Even an empty string argument adds its quotes, so text is empty only before the first
        // argument.
        if (!text.empty()) text += ", ";
        if (const auto* s = std::get_if<std::string>(&arg)) {
            text += '"' + *s + '"';
        } else if (const auto* f = std::get_if<float>(&arg)) {
            char number[32];
            std::snprintf(number, sizeof number, "%g", static_cast<double>(*f));
            text += number;
        } else {
            text += std::to_string(std::get<int>(arg));
        }
    }
    return text;
}

}  // namespace engine
