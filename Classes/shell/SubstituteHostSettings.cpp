/*
 * Reads the settings text in one pass: it splits at commas, then at the first '=', and lets the
 * key choose the field and the reader for its type. The readers write their result only after the
 * whole value has proved good, so a bad entry leaves the field as it was. Entries are applied from
 * left to right, so the later of two good entries for one key wins.
 */
#include "shell/SubstituteHostSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"

namespace {

// The match is exact: "True" or "1 " is a bad value.
bool readBool(const std::string& text, bool& out) {
    if (text == "1" || text == "true" || text == "yes") {
        out = true;
    } else if (text == "0" || text == "false" || text == "no") {
        out = false;
    } else {
        return false;
    }
    return true;
}

bool readCoins(const std::string& text, int& out) {
    // Needed because strtol finds no digits in an empty text and returns 0 with end at the
    // terminator, which would pass as a valid zero.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would spoil
    // a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "30x" fails because end stops at the x. The upper limit matters where long is wider than
    // int.
    if (errno != 0 || *end != '\0' || value < 0 || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool readPays(const std::string& text, int& out) {
    int pays = 0;
    // A number above the limit is refused, not cut down: with kMaxPays 5, "6" keeps the earlier
    // value.
    if (!readCoins(text, pays) || pays > SubstituteHostSettings::kMaxPays) return false;
    out = pays;
    return true;
}

bool readSeconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof also accepts "inf" and "nan" and returns infinity on overflow; isfinite turns all of
    // these away.
    if (*end != '\0' || !std::isfinite(value) || value < 0) return false;
    out = value;
    return true;
}

// Page names joined by '+'; an empty text means no pages.
bool readPages(const std::string& text, std::set<std::string>& out) {
    std::set<std::string> pages;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('+', start);
        if (end == std::string::npos) end = text.size();
        // Refuses empty names. "A++B" and "+A" fail the first test; "A+" fails the second, as end
        // is 1 and the size is 2.
        if (end == start || end + 1 == text.size()) return false;
        pages.insert(text.substr(start, end - start));
        start = end + 1;
    }
    // Replaces the earlier set; pages of two entries are not merged.
    out = std::move(pages);
    return true;
}

bool apply(SubstituteHostSettings& s, const std::string& key, const std::string& value) {
    if (key == "video") return readBool(value, s.videoReady);
    if (key == "reward") return readCoins(value, s.videoRewardCoins);
    if (key == "pays") return readPays(value, s.videoPays);
    if (key == "delay") return readSeconds(value, s.rewardDelay);
    if (key == "reload") return readSeconds(value, s.videoReload);
    if (key == "gift") return readBool(value, s.giftAdAvailable);
    if (key == "native") return readPages(value, s.nativeAdPages);
    if (key == "icon") return readBool(value, s.hasIcon);
    if (key == "offer") return readBool(value, s.hasOffer);
    if (key == "offer_reward") return readCoins(value, s.offerRewardCoins);
    if (key == "pending") return readCoins(value, s.pendingRewardCoins);
    if (key == "back") return readBool(value, s.backPressedHandled);
    return false;
}

}  // namespace

SubstituteHostSettings SubstituteHostSettings::parse(const std::string& text, const std::string& origin) {
    SubstituteHostSettings settings;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        // Lets doubled or trailing commas pass without a log line.
        if (entry.empty()) continue;
        const size_t equals = entry.find('=');
        const std::string key = entry.substr(0, equals);
        // npos must be tested first: npos + 1 wraps to 0, so an entry without '=' would be read as
        // its own value.
        if (equals == std::string::npos || !apply(settings, key, entry.substr(equals + 1))) {
            engine::log("%s: substitute host setting \"%s\" ignored (unknown key or bad value)",
                        origin.c_str(), entry.c_str());
        }
    }
    return settings;
}
