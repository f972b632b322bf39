/*
 * Fills the table of bubble kinds, one BUBBLE_DATA per data row, and shares it through one object.
 * Both init methods hand readRow to KindTable's load. SharedBubbleDate only creates the object, so
 * one of them has to run before kinds are looked up.
 */
#include "data/qam_GameBubbleData.h"

#include "data/ArmatureName.h"
#include "data/TextNumber.h"

namespace {
qam_GameBubbleData* sharedTable = nullptr;
}

qam_GameBubbleData* qam_GameBubbleData::SharedBubbleDate() {
    if (!sharedTable) sharedTable = new qam_GameBubbleData();
    return sharedTable;
}

void qam_GameBubbleData::destroyInstance() {
    if (sharedTable) sharedTable->release();
    sharedTable = nullptr;
}

void qam_GameBubbleData::initData() {
    load(kFile, &readRow);
}

void qam_GameBubbleData::initDataFromString(const std::string& content) {
    load(kFile, &readRow, &content);
}

BUBBLE_DATA qam_GameBubbleData::readRow(const qam_HCSVFile& reader, std::size_t row, const char* file) {
    BUBBLE_DATA d;
    d.key = reader.getData(row, 0);
    d.color = reader.getData(row, 1);
    d.armatureName = checkedNamePattern(reader.getData(row, 2), 1, file, row, 2);
    d.column3 = reader.getData(row, 3);
    d.column4 = reader.getData(row, 4);
    d.column5 = reader.getData(row, 5);
    d.column6 = reader.getData(row, 6);
    d.column7 = reader.getData(row, 7);
    d.bodyKind = reader.getData(row, 8);
    // Read ahead of column 9 because the count decides what that column is: from 1 upward a
    // pattern to be checked for two conversions, otherwise a plain file name kept as read.
    d.armatureFileCount = textToInt(reader.getData(row, 10));
    d.armatureFile = reader.getData(row, 9);
    if (d.armatureFileCount >= 1) d.armatureFile = checkedNamePattern(d.armatureFile, 2, file, row, 9);
    d.kindCode = textToInt(reader.getData(row, 11));
    // Column 12 is not read. levelI and levelC stay 0 here, since they describe a placement and
    // not the kind.
    d.column13 = reader.getData(row, 13);
    return d;
}
