#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "data/qam_HCSVFile.h"

// The common part of the kind tables: one CSV file read once, row 0 a header, one record per
// further row in file order, and the lookup by the key in column 0.
template <class Record>
class KindTable {
  public:
    const std::vector<Record>& records() const { return records_; }

    // The first record with this key. A key that matches nothing gives the last record (the
    // lookup walks the whole table); an empty table gives a record of empty texts and zeros.
    Record findByKey(const std::string& key) {
        for (const auto& record : records_) {
            scratch_ = record;
            if (record.key == key) break;
        }
        return scratch_;
    }

  protected:
    using RowReader = Record (*)(const qam_HCSVFile& reader, std::size_t row, const char* file);

    // Reads `file` once; later calls do nothing. `content` is used in place of the file when given.
    void load(const char* file, RowReader readRow, const std::string* content = nullptr) {
        if (reader_) return;
        reader_ = std::make_unique<qam_HCSVFile>(",");
        if (content) {
            reader_->parseContent(*content);
        } else {
            reader_->openFile(file);
        }
        for (std::size_t row = 1; row < reader_->rowCount(); ++row) {
            records_.push_back(readRow(*reader_, row, file));
        }
    }

  private:
    std::unique_ptr<qam_HCSVFile> reader_;
    std::vector<Record> records_;
    Record scratch_;
};
