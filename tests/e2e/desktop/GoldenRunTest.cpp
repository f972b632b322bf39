#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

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

const std::string kGoldenDir = BUBBLES_FIXTURES_DIR "/golden";

struct GoldenRun {
    std::string name;
    std::vector<std::string> comments;
    std::string arguments;
    std::vector<std::string> results;
    std::string frame;
};

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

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

// FNV-1a over the picture's size and its RGBA pixels, row by row; empty when it cannot be read.
std::string pictureHash(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return "";
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return "";
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (int side : {rgba->w, rgba->h}) {
        for (int shift = 0; shift < 32; shift += 8) add(static_cast<uint8_t>(side >> shift));
    }
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w * 4; ++x) add(row[x]);
    }
    SDL_FreeSurface(rgba);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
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
        const std::string logFile = dir_ + "log.txt";
        const std::string command =
            std::string("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + BUBBLES_RUN_PREFIX " " +
            quoted(BUBBLES_EXECUTABLE) + " --headless --renderer software --assets " + quoted(kGoldenDir) +
            " --assets " + quoted(BUBBLES_SOURCE_DIR "/assets") + " --data-dir " + quoted(dir_ + "data") +
            " --script " + quoted(kGoldenDir + "/" + run.name + ".txt") + " --screenshot " +
            quoted(dir_ + "last.png") + " " + run.arguments + " 2>" + quoted(logFile);
        std::vector<std::string> results;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return results;
        std::string output;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        const int raw = pclose(pipe);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(logFile);
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("level ", 0) == 0) results.push_back(line);
        }
        return results;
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
