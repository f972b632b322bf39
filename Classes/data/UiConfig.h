#pragma once

#include <string>
#include <vector>

#include "data/UiConfigRecords.h"

// The configuration the screens dress the play with ("UI/ui_cfg.json") and the starting values of
// a new player. Filled once at start, read-only afterwards. Members are named after the file's keys.
class UiConfig {
  public:
    static constexpr const char* kFile = "UI/ui_cfg.json";
    // The in-play offer of 3 extra bubbles always adds this many.
    static constexpr int kAdd3BubbleNum = 3;

    static UiConfig* getInstance();
    static void destroyInstance();

    // Reads and parses the file. A missing or malformed file changes nothing.
    void InitUiConfig(const std::string& path);
    // The same from text in memory; `file` names it in log lines. False when nothing was read.
    bool InitUiConfigFromString(const std::string& text, const std::string& file);

    // The number of consecutive level files from level 1 upward, counted once with the path
    // pattern (one integer conversion); later calls without a pattern give the remembered count,
    // -1 while nothing has been counted.
    int getMaxConfigLevel(const char* pattern = nullptr);

    bool getHaveGuid(int level) const;
    // The tutorial of the level, else the first one; an empty tutorial when there is none at all.
    GUIDPARAM getGuidPicArray(int level) const;

    // The first score label whose bound is at least the score, else the last; null when none.
    const SCOREPARAM* scoreParamFor(int score) const;
    const BIGSCOREPARAM* bigScoreParamFor(int score) const;
    // The first counter colour whose bound is above the remaining shots; null when none.
    const LAVEBUBBLECOLOR* laveBubbleColorFor(int remaining) const;
    // The goal display of the goal key; null when none.
    const GOALMAP* goalMapFor(const std::string& key) const;
    // The offer of the skill number (its position in "skillitems"); null when out of range.
    const SKILLITEMS* skillItemFor(int skill) const;
    // The last notice of the goal type / the skill number; null when none.
    const SELECTEDNOTICE* selectedNoticeFor(int levelType) const;
    const BUYNOTICE* buyNoticeFor(int skill) const;

    bool debug = false;
    int rated = 10;
    int noRate = 5;
    int RateloseTime = 10;
    int initgold = 0;
    int levelCount = 0;
    std::vector<INITSKILL> initskill;
    std::vector<GUIDPARAM> guid_param;
    std::vector<SKILLITEMS> skillitems;
    SKILLSELECT selectedskill;
    SKILLSELECT mainskill;
    std::vector<GOALMAP> goalmaps;
    MAINADD5 mainadd5;
    std::vector<SCROLLVIEWBG> scrollviewbg;
    std::vector<SCROLLMENUPIC> scrollmenupic;
    std::vector<SCOREPARAM> scoreparam;
    std::vector<BIGSCOREPARAM> bigscoreparam;
    std::vector<ENCOURAGE> encourage;
    LAVEBUBBLEPARAM lavebubbleparam;
    std::vector<LAVEBUBBLECOLOR> lavebubblecolor;
    std::vector<BUYNOTICE> buy_notice;
    std::vector<SELECTEDNOTICE> selected_notice;
    MAINLVPARAM mainlvparam;
    std::vector<COMBOFONT> ComboFont;
    std::vector<COMBOFONTPARAM> ComboFontParam;
    std::vector<COMBOARM> ComboArm;
    std::vector<COMBOARMPARAM> ComboArmParam;

  private:
    UiConfig() = default;

    int levelFileCount_ = -1;
};
