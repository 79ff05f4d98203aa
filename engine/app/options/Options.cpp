/*
 * Keeps settings as entries of one mapping, with typed getters that take a fallback and setters
 * that create entries on demand. m_settings is set by the constructor and replaced, never cleared,
 * by Load, so the other methods use it without a null check. Changes stay in memory until Save is
 * called, directly or through a setter's save argument.
 */
#include "engine/app/options/Options.h"

#include <string>

#include "engine/core/Config.h"

namespace Vesk {

namespace {
const char kDefaultLanguage[] = "EN";
const char kDownloadedFiles[] = "dow_files";

// The key's scalar, made (or put in place of a container) when missing.
Config* ScalarFor(ConfigMapping& settings, const char* key)
{
    // An existing scalar is changed in place. Anything else under the key, such as a list, is
    // replaced by a new scalar, so the setters can write without checking the type.
    if (settings.HasScalar(key)) return settings.Get(key);
    RefPtr<Config> scalar(new ConfigScalar(""));
    settings.Set(key, scalar);
    return scalar;
}
}  // namespace

Options::Options() : m_settings(new ConfigMapping), m_defaultLanguage(kDefaultLanguage) {}

// The result of Load is dropped: after a failure the object is still usable, with empty settings.
Options::Options(const char* name) : Options() { Load(name); }

Options::~Options() = default;

bool Options::Load(const char* name)
{
    // The name is kept even if loading fails, so a later Save without a name creates the file
    // there.
    m_fileName = name ? name : "";
    RefPtr<Config> root;
    if (!m_fileName.IsEmpty()) {
        root = Config::LoadBinary(m_fileName.CStr());
        // The text form is tried only when the binary one gives nothing. A binary file whose root
        // is not a mapping does not fall back to it.
        if (!root) root = Config::Load((std::string(m_fileName.CStr()) + ".yaml").c_str());
    }
    if (root && root->IsMapping()) {
        m_settings = static_cast<ConfigMapping*>(root.Get());
        return true;
    }
    // A new mapping, so that settings from an earlier Load do not survive a failed one.
    m_settings = new ConfigMapping;
    return false;
}

void Options::Save(const char* name) const
{
    const char* target = name ? name : m_fileName.CStr();
    if (!target || !*target) return;
    m_settings->SaveBinary(target);
}

bool Options::Has(const char* key) const { return m_settings->Has(key); }

bool Options::GetBool(const char* key, bool defaultValue) const
{
    // The default covers only a missing key; a value that is present goes through the conversion,
    // whatever it holds. The other getters follow the same pattern.
    return m_settings->Has(key) ? m_settings->Child(key)->AsBool() : defaultValue;
}

int Options::GetInt(const char* key, int defaultValue) const
{
    return m_settings->Has(key) ? m_settings->Child(key)->AsInt() : defaultValue;
}

long long Options::GetInt64(const char* key, long long defaultValue) const
{
    return m_settings->Has(key) ? m_settings->Child(key)->AsInt64() : defaultValue;
}

float Options::GetFloat(const char* key, float defaultValue) const
{
    return m_settings->Has(key) ? m_settings->Child(key)->AsFloat() : defaultValue;
}

String Options::GetString(const char* key, const char* defaultValue) const
{
    return m_settings->Has(key) ? m_settings->Child(key)->AsString() : String(defaultValue);
}

void Options::SetBool(const char* key, bool value) { ScalarFor(*m_settings, key)->SetBool(value); }
void Options::SetInt(const char* key, int value) { ScalarFor(*m_settings, key)->SetInt(value); }
void Options::SetInt64(const char* key, long long value) { ScalarFor(*m_settings, key)->SetInt64(value); }
void Options::SetFloat(const char* key, float value) { ScalarFor(*m_settings, key)->SetFloat(value); }
void Options::SetString(const char* key, const char* value) { ScalarFor(*m_settings, key)->SetString(value); }

String Options::GetLanguage() const { return GetString("language", m_defaultLanguage.CStr()); }

void Options::SetLanguage(const char* language, bool save)
{
    SetString("language", language ? language : "");
    if (save) Save();
}

float Options::GetMusicVolume() const { return GetFloat("music", 0.5f); }

void Options::SetMusicVolume(float volume, bool save)
{
    SetFloat("music", volume);
    if (save) Save();
}

float Options::GetSoundVolume() const { return GetFloat("sounds", 0.5f); }

void Options::SetSoundVolume(float volume, bool save)
{
    SetFloat("sounds", volume);
    if (save) Save();
}

// A missing entry counts as right-handed, and any stored text other than "right" does not.
bool Options::IsRightHanded() const { return GetString("hand", "right") == "right"; }

std::set<String> Options::GetDownloadedFiles() const
{
    std::set<String> names;
    if (!m_settings->HasSequence(kDownloadedFiles)) return names;
    for (const RefPtr<Config>& item : m_settings->Child(kDownloadedFiles)->GetItems()) names.insert(item->AsString());
    return names;
}

void Options::SetDownloadedFiles(std::set<String> names, bool merge)
{
    // The stored names must be read before the list is emptied below. Stored a, b merged with b, c
    // gives a, b, c, as the set drops the duplicate.
    if (merge) {
        std::set<String> stored = GetDownloadedFiles();
        names.insert(stored.begin(), stored.end());
    }
    RefPtr<Config> list;
    if (m_settings->HasSequence(kDownloadedFiles)) {
        list = m_settings->GetRef(kDownloadedFiles);
        list->ClearItems();
    } else {
        list = new ConfigSequence;
        m_settings->Set(kDownloadedFiles, list);
    }
    for (const String& name : names) list->Append(new ConfigScalar(name));
}

void Options::RemoveDownloadedFile(const char* name)
{
    std::set<String> names = GetDownloadedFiles();
    names.erase(String(name ? name : ""));
    // Merging must be off here, or the stored list would bring the erased name straight back.
    SetDownloadedFiles(std::move(names), false);
}

}  // namespace Vesk
