#pragma once

#include <string>
#include <vector>

#include "data/KindTable.h"
#include "data/PieceRecord.h"
#include "engine/base/Ref.h"

// The bottom pieces, read once from "qam_CSV/qam_BubbleDown.csv".
class qam_underDataLayer : public engine::Ref, public KindTable<Down_Ddata> {
  public:
    static constexpr const char* kFile = "qam_CSV/qam_BubbleDown.csv";

    static qam_underDataLayer* SharedDownDate();
    static void destroyInstance();

    void initData();
    // The table from text already in memory instead of the file.
    void initDataFromString(const std::string& content);

    const std::vector<Down_Ddata>& GetDownDate() const { return records(); }
    Down_Ddata GetUnderDateByKey(const std::string& key) { return findByKey(key); }

  private:
    qam_underDataLayer() = default;
    static Down_Ddata readRow(const qam_HCSVFile& reader, std::size_t row, const char* file);
};
