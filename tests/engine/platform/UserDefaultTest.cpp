/*
 * Exercises the SQLite-backed settings store through its public calls and, where needed, through a
 * second connection or raw bytes on disk. The recurring pattern is to write, destroy the singleton
 * and open it again, so that the values read come from the file and not from memory. One group of
 * tests plants broken or foreign files at the store path and expects them to be moved aside
 * unchanged with a new store in their place. Another covers stores that cannot be written,
 * batches, and child processes that end in the middle of their work.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/LogCapture.h"

using engine::UserDefault;
using testing_support::LogCapture;

namespace {

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An instance keeps the store it opened, so the old one goes before the path is set for
        // the next.
        UserDefault::destroyInstance();
        UserDefault::setStorePath(store());
    }
    void TearDown() override {
        // The store is let go here, before dir_ deletes its folder when the fixture object is
        // destroyed.
        UserDefault::destroyInstance();
        UserDefault::setStorePath("");
    }
    std::string store() const { return dir_.file("UserDefault.sqlite"); }
    // Drops the running instance so that later reads have to come from the file. References
    // obtained earlier are dead after this call.
    UserDefault& reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    TempFolder dir_;
};

// Quotes, a semicolon and a comment marker would break or alter a statement that pasted the key
// into its SQL text.
const std::string kOddKey = "it's \"odd\"; DROP TABLE settings; --\xc3\xa9";
// The length of 13 keeps the zero byte and the three letters behind it; without it the string
// would stop after "with".
const std::string kOddText = std::string("line\nwith\0nul", 13) + "\xe2\x82\xac";

TEST_F(UserDefaultTest, ValuesOfEveryTypeSurviveReopening) {
    auto& ud = UserDefault::getInstance();
    ud.setBoolForKey("on", true);
    ud.setBoolForKey("off", false);
    ud.setIntegerForKey("min", INT_MIN);
    ud.setIntegerForKey("max", INT_MAX);
    ud.setFloatForKey("pi", 3.14159f);
    // The smallest positive float is lost if the value passes through rounded decimal text.
    ud.setFloatForKey("tiny", std::numeric_limits<float>::denorm_min());
    ud.setFloatForKey("inf", -std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a double into NULL, so this value does not come back from a
    // plain REAL column by itself.
    ud.setFloatForKey("nan", std::nanf(""));
    ud.setStringForKey("empty", "");
    ud.setStringForKey(kOddKey, kOddText);
    ud.setIntegerForKey("changed", 1);
    ud.setIntegerForKey("changed", 2);
    ud.flush();

    auto& again = reopen();
    // The defaults passed here differ from the stored values, so falling back to a default cannot
    // pass for a successful read.
    EXPECT_TRUE(again.getBoolForKey("on", false));
    EXPECT_FALSE(again.getBoolForKey("off", true));
    EXPECT_EQ(again.getIntegerForKey("min", 0), INT_MIN);
    EXPECT_EQ(again.getIntegerForKey("max", 0), INT_MAX);
    EXPECT_EQ(again.getFloatForKey("pi", 0.f), 3.14159f);
    EXPECT_EQ(again.getFloatForKey("tiny", 0.f), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(again.getFloatForKey("inf", 0.f), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so it cannot be compared with EXPECT_EQ like its neighbours.
    EXPECT_TRUE(std::isnan(again.getFloatForKey("nan", 0.f)));
    // An empty string that was stored is a value and wins over the default.
    EXPECT_EQ(again.getStringForKey("empty", "default"), "");
    EXPECT_EQ(again.getStringForKey(kOddKey, ""), kOddText);
    EXPECT_EQ(again.getIntegerForKey("changed", 0), 2);
}

TEST_F(UserDefaultTest, MissingOrOtherTypedKeysGiveTheDefault) {
    auto& ud = UserDefault::getInstance();
    ud.setBoolForKey("b", true);
    ud.setIntegerForKey("i", 7);
    ud.setFloatForKey("f", 1.5f);
    ud.setStringForKey("s", "text");
    // Setting a key with another type replaces the old value: afterwards the text is gone and just
    // the integer 5 can be read.
    ud.setStringForKey("retyped", "was text");
    ud.setIntegerForKey("retyped", 5);

    for (const char* key : {"missing", "i", "f", "s"}) EXPECT_TRUE(ud.getBoolForKey(key, true)) << key;
    // Types are not converted, not even from bool or float to int: asking for "f" as an integer
    // gives -3, not 1.
    for (const char* key : {"missing", "b", "f", "s"}) EXPECT_EQ(ud.getIntegerForKey(key, -3), -3) << key;
    for (const char* key : {"missing", "b", "i", "s"}) EXPECT_EQ(ud.getFloatForKey(key, 9.f), 9.f) << key;
    for (const char* key : {"missing", "b", "i", "f", "retyped"})
        EXPECT_EQ(ud.getStringForKey(key, "dflt"), "dflt") << key;
    EXPECT_EQ(ud.getIntegerForKey("retyped", 0), 5);
}

TEST_F(UserDefaultTest, DefaultStoreLivesInTheWritableFolder) {
    UserDefault::setStorePath("");
    std::string writable = dir_.file("data/nested");
    engine::FileUtils::getInstance().setWritablePath(writable);
    EXPECT_EQ(UserDefault::getStorePath(), writable + "/UserDefault.sqlite");
    UserDefault::getInstance().setIntegerForKey("k", 4);
    UserDefault::getInstance().flush();
    EXPECT_TRUE(fileExists(writable + "/UserDefault.sqlite"));
    EXPECT_EQ(reopen().getIntegerForKey("k", 0), 4);
    // Comes after the reopening above, which still takes its path from this FileUtils instance.
    engine::FileUtils::destroyInstance();
}

// Makes a valid SQLite database that is not a settings store.
void makeForeignDatabase(const std::string& path) {
    // The file opens without error as SQLite, so it can be recognised as foreign only by what it
    // contains.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE notes(id INTEGER, body TEXT); INSERT INTO notes VALUES(1, 'keep me');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A real store whose b-tree pages are then overwritten.
void makeDamagedStore(const std::string& path) {
    {
        UserDefault::destroyInstance();
        auto& ud = UserDefault::getInstance();
        // 400 values of 200 bytes make at least 80000 bytes, well past the region that is left
        // intact below.
        for (int i = 0; i < 400; ++i) ud.setStringForKey("key" + std::to_string(i), std::string(200, 'v'));
        // The store has to be let go before its bytes are read and rewritten behind its back.
        UserDefault::destroyInstance();
    }
    std::string bytes;
    ASSERT_TRUE(engine::FileUtils::readWholeFile(path, bytes));
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes stay, among them SQLite's 100-byte header, so the file still looks like
    // a store at its start. After that every seventh byte is replaced by the low byte of i * 31;
    // at offset 4103, for example, that is 217.
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
    ASSERT_TRUE(writeFile(path, bytes));
}

// The makers are plain function pointers, which lambdas without captures convert to, so both kinds
// fit in one table.
struct UnreadableCase {
    const char* name;
    void (*make)(const std::string& path);
};

const UnreadableCase kUnreadable[] = {
    {"garbage", [](const std::string& p) { writeFile(p, std::string(3000, '\x5a') + "not a database"); }},
    {"short garbage", [](const std::string& p) { writeFile(p, "hello"); }},
    {"another database", makeForeignDatabase},
    {"damaged pages", makeDamagedStore},
};

TEST_F(UserDefaultTest, UnreadableStoreIsSetAsideAndDefaultsAreUsed) {
    for (const auto& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::string path = dir.file("UserDefault.sqlite");
        // Comes before make, because makeDamagedStore writes its store through UserDefault at the
        // current path.
        UserDefault::setStorePath(path);
        c.make(path);
        std::string original;
        // Taken after the damage and before the store is opened, for comparison with the file set
        // aside.
        ASSERT_TRUE(engine::FileUtils::readWholeFile(path, original));

        LogCapture log;
        auto& ud = reopen();
        // The damaged store did hold "key1", so the default shows that nothing is salvaged from
        // it.
        EXPECT_EQ(ud.getStringForKey("key1", "default"), "default");
        EXPECT_EQ(log.count("not a readable settings store"), 1);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(path + ".corrupt-1"), 1) << log.lines()[0];

        std::string aside;
        ASSERT_TRUE(engine::FileUtils::readWholeFile(path + ".corrupt-1", aside));
        // Moving aside keeps every byte, so the player's old data can still be examined.
        EXPECT_EQ(aside, original);
        ud.setIntegerForKey("fresh", 1);
        // Proves that the replacement is a working store on disk and not just memory for this run.
        EXPECT_EQ(reopen().getIntegerForKey("fresh", 0), 1);
        EXPECT_TRUE(fileExists(path));
    }
}

TEST_F(UserDefaultTest, EarlierSetAsideFilesAreNeverOverwritten) {
    // The first number is already taken, so the next broken file has to go to .corrupt-2.
    writeFile(store() + ".corrupt-1", "first");
    writeFile(store(), "second garbage file, long enough to look like something");
    LogCapture log;
    reopen();
    std::string first;
    ASSERT_TRUE(engine::FileUtils::readWholeFile(store() + ".corrupt-1", first));
    EXPECT_EQ(first, "first");
    EXPECT_TRUE(fileExists(store() + ".corrupt-2"));
    EXPECT_EQ(log.count(".corrupt-2"), 1);
}

// A log left beside a broken store belongs to it: replayed into the new store it would bring back
// pages of the old one.
TEST_F(UserDefaultTest, SideFilesMoveAsideWithTheStore) {
    writeFile(store(), std::string(4096, '\x01'));
    // SQLite looks for a write-ahead log under the database's name plus "-wal", so a log left here
    // would be picked up by the new store.
    writeFile(store() + "-wal", "log of the broken store");
    LogCapture log;
    reopen().setIntegerForKey("k", 3);
    std::string wal;
    ASSERT_TRUE(engine::FileUtils::readWholeFile(store() + ".corrupt-1-wal", wal));
    EXPECT_EQ(wal, "log of the broken store");
    EXPECT_EQ(reopen().getIntegerForKey("k", 0), 3);
    // The second opening adds no line, which shows that the new store is accepted.
    EXPECT_EQ(log.lines().size(), 1u);
}

// A store of another layout version in WAL mode whose last commits still sit in its log.
void makeForeignStoreWithALiveLog(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Automatic checkpoints are switched off so that the rows stay in the log. The user_version of
    // 7 is what marks the layout as another one.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "PRAGMA application_id=1111642964; PRAGMA user_version=7;"
                     "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                     "INSERT INTO settings VALUES('coins', 2, 900);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Without this, closing the last connection would copy the log into the database and delete
    // it, leaving nothing to test.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

// The store is checked without writing to it: its log is moved aside with it, not played into it.
TEST_F(UserDefaultTest, ABrokenStoreIsSetAsideWithItsLogUnplayed) {
    // An assertion inside a helper leaves only that helper, so the failure has to be passed on to
    // stop the test here.
    ASSERT_NO_FATAL_FAILURE(makeForeignStoreWithALiveLog(store()));
    std::string database, wal;
    ASSERT_TRUE(engine::FileUtils::readWholeFile(store(), database));
    ASSERT_TRUE(engine::FileUtils::readWholeFile(store() + "-wal", wal));
    // Confirms the setup: with an empty log the comparison below would prove nothing.
    ASSERT_FALSE(wal.empty());

    LogCapture log;
    // The 900 coins in the foreign store are not taken over.
    EXPECT_EQ(reopen().getIntegerForKey("coins", 0), 0);
    EXPECT_EQ(log.count("not a readable settings store"), 1);
    std::string asideDatabase, asideWal;
    ASSERT_TRUE(engine::FileUtils::readWholeFile(store() + ".corrupt-1", asideDatabase));
    ASSERT_TRUE(engine::FileUtils::readWholeFile(store() + ".corrupt-1-wal", asideWal));
    // Compared through a bool so that a failure does not print two binary files.
    EXPECT_TRUE(asideDatabase == database) << "the set-aside file was changed";
    EXPECT_TRUE(asideWal == wal) << "the set-aside log was changed";
}

// Another process holds the store's write lock (the game started twice, a backup tool). The first
// write that cannot get it waits once, briefly; from then on the run goes on in memory: what it
// writes stays readable, flush reports that nothing is saved, one log line says so, and no later
// write waits again. The file keeps what it held.
TEST_F(UserDefaultTest, AStoreLockedByAnotherProcessWaitsOnceAndTheRunGoesOnUnsaved) {
    auto& ud = UserDefault::getInstance();
    ud.setIntegerForKey("coins", 10);
    // Puts 10 on disk before the lock is taken; this is the value expected at the end.
    EXPECT_TRUE(ud.flush());

    sqlite3* other = nullptr;
    // SQLite locks work between connections, so a second one in this process can stand in for
    // another process.
    ASSERT_EQ(sqlite3_open(store().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    ud.setIntegerForKey("coins", 25);
    EXPECT_EQ(ud.getIntegerForKey("coins", 0), 25);
    EXPECT_FALSE(ud.flush());
    // If each write waited for the lock again, the delay would be paid 200 times here.
    for (int i = 0; i < 200; ++i) ud.setIntegerForKey("level" + std::to_string(i), i);
    EXPECT_EQ(ud.getIntegerForKey("level199", 0), 199);
    EXPECT_FALSE(ud.flush());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("will not be saved"), 1);

    // Released before the store is opened again, so that the reopening meets no lock.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A second capture, so the check for silence covers the reopening and not the warning before
    // it.
    LogCapture reopened;
    auto& again = reopen();
    EXPECT_TRUE(reopened.lines().empty());
    // The 25 lived only in memory and went with the old instance.
    EXPECT_EQ(again.getIntegerForKey("coins", 0), 10);
    EXPECT_EQ(again.getIntegerForKey("level0", -1), -1);
}

TEST_F(UserDefaultTest, UnusableStorePathKeepsValuesForTheRun) {
    ASSERT_EQ(::mkdir(store().c_str(), 0755), 0);  // a folder where the file should be
    LogCapture log;
    auto& ud = reopen();
    EXPECT_EQ(log.count("will not be saved"), 1);
    ud.setIntegerForKey("level", 12);
    EXPECT_FALSE(ud.flush());
    EXPECT_EQ(ud.getIntegerForKey("level", 0), 12);
    // A path that cannot be opened is not treated as a broken store, so the folder stays where it
    // is.
    EXPECT_FALSE(fileExists(store() + ".corrupt-1"));
}

// What another reader of the file sees of a key: its stored value, or -1 when absent.
int valueOnDisk(const std::string& path, const std::string& key) {
    // A connection of its own sees only committed data, unlike the getters, which also see the
    // open batch.
    sqlite3* db = nullptr;
    // This also stays -1 when the file cannot be opened or has no settings table, so -1 alone does
    // not prove a readable store.
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        }
        // Before the close, which fails while a statement is still open. Finalizing a null
        // statement does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// Batches nest, and only the end of the outermost one commits. The second half shows that a batch
// cut short by the end of its process leaves no trace.
TEST_F(UserDefaultTest, ABatchIsSavedWhenTheOutermostEndsAndADeathInsideLeavesNothing) {
    auto& ud = UserDefault::getInstance();
    ud.beginBatch();
    ud.setIntegerForKey("a", 1);
    ud.beginBatch();
    ud.setIntegerForKey("b", 2);
    // Reports success inside a batch although nothing has reached the disk yet, as the two -1
    // checks below show.
    EXPECT_TRUE(ud.flush());
    // Ends the inner batch only: "b" can be read through the store but is still absent from the
    // file.
    EXPECT_TRUE(ud.endBatch());
    EXPECT_EQ(ud.getIntegerForKey("b", 0), 2);
    EXPECT_EQ(valueOnDisk(store(), "a"), -1);
    EXPECT_EQ(valueOnDisk(store(), "b"), -1);
    EXPECT_TRUE(ud.endBatch());
    EXPECT_EQ(valueOnDisk(store(), "a"), 1);
    EXPECT_EQ(valueOnDisk(store(), "b"), 2);
    EXPECT_FALSE(ud.endBatch()) << "an end without a begin saves nothing";

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child leaves through _exit with the batch still open, so no destructor or exit
        // handler runs that might finish it.
        ud.beginBatch();
        for (int i = 0; i < 500; ++i) ud.setIntegerForKey("c" + std::to_string(i), i);
        // A flush must not push out an unfinished batch, even when the process ends right after
        // it.
        ud.flush();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Opened again so that the answers come from the file and not from the parent's instance.
    auto& again = reopen();
    EXPECT_EQ(again.getIntegerForKey("c0", -1), -1);
    EXPECT_EQ(again.getIntegerForKey("c499", -1), -1);
    // The batch that was completed before the fork is untouched by the child's end.
    EXPECT_EQ(again.getIntegerForKey("b", 0), 2);
}

// A child process writes and flushes in a loop, reporting each flushed value through a pipe, and is
// killed at an arbitrary moment: the store must open cleanly with everything it had flushed.
TEST_F(UserDefaultTest, FlushedValuesSurviveAKilledProcess) {
    // Gives a text of varying length that can be worked out again from i alone: 301 gives one x
    // followed by "301". The parent needs no record of what the child wrote.
    auto valueFor = [](int i) { return std::string(static_cast<size_t>(i % 300), 'x') + std::to_string(i); };
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The parent has not opened the store at this point, so the child makes its own connection.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        auto& ud = UserDefault::getInstance();
        for (int i = 1; i <= 1000000; ++i) {
            // Fifty keys are used in rotation, so old entries are constantly overwritten: round 51
            // writes "entry1" again.
            ud.setStringForKey("entry" + std::to_string(i % 50), valueFor(i));
            ud.setIntegerForKey("counter", i);
            // Has to come before the write to the pipe, so that a number the parent receives is
            // already saved.
            ud.flush();
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's own write end is closed first, or the reads would not see the end of the pipe.
    // The first loop waits until 300 rounds are reported; the second, after the kill, drains what
    // the child had still managed to send.
    int last = 0, value = 0;
    while (last < 300 && ::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::kill(pid, SIGKILL);
    while (::read(fds[0], &value, sizeof value) == sizeof value) last = value;
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Confirms that the child died from the signal and did not finish or fail by itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 300);

    LogCapture log;
    auto& ud = reopen();
    // An interrupted store recovers on opening and is not mistaken for a broken one.
    EXPECT_TRUE(log.lines().empty());
    int counter = ud.getIntegerForKey("counter", 0);
    EXPECT_GE(counter, last);
    // One more round may have been saved but not yet reported. The loop below checks 49 of the 50
    // slots: with a counter of 300 it covers 252 to 300 and leaves out 251, whose slot round 301
    // may already have overwritten.
    EXPECT_LE(counter, last + 1);
    // The entry written after the counter's value may also have landed, so the oldest slot is skipped.
    for (int i = counter - 48; i <= counter; ++i)
        EXPECT_EQ(ud.getStringForKey("entry" + std::to_string(i % 50), ""), valueFor(i)) << i;
}

}  // namespace
