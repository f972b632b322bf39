#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "ProgramRun.h"

// Golden runs: fixed levels played to their end by fixed scripts with fixed seeds, through the
// desktop runner as a player's touches. Each run must end as it was recorded: the same result
// lines (won or lost, score, stars, shots, the frame of the end) and the same last frame, pixel for
// pixel, with the software renderer. They guard changes that must not change what a player sees.
//
// A run is tests/fixtures/golden/NAME.golden (what to run and what it gave) beside NAME.txt (its
// script); the levels it plays are in tests/fixtures/golden/qam_Level/, searched before the game's
// assets. Re-recording (only for a reviewed change of behaviour; see docs/game.md) rewrites the
// result and frame lines: BUBBLES_RECORD_GOLDEN=1 build/asan/tests/test_e2e_desktop
// --gtest_filter='GoldenRuns*'.

namespace {

namespace fs = std::filesystem;
using program_run::pictureHash;
using program_run::quoted;

const std::string kGoldenDir = BUBBLES_FIXTURES_DIR "/golden";

struct GoldenRun {
    std::string name;
    std::vector<std::string> comments;
    std::string arguments;
    std::vector<std::string> results;
    std::string frame;
};

GoldenRun readGolden(const std::string& name) {
    GoldenRun run;
    run.name = name;
    std::ifstream in(kGoldenDir + "/" + name + ".golden");
    std::string line;
    while (std::getline(in, line)) {
        const std::string word = line.substr(0, line.find(' '));
        const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
        if (line.empty() || line[0] == '#') {
            run.comments.push_back(line);
        } else if (word == "args") {
            run.arguments = rest;
        } else if (word == "result") {
            run.results.push_back(rest);
        } else if (word == "frame") {
            run.frame = rest;
        }
    }
    return run;
}

void writeGolden(const GoldenRun& run) {
    std::ofstream out(kGoldenDir + "/" + run.name + ".golden");
    for (const std::string& comment : run.comments) out << comment << "\n";
    out << "args " << run.arguments << "\n";
    for (const std::string& result : run.results) out << "result " << result << "\n";
    out << "frame " << run.frame << "\n";
}

std::vector<std::string> goldenNames() {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(kGoldenDir, ignored)) {
        if (entry.path().extension() == ".golden") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenRuns : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bubbles-golden-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The result lines the run printed on stdout; its exit status and log go to `status`, `log`.
    std::vector<std::string> play(const GoldenRun& run, int& status, std::string& log) {
        const program_run::ProgramRun done = program_run::runBubbles(
            "--headless --renderer software --assets " + quoted(kGoldenDir) + " --assets " +
                quoted(BUBBLES_SOURCE_DIR "/assets") + " --data-dir " + quoted(dir_ + "data") + " --script " +
                quoted(kGoldenDir + "/" + run.name + ".txt") + " --screenshot " + quoted(dir_ + "last.png") +
                " " + run.arguments,
            dir_);
        status = done.status;
        log = done.log;
        return done.results();
    }

    std::string dir_;
};

TEST_P(GoldenRuns, EndAsRecorded) {
#if !defined(__x86_64__)
    // Another processor may round the physics differently (fused multiply-adds).
    GTEST_SKIP() << "golden runs are recorded on x86-64";
#endif
    GoldenRun golden = readGolden(GetParam());
    ASSERT_FALSE(golden.arguments.empty()) << GetParam() << ".golden names no args";
    int status = -1;
    std::string log;
    const std::vector<std::string> results = play(golden, status, log);
    ASSERT_EQ(status, 0) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    const std::string frame = pictureHash(dir_ + "last.png");
    ASSERT_FALSE(frame.empty()) << "no last frame";
    if (const char* record = std::getenv("BUBBLES_RECORD_GOLDEN"); record && std::string(record) == "1") {
        golden.results = results;
        golden.frame = frame;
        writeGolden(golden);
        std::printf("re-recorded %s: %zu result lines, frame %s\n", golden.name.c_str(), results.size(),
                    frame.c_str());
        return;
    }
    EXPECT_EQ(results, golden.results);
    EXPECT_EQ(frame, golden.frame) << "the last frame differs";
}

INSTANTIATE_TEST_SUITE_P(, GoldenRuns, ::testing::ValuesIn(goldenNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A folder without runs would pass without checking anything.
TEST(GoldenRunFiles, EveryRunHasItsScript) {
    const std::vector<std::string> names = goldenNames();
    EXPECT_GE(names.size(), 3u);
    for (const std::string& name : names) EXPECT_TRUE(fs::exists(kGoldenDir + "/" + name + ".txt")) << name;
}

}  // namespace
