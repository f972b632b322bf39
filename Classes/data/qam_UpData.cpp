/*
 * Provides the table of top pieces. Both init methods pass readRow to KindTable's load, and
 * readRow lets readPieceRow fill the record. SharedUpDate loads nothing, so an init method must
 * run first.
 */
#include "data/qam_UpData.h"

namespace {
qam_UpData* sharedTable = nullptr;
}

qam_UpData* qam_UpData::SharedUpDate() {
    if (!sharedTable) sharedTable = new qam_UpData();
    return sharedTable;
}

void qam_UpData::destroyInstance() {
    if (sharedTable) sharedTable->release();
    sharedTable = nullptr;
}

void qam_UpData::initData() {
    load(kFile, &readRow);
}

void qam_UpData::initDataFromString(const std::string& content) {
    load(kFile, &readRow, &content);
}

Up_Ddata qam_UpData::readRow(const qam_HCSVFile& reader, std::size_t row, const char* file) {
    Up_Ddata d;
    readPieceRow(reader, row, file, d);
    return d;
}
