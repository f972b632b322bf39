/*
 * Copies one CSV row into a piece record by fixed column position, converting the count and column
 * 8 to integers.
 */
#include "data/PieceRecord.h"

#include "data/ArmatureName.h"
#include "data/TextNumber.h"
#include "data/qam_HCSVFile.h"

void readPieceRow(const qam_HCSVFile& reader, std::size_t row, const char* file, PieceRecord& out) {
    out.key = reader.getData(row, 0);
    out.column1 = reader.getData(row, 1);
    out.armatureName = reader.getData(row, 2);
    out.column3 = reader.getData(row, 3);
    out.column4 = reader.getData(row, 4);
    out.column5 = reader.getData(row, 5);
    out.armatureFileCount = textToInt(reader.getData(row, 7));
    out.armatureFile = reader.getData(row, 6);
    // Only a counted row uses the text as a pattern, so the count is read first; otherwise the
    // name stays as read.
    if (out.armatureFileCount >= 1) out.armatureFile = checkedNamePattern(out.armatureFile, 2, file, row, 6);
    out.column8 = textToInt(reader.getData(row, 8));
}
