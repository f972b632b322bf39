#include "engine/platform/SettingsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Marks the file as ours ("BBST"), so another program's database is not taken for a store.
constexpr int kApplicationId = 0x42425354;
constexpr int kSchemaVersion = 1;

const char* const kCreateSchema =
    "BEGIN;"
    "PRAGMA application_id = 1111642964;"
    "PRAGMA user_version = 1;"
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "COMMIT;";
static_assert(kApplicationId == 1111642964, "kCreateSchema spells the id out");

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames without ever replacing an existing file; false with errno set when that cannot be done.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot rename atomically without replacing: a hard link claims the name.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

// Moves the store and its side files to "<path>.corrupt-<n>" with the first free n. Returns the
// new name, or empty when the store could not be moved.
std::string setAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        if (exists(target) || exists(target + "-wal") || exists(target + "-shm") ||
            exists(target + "-journal"))
            continue;
        if (!renameNoReplace(path, target)) {
            if (errno == EEXIST) continue;
            return {};
        }
        // The log and index belong to the broken file: left in place they would be replayed into
        // the new store, so they move with it.
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            if (exists(path + side) && !renameNoReplace(path + side, target + side)) return {};
        }
        return target;
    }
    errno = EEXIST;
    return {};
}

// False when the file exists with content that does not start as an SQLite database. Checked
// before SQLite opens it: SQLite drops a log file it cannot match to the database, and a broken
// store's files are kept whole.
bool looksLikeDatabase(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return true;  // missing (a new store) or unopenable: SQLite reports which
    static const char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    char head[sizeof kMagic];
    size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return got == 0 || (got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

bool isUnreadableCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Binds text by its length; refuses what SQLite could not hold rather than truncate it.
bool bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

// Runs a pragma or query whose single result is one integer.
int queryInt(sqlite3* db, const char* sql, int& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}
}  // namespace

std::unique_ptr<SettingsDatabase> SettingsDatabase::open(const std::string& path, int lockWaitMs) {
    std::unique_ptr<SettingsDatabase> store(new SettingsDatabase(path, lockWaitMs));
    std::string why;
    OpenResult result = store->openFile(why);
    if (result == OpenResult::Unreadable) {
        store->close();
        std::string aside = setAside(path);
        if (aside.empty()) {
            log("UserDefault: %s is not a readable settings store (%s) and cannot be moved aside (%s); "
                "settings of this run will not be saved",
                path.c_str(), why.c_str(), std::strerror(errno));
            result = OpenResult::Unusable;
        } else {
            log("UserDefault: %s is not a readable settings store (%s); moved it to %s and started from "
                "defaults",
                path.c_str(), why.c_str(), aside.c_str());
            result = store->openFile(why);
            if (result != OpenResult::Ok) {
                log("UserDefault: cannot create a new settings store %s (%s); settings of this run will "
                    "not be saved",
                    path.c_str(), why.c_str());
                result = OpenResult::Unusable;
            }
        }
    } else if (result == OpenResult::Unusable) {
        log("UserDefault: cannot open the settings store %s (%s); settings of this run will not be saved",
            path.c_str(), why.c_str());
    }
    if (result != OpenResult::Ok) {
        store->close();
        if (!store->openInMemory()) log("UserDefault: cannot create an in-memory settings store");
    }
    return store;
}

SettingsDatabase::~SettingsDatabase() {
    close();
}

void SettingsDatabase::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SettingsDatabase::OpenResult SettingsDatabase::openFile(std::string& why) {
    if (!looksLikeDatabase(path_)) {
        why = "file is not a database";
        return OpenResult::Unreadable;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return isUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process of the game may hold the lock for a moment.
    sqlite3_busy_handler(db_, waitForLock, this);

    // The file is checked before anything is written to it, so a foreign or broken file is set
    // aside exactly as it was found. Closing the last connection would play the log into the file
    // and delete it: not until the file passed.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    OpenResult result = checkSchema(why);
    if (result != OpenResult::Ok) return result;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    bool wal = false;
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(mode, 0);
        wal = name && std::strcmp(reinterpret_cast<const char*>(name), "wal") == 0;
    }
    sqlite3_finalize(mode);
    // Without WAL (a file system without shared memory) a rollback journal keeps commits whole only
    // when each one is synced.
    rc = sqlite3_exec(db_, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr, nullptr,
                      nullptr);
    if (rc == SQLITE_OK && !prepareStatements()) rc = sqlite3_errcode(db_);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return isUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

SettingsDatabase::OpenResult SettingsDatabase::checkSchema(std::string& why) {
    auto failed = [&](int rc) {
        why = sqlite3_errmsg(db_);
        return isUnreadableCode(rc) ? OpenResult::Unreadable : OpenResult::Unusable;
    };
    int tables = 0;
    int rc = queryInt(db_, "SELECT count(*) FROM sqlite_master", tables);
    if (rc != SQLITE_OK) return failed(rc);
    if (tables == 0) {
        int appId = 0;
        rc = queryInt(db_, "PRAGMA application_id", appId);
        if (rc != SQLITE_OK) return failed(rc);
        if (appId != 0 && appId != kApplicationId) {
            why = "the file belongs to another program";
            return OpenResult::Unreadable;
        }
        if (!createSchema()) return failed(sqlite3_errcode(db_));
        return OpenResult::Ok;
    }

    int appId = 0, version = 0, columns = 0;
    if ((rc = queryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK) return failed(rc);
    if ((rc = queryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK) return failed(rc);
    if ((rc = queryInt(db_,
                       "SELECT count(*) FROM pragma_table_info('settings') WHERE "
                       "(cid = 0 AND name = 'key' AND pk = 1) OR (cid = 1 AND name = 'type') OR "
                       "(cid = 2 AND name = 'value')",
                       columns)) != SQLITE_OK)
        return failed(rc);
    if (appId != kApplicationId || version != kSchemaVersion || columns != 3) {
        why = "the file holds another kind of database";
        return OpenResult::Unreadable;
    }

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    bool ok = verdict && std::strcmp(reinterpret_cast<const char*>(verdict), "ok") == 0;
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return failed(rc);
    if (!ok) {
        why = "its pages are damaged";
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

bool SettingsDatabase::createSchema() {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

bool SettingsDatabase::prepareStatements() {
    return sqlite3_prepare_v2(db_, "SELECT type, value FROM settings WHERE key = ?1", -1, &select_,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", -1,
                              &upsert_, nullptr) == SQLITE_OK;
}

bool SettingsDatabase::openInMemory() {
    inMemory_ = true;
    return sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
               SQLITE_OK &&
           createSchema() && prepareStatements();
}

bool SettingsDatabase::findRow(const std::string& key, Type type) {
    if (!select_) return false;
    sqlite3_reset(select_);
    if (!bindText(select_, 1, key)) {
        log("UserDefault: a key of %zu bytes is too long for %s", key.size(), path_.c_str());
        return false;
    }
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return sqlite3_column_int(select_, 0) == static_cast<int>(type);
    if (rc != SQLITE_DONE)
        log("UserDefault: cannot read key \"%s\" from %s: %s", key.c_str(), path_.c_str(),
            sqlite3_errmsg(db_));
    return false;
}

bool SettingsDatabase::readInteger(const std::string& key, Type type, std::int64_t& out) {
    bool found = findRow(key, type) && sqlite3_column_type(select_, 1) == SQLITE_INTEGER;
    if (found) out = sqlite3_column_int64(select_, 1);
    sqlite3_reset(select_);
    return found;
}

bool SettingsDatabase::readReal(const std::string& key, double& out) {
    bool found = findRow(key, Type::Float);
    if (found) {
        int storage = sqlite3_column_type(select_, 1);
        // SQLite keeps a NaN as NULL.
        if (storage == SQLITE_NULL)
            out = std::numeric_limits<double>::quiet_NaN();
        else if (storage == SQLITE_FLOAT)
            out = sqlite3_column_double(select_, 1);
        else
            found = false;
    }
    sqlite3_reset(select_);
    return found;
}

bool SettingsDatabase::readText(const std::string& key, std::string& out) {
    bool found = findRow(key, Type::String) && sqlite3_column_type(select_, 1) == SQLITE_TEXT;
    if (found) {
        const unsigned char* text = sqlite3_column_text(select_, 1);
        int bytes = sqlite3_column_bytes(select_, 1);
        out.assign(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<size_t>(bytes) : 0);
    }
    sqlite3_reset(select_);
    return found;
}

void SettingsDatabase::writeInteger(const std::string& key, Type type, std::int64_t value) {
    write(key, type, [value](sqlite3_stmt* stmt, int index) {
        return sqlite3_bind_int64(stmt, index, value) == SQLITE_OK;
    });
}

void SettingsDatabase::writeReal(const std::string& key, double value) {
    write(key, Type::Float, [value](sqlite3_stmt* stmt, int index) {
        return sqlite3_bind_double(stmt, index, value) == SQLITE_OK;
    });
}

void SettingsDatabase::writeText(const std::string& key, const std::string& value) {
    if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        log("UserDefault: a value of %zu bytes for key \"%s\" is too long for %s", value.size(), key.c_str(),
            path_.c_str());
        lostWrite_ = true;
        return;
    }
    write(key, Type::String,
          [&value](sqlite3_stmt* stmt, int index) { return bindText(stmt, index, value); });
}

void SettingsDatabase::write(const std::string& key, Type type, const ValueBinder& bindValue) {
    // A second attempt only after the store moved into memory.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!upsert_) {
            lostWrite_ = true;
            return;
        }
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!bindText(upsert_, 1, key)) {
            log("UserDefault: a key of %zu bytes is too long for %s", key.size(), path_.c_str());
            lostWrite_ = true;
            return;
        }
        sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
        int rc = bindValue(upsert_, 3) ? sqlite3_step(upsert_) : SQLITE_TOOBIG;
        const std::string why = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc == SQLITE_DONE) return;
        if (inMemory_) {
            log("UserDefault: cannot write key \"%s\" to %s: %s", key.c_str(), path_.c_str(), why.c_str());
            lostWrite_ = true;
            return;
        }
        moveToMemory(why);
    }
}

void SettingsDatabase::moveToMemory(const std::string& why) {
    sqlite3* file = db_;
    sqlite3_stmt* rows = nullptr;
    // The file's rows, with what an open batch wrote, so the run goes on seeing the player's values.
    const bool readable =
        sqlite3_prepare_v2(file, "SELECT key, type, value FROM settings", -1, &rows, nullptr) == SQLITE_OK;
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    db_ = nullptr;
    if (!openInMemory()) {
        log("UserDefault: cannot write to %s (%s) and cannot go on in memory; settings of this run will not "
            "be saved",
            path_.c_str(), why.c_str());
        sqlite3_finalize(rows);
        sqlite3_close(file);
        return;
    }
    int copied = 0, rc = SQLITE_DONE;
    if (readable) {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            sqlite3_reset(upsert_);
            for (int column = 0; column < 3; ++column)
                sqlite3_bind_value(upsert_, column + 1, sqlite3_column_value(rows, column));
            if (sqlite3_step(upsert_) == SQLITE_DONE) ++copied;
        }
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(rows);
    // Ends the file's open batch, if any, without saving it; the memory store carries it on.
    sqlite3_close(file);
    if (batchDepth_ > 0) sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    if (readable && rc == SQLITE_DONE) {
        log("UserDefault: cannot write to %s (%s); settings of this run stay in memory (%d values kept) and "
            "will not be saved",
            path_.c_str(), why.c_str(), copied);
    } else {
        log("UserDefault: cannot write to %s (%s) nor read it; settings of this run start from defaults in "
            "memory and will not be saved",
            path_.c_str(), why.c_str());
    }
}

int SettingsDatabase::waitForLock(void* self, int) {
    constexpr int kStepMs = 10;
    auto* store = static_cast<SettingsDatabase*>(self);
    if (store->lockWaitLeftMs_ <= 0) return 0;
    const int step = store->lockWaitLeftMs_ < kStepMs ? store->lockWaitLeftMs_ : kStepMs;
    sqlite3_sleep(step);
    store->lockWaitLeftMs_ -= step;
    return 1;
}

void SettingsDatabase::beginBatch() {
    if (batchDepth_++ > 0 || !db_) return;
    // Immediate: the write lock is taken now, so the batch's writes never wait one by one.
    if (sqlite3_exec(db_, inMemory_ ? "BEGIN" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    if (inMemory_) return;
    moveToMemory(sqlite3_errmsg(db_));
}

bool SettingsDatabase::endBatch() {
    if (batchDepth_ == 0) return false;
    if (--batchDepth_ > 0 || !db_) return db_ && !inMemory_;
    if (sqlite3_get_autocommit(db_)) return !inMemory_;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return !inMemory_;
    const std::string why = sqlite3_errmsg(db_);
    if (inMemory_) {
        log("UserDefault: cannot commit a batch of writes in memory: %s", why.c_str());
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    moveToMemory(why);
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SettingsDatabase::flush() {
    // Every write is already a committed WAL transaction, which outlives a crash of the process.
    // A checkpoint here would add two disk syncs to each of the game's many flushes (the first run
    // flushes hundreds of times); SQLite's automatic checkpoints carry the data into the main file.
    const bool saved = db_ && !inMemory_ && !lostWrite_;
    lostWrite_ = false;
    return saved;
}

}  // namespace engine
