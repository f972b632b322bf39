#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite file behind the settings store: one table of (key, type, value) rows. Keys and
// values are always bound as statement parameters, never spliced into SQL.
//
// Durability: every write is its own transaction under WAL with synchronous=NORMAL, so it is
// atomic and survives a crash of the process as soon as it returns, without waiting for the disk.
// flush() therefore has nothing left to do; SQLite's automatic checkpoints move the log into the
// database file.
class SettingsDatabase {
  public:
    enum class Type : int { Bool = 1, Int = 2, Float = 3, String = 4 };

    // Opens the store file, creating it when missing. A file that is not a readable store of this
    // kind (garbage, another database, broken pages) is renamed to "<path>.corrupt-<n>" with the
    // first free n, with one log line, and a new store is made in its place. When no file can be
    // used at all the store lives in memory for this run (logged). Never returns null.
    static std::unique_ptr<SettingsDatabase> open(const std::string& path);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // False when the key is missing or was written with another type.
    bool readInteger(const std::string& key, Type type, std::int64_t& out);
    bool readReal(const std::string& key, double& out);
    bool readText(const std::string& key, std::string& out);

    void writeInteger(const std::string& key, Type type, std::int64_t value);
    void writeReal(const std::string& key, double value);
    void writeText(const std::string& key, const std::string& value);

    // Makes every write so far durable; false when that failed (logged) or the store is in memory.
    bool flush();

    bool isInMemory() const { return inMemory_; }
    const std::string& path() const { return path_; }

  private:
    enum class OpenResult { Ok, Unreadable, Unusable };

    explicit SettingsDatabase(std::string path) : path_(std::move(path)) {}
    OpenResult openFile(std::string& why);
    OpenResult checkSchema(std::string& why);
    bool createSchema();
    bool prepareStatements();
    bool openInMemory();
    void close();
    // Steps the lookup for key; true with a row when found and of the type.
    bool findRow(const std::string& key, Type type);
    bool bindKey(const std::string& key);
    void finishWrite(const std::string& key);

    std::string path_;
    bool inMemory_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
