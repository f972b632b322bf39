/*
 * Holds the parsed UI configuration as plain value records, which UiConfig keeps as single members
 * or in vectors. The records have no behaviour of their own. Their numbers start at 0, flags at
 * false and texts empty, so a record that was never filled reads as zeros. Where UiConfig picks an
 * entry by a bound or a key, the order inside the vector decides which entry wins.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Records of "UI/ui_cfg.json". Member names follow the file's keys (spellings included).

struct INITSKILL {
    int skillth = 0;
    int num = 0;
};

struct GUIDITEM {
    std::string picname;
    int fontsize = 0;
    std::string noticestr;
};

// UiConfig::getGuidPicArray falls back to the first entry of the list, so the entry at the front
// also serves levels that have none of their own.
struct GUIDPARAM {
    std::vector<GUIDITEM> picarray;
    int level = 0;
};

struct SKILLIT {
    std::string beishustr;
    int beishunumber = 0;
    std::string goldstr;
    int goldnumber = 0;
    std::string picpath;
    float scal = 0.f;
};

// UiConfig::skillItemFor goes by position in the list and not by skillth, so reordering the
// entries changes which offer a skill number gets.
struct SKILLITEMS {
    // The vector itself accepts more entries, so the code that fills it has to keep to this limit.
    static constexpr std::size_t kMaxParams = 3;
    std::vector<SKILLIT> param;  // at most kMaxParams
    int skillth = 0;
};

// "selectedskill" and "mainskill": three skill numbers and the scales of their pictures.
struct SKILLSELECT {
    int first = 0;
    int second = 0;
    int three = 0;
    float fscal = 0.f;
    float sscal = 0.f;
    float tscal = 0.f;
};

struct GOALMAP {
    std::string key;
    std::string name;
    std::string picpath;
    float scal = 0.f;
    float armscal = 0.f;
    float delay = 0.f;
    // "static" is a C++ keyword, so this member cannot carry the name of its key.
    std::string staticName;  // "static"
    std::string fly;
    std::string collect;
    std::string remove;
    std::string armpath;
};

// "mainadd5": the in-play offer of extra bubbles.
struct MAINADD5 {
    int goldnumber = 0;
    int addbubblenum = 0;
};

struct SCROLLVIEWBG {
    int page = 0;
    std::string bgpath;
};

struct SCROLLMENUPIC {
    int starnumber = 0;
    std::string picpath;
};

struct SCOREPARAM {
    // Inclusive upper bound, searched from the front, so entries belong in ascending order. With
    // bounds 50 and 100, a score of 50 takes the first entry, 51 the second and 500 the last.
    int socre = 0;
    bool setcolor = false;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float displaytime = 0.f;
    float ydistance = 0.f;
    float scalx = 0.f;
    float scaly = 0.f;
    std::string atlaspng;
    int width = 0;
    int height = 0;
};

// The same fields under a type of its own, so the two score lists cannot be assigned to each other
// by mistake.
struct BIGSCOREPARAM : SCOREPARAM {};

struct ENCOURAGE {
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float displaytime = 0.f;
    float ydistance = 0.f;
    int num = 0;
    std::string str;
    int size = 0;
    float scalx = 0.f;
    float scaly = 0.f;
    std::string fonttype;
};

// "lavebubbleparam": the remaining-shots counter.
struct LAVEBUBBLEPARAM {
    std::string atlaspng;
    int width = 0;
    int height = 0;
    float scal = 0.f;
};

struct LAVEBUBBLECOLOR {
    // Exclusive bound, unlike the one of SCOREPARAM: with a bound of 5, 4 remaining shots match
    // and 5 move on to the next entry.
    int num = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    float scalx = 0.f;
    float scaly = 0.f;
};

struct BUYNOTICE {
    int skillth = 0;
    int fontsize = 0;
    std::string noticestr;
};

// When several entries share a leveltype, the later one wins; BUYNOTICE follows the same rule with
// skillth.
struct SELECTEDNOTICE {
    int leveltype = 0;
    int fontsize = 0;
    std::string noticestr;
};

// "mainlvparam": the level number label in play.
struct MAINLVPARAM {
    int fontsize = 0;
    int colorr = 0;
    int colorg = 0;
    int colorb = 0;
    std::string fonttype;
};

struct COMBOFONT {
    int th = 0;
    int width = 0;
    int heigh = 0;
    std::string picpath;
};

struct COMBOFONTPARAM {
    int num = 0;
    std::string armname;
    std::string exchangebone;
    float scalx = 0.f;
    float scaly = 0.f;
    std::string addstr;
    int th = 0;
    std::string displayname;
    float persetx = 0.f;
    float persety = 0.f;
};

struct COMBOARM {
    int th = 0;
    std::string armpath;
};

struct COMBOARMPARAM {
    int num = 0;
    bool current = false;
    std::string armname;
    std::string displayname;
    float persetx = 0.f;
    float persety = 0.f;
};
