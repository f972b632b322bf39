#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

using testing_support::LogCapture;

// A file with 200,000 faulty entries must not write 200,000 lines: a format repeated past its share
// of a period is left out, with a line saying so, and counted at the end of the period.
TEST(Log, AFloodOfOneFormatIsBoundedAndCountedAtTheEndOfThePeriod) {
    LogCapture log;
    for (int i = 0; i < 200000; ++i) engine::log("entry %d is bad", i);
    engine::log("another line");
    ASSERT_EQ(log.lines().size(), static_cast<size_t>(engine::kLogRepeats) + 2);
    EXPECT_EQ(log.lines()[0], "entry 0 is bad");
    EXPECT_EQ(log.lines()[engine::kLogRepeats],
              "log: more lines like \"entry %d is bad\" are left out for now");

    engine::endLogPeriod();
    EXPECT_EQ(log.lines().back(), "log: " + std::to_string(200000 - engine::kLogRepeats) +
                                      " more lines like \"entry %d is bad\" were left out");
    engine::log("entry %d is bad", -1);
    EXPECT_EQ(log.lines().back(), "entry -1 is bad");
    const size_t lines = log.lines().size();
    engine::endLogPeriod();
    EXPECT_EQ(log.lines().size(), lines) << "a period without a flood ends silently";
}

TEST(Log, InterleavedFormatsAreBoundedEachAndRareOnesAlwaysWrite) {
    LogCapture log;
    for (int i = 0; i < 10000; ++i) {
        engine::log("off the board %d", i);
        engine::log("on a taken cell %d", i);
        if (i % 1000 == 0) engine::log("rare %d", i);
    }
    EXPECT_EQ(log.count("off the board"), engine::kLogRepeats + 1);  // the notice names the format
    EXPECT_EQ(log.count("on a taken cell"), engine::kLogRepeats + 1);
    EXPECT_EQ(log.count("rare"), 10);
    EXPECT_EQ(log.count("are left out for now"), 2);
}

}  // namespace
