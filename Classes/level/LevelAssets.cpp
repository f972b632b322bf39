#include "level/LevelAssets.h"

#include <string>

#include "data/ArmatureFileList.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_UpData.h"
#include "data/qam_underDataLayer.h"
#include "engine/armature/ArmatureDataCache.h"

namespace {

const char* const kEffectFiles[] = {
    "Centro/qam_maoqiu_hong/qam_maoqiu_hong.ExportJson",
    "Centro/qam_maoqiu_huang/qam_maoqiu_huang.ExportJson",
    "Centro/qam_maoqiu_lan/qam_maoqiu_lan.ExportJson",
    "Centro/qam_fireball/qam_fireball.ExportJson",
    "Centro/qam_zhadan/qam_zhadan.ExportJson",
    "Centro/qam_caiqiu/qam_caiqiu.ExportJson",
    "Centro/qam_tube/qam_tube.ExportJson",
    "Centro/tube1/tube1.ExportJson",
    "Centro/qam_shandianEnd/qam_shandianEnd.ExportJson",
    "Centro/qam_glowEnd/qam_glowEnd.ExportJson",
    "Centro/qam_lightball/qam_lightball.ExportJson",
    "Centro/qam_coin/qam_coin.ExportJson",
};

}  // namespace

void LevelAssets::preload() {
    qam_GameBubbleData* bubbles = qam_GameBubbleData::SharedBubbleDate();
    qam_underDataLayer* bottoms = qam_underDataLayer::SharedDownDate();
    qam_UpData* tops = qam_UpData::SharedUpDate();
    bubbles->initData();
    bottoms->initData();
    tops->initData();
    engine::ArmatureDataCache& cache = engine::ArmatureDataCache::getInstance();
    for (const std::string& file : allKindArmatureFiles()) cache.addArmatureFile(file);
    for (const char* file : kEffectFiles) cache.addArmatureFile(file);
}
