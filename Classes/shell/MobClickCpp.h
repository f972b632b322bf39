#pragma once

#include <string>
#include <vector>

// One call made to the analytics library, with its arguments as text.
struct AnalyticsEvent {
    std::string call;
    std::vector<std::string> args;
};

// The analytics library of the game: session start, background and foreground notices, level
// events and the user level. This build keeps the events in memory (tests read them) and writes
// each one to the log on the next frame once the main-loop hook is installed.
class MobClickCpp {
  public:
    static constexpr const char* kChannel = "google";

    // The application key this build was configured with.
    static const char* applicationKey();

    // Starts the session with the application key (24 lower-case hexadecimal digits) and the
    // channel. A malformed key is logged and the session does not start.
    static void doNotCallItFromYourCode(const std::string& appKey, const std::string& channel);
    static bool isStarted();

    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    // Levels are passed as decimal text.
    static void startLevel(const std::string& level);
    static void finishLevel(const std::string& level);
    static void failLevel(const std::string& level);
    static void setUserLevel(int level);

    // Every call since the last reset, in order.
    static const std::vector<AnalyticsEvent>& events();
    // Writes the calls recorded since the last flush to the log.
    static void flush();
    // Forgets the session and the events (a fresh run).
    static void reset();

  private:
    static void record(const std::string& call, std::vector<std::string> args);
};
