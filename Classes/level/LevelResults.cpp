/*
 * Keeps the installed listener in a function-local static and passes each reported result straight
 * to it, within the call.
 */
#include "level/LevelResults.h"

#include <utility>

namespace {

LevelResults::Listener& listener() {
    static LevelResults::Listener installed;
    return installed;
}

}  // namespace

void LevelResults::setListener(Listener listener) {
    ::listener() = std::move(listener);
}

void LevelResults::report(const LevelResult& result) {
    if (listener()) listener()(result);
}
