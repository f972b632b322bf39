/*
 * Pins how the CSV reader cuts text into rows and fields, and what its table holds after several
 * loads. Rows may differ in length; a lookup outside them gives empty text, and the column count
 * follows the longest row. Loading appends to the rows already there, so a reader used again keeps
 * its old content until the shared instance is destroyed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/data/DataFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads each row up to the common column count, so short rows come back padded with the empty text
// that getData gives for missing fields.
Rows rowsOf(const qam_HCSVFile& csv) {
    Rows rows;
    for (std::size_t r = 0; r < csv.rowCount(); ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < static_cast<std::size_t>(csv.columnCount); ++c)
            row.push_back(csv.getData(r, c));
        rows.push_back(row);
    }
    return rows;
}

struct SplitCase {
    const char* name;
    std::string content;
    Rows rows;  // padded with "" up to the column count
    int columns;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.content);
}

class CsvSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CsvSplit, GivesTheFieldsOfEveryNonEmptyLine) {
    qam_HCSVFile csv;
    csv.parseContent(GetParam().content);
    EXPECT_EQ(rowsOf(csv), GetParam().rows);
    EXPECT_EQ(csv.columnCount, GetParam().columns);
}

// A quote has meaning only at the start of a field, where it protects commas, and a doubled one
// inside stands for a single quote. An unclosed quote ends with its line. Only the line feed ends
// a line, so a carriage return stays in the last field, even after a closing quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvSplit,
    ::testing::Values(
        SplitCase{"plain", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, 2},
        SplitCase{"trailing_separator", "a,b,\n", {{"a", "b", ""}}, 3},
        SplitCase{"leading_separator", ",a", {{"", "a"}}, 2}, SplitCase{"only_line_feeds", "\n\n\n", {}, 0},
        SplitCase{"blank_lines_between", "\n\na\n\n\nb\n", {{"a"}, {"b"}}, 1},
        SplitCase{"ragged", "a,b,c\nd\ne,f", {{"a", "b", "c"}, {"d", "", ""}, {"e", "f", ""}}, 3},
        SplitCase{"quoted_comma", "\"1,5\",2", {{"1,5", "2"}}, 2},
        SplitCase{"doubled_quote", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}, 2},
        SplitCase{"text_after_closing_quote", "\"ab\"cd,e", {{"abcd", "e"}}, 2},
        SplitCase{"unterminated_quote", "\"ab,cd\nx", {{"ab,cd"}, {"x"}}, 1},
        SplitCase{"quote_inside_plain_field", "a\"b,c", {{"a\"b", "c"}}, 2},
        SplitCase{"crlf_keeps_carriage_return", "a,b\r\nc,d\r\n", {{"a", "b\r"}, {"c", "d\r"}}, 2},
        SplitCase{"quoted_last_field_crlf", "a,\"b\"\r\n", {{"a", "b\r"}}, 2},
        SplitCase{"lone_quote", "\"", {{""}}, 1}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(CsvFile, LookupsBeyondTheTableGiveTheEmptyText) {
    qam_HCSVFile csv;
    csv.parseContent("a,b\nc");
    // Column 1 exists in the table but not in this row, which holds only "c".
    EXPECT_EQ(csv.getData(1, 1), "");
    EXPECT_EQ(csv.getData(2, 0), "");
    // The largest index there is, where a bounds check that adds 1 would wrap round to 0.
    EXPECT_EQ(csv.getData(static_cast<std::size_t>(-1), static_cast<std::size_t>(-1)), "");
}

TEST(CsvFile, EmptyContentIsAFailureAndLeavesTheTable) {
    qam_HCSVFile csv;
    EXPECT_TRUE(csv.parseContent("h\nrow"));
    EXPECT_FALSE(csv.parseContent(""));
    EXPECT_EQ(csv.rowCount(), 2u);
}

TEST(CsvFile, StringSplitDropsEmptyPieces) {
    qam_HCSVFile csv;
    std::vector<std::string> out;
    csv.StringSplit("::a::b:", out, ':');
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
}

class CsvFileOnDisk : public DataFixture {};

TEST_F(CsvFileOnDisk, OpeningAppendsRowsAndAMissingFileFails) {
    writeAsset("t/first.csv", "h1,h2\n1,2\n");
    writeAsset("t/second.csv", "h\n3,4,5\n");
    writeAsset("t/empty.csv", "");
    qam_HCSVFile csv;
    EXPECT_TRUE(csv.openFile("t/first.csv"));
    EXPECT_TRUE(csv.openFile("t/second.csv"));
    EXPECT_FALSE(csv.openFile("t/missing.csv"));
    EXPECT_FALSE(csv.openFile("t/empty.csv"));
    // Header lines count as rows, so each file adds two and the "5" of the second file is in row
    // 3. The failed opens add nothing.
    EXPECT_EQ(csv.rowCount(), 4u);
    EXPECT_EQ(csv.getData(3, 2), "5");
    EXPECT_EQ(csv.columnCount, 3);
}

TEST(CsvFile, SharedReaderIsRecreatedEmpty) {
    qam_HCSVFile* first = qam_HCSVFile::sharedHCSVFile();
    first->parseContent("a");
    qam_HCSVFile::destroyInstance();
    EXPECT_EQ(qam_HCSVFile::sharedHCSVFile()->rowCount(), 0u);
    qam_HCSVFile::destroyInstance();
}

}  // namespace
