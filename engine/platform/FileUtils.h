#pragma once

#include <string>
#include <vector>

namespace engine {

// Where the game's files are found and kept. Asset names are relative ("qam_CSV/qam_Bubble.csv")
// and are looked up in the search paths, in order. Names are data: a name that is absolute or
// climbs out of the search path with ".." is refused.
class FileUtils {
  public:
    static FileUtils& getInstance();
    // Drops the singleton; the next getInstance() starts from the defaults.
    static void destroyInstance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of the first search-path entry holding the file; empty when none does.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file; empty when it is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;

    // Folder for the game's own data (settings store); created on demand, ends with '/'.
    // Desktop default: $XDG_DATA_HOME/bubbles, else ~/.local/share/bubbles.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    static bool isSafeRelativeName(const std::string& name);
    // Reads a file by its real path (no search); false when it cannot be read.
    static bool readWholeFile(const std::string& path, std::string& out);
    // mkdir -p; true when the folder exists afterwards.
    static bool createDirectories(const std::string& path);

  private:
    FileUtils() = default;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
};

}  // namespace engine
