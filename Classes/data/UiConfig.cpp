/*
 * Loads the game's settings from one JSON file into a shared object and answers lookups on them.
 * InitUiConfig reads the file and passes its text to InitUiConfigFromString, which parses it and
 * fills the fields and lists through JsonFields. The lookup methods then scan those lists in file
 * order, so the order of entries in the JSON can decide which one wins. Several return pointers
 * into the lists, which stay valid only until the next load or destroyInstance. getMaxConfigLevel
 * works apart from the JSON, by counting level files.
 */
#include "data/UiConfig.h"

#include <climits>
#include <memory>

#include "data/FormatName.h"
#include "data/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

std::unique_ptr<UiConfig> sharedConfig;

using rapidjson::Value;

// Takes a SCOREPARAM reference so that the same code fills both the scoreparam and bigscoreparam
// lists. The quoted names are the file's keys and must match it exactly, "socre" included; a key
// that differs reads as missing, and a number then turns to 0 with no log line.
void readScoreParam(const JsonFields& j, const Value& e, SCOREPARAM& s) {
    s.socre = j.intOf(e, "socre");
    s.setcolor = j.boolOf(e, "setcolor");
    s.colorr = j.intOf(e, "colorr");
    s.colorg = j.intOf(e, "colorg");
    s.colorb = j.intOf(e, "colorb");
    s.displaytime = j.floatOf(e, "displaytime");
    s.ydistance = j.floatOf(e, "ydistance");
    s.scalx = j.floatOf(e, "scalx");
    s.scaly = j.floatOf(e, "scaly");
    s.atlaspng = j.textOf(e, "atlaspng");
    s.width = j.intOf(e, "width");
    s.height = j.intOf(e, "height");
}

// Shared by selectedskill and mainskill, which have the same six members. When the section is
// absent, e is a null value and all six become 0 without a log line.
void readSkillSelect(const JsonFields& j, const Value& e, SKILLSELECT& s) {
    s.first = j.intOf(e, "first");
    s.second = j.intOf(e, "second");
    s.three = j.intOf(e, "three");
    s.fscal = j.floatOf(e, "fscal");
    s.sscal = j.floatOf(e, "sscal");
    s.tscal = j.floatOf(e, "tscal");
}

// Gives the first entry whose socre is at least the score, so socre acts as an upper bound and
// entries need ascending order. With entries 100 and 500, a score of 100 gives the first, 300 the
// second, and 900 passes both and falls back to the last. Null means the list is empty.
template <class Param>
const Param* scoreLookup(const std::vector<Param>& list, int score) {
    for (const auto& p : list) {
        if (p.socre >= score) return &p;
    }
    return list.empty() ? nullptr : &list.back();
}

}  // namespace

UiConfig* UiConfig::getInstance() {
    // Created on first use, so a call after destroyInstance builds a fresh object, and
    // InitUiConfig has to run again to fill it.
    if (!sharedConfig) sharedConfig.reset(new UiConfig());
    return sharedConfig.get();
}

void UiConfig::destroyInstance() {
    sharedConfig.reset();
}

void UiConfig::InitUiConfig(const std::string& path) {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    // An empty result ends the load before any field is touched, so values from an earlier load
    // stay.
    if (text.empty()) {
        engine::log("%s: missing or empty; the configuration keeps its defaults", path.c_str());
        return;
    }
    InitUiConfigFromString(text, path);
}

