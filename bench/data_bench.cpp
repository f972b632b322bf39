// Costs of the game data start-up: the first run of the shared game state (which writes three
// flushed progress entries per map level) and the parsing of a large level file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"

namespace {

namespace fs = std::filesystem;

// A temporary asset folder and settings store, removed at the end.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "bubbles-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string's own buffer and creates the
        // directory, so root_ is copied from pattern only after the call succeeds.
        if (mkdtemp(pattern.data())) root_ = pattern;
        engine::FileUtils::getInstance().setSearchPaths({root_ + "/assets/"});
        engine::UserDefault::setStorePath(store());
        engine::setLogSink([](const std::string&) {});
    }
    // The settings store lies inside root_, so its instance is destroyed before the folder is
    // deleted.
    ~BenchFolder() {
        engine::setLogSink({});
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStorePath("");
        engine::FileUtils::destroyInstance();
        // With an error_code, remove_all reports a failure through it instead of throwing a
        // filesystem_error out of the destructor, which would end the process.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void write(const std::string& name, const std::string& content) const {
        const fs::path path = fs::path(root_) / "assets" / name;
        // Names carry subfolders such as qam_Level/, which an ofstream does not create by itself.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string store() const { return root_ + "/store.sqlite"; }

  private:
    std::string root_;
};

// Drops the singletons so that the next access has to build them again. UserDefault is not among
// them: the first-run benchmark destroys it separately, before deleting its files.
void destroyGameState() {
    qam_planeData::destroyInstance();
    qam_SoundControl::destroyInstance();
    UserData::destroyInstance();
    GlobalData::destroyInstance();
    qam_HCSVFile::destroyInstance();
    qam_planeMapData::destroyInstance();
    UiConfig::destroyInstance();
    engine::AudioEngine::destroyInstance();
}

void BM_GlobalDataFirstRun120Levels(benchmark::State& state) {
    BenchFolder folder;
    std::string points = "level,x,y,k,page\n";
    for (int i = 1; i <= 120; ++i) points += std::to_string(i) + "," + std::to_string(i * 10) + ",100,0,1\n";
    folder.write("qam_CSV/qam_Point.csv", points);
    folder.write("UI/ui_cfg.json", R"({"initgold": 300, "initskill": [{"skillth": 0, "num": 3}]})");
    for (int i = 1; i <= 120; ++i) folder.write("qam_Level/Level_" + std::to_string(i) + ".json", "{}");
    for (auto _ : state) {
        // Tearing down the previous round stays outside the measured time.
        state.PauseTiming();
        destroyGameState();
        engine::UserDefault::destroyInstance();
        // SQLite may keep -wal and -shm files beside the database, so all three go, or a round
        // could find entries of the one before. fs::remove just returns false for a file that does
        // not exist.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(folder.store() + suffix);
        state.ResumeTiming();
        benchmark::DoNotOptimize(GlobalData::sharedGlobalData());
    }
    destroyGameState();
    // A fixed figure, not a measured one: 120 levels at three entries each make 360 of it, so it
    // must change along with the level count.
    state.counters["writes"] = 363;
}
BENCHMARK(BM_GlobalDataFirstRun120Levels)->Unit(benchmark::kMillisecond);

std::string levelWithPlacements(int count) {
    std::string text =
        R"({"ObjChance": [{"Key": "b_red", "P": 50}, {"Key": "b_blue", "P": 50}], "bubble": [)";
    // Placements fill groups of 11: i = 25 gives x 2 and y 3, and the last of 2000, i = 1999,
    // gives x 181 and y 8.
    for (int i = 0; i < count; ++i) {
        if (i) text += ",";
        text += R"({"key": "b_red", "x": )" + std::to_string(i / 11) + R"(, "y": )" + std::to_string(i % 11) +
                R"(, "T": 0, "I": 0, "C": 0, "F": "N"})";
    }
    text += R"(], "Star": {"star1": 1, "star2": 2, "star3": 3},
              "LevelType": {"Type": 1, "Number": 5, "Key": "b_red"}, "BallNumber": 30})";
    return text;
}

void BM_LevelFile2000Placements(benchmark::State& state) {
    const std::string text = levelWithPlacements(2000);
    qam_planeData* level = qam_planeData::getInstance();
    for (auto _ : state) {
        level->InitLevelDataFromString(text, "bench.json");
        benchmark::DoNotOptimize(level->bubbleList.data());
    }
    // Total bytes are the rounds times the text length, from which the library derives a
    // throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    qam_planeData::destroyInstance();
}
BENCHMARK(BM_LevelFile2000Placements)->Unit(benchmark::kMicrosecond);

void BM_LevelFile2000PlacementsFromDisk(benchmark::State& state) {
    BenchFolder folder;
    // The text is the same as in the in-memory benchmark, so the two results can be compared.
    folder.write("qam_Level/Level_1.json", levelWithPlacements(2000));
    qam_planeData* level = qam_planeData::getInstance();
    for (auto _ : state) {
        level->InitLveleData(1);
        benchmark::DoNotOptimize(level->bubbleList.data());
    }
    qam_planeData::destroyInstance();
}
BENCHMARK(BM_LevelFile2000PlacementsFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
