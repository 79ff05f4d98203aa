// The set-up record's files: scenario and set-up files (".v2" or ".yaml"),
// and the information file of a saved game with its older forms.
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/core/FileUtils.h"
#include "game/session/config/SessionConfig.h"
#include "platform/s3eFile.h"

namespace Zov {

namespace {

// Paths are made from names that come from files and the server: one that
// would leave its drive is never opened.
bool IsUsablePath(const Vesk::String& path)
{
    return !path.IsEmpty() && s3eFileIsContainedPath(path.CStr());
}

bool Exists(const Vesk::String& path)
{
    return s3eFileCheckExists(path.CStr()) != 0;
}

}  // namespace

void SessionConfig::LoadFromFile(const Vesk::String& path, bool localizeNames)
{
    if (!IsUsablePath(path)) return;
    Vesk::RefPtr<Vesk::Config> tree;
    if (Exists(path + Vesk::String(".v2")))
        tree = Vesk::Config::LoadBinary(path.CStr());
    else if (Exists(path + Vesk::String(".yaml")))
        tree = Vesk::LoadYamlFile((path + Vesk::String(".yaml")).CStr());
    if (tree) LoadFromConfig(tree.Get(), localizeNames);
}

bool SessionConfig::SaveToFile(const Vesk::String& path) const
{
    if (!IsUsablePath(path)) {
        std::fprintf(stderr, "SessionConfig: not saved, refused path: %s\n", path.CStr());
        return false;
    }
    // An older file of that name is no proof that this one was written.
    if (ToConfig()->SaveBinary(path.CStr())) return true;
    std::fprintf(stderr, "SessionConfig: not saved: %s.v2\n", path.CStr());
    return false;
}

namespace {

Vesk::RefPtr<Vesk::Config> ReadRecordTree(const Vesk::String& path)
{
    if (!IsUsablePath(path)) return nullptr;
    Vesk::RefPtr<Vesk::Config> tree;
    if (Exists(path + Vesk::String(".v2"))) {
        tree = Vesk::Config::LoadBinary(path.CStr());
    } else {
        for (const char* extension : {"", ".info2", ".info"}) {
            const Vesk::String file = path + Vesk::String(extension);
            if (!Exists(file)) continue;
            std::stringstream stream;
            Vesk::ReadFileToStream(stream, file.CStr(), "rb");
            tree = DecodeStoredYaml(stream.str());
            break;
        }
    }
    return tree;
}

}  // namespace

bool HasSavedSessionRecord(const Vesk::String& path)
{
    if (!IsUsablePath(path)) return false;
    for (const char* extension : {".v2", "", ".info2", ".info"})
        if (Exists(path + Vesk::String(extension))) return true;
    return false;
}

SessionConfigRef ReadSessionConfig(const Vesk::String& path)
{
    SessionConfigRef record(new SessionConfig());
    if (Vesk::RefPtr<Vesk::Config> tree = ReadRecordTree(path)) record->LoadFromConfig(tree.Get(), false);
    return record;
}

SessionConfigRef ReadSavedSessionConfig(const Vesk::String& path)
{
    Vesk::RefPtr<Vesk::Config> tree = ReadRecordTree(path);
    if (!tree || !tree->IsMapping()) {
        std::fprintf(stderr, "SessionConfig: no readable set-up record for the saved game %s\n", path.CStr());
        return nullptr;
    }
    SessionConfigRef record(new SessionConfig());
    record->LoadFromConfig(tree.Get(), false);
    return record;
}

bool IsSafeFileName(const Vesk::String& name)
{
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.Length(); ++i) {
        const char c = name.CharAt(i);
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return name != ".." && name != "." && s3eFileIsContainedPath(name.CStr());
}

}  // namespace Zov
