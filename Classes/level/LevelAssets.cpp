#include "level/LevelAssets.h"

#include <string>
#include <vector>

#include "data/FormatName.h"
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

// A count below 1: the file field is a plain path. Otherwise it is a pattern numbered 1 to count,
// the number filling both of its conversions; the tables have checked the pattern when read.
void registerKindFiles(const std::string& file, int count) {
    engine::ArmatureDataCache& cache = engine::ArmatureDataCache::getInstance();
    if (file.empty()) return;
    if (count < 1) {
        cache.addArmatureFile(file);
        return;
    }
    for (int n = 1; n <= count; ++n) {
        std::string path;
        if (formatIntegerName(file, {n, n}, path)) cache.addArmatureFile(path);
    }
}

}  // namespace

void LevelAssets::preload() {
    qam_GameBubbleData* bubbles = qam_GameBubbleData::SharedBubbleDate();
    qam_underDataLayer* bottoms = qam_underDataLayer::SharedDownDate();
    qam_UpData* tops = qam_UpData::SharedUpDate();
    bubbles->initData();
    bottoms->initData();
    tops->initData();
    for (const BUBBLE_DATA& kind : bubbles->GetBubbleDate())
        registerKindFiles(kind.armatureFile, kind.armatureFileCount);
    for (const Down_Ddata& piece : bottoms->GetDownDate())
        registerKindFiles(piece.armatureFile, piece.armatureFileCount);
    for (const Up_Ddata& piece : tops->GetUpDate())
        registerKindFiles(piece.armatureFile, piece.armatureFileCount);
    for (const char* file : kEffectFiles) engine::ArmatureDataCache::getInstance().addArmatureFile(file);
}
