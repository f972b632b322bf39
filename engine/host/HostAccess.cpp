/*
 * Checks a host call against its own signature text and forwards it to the installed backend. The
 * typed wrappers funnel into call, which parses the signature, compares the result type and the
 * arguments, and only then reaches the backend. A default HostResult stands for a failure on the
 * way, and the wrappers turn it into false or nullopt.
 */
#include "engine/host/HostAccess.h"

#include "engine/base/Log.h"
#include "engine/host/NullHost.h"

namespace engine {

namespace {

std::unique_ptr<HostBackend>& installed() {
    static std::unique_ptr<HostBackend> backend = std::make_unique<NullHost>();
    return backend;
}

}  // namespace

std::unique_ptr<HostBackend> HostAccess::setBackend(std::unique_ptr<HostBackend> backend) {
    if (!backend) backend = std::make_unique<NullHost>();
    // After the swap, backend holds the previous one; a caller that ignores the returned pointer
    // destroys it.
    installed().swap(backend);
    return backend;
}

HostBackend& HostAccess::get() {
    return *installed();
}

bool HostAccess::callVoid(const std::string& className, const std::string& name, const std::string& signature,
                          const std::vector<HostArg>& args) {
    return call(HostMethod{className, name, signature}, HostType::Void, args).found;
}

std::optional<bool> HostAccess::callBool(const std::string& className, const std::string& name,
                                         const std::string& signature, const std::vector<HostArg>& args) {
    const HostResult result = call(HostMethod{className, name, signature}, HostType::Boolean, args);
    // Keeps a missing method apart from one that answered false.
    if (!result.found) return std::nullopt;
    return result.value != 0;
}

std::optional<int> HostAccess::callInt(const std::string& className, const std::string& name,
                                       const std::string& signature, const std::vector<HostArg>& args) {
    const HostResult result = call(HostMethod{className, name, signature}, HostType::Int, args);
    if (!result.found) return std::nullopt;
    return result.value;
}

HostResult HostAccess::call(const HostMethod& method, HostType result, const std::vector<HostArg>& args) {
    const std::optional<HostSignature> signature = HostSignature::parse(method.signature);
    // parse has already logged the reason.
    if (!signature) return HostResult{};
    // For example, "(I)Z" sent through callInt parses to a Boolean result, which differs from Int,
    // so it stops here.
    if (signature->result() != result || !signature->accepts(args)) {
        log("host call %s.%s%s: the call does not match the signature; not sent", method.className.c_str(),
            method.name.c_str(), method.signature.c_str());
        return HostResult{};
    }
    return get().callStatic(method, *signature, args);
}

}  // namespace engine
