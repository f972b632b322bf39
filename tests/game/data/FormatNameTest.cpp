/*
 * Pins the filling of numbers into name patterns that come from data tables. Only a small set of
 * integer conversions is accepted, each taking the next value in turn, and anything else refuses
 * the whole pattern. The result then tells the caller so and the output is left empty.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data/FormatName.h"

namespace {

struct FormatCase {
    const char* name;
    const char* pattern;
    std::vector<int> values;
    bool ok;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << '"' << c.pattern << "\" with " << ::testing::PrintToString(c.values);
}

class FormatName : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatName, FillsIntegerConversionsAndRefusesEverythingElse) {
    const FormatCase& c = GetParam();
    // Old content makes it visible that a refusal clears the output instead of leaving it alone.
    std::string out = "stale";
    EXPECT_EQ(formatIntegerName(c.pattern, c.values, out), c.ok) << c.pattern;
    EXPECT_EQ(out, c.ok ? c.expected : "") << c.pattern;
}

// The sign counts towards the width, so -7 in %03d gives "-07". Values left over are ignored, but
// a conversion without a value is refused. In "%d%s" the first part could be filled, yet none of
// it may remain in the output. A width of one digit passes and one of three does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatName,
    ::testing::Values(FormatCase{"armature_file",
                                 "Centro/ball%d/ball%d.ExportJson",
                                 {3, 3},
                                 true,
                                 "Centro/ball3/ball3.ExportJson"},
                      FormatCase{"negative", "qam_gem%d", {-2}, true, "qam_gem-2"},
                      FormatCase{"no_conversion", "plain", {1}, true, "plain"},
                      FormatCase{"percent_sign_and_i", "100%% %i", {7}, true, "100% 7"},
                      FormatCase{"zero_padded", "n%03d", {7}, true, "n007"},
                      FormatCase{"zero_padded_negative", "n%03d", {-7}, true, "n-07"},
                      FormatCase{"left_aligned", "[%-3d]", {7}, true, "[7  ]"},
                      FormatCase{"right_aligned", "[%3d]", {7}, true, "[  7]"},
                      FormatCase{"more_values_than_conversions", "extra %d", {1, 2}, true, "extra 1"},
                      FormatCase{"refuses_s_and_n", "%s%n%s", {1, 1}, false, ""},
                      FormatCase{"refuses_s_after_d", "%d%s", {1, 1}, false, ""},
                      FormatCase{"refuses_x", "%x", {1}, false, ""},
                      FormatCase{"refuses_a_length_modifier", "%ld", {1}, false, ""},
                      FormatCase{"refuses_a_wide_field", "%123d", {1}, false, ""},
                      FormatCase{"refuses_a_star_width", "%*d", {1, 1}, false, ""},
                      FormatCase{"refuses_a_trailing_percent", "end%", {1}, false, ""},
                      FormatCase{"refuses_too_few_values", "%d%d%d", {1, 2}, false, ""},
                      FormatCase{"refuses_no_values", "%d", {}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
