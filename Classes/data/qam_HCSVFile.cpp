/*
 * Turns comma-separated text into rows of string fields kept in memory. openFile fetches the text
 * and parseContent cuts it into lines, then split cuts each line into fields, choosing advquoted
 * or advplain by the field's first character. Both return where the field ended, which tells split
 * whether another one follows. Lines are cut before quotes are looked at, so a quoted field ends
 * with its line at the latest.
 */
#include "data/qam_HCSVFile.h"

#include <memory>
#include <utility>

#include "engine/platform/FileUtils.h"

namespace {
std::unique_ptr<qam_HCSVFile> sharedReader;
}

qam_HCSVFile::qam_HCSVFile(std::string separator) : separator_(std::move(separator)) {}

qam_HCSVFile* qam_HCSVFile::sharedHCSVFile() {
    if (!sharedReader) sharedReader = std::make_unique<qam_HCSVFile>(",");
    return sharedReader.get();
}

void qam_HCSVFile::destroyInstance() {
    sharedReader.reset();
}

bool qam_HCSVFile::openFile(const std::string& path) {
    return parseContent(engine::FileUtils::getInstance().getStringFromFile(path));
}

bool qam_HCSVFile::parseContent(const std::string& content) {
    if (content.empty()) return false;
    std::vector<std::string> lines;
    StringSplit(content, lines, '\n');
    rows_.reserve(rows_.size() + lines.size());
    for (const auto& line : lines) {
        std::vector<std::string> fields;
        split(fields, line);
        if (fields.size() > static_cast<std::size_t>(columnCount))
            columnCount = static_cast<int>(fields.size());
        rows_.push_back(std::move(fields));
    }
    return true;
}

const std::string& qam_HCSVFile::getData(std::size_t row, std::size_t column) const {
    // Static, so the returned reference stays valid after the call. Short rows therefore read as
    // if padded with empty fields.
    static const std::string kEmpty;
    if (row >= rows_.size() || column >= rows_[row].size()) return kEmpty;
    return rows_[row][column];
}

// Runs of delimiters count as one: "a\n\nb\n" gives "a" and "b". Row numbers therefore count the
// non-empty lines, not the lines of the file.
void qam_HCSVFile::StringSplit(const std::string& text, std::vector<std::string>& out, char delimiter) const {
    std::size_t pos = 0;
    while (true) {
        const std::size_t begin = text.find_first_not_of(delimiter, pos);
        if (begin == std::string::npos) return;
        const std::size_t end = text.find(delimiter, begin);
        out.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return;
        pos = end + 1;
    }
}

void qam_HCSVFile::split(std::vector<std::string>& fields, const std::string& line) const {
    const std::size_t n = line.size();
    if (n == 0) return;
    std::size_t p = 0;
    std::size_t end = 0;
    // An end before n means a separator was found, so one more field follows even if it is empty:
    // "a," gives "a" and "". In that last round p equals n, which the test before line[p] and the
    // substr in advplain both allow.
    do {
        std::string field;
        if (p < n && line[p] == '"') {
            end = advquoted(line, field, p + 1);
        } else {
            end = advplain(line, field, p);
        }
        fields.push_back(std::move(field));
        p = end + 1;
    } while (end < n);
}

std::size_t qam_HCSVFile::advplain(const std::string& line, std::string& field, std::size_t pos) const {
    std::size_t end = line.find_first_of(separator_, pos);
    if (end == std::string::npos) end = line.size();
    field = line.substr(pos, end - pos);
    return end;
}

std::size_t qam_HCSVFile::advquoted(const std::string& line, std::string& field, std::size_t pos) const {
    const std::size_t n = line.size();
    field.clear();
    std::size_t j = pos;
    while (j < n) {
        if (line[j] != '"') {
            field += line[j++];
            continue;
        }
        // Tested before the closing quote, or the first half of a doubled quote would end the
        // field. The text "a""b"c is read as a"bc.
        if (j + 1 < n && line[j + 1] == '"') {
            field += '"';
            j += 2;
            continue;
        }
        // Closing quote: whatever follows it up to the separator belongs to the field as it is.
        std::size_t end = line.find_first_of(separator_, j + 1);
        if (end == std::string::npos) end = n;
        field.append(line, j + 1, end - (j + 1));
        return end;
    }
    // Without a closing quote the field takes the rest of the line, and returning n ends the loop
    // in split.
    return n;
}
