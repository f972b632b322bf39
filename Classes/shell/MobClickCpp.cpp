/*
 * Keeps analytics calls as text in one in-memory session and writes them to the log later. Each
 * public event method goes through record, which appends to the list; flush then logs what was
 * added since its last run. Recording does not depend on a started session.
 */
#include "shell/MobClickCpp.h"

#include <cctype>

#include "engine/base/Log.h"

#ifndef BUBBLES_ANALYTICS_KEY
#error "BUBBLES_ANALYTICS_KEY must be set by the build (a CMake cache variable)"
#endif

namespace {

struct Session {
    bool started = false;
    std::vector<AnalyticsEvent> events;
    // Index of the first event not yet logged. Flushing moves it on and erases nothing, so the
    // list grows until reset.
    size_t flushed = 0;
};

Session& session() {
    static Session state;
    return state;
}

bool isApplicationKey(const std::string& key) {
    if (key.size() != 24) return false;
    for (char c : key) {
        // The cast matters because isdigit is undefined for negative char values. Upper-case A to
        // F is refused.
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    }
    return true;
}

}  // namespace

const char* MobClickCpp::applicationKey() {
    return BUBBLES_ANALYTICS_KEY;
}

void MobClickCpp::doNotCallItFromYourCode(const std::string& appKey, const std::string& channel) {
    // A refused key leaves no "start" event and does not end a session already started.
    if (!isApplicationKey(appKey)) {
        engine::log("analytics: the application key is not 24 lower-case hexadecimal digits; not started");
        return;
    }
    session().started = true;
    record("start", {appKey, channel});
}

bool MobClickCpp::isStarted() {
    return session().started;
}

void MobClickCpp::applicationDidEnterBackground() {
    record("applicationDidEnterBackground", {});
}
void MobClickCpp::applicationWillEnterForeground() {
    record("applicationWillEnterForeground", {});
}
void MobClickCpp::startLevel(const std::string& level) {
    record("startLevel", {level});
}
void MobClickCpp::finishLevel(const std::string& level) {
    record("finishLevel", {level});
}
void MobClickCpp::failLevel(const std::string& level) {
    record("failLevel", {level});
}
void MobClickCpp::setUserLevel(int level) {
    record("setUserLevel", {std::to_string(level)});
}

const std::vector<AnalyticsEvent>& MobClickCpp::events() {
    return session().events;
}

void MobClickCpp::flush() {
    Session& state = session();
    for (; state.flushed < state.events.size(); ++state.flushed) {
        const AnalyticsEvent& event = state.events[state.flushed];
        if (event.call == "start") {
            // The key stays out of the log; the channel is enough to tell sessions apart.
            engine::log("analytics: start (channel \"%s\")", event.args[1].c_str());
            continue;
        }
        std::string args;
        // Quotes each argument and puts a comma before all but the first: a and b become "a", "b".
        for (const std::string& arg : event.args) args += (args.empty() ? "\"" : ", \"") + arg + "\"";
        engine::log("analytics: %s(%s)", event.call.c_str(), args.c_str());
    }
}

void MobClickCpp::reset() {
    // Replacing the whole struct clears the flush index with the list; an old index would make
    // flush skip new events.
    session() = Session();
}

void MobClickCpp::record(const std::string& call, std::vector<std::string> args) {
    session().events.push_back(AnalyticsEvent{call, std::move(args)});
}
