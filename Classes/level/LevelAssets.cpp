/*
 * Loads a level's data and pictures in three steps that build on each other. preload fills the
 * kind tables and registers armature files. preloadForPlay decodes pictures, choosing those of
 * bubbles and aim dots from the level held by qam_planeData, so that level has to be read before
 * it. uploadPictures passes what the texture cache holds to the renderer, so it belongs last. The
 * state they share sits in singletons and caches, none of it in this class.
 */
#include "level/LevelAssets.h"

#include <set>
#include <string>

#include "board/qam_GameBubble.h"
#include "board/qam_bottomLayer.h"
#include "board/qam_shootLineContainer.h"
#include "data/ArmatureFileList.h"
#include "data/UiConfig.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_underDataLayer.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/LayoutReader.h"
#include "level/LevelScreens.h"
#include "level/qam_GamePauseLayer.h"
#include "level/qam_RebornGetBubbles.h"
#include "level/qam_ResultGameLayer.h"

namespace {

// Used twice: preload registers these files and preloadForPlay decodes their pictures, so an entry
// added here gets both.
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
    // The tables are filled above first because the armature list is drawn from the files they
    // name.
    for (const std::string& file : allKindArmatureFiles()) cache.addArmatureFile(file);
    for (const char* file : kEffectFiles) cache.addArmatureFile(file);
}

void LevelAssets::preloadForPlay() {
    engine::ArmatureDataCache& armatures = engine::ArmatureDataCache::getInstance();
    for (const char* file : kEffectFiles) armatures.loadPictures(file);
    qam_bottomLayer::loadPictures();
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    textures.addImage(qam_shootLineContainer::kPlainDot);
    qam_GameBubbleData* kinds = qam_GameBubbleData::SharedBubbleDate();
    // A bubble that changes colour during play shows the armature of its new colour.
    std::set<std::string> colourable;
    // Many cells can share a key, so the set makes each kind's lookup and picture loading happen
    // once.
    for (const LEVELDATA& cell : qam_planeData::getInstance()->bubbleList) {
        if (cell.I == 0) colourable.insert(cell.key);
    }
    for (const std::string& key : colourable) {
        const BUBBLE_DATA kind = kinds->GetBubbleDateByKey(key);
        // A returned kind whose key differs from the one asked for counts as not found and is
        // skipped, as are kinds that are not coloured.
        if (kind.key != key || !qam_GameBubble::isColouredKind(kind, 0)) continue;
        for (const std::string& file : armatureFilesOf(kind.armatureFile, kind.armatureFileCount))
            armatures.loadPictures(file);
    }
    for (const ObjChance& choice : qam_planeData::getInstance()->objChanceList) {
        const BUBBLE_DATA kind = kinds->GetBubbleDateByKey(choice.Key);
        // The same key test: a choice missing from the table gets no dot picture.
        if (kind.key == choice.Key) textures.addImage(qam_shootLineContainer::dotPicture(kind));
    }
    const UiConfig& config = *UiConfig::getInstance();
    for (const SCOREPARAM& look : config.scoreparam) textures.addImage(look.atlaspng);
    for (const BIGSCOREPARAM& look : config.bigscoreparam) textures.addImage(look.atlaspng);
    // The dialogs a level ends with (or pauses with) open inside a frame of play.
    engine::LayoutReader& layouts = engine::LayoutReader::getInstance();
    for (const char* layout :
         {qam_RebornGetBubbles::kLayout, qam_ResultGameLayer::kWinLayout, qam_ResultGameLayer::kLoseLayout,
          qam_GamePauseLayer::kLayoutFile, LevelScreens::kRateDialogLayout}) {
        layouts.loadPictures(layout);
        layouts.loadFonts(layout);
    }
    // The star armature is not in kEffectFiles, so it is registered here before its pictures are
    // loaded.
    armatures.addArmatureFile(qam_ResultGameLayer::kStarArmatureFile);
    armatures.loadPictures(qam_ResultGameLayer::kStarArmatureFile);
}

void LevelAssets::uploadPictures() {
    // Without a renderer nothing is uploaded and the decoded pictures stay in the cache.
    if (engine::Renderer* renderer = engine::Director::getInstance().getRenderer())
        engine::TextureCache::getInstance().prepareAll(*renderer);
}
