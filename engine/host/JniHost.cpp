/*
 * Performs a host call through JNI: obtains the thread's environment, resolves the class and
 * method, converts the arguments, invokes, and collects any exception. A step that fails yields a
 * result with found false. Local references are deleted by hand, because a thread attached from
 * native code has no return to Java that would free them. The caller must have matched the
 * arguments to the signature beforehand, as nothing here compares them.
 */
#include "engine/host/JniHost.h"

#if BUBBLES_HAVE_JNI

#include "engine/base/Log.h"

namespace engine {

namespace {

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    // Most JNI functions must not be called while an exception is pending, so each failed step
    // clears it before going on.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Java arguments for a call, with the local references of the strings made for it.
class JavaArguments {
  public:
    explicit JavaArguments(JNIEnv* env) : env_(env) {}
    ~JavaArguments() {
        for (jobject ref : refs_) env_->DeleteLocalRef(ref);
    }
    // A copy would delete the same local references a second time.
    JavaArguments(const JavaArguments&) = delete;
    JavaArguments& operator=(const JavaArguments&) = delete;

    // False when a string could not be made (its exception is cleared).
    bool add(const HostArg& arg) {
        jvalue value{};
        // Only text needs a Java object, and so a reference to delete later; numbers are stored in
        // the jvalue itself.
        if (const auto* text = std::get_if<std::string>(&arg)) {
            jstring string = env_->NewStringUTF(text->c_str());
            if (!string) {
                clearException(env_);
                return false;
            }
            refs_.push_back(string);
            value.l = string;
        } else if (const auto* number = std::get_if<float>(&arg)) {
            value.f = *number;
        } else {
            value.i = std::get<int>(arg);
        }
        values_.push_back(value);
        return true;
    }
    const jvalue* values() const { return values_.empty() ? nullptr : values_.data(); }

  private:
    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jobject> refs_;
};

}  // namespace

JNIEnv* JniHost::environment() const {
    if (!vm_) return nullptr;
    void* env = nullptr;
    const jint status = vm_->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; another status, or a failed attach, falls
    // through to the log line.
    if (status == JNI_EDETACHED && vm_->AttachCurrentThread(&env, nullptr) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    log("host: cannot get the Java environment of this thread (status %d)", static_cast<int>(status));
    return nullptr;
}

HostResult JniHost::callStatic(const HostMethod& method, const HostSignature& signature,
                               const std::vector<HostArg>& args) {
    JNIEnv* env = environment();
    if (!env) return HostResult{};
    jclass cls = env->FindClass(method.className.c_str());
    if (!cls) {
        clearException(env);
        log("host: class %s not found", method.className.c_str());
        return HostResult{};
    }
    HostResult result;
    jmethodID id = env->GetStaticMethodID(cls, method.name.c_str(), method.signature.c_str());
    if (!id) {
        clearException(env);
        log("host: method %s.%s%s not found", method.className.c_str(), method.name.c_str(),
            method.signature.c_str());
    } else {
        JavaArguments java(env);
        bool ready = true;
        // Stops converting at the first failure, since && then skips add.
        for (const HostArg& arg : args) ready = ready && java.add(arg);
        if (!ready) {
            log("host call %s.%s: a text argument could not be converted", method.className.c_str(),
                method.name.c_str());
        } else {
            switch (signature.result()) {
                case HostType::Boolean:
                    result.value = env->CallStaticBooleanMethodA(cls, id, java.values()) ? 1 : 0;
                    break;
                case HostType::Int:
                    result.value = env->CallStaticIntMethodA(cls, id, java.values());
                    break;
                default:
                    env->CallStaticVoidMethodA(cls, id, java.values());
                    break;
            }
            // After a throw the returned value means nothing, so the exception is checked before
            // the value is handed on, and the value is set to 0.
            result.found = !clearException(env);
            if (!result.found) {
                result.value = 0;
                log("host call %s.%s threw; treated as missing", method.className.c_str(),
                    method.name.c_str());
            }
        }
    }
    // Reached whether the method was missing, threw or succeeded; the string references are
    // already gone with java.
    env->DeleteLocalRef(cls);
    return result;
}

}  // namespace engine

#endif
