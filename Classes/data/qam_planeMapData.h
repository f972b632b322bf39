#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/LevelRecords.h"
#include "data/qam_HCSVFile.h"
#include "engine/base/Ref.h"

// The level map table, one record per level of the map, read once for the whole run from the
// points file.
class qam_planeMapData : public engine::Ref {
  public:
    static constexpr const char* kPointFile = "qam_CSV/qam_Point.csv";

    // Creates the map data on first call and loads the table at once.
    static qam_planeMapData* ShareLevelMapData();
    static void destroyInstance();

    // Loads the table; a second call does nothing.
    void initData();
    // The same from text in memory.
    void initDataFromString(const std::string& content);

    const std::vector<UserLevelData>& GetUserLevelData() const { return levels_; }

  private:
    qam_planeMapData() = default;
    void readRows();

    std::unique_ptr<qam_HCSVFile> reader_;
    std::vector<UserLevelData> levels_;
};
