/*
 * Settles the exponent before wrapping the action, so derived curves can divide by it.
 */
#include "engine/actions/EaseRateAction.h"

#include <cmath>

namespace engine {

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    rate_ = std::isfinite(rate) && rate > 0 ? rate : 1;
    return ActionEase::initWithAction(action);
}

}  // namespace engine
