/*
 * Finds files by trying a relative name against an ordered list of folders, reads them whole, and
 * creates the folder for the program's own data. Lookups by name go through fullPathForFilename,
 * which refuses unsuitable names before it touches the disk; readWholeFile and createDirectories
 * take real paths and skip that check. One lazily created instance holds the search list and the
 * data folder, which is worked out on first request and then kept.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> p;
    return p;
}

// An empty path stays empty, so it means the current folder; adding a slash would turn it into the
// root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    if (!instance()) instance().reset(new FileUtils());
    return *instance();
}

// References obtained earlier from getInstance() dangle after this.
void FileUtils::destroyInstance() {
    instance().reset();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (auto& p : paths) searchPaths_.push_back(withSlash(std::move(p)));
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withSlash(path));
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
    // A NUL inside the name would end it early in stat(), so the path tested would differ from the
    // string.
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole segments are compared: "a/../b" is refused, while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (!isSafeRelativeName(name)) return {};
    for (const auto& dir : searchPaths_) {
        std::string path = dir + name;
        if (isRegularFile(path)) return path;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::readWholeFile(const std::string& path, std::string& out) {
    // A folder opens as a stream on Linux and reads as empty: it is not a file that can be read.
    if (!isRegularFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only the input stream is tested: inserting an empty file sets failbit on `ss`, yet an empty
    // file is a successful read.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    std::string data;
    if (path.empty() || !readWholeFile(path, data)) return {};
    return data;
}

bool FileUtils::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash, so "/a/b" creates "/a", then "/a/b".
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so the end result is checked to be a
    // folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg == '/')
            writablePath_ = withSlash(xdg) + "bubbles/";
        else if (home && *home == '/')
            writablePath_ = withSlash(home) + ".local/share/bubbles/";
        else
            writablePath_ = "./bubbles-data/";
    }
    std::string folder =
        writablePath_.size() > 1 ? writablePath_.substr(0, writablePath_.size() - 1) : writablePath_;
    if (!createDirectories(folder)) log("FileUtils: cannot create the data folder %s", writablePath_.c_str());
    // The path is returned even when the folder could not be created, so callers meet the failure
    // when they open a file there.
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path brings back the environment-based default at the next getWritablePath().
    writablePath_ = withSlash(path);
}

}  // namespace engine
