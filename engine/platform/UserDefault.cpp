/*
 * Maps typed settings calls onto rows of a SettingsDatabase held by one lazily created instance.
 * The path is resolved once, in the constructor, and its folder is made before the file is opened.
 * Getters pass the type they expect, so a missing or differently typed row yields the caller's
 * default; setters write straight through, with no cache in between. Numbers are stored wider than
 * the public types, so they are range checked before being narrowed.
 */
#include "engine/platform/UserDefault.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsDatabase.h"

namespace engine {

using Type = SettingsDatabase::Type;

struct UserDefault::Impl {
    std::unique_ptr<SettingsDatabase> db;
};

namespace {
std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> p;
    return p;
}

// Lives apart from the instance, so a path can be set before the store exists and outlasts
// destroyInstance().
std::string& storePathOverride() {
    static std::string path;
    return path;
}

// The folder the store file lives in, so it can be created before the file is opened.
std::string parentFolder(const std::string& path) {
    // "a/b/c.sqlite" gives "a/b"; a bare file name or a file directly under the root gives an
    // empty string, and the constructor then creates no folder.
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return {};
    return path.substr(0, slash);
}
}  // namespace

UserDefault& UserDefault::getInstance() {
    if (!instance()) instance().reset(new UserDefault());
    return *instance();
}

void UserDefault::destroyInstance() {
    instance().reset();
}

void UserDefault::setStorePath(const std::string& path) {
    storePathOverride() = path;
}

std::string UserDefault::getStorePath() {
    if (!storePathOverride().empty()) return storePathOverride();
    return FileUtils::getInstance().getWritablePath() + "UserDefault.sqlite";
}

UserDefault::UserDefault() : impl_(std::make_unique<Impl>()) {
    std::string path = getStorePath();
    std::string folder = parentFolder(path);
    // A failure is only logged, because open() still returns a usable store, in memory if need be;
    // db is therefore never null in the methods below.
    if (!folder.empty() && !FileUtils::createDirectories(folder))
        log("UserDefault: cannot create the folder %s for the settings store", folder.c_str());
    impl_->db = SettingsDatabase::open(path);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
UserDefault::~UserDefault() = default;

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::int64_t v = 0;
    return impl_->db->readInteger(key, Type::Bool, v) ? v != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::int64_t v = 0;
    if (!impl_->db->readInteger(key, Type::Int, v)) return defaultValue;
    // The row is 64 bits wide: 3000000000, for instance, would not survive the cast below.
    if (v < INT_MIN || v > INT_MAX) {
        log("UserDefault: key \"%s\" in %s holds %lld, outside the integer range; using the default",
            key.c_str(), impl_->db->path().c_str(), static_cast<long long>(v));
        return defaultValue;
    }
    return static_cast<int>(v);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    double v = 0;
    if (!impl_->db->readReal(key, v)) return defaultValue;
    // Infinity and NaN exist in float too and pass through; a finite 1e39 does not fit and is
    // refused.
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
        log("UserDefault: key \"%s\" in %s holds %g, outside the float range; using the default", key.c_str(),
            impl_->db->path().c_str(), v);
        return defaultValue;
    }
    return static_cast<float>(v);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::string v;
    return impl_->db->readText(key, v) ? v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    impl_->db->writeInteger(key, Type::Bool, value ? 1 : 0);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    impl_->db->writeInteger(key, Type::Int, value);
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    impl_->db->writeReal(key, value);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    impl_->db->writeText(key, value);
}

bool UserDefault::flush() {
    return impl_->db->flush();
}

void UserDefault::beginBatch() {
    impl_->db->beginBatch();
}

bool UserDefault::endBatch() {
    return impl_->db->endBatch();
}

}  // namespace engine
