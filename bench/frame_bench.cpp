// Whole frames of played levels, as a phone would feel them: the desktop runner plays a level from
// its load to its end by a fixed script (the golden runs' levels and scripts in
// tests/fixtures/golden/) and records each frame's CPU time on the engine thread (--frame-times:
// update, scene walk and draw submission, total). Each level is played in a process of its own, so
// its peak memory is its own too.
//
// - tall: a 200-row board (the opening scroll, pops, falls, the continue offer);
// - mixed: special bubbles low on the board (air, lightning, rock, black hole, gem, clouds);
// - won: a level won, with its completion and bonus throws;
// - busy: the game's level 100 (170 rows, 1,134 bubbles, air, clouds, rocks, lightning, a black hole)
//   played from its load to its end by the autoplay player (--autoplay --skill 3 --seed 1), whose
//   choices the frame times leave out.
//
// The accelerated renderer draws offscreen (SDL_VIDEODRIVER=offscreen unless a video driver is set);
// the tall level is played once more with the software renderer for the peak memory. Counters are
// medians over the runs (3 by default): first_ms (the launch, which builds the level, and the first
// frame), play_first_ms (the first frame alone: what follows the loading screen), median_ms, p99_ms
// and worst_ms of every later frame, the frame of the worst one, the p99 and worst of their update
// and draw alone (the present, which hands the frame to the GL driver, left out), the median update
// and draw, peak_mib (the process's peak resident memory).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;
const std::string kGoldenDir = BUBBLES_SOURCE_DIR "/tests/fixtures/golden";
const char* const kBusy = "busy";

struct Frame {
    unsigned long number = 0;
    double update = 0;
    double draw = 0;
    double total = 0;
};

struct RunFigures {
    double first = 0;
    double playFirst = 0;
    double median = 0;
    double p99 = 0;
    double worst = 0;
    double worstFrame = 0;
    double updateDrawP99 = 0;
    double updateDrawWorst = 0;
    double updateMedian = 0;
    double drawMedian = 0;
    double frames = 0;
    double peakMiB = 0;
    double cpuMs = 0;  // every frame together
};

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentileOf(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank > 0 ? rank - 1 : 0)];
}

// The runner's options of a golden run ("args ..." in NAME.golden), split at spaces.
std::vector<std::string> goldenArguments(const std::string& name) {
    std::ifstream in(kGoldenDir + "/" + name + ".golden");
    std::string line;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        if (line.rfind("args ", 0) != 0) continue;
        std::istringstream split(line.substr(5));
        for (std::string word; split >> word;) words.push_back(word);
    }
    return words;
}

bool readFrames(const std::string& path, std::vector<Frame>& frames) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Frame f;
        if (!(fields >> f.number >> f.update >> f.draw >> f.total)) return false;
        frames.push_back(f);
    }
    return frames.size() >= 2 && frames[0].number == 0;
}

RunFigures figuresOf(const std::vector<Frame>& frames, long peakKiB) {
    RunFigures f;
    f.first = frames[0].total + frames[1].total;
    f.playFirst = frames[1].total;
    std::vector<double> totals, updates, draws, updateDraws;
    for (std::size_t i = 2; i < frames.size(); ++i) {
        totals.push_back(frames[i].total);
        updates.push_back(frames[i].update);
        draws.push_back(frames[i].draw);
        updateDraws.push_back(frames[i].update + frames[i].draw);
        f.updateDrawWorst = std::max(f.updateDrawWorst, frames[i].update + frames[i].draw);
        if (frames[i].total > f.worst) {
            f.worst = frames[i].total;
            f.worstFrame = static_cast<double>(frames[i].number);
        }
    }
    for (const Frame& frame : frames) f.cpuMs += frame.total;
    f.median = medianOf(totals);
    f.p99 = percentileOf(totals, 0.99);
    f.updateDrawP99 = percentileOf(updateDraws, 0.99);
    f.updateMedian = medianOf(updates);
    f.drawMedian = medianOf(draws);
    f.frames = static_cast<double>(frames.size() - 1);
    f.peakMiB = static_cast<double>(peakKiB) / 1024;
    return f;
}

