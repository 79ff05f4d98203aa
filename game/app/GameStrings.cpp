// The game's string tables, its fonts, the few texts it builds itself and
// its music.
#include <cctype>

#include "engine/app/app/BaseGame.h"
#include "engine/app/options/Options.h"
#include "engine/app/resources/FontResources.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/sound/MusicPlayer.h"
#include "engine/app/text/TextMarkup.h"
#include "engine/core/Config.h"
#include "engine/core/File.h"
#include "engine/core/Localization.h"
#include "engine/core/MissingNames.h"
#include "engine/core/NameTables.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "game/table/dialogs/Dialog.h"
#include "game/app/Game.h"
#include "game/screens/ScreenLayout.h"
#include "platform/s3eConfig.h"

namespace Zov {

namespace {

// The offset travels with its font file into AddFace, next to the common size kFacePixels, so each
// file carries its own value: the same Banner Bold file has -10 under merri and -9 under roboto.
struct Face {
    const char* file;
    int32_t offset;
};
// The name is the key under which the font is added and later found again, so
// LoadCommonFontsAndAtlases and AddLanguageFontFace both work from it. The first face is added
// before the second.
struct Family {
    const char* name;
    Face first;
    Face second;
};
constexpr Family kFamilies[] = {
    {"benguiat", {"Fonts/Benguiat Bold.ttf", -12}, {"Fonts/Housekeeper.ttf", -10}},
    {"merri", {"Fonts/Merriweather-Bold.ttf", -7}, {"Fonts/Banner Bold.ttf", -10}},
    {"roboto", {"Fonts/Roboto-Medium.ttf", -14}, {"Fonts/Banner Bold.ttf", -9}},
};
constexpr int32_t kFacePixels = 64;

// Indexed by track number, so the order must not change. Entry 0 has no file and serves as
// silence; 1 and 9 share a file, as do 6 and 10.
const char* const kMusicFiles[] = {
    nullptr,
    "Music/ZOV Main Menu.mp3",
    "Music/ZOV - Ancient.mp3",
    "Music/ZOV - Age I.mp3",
    "Music/ZOV - Age II.mp3",
    "Music/ZOV - Age III.mp3",
    "Music/ZOV - Age IV.mp3",
    "Music/ZOV - War.mp3",
    "Music/ZOV - End Game.mp3",
    "Music/ZOV Main Menu.mp3",
    "Music/ZOV - Age IV.mp3",
};

// Keeps the resource manager's current group and puts it back.
class CommonGroup {
public:
    // The current group is read in the initialiser list, before the body switches to "common"; the
    // other way round the old group would be lost.
    explicit CommonGroup(Vesk::ResourceManager& manager) : m_manager(manager), m_kept(manager.GetCurrentGroupId())
    {
        manager.SetCurrentGroup("common");
    }
    // Runs on every way out of the scope, so resources loaded afterwards go to the caller's group
    // again.
    ~CommonGroup() { m_manager.SetCurrentGroupId(m_kept); }

private:
    Vesk::ResourceManager& m_manager;
    uint32_t m_kept;
};

}  // namespace

Vesk::String Game::GetLanguage() const
{
    Vesk::Options* options = GetOptions();
    return options ? options->GetLanguage() : Vesk::String("EN");
}

// Returns null for a table the engine's list does not know. Otherwise the table is created in the
// current language and then fetched from the base class, which holds it.
Vesk::RefPtr<Duv::StringManager> Game::LoadStringTable(const Vesk::String& tableName)
{
    const Vesk::String language = GetLanguage();
    // The table's files are where the engine's list of tables says.
    const char* base = Vesk::GetStringTableBasePath(tableName.CStr());
    if (!base) return nullptr;
    CreateStringTable(tableName, base, language, language);
    return Duv::Game::GetStringTable(tableName);
}

// Drops the loaded tables but does not store the new language; SetLanguage does that. The same
// language with tables loaded changes nothing.
void Game::ChangeLanguage(const Vesk::String& languageCode)
{
    if (languageCode == GetLanguage() && GetStringTableCount() > 0) return;
    ClearStringTables();
}

void Game::SetLanguage(const Vesk::String& languageCode)
{
    // Always read again: a pack installed anew for the current language.
    ClearStringTables();
    // The tables were just cleared, so the early return for an unchanged language does not apply
    // here.
    ChangeLanguage(languageCode);
    // Stored before any text below is loaded: LoadStringTable takes its language from GetLanguage,
    // which reads this option, and would otherwise load the old language again.
    if (Vesk::Options* options = GetOptions()) options->SetLanguage(languageCode.CStr(), true);
    LoadOnlineProfileTexts();
    // The friends panel holds its table: it takes the new one, with its hint and captions.
    if (m_friendList) m_friendList->UpdateFindFriendHint();
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) hotkeys->SetTooltipWidth(TooltipBoxWidth(languageCode));
}

// A key that is absent, or asked for without a common table, is noted as missing and returned as
// the text, so the gap shows on screen.
Vesk::String Game::LocalizeKey(const Vesk::String& key)
{
    Vesk::RefPtr<Duv::StringManager> common = GetCommonStrings();
    if (common && common->texts.count(key) != 0) return common->GetString(key);
    Vesk::MissingNames::Note("string", key.CStr());
    return key;
}

