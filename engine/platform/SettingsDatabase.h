#pragma once

#include <cstdint>
#include <functional>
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
// flush() therefore has nothing left to do but report; SQLite's automatic checkpoints move the log
// into the database file. Writes between beginBatch and endBatch are one transaction instead.
//
// Locks: another process may hold the file's lock. The store waits for it at most kLockWaitMs over
// its whole life, not per statement. A write the file does not take (still locked, disk full, file
// gone read-only) moves the store into memory for the rest of the run, with the rows the file held
// (one log line): what the run writes stays readable, nothing more is saved, and nothing waits again.
class SettingsDatabase {
  public:
    enum class Type : int { Bool = 1, Int = 2, Float = 3, String = 4 };
    static constexpr int kLockWaitMs = 2000;

    // Opens the store file, creating it when missing. A file that is not a readable store of this
    // kind (garbage, another database, broken pages) is renamed to "<path>.corrupt-<n>" with the
    // first free n, with one log line, and a new store is made in its place; the file is checked
    // without writing to it, so it and its log are set aside exactly as they were found. When no
    // file can be used at all the store lives in memory for this run (logged). Never returns null.
    static std::unique_ptr<SettingsDatabase> open(const std::string& path, int lockWaitMs = kLockWaitMs);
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

    // Opens a batch (batches nest): writes until the matching endBatch are one transaction, saved
    // together or not at all.
    void beginBatch();
    // Commits when the outermost batch ends; false when that failed (logged).
    bool endBatch();

    // True when every write so far is saved to the file, or will be when the open batch ends; false
    // when the store lives in memory or a write since the last flush was lost (each logged).
    bool flush();

    bool isInMemory() const { return inMemory_; }
    const std::string& path() const { return path_; }

  private:
    enum class OpenResult { Ok, Unreadable, Unusable };
    using ValueBinder = std::function<bool(sqlite3_stmt* statement, int index)>;

    SettingsDatabase(std::string path, int lockWaitMs)
        : path_(std::move(path)), lockWaitLeftMs_(lockWaitMs) {}
    OpenResult openFile(std::string& why);
    OpenResult checkSchema(std::string& why);
    bool createSchema();
    bool prepareStatements();
    bool openInMemory();
    void close();
    // Steps the lookup for key; true with a row when found and of the type.
    bool findRow(const std::string& key, Type type);
    void write(const std::string& key, Type type, const ValueBinder& bindValue);
    // The file took no write: goes on in memory with the rows the file (and the open batch) held.
    void moveToMemory(const std::string& why);
    static int waitForLock(void* store, int attempts);

    std::string path_;
    bool inMemory_ = false;
    bool lostWrite_ = false;
    int batchDepth_ = 0;
    int lockWaitLeftMs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
