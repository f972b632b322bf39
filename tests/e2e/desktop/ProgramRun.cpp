/*
 * Launches the built program through the shell, collects what it leaves behind, and reduces a
 * screenshot to a short text that tests can compare. Standard output comes back through a pipe
 * while standard error goes to a file in the scratch folder, so results() picks its lines from
 * text without log messages in between. The hash is taken over decoded pixels, so PNG files
 * compressed differently still match when they show the same picture.
 */
#include "ProgramRun.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace program_run {

std::vector<std::string> ProgramRun::results() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ProgramRun runBubbles(const std::string& arguments, const std::string& scratch) {
    ProgramRun run;
    const std::string logFile = scratch + "/run.log";
    const std::string command = std::string("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") +
                                BUBBLES_RUN_PREFIX " " + quoted(BUBBLES_EXECUTABLE) + " " + arguments +
                                " 2>" + quoted(logFile);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Read only after pclose, when the program has ended and its log is complete.
    std::ifstream in(logFile);
    run.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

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
    // The size goes in first, so that equal bytes in another shape, such as 2 x 8 and 4 x 4, hash
    // differently.
    for (int side : {rgba->w, rgba->h}) {
        // Lowest byte first, whatever the processor's own order: 720 is added as 208, 2, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) add(static_cast<uint8_t>(side >> shift));
    }
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // Stops at w * 4, because padding bytes up to the pitch are not part of the picture.
        for (int x = 0; x < rgba->w * 4; ++x) add(row[x]);
    }
    SDL_FreeSurface(rgba);
    // Sixteen hex digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace program_run