bool UiConfig::InitUiConfigFromString(const std::string& text, const std::string& file) {
    const JsonFields j(file);
    rapidjson::Document doc;
    // Parsing finishes before the first assignment, so a refused text leaves the present settings
    // whole. Past this point the load returns true whatever the members hold: a bad one only costs
    // its own default.
    if (!j.parseObject(doc, text)) return false;

    // These reads assign even when the member is missing, so loading again sets an absent number
    // to 0 rather than keeping the earlier value.
    debug = j.boolOf(doc, "debug");
    rated = j.intOf(doc, "rated");
    noRate = j.intOf(doc, "noRate");
    RateloseTime = j.intOf(doc, "RateloseTime");
    initgold = j.intOf(doc, "initgold");
    levelCount = j.intOf(doc, "levelCount");
    readObjectList(j, doc, "initskill", initskill, [&j](const Value& e, INITSKILL& s) {
        s.skillth = j.intOf(e, "skillth");
        s.num = j.intOf(e, "num");
    });
    readObjectList(j, doc, "guid_param", guid_param, [&j](const Value& e, GUIDPARAM& g) {
        // The inner list belongs to this element, so it is read from e and not from doc. Its log
        // lines name the file and the member but not which outer element was at fault.
        readObjectList(j, e, "picarray", g.picarray, [&j](const Value& p, GUIDITEM& item) {
            item.picname = j.textOf(p, "picname");
            item.fontsize = j.intOf(p, "fontsize");
            item.noticestr = j.textOf(p, "noticestr");
        });
        g.level = j.intOf(e, "level");
    });
    readObjectList(j, doc, "skillitems", skillitems, [&j](const Value& e, SKILLITEMS& s) {
        readObjectList(j, e, "param", s.param, [&j](const Value& p, SKILLIT& it) {
            it.beishustr = j.textOf(p, "beishustr");
            // truncatedOf accepts fractions here: 1.5 becomes 1, where intOf would log it and give
            // 0.
            it.beishunumber = j.truncatedOf(p, "beishunumber");
            it.goldstr = j.textOf(p, "goldstr");
            it.goldnumber = j.intOf(p, "goldnumber");
            it.picpath = j.textOf(p, "picpath");
            it.scal = j.floatOf(p, "scal");
        });
        // Entries beyond kMaxParams are dropped without a log line. Shorter lists are not filled
        // up, so code that indexes param must still check its size.
        if (s.param.size() > SKILLITEMS::kMaxParams) s.param.resize(SKILLITEMS::kMaxParams);
        s.skillth = j.intOf(e, "skillth");
    });
    readSkillSelect(j, j.objectOf(doc, "selectedskill"), selectedskill);
    readSkillSelect(j, j.objectOf(doc, "mainskill"), mainskill);
    readObjectList(j, doc, "goalmaps", goalmaps, [&j](const Value& e, GOALMAP& g) {
        g.key = j.textOf(e, "key");
        g.name = j.textOf(e, "name");
        g.picpath = j.textOf(e, "picpath");
        g.scal = j.floatOf(e, "scal");
        g.armscal = j.floatOf(e, "armscal");
        g.delay = j.floatOf(e, "delay");
        // The file's key "static" is a C++ keyword, so the field cannot share its name.
        g.staticName = j.textOf(e, "static");
        g.fly = j.textOf(e, "fly");
        g.collect = j.textOf(e, "collect");
        g.remove = j.textOf(e, "remove");
        g.armpath = j.textOf(e, "armpath");
    });
    const Value& add5 = j.objectOf(doc, "mainadd5");
    mainadd5.goldnumber = j.intOf(add5, "goldnumber");
    mainadd5.addbubblenum = j.intOf(add5, "addbubblenum");
    readObjectList(j, doc, "scrollviewbg", scrollviewbg, [&j](const Value& e, SCROLLVIEWBG& s) {
        s.page = j.intOf(e, "page");
        s.bgpath = j.textOf(e, "bgpath");
    });
    readObjectList(j, doc, "scrollmenupic", scrollmenupic, [&j](const Value& e, SCROLLMENUPIC& s) {
        s.starnumber = j.intOf(e, "starnumber");
        s.picpath = j.textOf(e, "picpath");
    });
    readObjectList(j, doc, "scoreparam", scoreparam,
                   [&j](const Value& e, SCOREPARAM& s) { readScoreParam(j, e, s); });
    readObjectList(j, doc, "bigscoreparam", bigscoreparam,
                   [&j](const Value& e, BIGSCOREPARAM& s) { readScoreParam(j, e, s); });
    readObjectList(j, doc, "encourage", encourage, [&j](const Value& e, ENCOURAGE& s) {
        s.colorr = j.intOf(e, "colorr");
        s.colorg = j.intOf(e, "colorg");
        s.colorb = j.intOf(e, "colorb");
        s.displaytime = j.floatOf(e, "displaytime");
        s.ydistance = j.floatOf(e, "ydistance");
        s.num = j.intOf(e, "num");
        s.str = j.textOf(e, "str");
        s.size = j.intOf(e, "size");
        s.scalx = j.floatOf(e, "scalx");
        s.scaly = j.floatOf(e, "scaly");
        s.fonttype = j.textOf(e, "fonttype");
    });
    const Value& lave = j.objectOf(doc, "lavebubbleparam");
    // With the section absent, this read logs the missing text, while the numbers below turn to 0
    // quietly.
    lavebubbleparam.atlaspng = j.textOf(lave, "atlaspng");
    lavebubbleparam.width = j.intOf(lave, "width");
    lavebubbleparam.height = j.intOf(lave, "height");
    lavebubbleparam.scal = j.floatOf(lave, "scal");
    // Entry order matters: laveBubbleColorFor takes the first entry whose num is above the count
    // it is given.
    readObjectList(j, doc, "lavebubblecolor", lavebubblecolor, [&j](const Value& e, LAVEBUBBLECOLOR& s) {
        s.num = j.intOf(e, "num");
        s.colorr = j.intOf(e, "colorr");
        s.colorg = j.intOf(e, "colorg");
        s.colorb = j.intOf(e, "colorb");
        s.scalx = j.floatOf(e, "scalx");
        s.scaly = j.floatOf(e, "scaly");
    });
    readObjectList(j, doc, "buy_notice", buy_notice, [&j](const Value& e, BUYNOTICE& s) {
        s.skillth = j.intOf(e, "skillth");
        s.fontsize = j.intOf(e, "fontsize");
        s.noticestr = j.textOf(e, "noticestr");
    });
    readObjectList(j, doc, "selected_notice", selected_notice, [&j](const Value& e, SELECTEDNOTICE& s) {
        s.leveltype = j.intOf(e, "leveltype");
        s.fontsize = j.intOf(e, "fontsize");
        s.noticestr = j.textOf(e, "noticestr");
    });
    const Value& lv = j.objectOf(doc, "mainlvparam");
    mainlvparam.fontsize = j.intOf(lv, "fontsize");
    mainlvparam.colorr = j.intOf(lv, "colorr");
    mainlvparam.colorg = j.intOf(lv, "colorg");
    mainlvparam.colorb = j.intOf(lv, "colorb");
    mainlvparam.fonttype = j.textOf(lv, "fonttype");
    readObjectList(j, doc, "ComboFont", ComboFont, [&j](const Value& e, COMBOFONT& s) {
        s.th = j.intOf(e, "th");
        s.width = j.intOf(e, "width");
        s.heigh = j.intOf(e, "heigh");
        s.picpath = j.textOf(e, "picpath");
    });
    readObjectList(j, doc, "ComboFontParam", ComboFontParam, [&j](const Value& e, COMBOFONTPARAM& s) {
        s.num = j.intOf(e, "num");
        s.armname = j.textOf(e, "armname");
        s.exchangebone = j.textOf(e, "exchangebone");
        s.scalx = j.floatOf(e, "scalx");
        s.scaly = j.floatOf(e, "scaly");
        s.addstr = j.textOf(e, "addstr");
        s.th = j.intOf(e, "th");
        s.displayname = j.textOf(e, "displayname");
        s.persetx = j.floatOf(e, "persetx");
        s.persety = j.floatOf(e, "persety");
    });
    readObjectList(j, doc, "ComboArm", ComboArm, [&j](const Value& e, COMBOARM& s) {
        s.th = j.intOf(e, "th");
        s.armpath = j.textOf(e, "armpath");
    });
    readObjectList(j, doc, "ComboArmParam", ComboArmParam, [&j](const Value& e, COMBOARMPARAM& s) {
        s.num = j.intOf(e, "num");
        s.current = j.boolOf(e, "current");
        s.armname = j.textOf(e, "armname");
        s.displayname = j.textOf(e, "displayname");
        s.persetx = j.floatOf(e, "persetx");
        s.persety = j.floatOf(e, "persety");
    });
    return true;
}

