#pragma once

#include <string>

// A fresh folder under the system temp dir, removed with its contents when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

bool writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);
