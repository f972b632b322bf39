#pragma once

#include <string>
#include <vector>

#include "data/KindTable.h"
#include "engine/base/Ref.h"

// One bubble kind: a data row of "qam_CSV/qam_Bubble.csv" (the column of each field is noted).
struct BUBBLE_DATA {
    std::string key;           // 0: unique kind key named by level files
    std::string color;         // 1: colour number, decimal text
    std::string armatureName;  // 2: armature and animation prefix; may hold one integer conversion
    std::string column3;       // 3 to 7: kept as read
    std::string column4;
    std::string column5;
    std::string column6;
    std::string column7;
    std::string bodyKind;       // 8: "0" circle, "1" coloured with the gem outline, else no body
    std::string armatureFile;   // 9: armature file; with a count of 1 or more, two integer conversions
    int armatureFileCount = 0;  // 10: 0 or less: the single file; n: numbered files 1 to n
    int kindCode = 0;           // 11: 0 plain, 1 air, 2 lightning, 3 rock, 4 black hole, 5, 6 gem
    std::string column13;       // 13: kept as read
    int levelI = 0;             // level value I of the placement the bubble came from
    int levelC = 0;             // level value C of that placement
};

// The bubble kinds, read once from "qam_CSV/qam_Bubble.csv".
class qam_GameBubbleData : public engine::Ref, public KindTable<BUBBLE_DATA> {
  public:
    static constexpr const char* kFile = "qam_CSV/qam_Bubble.csv";

    static qam_GameBubbleData* SharedBubbleDate();
    static void destroyInstance();

    void initData();
    // The table from text already in memory instead of the file.
    void initDataFromString(const std::string& content);

    const std::vector<BUBBLE_DATA>& GetBubbleDate() const { return records(); }
    BUBBLE_DATA GetBubbleDateByKey(const std::string& key) { return findByKey(key); }

  private:
    qam_GameBubbleData() = default;
    static BUBBLE_DATA readRow(const qam_HCSVFile& reader, std::size_t row, const char* file);
};
