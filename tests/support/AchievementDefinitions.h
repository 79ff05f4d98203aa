#pragma once
// Achievement definitions of a test's own, written where the service reads
// them ("achievements/achi.v2" on the given read-only drive folder), one YAML
// flow mapping per achievement.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "tests/support/TestSupport.h"

namespace civtest {

inline void WriteAchievementDefinitions(const TempDir& rom, const std::vector<std::string>& items)
{
    std::string yaml;
    for (const std::string& item : items) yaml += "- " + item + "\n";
    Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(yaml.c_str(), int(yaml.size()));
    Vesk::String bytes;
    tree->ToBinary(bytes, 3);
    std::filesystem::create_directories(rom / "achievements");
    std::ofstream(rom / "achievements/achi.v2", std::ios::binary).write(bytes.CStr(), bytes.Length());
}

}  // namespace civtest
