/*
 * Expands each kind row's file text and count into concrete armature file names. armatureFilesOf
 * does this for one row, and allKindArmatureFiles runs it over the three kind tables and joins the
 * results. A row that gives nothing does not stop the rows after it, and a name used by two rows
 * appears twice.
 */
#include "data/ArmatureFileList.h"

#include "data/FormatName.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_UpData.h"
#include "data/qam_underDataLayer.h"
#include "engine/base/Log.h"

namespace {
// Numbered armature files run to three digits; a larger count is a damaged row, not a request.
constexpr int kMaxNumberedFiles = 999;
}  // namespace

std::vector<std::string> armatureFilesOf(const std::string& file, int count) {
    std::vector<std::string> files;
    if (file.empty()) return files;
    if (count < 1) {
        files.push_back(file);
        return files;
    }
    if (count > kMaxNumberedFiles) {
        engine::log("armature file \"%s\": count %d is above %d; nothing registered", file.c_str(), count,
                    kMaxNumberedFiles);
        return files;
    }
    files.reserve(static_cast<std::size_t>(count));
    std::string name;
    for (int n = 1; n <= count; ++n) {
        // Both values are n, so "a%d/a%d" gives "a1/a1", then "a2/a2"; a pattern with one
        // conversion ignores the second. A refused pattern fails at n = 1, before any name is
        // stored.
        if (!formatIntegerName(file, {n, n}, name)) return {};
        files.push_back(name);
    }
    return files;
}

std::vector<std::string> allKindArmatureFiles() {
    std::vector<std::string> files;
    auto append = [&files](const std::string& file, int count) {
        for (auto& f : armatureFilesOf(file, count)) files.push_back(std::move(f));
    };
    for (const auto& d : qam_GameBubbleData::SharedBubbleDate()->GetBubbleDate()) {
        append(d.armatureFile, d.armatureFileCount);
    }
    for (const auto& d : qam_underDataLayer::SharedDownDate()->GetDownDate()) {
        append(d.armatureFile, d.armatureFileCount);
    }
    for (const auto& d : qam_UpData::SharedUpDate()->GetUpDate()) append(d.armatureFile, d.armatureFileCount);
    return files;
}
