#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/FormatName.h"

namespace {

struct FormatCase {
    const char* pattern;
    std::vector<int> values;
    bool ok;
    const char* expected;
};

class FormatName : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatName, FillsIntegerConversionsAndRefusesEverythingElse) {
    const FormatCase& c = GetParam();
    std::string out = "stale";
    EXPECT_EQ(formatIntegerName(c.pattern, c.values, out), c.ok) << c.pattern;
    EXPECT_EQ(out, c.ok ? c.expected : "") << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatName,
    ::testing::Values(
        FormatCase{"Centro/ball%d/ball%d.ExportJson", {3, 3}, true, "Centro/ball3/ball3.ExportJson"},
        FormatCase{"qam_gem%d", {-2}, true, "qam_gem-2"}, FormatCase{"plain", {1}, true, "plain"},
        FormatCase{"100%% %i", {7}, true, "100% 7"}, FormatCase{"n%03d", {7}, true, "n007"},
        FormatCase{"n%03d", {-7}, true, "n-07"}, FormatCase{"[%-3d]", {7}, true, "[7  ]"},
        FormatCase{"[%3d]", {7}, true, "[  7]"}, FormatCase{"extra %d", {1, 2}, true, "extra 1"},
        FormatCase{"%s%n%s", {1, 1}, false, ""}, FormatCase{"%d%s", {1, 1}, false, ""},
        FormatCase{"%x", {1}, false, ""}, FormatCase{"%ld", {1}, false, ""},
        FormatCase{"%123d", {1}, false, ""}, FormatCase{"%*d", {1, 1}, false, ""},
        FormatCase{"end%", {1}, false, ""}, FormatCase{"%d%d%d", {1, 2}, false, ""},
        FormatCase{"%d", {}, false, ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
