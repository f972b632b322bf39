/*
 * Parses the command line into Options and hands them to a Runner, whose result becomes the exit
 * code; a parse error exits with 2.
 */
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <string>

#include "Options.h"
#include "Runner.h"

int main(int argc, char** argv) {
    SDL_SetMainReady();
    Options options;
    std::string error;
    if (!Options::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "bubbles: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Options::usage(), stdout);
        return 0;
    }
    Runner runner(std::move(options));
    return runner.run();
}
