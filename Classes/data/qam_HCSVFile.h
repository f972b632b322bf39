#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reads a comma-separated table of the packed files into rows of text fields. Fields end at any
// of the separator characters; a field that starts with a double quote runs to its closing quote,
// and a doubled quote inside it stands for one quote. Empty lines are no rows; a carriage return
// of a CR LF file stays at the end of the line's last field.
class qam_HCSVFile {
  public:
    explicit qam_HCSVFile(std::string separator = ",");

    // The shared reader (separator ","); nothing is ever loaded into it.
    static qam_HCSVFile* sharedHCSVFile();
    static void destroyInstance();

    // Reads the file through the engine's file utilities and appends its rows. False when the
    // file is missing or empty.
    bool openFile(const std::string& path);
    // Appends the rows of text already in memory. False when the text is empty.
    bool parseContent(const std::string& content);

    // The field, or "" when the row or the column is beyond the table.
    const std::string& getData(std::size_t row, std::size_t column) const;
    std::size_t rowCount() const { return rows_.size(); }

    // Splits text at the delimiter, dropping empty pieces.
    void StringSplit(const std::string& text, std::vector<std::string>& out, char delimiter) const;
    // Splits one line into its fields; an empty line has none.
    void split(std::vector<std::string>& fields, const std::string& line) const;
    // Read one field from `pos` (for a quoted field: just after its opening quote); return the
    // position of the separator that ends it, or the line's length.
    std::size_t advquoted(const std::string& line, std::string& field, std::size_t pos) const;
    std::size_t advplain(const std::string& line, std::string& field, std::size_t pos) const;

    // The largest number of fields of any row so far.
    int columnCount = 0;

  private:
    std::vector<std::vector<std::string>> rows_;
    std::string separator_;
};
