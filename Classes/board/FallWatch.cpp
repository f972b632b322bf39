/*
 * Times how long each falling bubble stays near one anchor point, carrying the timers from call to
 * call in rests_.
 */
#include "board/FallWatch.h"

std::vector<FallWatch::Verdict> FallWatch::update(const std::vector<Faller>& fallers, float dt) {
    std::unordered_map<const void*, Rest> kept;
    std::vector<Verdict> verdicts;
    verdicts.reserve(fallers.size());
    for (const Faller& faller : fallers) {
        if (faller.at.y < kBelowFloor) {
            verdicts.push_back(Verdict::Lost);
            continue;
        }
        Rest rest{faller.at, 0};
        const auto known = rests_.find(faller.id);
        // The anchor stays where timing began, so slow drift adds up: once it exceeds 16 points,
        // the timer restarts at the new spot.
        if (known != rests_.end() && known->second.at.distance(faller.at) <= kRestRadius) {
            rest = {known->second.at, known->second.time + dt};
        }
        if (rest.time >= kRestTime) {
            verdicts.push_back(Verdict::Resting);
            continue;
        }
        kept[faller.id] = rest;
        verdicts.push_back(Verdict::Falling);
    }
    rests_ = std::move(kept);
    return verdicts;
}