// Plays the golden run `name` in a child process; false with the reason in `why`.
bool playOnce(const std::string& name, const std::string& renderer, RunFigures& out, std::string& why) {
    std::string folder = (fs::temp_directory_path() / "bubbles-frame-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        why = "no temporary folder";
        return false;
    }
    const std::string times = folder + "/times.txt";
    const std::string log = folder + "/log.txt";
    std::vector<std::string> args = {BUBBLES_EXECUTABLE, "--headless",     "--renderer",    renderer,
                                     "--data-dir",       folder + "/data", "--frame-times", times};
    if (name == kBusy) {
        for (const char* word : {"--autoplay", "--level", "100", "--skill", "3", "--seed", "1"})
            args.emplace_back(word);
    } else {
        for (const std::string& word :
             {std::string("--assets"), kGoldenDir, std::string("--script"), kGoldenDir + "/" + name + ".txt"})
            args.push_back(word);
        for (const std::string& word : goldenArguments(name)) args.push_back(word);
    }
    args.emplace_back("--assets");
    args.emplace_back(BUBBLES_SOURCE_DIR "/assets");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) variables.emplace_back(*e);
    auto setDefault = [&variables](const std::string& key, const std::string& value) {
        for (const std::string& v : variables)
            if (v.rfind(key + "=", 0) == 0) return;
        variables.push_back(key + "=" + value);
    };
    setDefault("SDL_VIDEODRIVER", renderer == "gl" ? "offscreen" : "dummy");
    setDefault("SDL_AUDIODRIVER", "dummy");
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    bool ok = false;
    if (spawned != 0) {
        why = std::string("cannot start ") + argv[0];
    } else {
        int status = 0;
        rusage usage{};
        std::vector<Frame> frames;
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            why = "the run of '" + name + "' failed (its log: " + log + ")";
        } else if (!readFrames(times, frames)) {
            why = "no frame times from the run of '" + name + "'";
        } else {
            out = figuresOf(frames, usage.ru_maxrss);
            ok = true;
        }
    }
    std::error_code ignored;
    if (ok) fs::remove_all(folder, ignored);
    return ok;
}

std::map<std::string, RunFigures> results;

void BM_Level(benchmark::State& state, const std::string& name, const std::string& renderer) {
    std::vector<RunFigures> runs;
    for (auto _ : state) {
        RunFigures run;
        std::string why;
        if (!playOnce(name, renderer, run, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        runs.push_back(run);
        state.SetIterationTime(run.cpuMs / 1000);
    }
    auto median = [&runs](double RunFigures::*field) {
        std::vector<double> values;
        for (const RunFigures& run : runs) values.push_back(run.*field);
        return medianOf(values);
    };
    RunFigures m;
    m.first = median(&RunFigures::first);
    m.playFirst = median(&RunFigures::playFirst);
    m.updateDrawP99 = median(&RunFigures::updateDrawP99);
    m.updateDrawWorst = median(&RunFigures::updateDrawWorst);
    m.median = median(&RunFigures::median);
    m.p99 = median(&RunFigures::p99);
    m.worst = median(&RunFigures::worst);
    m.worstFrame = median(&RunFigures::worstFrame);
    m.updateMedian = median(&RunFigures::updateMedian);
    m.drawMedian = median(&RunFigures::drawMedian);
    m.frames = median(&RunFigures::frames);
    m.peakMiB = median(&RunFigures::peakMiB);
    results[name + "/" + renderer] = m;
    state.counters["first_ms"] = m.first;
    state.counters["play_first_ms"] = m.playFirst;
    state.counters["update_draw_p99_ms"] = m.updateDrawP99;
    state.counters["update_draw_worst_ms"] = m.updateDrawWorst;
    state.counters["median_ms"] = m.median;
    state.counters["p99_ms"] = m.p99;
    state.counters["worst_ms"] = m.worst;
    state.counters["worst_frame"] = m.worstFrame;
    state.counters["update_ms"] = m.updateMedian;
    state.counters["draw_ms"] = m.drawMedian;
    state.counters["frames"] = m.frames;
    state.counters["peak_mib"] = m.peakMiB;
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

void printSummary() {
    std::printf("\nframe_bench summary (medians of %d runs; milliseconds of engine-thread CPU)\n", kRuns);
    for (const auto& [name, f] : results) {
        std::printf(
            "  %-14s first %6.2f (< 20: %s), of play %5.2f (< 20: %s)  median %.3f  p99 %.3f (< 0.5: %s)"
            "  worst %.3f at frame %.0f (< 1.6: %s)  peak %.1f MiB\n"
            "  %-14s without the present: p99 %.3f (< 0.5: %s)  worst %.3f (< 1.6: %s)\n",
            name.c_str(), f.first, verdict(f.first < 20), f.playFirst, verdict(f.playFirst < 20), f.median,
            f.p99, verdict(f.p99 < 0.5), f.worst, f.worstFrame, verdict(f.worst < 1.6), f.peakMiB, "",
            f.updateDrawP99, verdict(f.updateDrawP99 < 0.5), f.updateDrawWorst,
            verdict(f.updateDrawWorst < 1.6));
    }
    if (auto tall = results.find("tall/software"); tall != results.end())
        std::printf("  peak memory of the tall level, software renderer: %.1f MiB (< 64: %s)\n",
                    tall->second.peakMiB, verdict(tall->second.peakMiB < 64));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const char* name : {"tall", "mixed", "won", kBusy}) {
        benchmark::RegisterBenchmark((std::string(name) + "/gl").c_str(), BM_Level, std::string(name),
                                     std::string("gl"))
            ->Iterations(kRuns)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("tall/software", BM_Level, std::string("tall"), std::string("software"))
        ->Iterations(kRuns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
