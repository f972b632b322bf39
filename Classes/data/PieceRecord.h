#pragma once

#include <cstddef>
#include <string>

// One row of the top-piece or bottom-piece table (the column of each field is noted).
struct PieceRecord {
    std::string key;           // 0: unique piece key named by level files
    std::string column1;       // 1: kept as read
    std::string armatureName;  // 2: the piece's armature
    std::string column3;       // 3 to 5: kept as read
    std::string column4;
    std::string column5;
    std::string armatureFile;   // 6: as the bubble table's armature file
    int armatureFileCount = 0;  // 7: as the bubble table's armature file count
    int column8 = 0;            // 8: kept as read
};

struct Up_Ddata : PieceRecord {};
struct Down_Ddata : PieceRecord {};

class qam_HCSVFile;

// Fills the common fields of a piece row.
void readPieceRow(const qam_HCSVFile& reader, std::size_t row, const char* file, PieceRecord& out);
