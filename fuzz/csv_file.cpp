// Fuzzes the CSV reader and the kind-table loaders built on it with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/TextNumber.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_underDataLayer.h"
#include "engine/base/Log.h"

// Parses the input as CSV, converts the cells to numbers, then loads the same text into three
// shared tables. No result is compared; the calls only have to get through. The tables are
// destroyed at the end so that one input's rows do not carry over into the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string content(reinterpret_cast<const char*>(data), size);

    qam_HCSVFile csv;
    csv.parseContent(content);
    // Both bounds are inclusive to ask for cells just outside the table: with 2 rows and 3
    // columns, also row 2 and column 3.
    for (std::size_t row = 0; row <= csv.rowCount(); ++row) {
        for (int col = 0; col <= csv.columnCount; ++col) {
            const std::string& field = csv.getData(row, static_cast<std::size_t>(col));
            (void)textToInt(field);
            (void)textToFloat(field);
        }
    }

    qam_GameBubbleData::SharedBubbleDate()->initDataFromString(content);
    qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("b_red");
    qam_UpData::SharedUpDate()->initDataFromString(content);
    qam_underDataLayer::SharedDownDate()->initDataFromString(content);
    qam_GameBubbleData::destroyInstance();
    qam_UpData::destroyInstance();
    qam_underDataLayer::destroyInstance();
    return 0;
}
