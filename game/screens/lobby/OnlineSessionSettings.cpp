/*
 * Converts between stored session settings and the values the lobby works with. Speeds are mapped
 * to list positions and back according to the user's rank. The last choices are read from a JSON
 * record field by field, with defaults for what is missing, and saved through the writable path.
 * The leaders and resigned lists are documents held as text inside a session's settings, so they
 * are parsed a second time by a shared helper. Input that can't be used ends in a default or an
 * empty result, not in an error for the caller.
 */
#include "game/screens/lobby/OnlineSessionSettings.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "platform/s3eFile.h"
#include "game/screens/lobby/LobbyLook.h"

namespace Zov {

namespace {

// A settings record is a few hundred bytes; anything far larger is not one.
constexpr int32_t kLargestRememberedFile = 64 * 1024;

// A null path is printed as an empty string, since passing null to %s is undefined.
void Warn(const char* path, const char* what)
{
    std::fprintf(stderr, "Lobby: %s: %s\n", path ? path : "", what);
}

// The scalar under the key, or null (a key of another kind is logged).
const Vesk::Config* Scalar(const Vesk::Config& record, const char* key, const char* path)
{
    // A missing key is an ordinary case and isn't logged; only a value of the wrong kind is.
    if (!record.Has(key)) return nullptr;
    const Vesk::Config* value = record.Get(key);
    if (!value) return nullptr;
    if (value->IsScalar()) return value;
    Warn(path, (std::string("\"") + key + "\" is not a single value; its default is taken").c_str());
    return nullptr;
}

// A data-tree document in a settings text (JSON as the game writes it, or YAML).
Vesk::RefPtr<Vesk::Config> ParseSettingText(const Vesk::Config* settings, const char* key)
{
    // Null settings, a missing key, a value that isn't scalar and an empty text all give null, so
    // callers need just one check.
    const Vesk::Config* value = settings && settings->IsMapping() && settings->Has(key) ? settings->Get(key) : nullptr;
    if (!value || !value->IsScalar()) return nullptr;
    const Vesk::String text = value->AsString();
    if (text.IsEmpty()) return nullptr;
    // JSON is tried first, and YAML only when that yields no tree.
    if (Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseJson(text.CStr(), text.Length())) return tree;
    return Vesk::ParseYaml(text);
}

}  // namespace

// Below kSuperBlitzRank the list lacks its first speed, so positions shift by one: position 0 is
// speed 1 there and speed 0 from that rank on. Negative positions count as 0.
uint8_t SpeedAtPosition(int32_t position, int32_t rank)
{
    const int32_t speed = std::max(0, position) + (rank < kSuperBlitzRank ? 1 : 0);
    return speed >= kSpeedSuperBlitz && speed <= kSpeedUnlimited ? uint8_t(speed) : uint8_t(kSpeedUnlimited);
}

// Reverses SpeedAtPosition. Values past kSpeedUnlimited are first cut to it. Below kSuperBlitzRank
// speed 0 would give -1 and is held at position 0, which reads back as speed 1.
int32_t SpeedPosition(uint8_t speed, int32_t rank)
{
    const int32_t s = std::min<int32_t>(speed, kSpeedUnlimited);
    return std::max(0, s - (rank < kSuperBlitzRank ? 1 : 0));
}

std::optional<RememberedSessionChoices> ReadRememberedSessionChoices(const char* path)
{
    // No file is the normal state before the first save, so nothing is logged.
    if (!path || !Vesk::File::Exists(path)) return std::nullopt;
    Vesk::File file;
    if (!file.Open(path, "rb", true)) {
        Warn(path, "not readable; the dialog's defaults are kept");
        return std::nullopt;
    }
    const int32_t size = file.GetSize();
    // Checked before the buffer is allocated, so a huge file can't cause a huge allocation.
    if (size <= 0 || size > kLargestRememberedFile) {
        Warn(path, "empty or too large; the dialog's defaults are kept");
        return std::nullopt;
    }
    std::string bytes(size_t(size), '\0');
    const bool read = file.Read(bytes.data(), uint32_t(size));
    file.Close();
    // A failed read leaves the record null and so ends in the same warning as a text that doesn't
    // parse.
    Vesk::RefPtr<Vesk::Config> record = read ? Vesk::ParseJson(bytes.data(), int(bytes.size())) : nullptr;
    if (!record || !record->IsMapping()) {
        Warn(path, "not a settings record; the dialog's defaults are kept");
        return std::nullopt;
    }
    // Starts from the struct's defaults; each key below replaces its field only when it holds a
    // single value.
    RememberedSessionChoices choices;
    if (const Vesk::Config* v = Scalar(*record, "is_live", path)) choices.live = v->AsBool();
    if (const Vesk::Config* v = Scalar(*record, "speed", path)) choices.speed = ParseSpeed(v->AsString());
    // A missing key keeps the default of true, while a present value other than "digital" turns it
    // to false.
    if (const Vesk::Config* v = Scalar(*record, "rules_events", path))
        choices.digitalRules = v->AsString() == Vesk::String("digital");
    if (const Vesk::Config* v = Scalar(*record, "card_set", path)) choices.cardSet = ParseCardSet(v->AsString());
    if (const Vesk::Config* v = Scalar(*record, "autostart", path)) choices.autostart = v->AsBool();
    // The range hangs on minRank: a maxRank alone is ignored and hasRankRange stays false. Each
    // bound is clamped on its own, so 75 becomes 50 and -3 becomes 0.
    if (const Vesk::Config* v = Scalar(*record, "minRank", path)) {
        choices.hasRankRange = true;
        choices.minRank = std::clamp(v->AsInt(), kLowestRank, kHighestRank);
        if (const Vesk::Config* high = Scalar(*record, "maxRank", path))
            choices.maxRank = std::clamp(high->AsInt(), kLowestRank, kHighestRank);
    }
    return choices;
}

bool SaveRememberedSessionSettings(const char* path, const Vesk::Config& settings)
{
    if (!path) return false;
    // The profile's folder is made with the first file written into it.
    const Vesk::String writable = Vesk::WritablePath(path);
    // Comes before the save, which needs the folder to exist. Only the result of SaveJson is
    // returned.
    Vesk::CreateRamDirectories(writable.CStr());
    return settings.SaveJson(writable.CStr(), false);
}

std::map<int32_t, Vesk::String> ReadSessionLeaders(const Vesk::Config* settings)
{
    std::map<int32_t, Vesk::String> leaders;
    Vesk::RefPtr<Vesk::Config> tree = ParseSettingText(settings, "leaders");
    if (!tree || !tree->IsMapping()) return leaders;
    for (const auto& [key, value] : tree->GetMap()) {
        // A damaged entry is skipped by itself; the other players' leaders are still read.
        if (!value || !value->IsScalar()) continue;
        const int32_t userId = key.ToInt();
        // An id of 0 is dropped. An empty leader text is kept, so the player still appears in the
        // map.
        if (userId != 0) leaders[userId] = value->AsString();
    }
    return leaders;
}

std::optional<std::set<int32_t>> ReadResignedUsers(const Vesk::Config* settings)
{
    Vesk::RefPtr<Vesk::Config> tree = ParseSettingText(settings, "resigned");
    // No list gives nullopt, whereas an empty list "[]" gives an empty set, so callers can tell
    // "not recorded" from "nobody resigned".
    if (!tree || !tree->IsSequence()) return std::nullopt;
    std::set<int32_t> users;
    for (const Vesk::RefPtr<Vesk::Config>& item : tree->GetItems())
        if (item && item->IsScalar()) users.insert(item->AsInt());
    return users;
}

}  // namespace Zov
