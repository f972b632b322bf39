#pragma once

#include <string>
#include <vector>

// The armature files a kind row asks to preload: the file itself when the count is below 1,
// otherwise the numbered files 1 to count, each filling both integer conversions of the pattern.
// An empty file (a row whose pattern was refused) gives nothing.
std::vector<std::string> armatureFilesOf(const std::string& file, int count);

// Every armature file of the loaded kind tables, in loading order: the bubble kinds, then the
// bottom pieces, then the top pieces.
std::vector<std::string> allKindArmatureFiles();