// Counts the level files numbered from 1 without a gap and keeps the result. If 1, 2 and 4 exist,
// n stops at 3 and the count is 2. A pattern that formatIntegerName refuses counts as 0.
int UiConfig::getMaxConfigLevel(const char* pattern) {
    // Once a count is stored, the pattern is ignored and no file is looked up again, so files
    // added later go unseen.
    if (levelFileCount_ >= 0) return levelFileCount_;
    // A null pattern stores nothing, so a later call with a real one still counts.
    if (!pattern) return -1;
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string name;
    int n = 1;
    // Stops at the first missing file, or at once for a pattern that is not an integer pattern.
    while (n < INT_MAX && formatIntegerName(pattern, {n}, name) && files.isFileExist(name)) ++n;
    levelFileCount_ = n - 1;
    return levelFileCount_;
}

// Call this before getGuidPicArray, whose fallback hides that a level has no entry of its own.
bool UiConfig::getHaveGuid(int level) const {
    for (const auto& g : guid_param) {
        if (g.level == level) return true;
    }
    return false;
}

// Returns a copy, so the result outlives a reload. A level without an entry gets the first entry
// in the list, whose level field then differs from the one asked for; an empty list gives an empty
// record.
GUIDPARAM UiConfig::getGuidPicArray(int level) const {
    for (const auto& g : guid_param) {
        if (g.level == level) return g;
    }
    return guid_param.empty() ? GUIDPARAM{} : guid_param.front();
}

