/*
 * Provides the table of bottom pieces as Down_Ddata records. KindTable's load receives readRow,
 * which has readPieceRow fill a fresh record. SharedDownDate only creates the object, so an init
 * method must run before pieces are looked up.
 */
#include "data/qam_underDataLayer.h"

namespace {
qam_underDataLayer* sharedTable = nullptr;
}

qam_underDataLayer* qam_underDataLayer::SharedDownDate() {
    if (!sharedTable) sharedTable = new qam_underDataLayer();
    return sharedTable;
}

void qam_underDataLayer::destroyInstance() {
    if (sharedTable) sharedTable->release();
    sharedTable = nullptr;
}

void qam_underDataLayer::initData() {
    load(kFile, &readRow);
}

void qam_underDataLayer::initDataFromString(const std::string& content) {
    load(kFile, &readRow, &content);
}

Down_Ddata qam_underDataLayer::readRow(const qam_HCSVFile& reader, std::size_t row, const char* file) {
    Down_Ddata d;
    readPieceRow(reader, row, file, d);
    return d;
}
