#pragma once

#include <memory>
#include <string>

namespace engine {

// The key-value settings store: typed values (bool, int, float, string) kept in an SQLite file
// in the writable folder. Writes go to the database as they are made and survive a crash of the
// process right after; flush() reports whether they were saved. A store file that cannot be opened
// as a store is renamed aside (never deleted), one log line says so, and the game starts from
// defaults. When the file takes no more writes (another process keeps it locked past one short
// wait, the disk is full) the run goes on in memory, unsaved, after one log line. Reading a key of
// another type, or a missing key, gives the default.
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

    // True when every write so far is saved (each write is saved as it is made; see the format
    // doc); false when the store lives in memory for this run or a write since the last flush was
    // lost, each already logged.
    bool flush();

    // Writes between beginBatch and the matching endBatch are one transaction: saved together when
    // the outermost batch ends, or none of them. Batches nest; flush() inside one saves nothing yet.
    // endBatch is false when the writes were not saved.
    void beginBatch();
    bool endBatch();

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

  private:
    UserDefault();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