// Arguments are escaped first, so a player's name containing markup appears as plain characters.
// Without the common table the bare key is returned.
Vesk::String Game::CommonText(const char* key, const std::vector<Vesk::String>& args)
{
    Vesk::RefPtr<Duv::StringManager> common = GetCommonStrings();
    std::vector<Vesk::String> escaped;
    for (const Vesk::String& arg : args) escaped.push_back(Vesk::text::EscapeMarkup(arg.CStr()));
    if (!common) return Vesk::String(key);
    switch (escaped.size()) {
    case 0:
        return common->GetString(key);
    case 1:
        return common->GetString(key, escaped[0]);
    // Reached with two or more arguments, so both indexes exist; a third and later ones are
    // ignored.
    default:
        return common->GetString(key, escaped[0], escaped[1]);
    }
}

// Login and message are both escaped, so the two coloured blocks built here are the markup of the
// line, whatever a player types.
Vesk::String Game::FormatChatLine(const Vesk::String& login, const Vesk::String& text)
{
    return Vesk::String("<div color='C17528'>") + Vesk::text::EscapeMarkup(login.CStr()) +
           "</div><div color='887A54'>: " + Vesk::text::EscapeMarkup(text.CStr()) + "</div>";
}

Vesk::String Game::GetTitleFont() const { return Vesk::String(TitleFontOf(GetLanguage())); }

// For "DE" the order is ram manual_de, rom manual_de, ram manual_en, rom manual_en: a ram copy
// wins over a rom one, and the player's language over English. Empty when none exists.
Vesk::String Game::GetRulebookPath() const
{
    Vesk::String language = GetLanguage();
    language.ToLower();
    for (const Vesk::String& code : {language, Vesk::String("en")}) {
        const Vesk::String path = Vesk::String("rulebook/manual_") + code + "/index.html";
        if (Vesk::File::Exists((Vesk::String("ram://") + path).CStr())) return Vesk::String("ram://") + path;
        if (Vesk::File::Exists((Vesk::String("rom://") + path).CStr())) return Vesk::String("rom://") + path;
    }
    return Vesk::String();
}

// With version 12 and application version "1.3" the label is the system name followed by
// "_12.1.3"; without an application version it ends at the dot.
Vesk::String Game::GetVersionLabel() const
{
    const int32_t version = GetConfig() ? GetConfig()->GetInt("version", 0) : 0;
    char appVersion[S3E_CONFIG_STRING_MAX] = "";
    if (s3eConfigGetString("S3E", "SysAppVersion", appVersion) != S3E_RESULT_SUCCESS) appVersion[0] = '\0';
    // The system it runs on, not the platform the build presents itself as.
    return Vesk::GetSystemName() + Vesk::String::Format("_%d.", int(version)) + appVersion;
}

Vesk::String Game::GetPrivacyPolicyUrl() const { return Vesk::GetServiceAddress(Vesk::kPrivacyPolicySetting); }

void Game::LoadCommonFontsAndAtlases()
{
    Vesk::ResourceManager* manager = Vesk::GetResourceManager();
    if (!manager) return;
    {
        CommonGroup group(*manager);
        manager->GetFont("Fonts/myriadNums.fnt");
        for (const Family& family : kFamilies) {
            // Makes a repeated call harmless: a family already there keeps its faces, including
            // those AddLanguageFontFace put in front.
            if (manager->Find(family.name)) continue;
            auto* font = new Vesk::ResFontFT(family.name, false);
            font->AddFace(family.first.file, kFacePixels, family.first.offset);
            font->AddFace(family.second.file, kFacePixels, family.second.offset);
            manager->AddWithHash(font, Vesk::ResourceManager::HashName(family.name));
        }
    }
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) hotkeys->SetDefaultFontName("#merri");
}

// Puts the language's font ahead of the built-in faces in each family. A family not yet created is
// skipped, so LoadCommonFontsAndAtlases must run first, as it does in StartServices.
void Game::AddLanguageFontFace(const char* fontFile, int32_t offset)
{
    Vesk::ResourceManager* manager = Vesk::GetResourceManager();
    if (!manager || !fontFile) return;
    for (const Family& family : kFamilies)
        if (auto* font = dynamic_cast<Vesk::ResFontFT*>(manager->Find(family.name)))
            font->AddFaceFront(fontFile, kFacePixels, offset);
}

// Valid tracks are 0 to 10. Null means either a number outside that range or the silent track 0,
// and PlayMusic treats both as silence.
const char* Game::GetMusicFile(int track)
{
    if (track < 0 || track >= int(std::size(kMusicFiles))) return nullptr;
    return kMusicFiles[track];
}

// Compares track numbers, not files, so going from 1 to 9 restarts the same music. The new number
// is kept even when there is no player or no file.
void Game::PlayMusic(int track, bool force)
{
    if (track == m_musicTrack && !force) return;
    auto* player = dynamic_cast<Vesk::MusicPlayer*>(GetMusic());
    if (player) player->Stop();
    m_musicTrack = track;
    const char* file = GetMusicFile(track);
    if (!player) return;
    // A silent track leaves the player stopped at full volume; a track with a file gets the stored
    // volume next, or 0.5 without options.
    player->SetVolume(1.0f);
    if (!file) return;
    Vesk::Options* options = GetOptions();
    player->SetVolume(options ? options->GetMusicVolume() : 0.5f);
    player->PlayTrackNow(file, 0);
}

// The playing music changes at once, while the option is written just when save is set, so a
// volume can be tried without being kept.
void Game::SetMusicVolume(float volume, bool save)
{
    if (auto* player = dynamic_cast<Vesk::MusicPlayer*>(GetMusic())) player->SetVolume(volume);
    if (save)
        if (Vesk::Options* options = GetOptions()) options->SetMusicVolume(volume, true);
}

// Writes the option and nothing else; sounds already playing are not touched here.
void Game::SaveSoundVolume(float volume, bool save)
{
    if (!save) return;
    if (Vesk::Options* options = GetOptions()) options->SetSoundVolume(volume, true);
}

}  // namespace Zov
