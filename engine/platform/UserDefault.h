#pragma once

#include <memory>
#include <string>

namespace engine {

// The key-value settings store: typed values (bool, int, float, string) kept in an SQLite file
// in the writable folder. Writes go to the database as they are made; flush() makes everything
// written so far durable, so it survives a crash of the process right after. A store file that
// cannot be opened as a store is renamed aside (never deleted), one log line says so, and the
// game starts from defaults. Reading a key of another type, or a missing key, gives the default.
class UserDefault {
  public:
    static UserDefault& getInstance();
    static void destroyInstance();
    // Store file opened when the store is next created (first getInstance() after destroyInstance());
    // empty restores the default, <writable path>/UserDefault.sqlite.
    static void setStorePath(const std::string& path);
    static std::string getStorePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    void flush();

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

  private:
    UserDefault();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
