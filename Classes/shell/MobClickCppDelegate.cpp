#include "shell/MobClickCppDelegate.h"

#include "engine/scene/Director.h"
#include "shell/MobClickCpp.h"

namespace {

// The scheduler target of the hook; any unique address does.
const char kMainLoopTarget = 0;

}  // namespace

void MobClickCppDelegate::installMainLoop() {
    engine::Director::getInstance().getScheduler().scheduleUpdate(const_cast<char*>(&kMainLoopTarget), 0,
                                                                  false, [](float) { MobClickCpp::flush(); });
}
