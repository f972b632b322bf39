/*
 * Loads one level's JSON into a shared object whose public members the game reads directly.
 * InitLveleData gets the text by level number, and InitLevelDataFromString parses it and refills
 * the lists, star thresholds, goal and ball number. JsonFields does the field access and is given
 * the file name for its messages. Each load reuses the same object, so its members describe one
 * level at a time.
 */
#include "data/qam_planeData.h"

#include <memory>

#include "data/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

std::unique_ptr<qam_planeData> sharedLevel;

// Appends one record per object element of the list member; other elements are logged and skipped.
template <class Piece>
void readPiece(const JsonFields& json, const rapidjson::Value& e, Piece& p) {
    // The template serves both UPATA and DOWNDATA because it needs only these four members.
    p.key = json.textOf(e, "key");
    p.x = json.intOf(e, "x");
    p.y = json.intOf(e, "y");
    p.T = json.intOf(e, "T");
}

}  // namespace

qam_planeData* qam_planeData::getInstance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!sharedLevel) sharedLevel.reset(new qam_planeData());
    return sharedLevel.get();
}

void qam_planeData::destroyInstance() {
    sharedLevel.reset();
}

std::string qam_planeData::levelFileName(int level) {
    // Level 12 gives "qam_Level/Level_12.json"; the number is neither padded nor checked for
    // range.
    return "qam_Level/Level_" + std::to_string(level) + ".json";
}

void qam_planeData::InitLveleData(int level) {
    const std::string file = levelFileName(level);
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(file);
    if (text.empty()) {
        // This method returns nothing, so the log line is what tells a failed load from a
        // successful one.
        engine::log("%s: missing or empty; the previous level stays loaded", file.c_str());
        return;
    }
    InitLevelDataFromString(text, file);
}

bool qam_planeData::InitLevelDataFromString(const std::string& text, const std::string& file) {
    const JsonFields json(file);
    rapidjson::Document doc;
    // Parsing goes into a local document before any member is written. That order keeps the
    // previous level whole on failure, so no member may be changed above this line.
    if (!json.parseObject(doc, text)) return false;

    readObjectList(json, doc, "ObjChance", objChanceList, [&json](const rapidjson::Value& e, ObjChance& c) {
        c.Key = json.textOf(e, "Key");
        c.P = json.intOf(e, "P");
    });
    readObjectList(json, doc, "bubble", bubbleList, [&json](const rapidjson::Value& e, LEVELDATA& b) {
        b.key = json.textOf(e, "key");
        b.x = json.intOf(e, "x");
        b.y = json.intOf(e, "y");
        b.T = json.intOf(e, "T");
        b.I = json.intOf(e, "I");
        b.C = json.intOf(e, "C");
        b.F = json.textOf(e, "F");
    });
    readObjectList(json, doc, "sub", subList,
                   [&json](const rapidjson::Value& e, UPATA& p) { readPiece(json, e, p); });
    readObjectList(json, doc, "tile", tileList,
                   [&json](const rapidjson::Value& e, DOWNDATA& p) { readPiece(json, e, p); });

    // star and goal are references, not copies, so doc has to stay alive until their fields have
    // been read.
    const rapidjson::Value& star = json.objectOf(doc, "Star");
    star1 = json.intOf(star, "star1");
    star2 = json.intOf(star, "star2");
    star3 = json.intOf(star, "star3");
    const rapidjson::Value& goal = json.objectOf(doc, "LevelType");
    goalType = json.intOf(goal, "Type");
    goalNumber = json.intOf(goal, "Number");
    goalKey = json.textOf(goal, "Key");
    ballNumber = json.intOf(doc, "BallNumber");
    // Once the text has parsed as an object the result is true, whatever lists or fields it lacks.
    return true;
}
