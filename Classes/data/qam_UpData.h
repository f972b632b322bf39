#pragma once

#include <string>
#include <vector>

#include "data/KindTable.h"
#include "data/PieceRecord.h"
#include "engine/base/Ref.h"

// The top pieces, read once from "qam_CSV/qam_BubbleUp.csv".
class qam_UpData : public engine::Ref, public KindTable<Up_Ddata> {
  public:
    static constexpr const char* kFile = "qam_CSV/qam_BubbleUp.csv";

    static qam_UpData* SharedUpDate();
    static void destroyInstance();

    void initData();
    // The table from text already in memory instead of the file.
    void initDataFromString(const std::string& content);

    const std::vector<Up_Ddata>& GetUpDate() const { return records(); }
    Up_Ddata GetUpDateByKey(const std::string& key) { return findByKey(key); }

  private:
    qam_UpData() = default;
    static Up_Ddata readRow(const qam_HCSVFile& reader, std::size_t row, const char* file);
};