const SCOREPARAM* UiConfig::scoreParamFor(int score) const {
    return scoreLookup(scoreparam, score);
}

const BIGSCOREPARAM* UiConfig::bigScoreParamFor(int score) const {
    return scoreLookup(bigscoreparam, score);
}

// The comparison is strict and needs ascending entries. With num 5 and 10, a remaining count of 4
// picks the first, 5 picks the second and 10 gives null, so callers must handle a count at or past
// the last num.
const LAVEBUBBLECOLOR* UiConfig::laveBubbleColorFor(int remaining) const {
    for (const auto& c : lavebubblecolor) {
        if (c.num > remaining) return &c;
    }
    return nullptr;
}

// Keys must match exactly, case included. The first of two equal keys wins, and null means no such
// goal.
const GOALMAP* UiConfig::goalMapFor(const std::string& key) const {
    for (const auto& g : goalmaps) {
        if (g.key == key) return &g;
    }
    return nullptr;
}

// skill is a position in the list, not a skillth value, so an element skipped during loading
// shifts those after it. The negative test comes before the cast, which would turn -1 into a huge
// index.
const SKILLITEMS* UiConfig::skillItemFor(int skill) const {
    if (skill < 0 || static_cast<std::size_t>(skill) >= skillitems.size()) return nullptr;
    return &skillitems[static_cast<std::size_t>(skill)];
}

// The scan runs on to the end, so the last of several entries for one level type wins, unlike
// goalMapFor.
const SELECTEDNOTICE* UiConfig::selectedNoticeFor(int levelType) const {
    const SELECTEDNOTICE* found = nullptr;
    for (const auto& n : selected_notice) {
        if (n.leveltype == levelType) found = &n;
    }
    return found;
}

// Matches on skillth, whereas skillItemFor goes by position. The last duplicate wins here too, and
// null means there is no notice for the skill.
const BUYNOTICE* UiConfig::buyNoticeFor(int skill) const {
    const BUYNOTICE* found = nullptr;
    for (const auto& n : buy_notice) {
        if (n.skillth == skill) found = &n;
    }
    return found;
}
