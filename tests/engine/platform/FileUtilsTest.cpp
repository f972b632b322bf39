/*
 * Checks FileUtils against real files in a temporary folder: the order of search paths, the names
 * it refuses, how failed reads differ from empty files, and the creation of folders. Two sibling
 * folders hold files of the same name with different text, so the content read back tells which
 * folder was used. FileUtils is a singleton with stored paths, so it is destroyed before and after
 * each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "engine/platform/FileUtils.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        ASSERT_TRUE(FileUtils::createDirectories(dir_.file("first/sub")));
        ASSERT_TRUE(FileUtils::createDirectories(dir_.file("second/sub")));
        writeFile(dir_.file("first/both.txt"), "from first");
        writeFile(dir_.file("second/both.txt"), "from second");
        writeFile(dir_.file("second/sub/only.txt"), "only second");
        // Stands beside the search folders, so a name that climbs out of them would find a real
        // file.
        writeFile(dir_.file("outside.txt"), "secret");
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempFolder dir_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    auto& fu = FileUtils::getInstance();
    // One path has a trailing slash and the other has none; the full path expected below has a
    // single slash at the join either way.
    fu.setSearchPaths({dir_.file("first"), dir_.file("second/")});
    EXPECT_EQ(fu.getStringFromFile("both.txt"), "from first");
    EXPECT_EQ(fu.getStringFromFile("sub/only.txt"), "only second");
    EXPECT_EQ(fu.fullPathForFilename("sub/only.txt"), dir_.file("second/sub/only.txt"));

    fu.setSearchPaths({dir_.file("second")});
    // An added path goes to the end, so "second" now wins for both.txt.
    fu.addSearchPath(dir_.file("first"));
    EXPECT_EQ(fu.getStringFromFile("both.txt"), "from second");
    EXPECT_EQ(fu.getSearchPaths().size(), 2u);
}

TEST_F(FileUtilsTest, UnsafeNamesAreRefusedEvenWhenTheFileExists) {
    auto& fu = FileUtils::getInstance();
    // From here ../../outside.txt leads exactly to the file made in SetUp.
    fu.setSearchPaths({dir_.file("first/sub")});
    const char* refused[] = {
        "../../outside.txt", "/etc/passwd", "sub/../../../outside.txt", "..", "a/..", ""};
    for (const char* name : refused) {
        EXPECT_FALSE(FileUtils::isSafeRelativeName(name)) << name;
        EXPECT_EQ(fu.fullPathForFilename(name), "") << name;
        EXPECT_EQ(fu.getStringFromFile(name), "") << name;
    }
    // The explicit length keeps the zero byte. As a C string this name would end after "a" and
    // look harmless.
    EXPECT_FALSE(FileUtils::isSafeRelativeName(std::string("a\0b", 3)));
    // Two dots are refused only as a whole path component, so "..a" and "a..b/c" pass.
    for (const char* name : {"a/b.txt", "..a", "a..b/c", "./x", "qam_CSV/qam_Bubble.csv"})
        EXPECT_TRUE(FileUtils::isSafeRelativeName(name)) << name;
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersGiveEmptyContent) {
    auto& fu = FileUtils::getInstance();
    fu.setSearchPaths({dir_.file("first"), dir_.file("second")});
    // "sub" exists in both search folders, but a folder does not count as a file.
    for (const char* name : {"missing.txt", "sub", "sub/"}) {
        EXPECT_FALSE(fu.isFileExist(name)) << name;
        EXPECT_EQ(fu.getStringFromFile(name), "") << name;
    }
    // A failed read must leave the caller's string alone, while reading an empty file succeeds and
    // clears it. The return value is what tells the two apart.
    std::string out = "untouched";
    EXPECT_FALSE(FileUtils::readWholeFile(dir_.file("nothing"), out));
    EXPECT_FALSE(FileUtils::readWholeFile(dir_.file("first"), out));
    EXPECT_EQ(out, "untouched");
    writeFile(dir_.file("empty"), "");
    EXPECT_TRUE(FileUtils::readWholeFile(dir_.file("empty"), out));
    EXPECT_EQ(out, "");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnDemand) {
    auto& fu = FileUtils::getInstance();
    fu.setWritablePath(dir_.file("data/deep/er"));
    EXPECT_EQ(fu.getWritablePath(), dir_.file("data/deep/er/"));
    struct stat st {};
    EXPECT_EQ(::stat(dir_.file("data/deep/er").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // The desktop default follows XDG_DATA_HOME.
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir_.file("xdg").c_str(), 1);
    // Makes the next getInstance work out its writable path afresh, with the variable now changed.
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), dir_.file("xdg/bubbles/"));
    EXPECT_TRUE(fileExists(dir_.file("xdg/bubbles")));
    // Here old serves only to tell an unset variable from an empty one; the text comes from the
    // copy.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(FileUtilsTest, FoldersCannotBeMadeWhereAFileStands) {
    writeFile(dir_.file("blocker"), "x");
    EXPECT_FALSE(FileUtils::createDirectories(dir_.file("blocker")));
    // Fails one level higher than the line before: a parent of the wanted folder is a file.
    EXPECT_FALSE(FileUtils::createDirectories(dir_.file("blocker/inside")));
}

}  // namespace
