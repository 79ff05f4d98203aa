#pragma once
// The player's machine-wide settings in one data-tree mapping. Read from
// name + ".v2" (the binary form) or, when that file does not exist, from
// name + ".yaml"; always written to name + ".v2".
#include <set>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class ConfigMapping;

class Options : public RefCount {
public:
    // Empty settings, no file.
    Options();
    // Loads the named options.
    explicit Options(const char* name);
    virtual ~Options();
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    // False (and empty settings) when no file holds a mapping.
    bool Load(const char* name);
    // To name + ".v2", or to the loaded name when null; nothing when the
    // name is empty. Setters never save by themselves.
    void Save(const char* name = nullptr) const;

    bool Has(const char* key) const;
    bool GetBool(const char* key, bool defaultValue) const;
    int GetInt(const char* key, int defaultValue) const;
    long long GetInt64(const char* key, long long defaultValue) const;
    float GetFloat(const char* key, float defaultValue) const;
    String GetString(const char* key, const char* defaultValue) const;
    void SetBool(const char* key, bool value);
    void SetInt(const char* key, int value);
    void SetInt64(const char* key, long long value);
    void SetFloat(const char* key, float value);
    void SetString(const char* key, const char* value);

    String GetLanguage() const;
    void SetLanguage(const char* language, bool save);
    float GetMusicVolume() const;
    void SetMusicVolume(float volume, bool save);
    float GetSoundVolume() const;
    void SetSoundVolume(float volume, bool save);
    bool IsRightHanded() const;

    // Names of server files asked for and not yet received ("dow_files").
    std::set<String> GetDownloadedFiles() const;
    // With merge the stored names join the given ones first.
    void SetDownloadedFiles(std::set<String> names, bool merge);
    void RemoveDownloadedFile(const char* name);

    const String& GetFileName() const { return m_fileName; }
    ConfigMapping* GetSettings() const { return m_settings; }

private:
    String m_fileName;
    RefPtr<ConfigMapping> m_settings;
    String m_defaultLanguage;
};

}  // namespace Vesk
