/*
 * Reads the level map's points table into one UserLevelData per data row. ShareLevelMapData
 * creates and loads the object in one step, so callers need no init call. An existing reader_
 * marks the table as loaded.
 */
#include "data/qam_planeMapData.h"

#include "data/TextNumber.h"

namespace {
qam_planeMapData* sharedMap = nullptr;
}

qam_planeMapData* qam_planeMapData::ShareLevelMapData() {
    if (!sharedMap) {
        sharedMap = new qam_planeMapData();
        sharedMap->initData();
    }
    return sharedMap;
}

void qam_planeMapData::destroyInstance() {
    if (sharedMap) sharedMap->release();
    sharedMap = nullptr;
}

void qam_planeMapData::initData() {
    if (reader_) return;
    reader_ = std::make_unique<qam_HCSVFile>(",");
    // The result is not checked: after a missing file the list stays empty, and reader_ already
    // being set prevents another attempt.
    reader_->openFile(kPointFile);
    readRows();
}

void qam_planeMapData::initDataFromString(const std::string& content) {
    if (reader_) return;
    reader_ = std::make_unique<qam_HCSVFile>(",");
    reader_->parseContent(content);
    readRows();
}

void qam_planeMapData::readRows() {
    levels_.reserve(reader_->rowCount());
    // Row 0 is skipped, so 11 rows give 10 records and an empty table gives none.
    for (std::size_t row = 1; row < reader_->rowCount(); ++row) {
        UserLevelData d;
        d.level = textToInt(reader_->getData(row, 0));
        d.x = textToFloat(reader_->getData(row, 1));
        d.y = textToFloat(reader_->getData(row, 2));
        d.value4 = textToInt(reader_->getData(row, 3));
        d.page = textToInt(reader_->getData(row, 4));
        levels_.push_back(d);
    }
}
