/*
 * Turns one seat into a config tree and back, and works out what the seat is called and how
 * strongly it plays. ToConfig and LoadFromConfig share their key names, so a key changed in one
 * must change in the other or the value is lost on reading. The isDefaultName flag outranks the
 * stored name: GetDisplayName then builds the text from colour and gender. The start settings are
 * an optional tree, and their getters answer as for an absent key when there is none.
 */
#include "game/session/config/ConfigPlayer.h"

#include "engine/core/NameTables.h"
#include "game/rules/cards/CardTexts.h"

namespace Zov {

namespace {

// The colour words a seat's name is compared with, in the order tried.
constexpr const char* kDefaultNameWords[] = {"green", "yellow", "blue", "red"};

}  // namespace

// The header repeats the number as a literal and SeatText hands it to GetString unchanged, so the
// build has to stop if the two ever differ.
static_assert(kTextValueNone == CardTextSource::kNoNumber);

Vesk::String SeatText(const char* table, const Vesk::String& key, int value)
{
    CardTextSource* texts = GetCardTextSource();
    return texts ? texts->GetString(table, key, value) : key;
}

ConfigPlayer::ConfigPlayer(const Vesk::String& seatName, bool defaultName, int32_t seatGender,
                           const Vesk::String& avatar, int32_t seatColour, bool thisPlayer, bool aiA, bool ai0,
                           bool ai1, bool ai2, int32_t seatOrder, Vesk::Config* settings)
    : name(seatName),
      isDefaultName(defaultName),
      gender(seatGender),
      avatarPath(avatar),
      colour(seatColour),
      startSettings(settings),
      isThisPlayer(thisPlayer),
      isAIA(aiA),
      isAI0(ai0),
      isAI1(ai1),
      isAI2(ai2),
      order(seatOrder)
{
}

Vesk::RefPtr<Vesk::Config> ConfigPlayer::ToConfig() const
{
    Vesk::RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping());
    // A default-named seat is written without its text, even after AssignDefaultColours has put a
    // colour word into name.
    tree->Set("name", new Vesk::ConfigScalar(isDefaultName ? Vesk::String("") : name));
    tree->Set("isDefaultName", new Vesk::ConfigScalar(isDefaultName));
    tree->Set("gender", new Vesk::ConfigScalar(gender == 0 ? "Male" : "Female"));
    tree->Set("avatarPath", new Vesk::ConfigScalar(avatarPath));
    tree->Set("color", new Vesk::ConfigScalar(colour));
    tree->Set("isThisPlayer", new Vesk::ConfigScalar(isThisPlayer));
    tree->Set("isAI0", new Vesk::ConfigScalar(isAI0));
    tree->Set("isAI1", new Vesk::ConfigScalar(isAI1));
    tree->Set("isAI2", new Vesk::ConfigScalar(isAI2));
    tree->Set("isAIA", new Vesk::ConfigScalar(isAIA));
    tree->Set("order", new Vesk::ConfigScalar(order));
    if (startSettings) tree->Set("flags", startSettings.Get());
    return tree;
}

void ConfigPlayer::LoadFromConfig(const Vesk::Config* tree)
{
    if (!tree) return;
    name = tree->GetString("name", "");
    // A record without the flag counts as default-named when its name is empty. This has to be
    // settled before the name is cleared further down.
    isDefaultName = tree->Has("isDefaultName") ? tree->GetBool("isDefaultName", false) : name.IsEmpty();
    // Anything but "Male", a missing key included, reads as 1.
    gender = tree->GetString("gender", "") == "Male" ? 0 : 1;
    avatarPath = tree->GetString("avatarPath", "");
    colour = tree->Has("color") ? tree->GetInt("color", 1) : 1;
    isThisPlayer = tree->GetBool("isThisPlayer", false);
    isAI0 = tree->GetBool("isAI0", false);
    isAI1 = tree->GetBool("isAI1", false);
    isAI2 = tree->GetBool("isAI2", false);
    isAIA = tree->GetBool("isAIA", false);
    if (isDefaultName) name = "";
    // Without this key the seat keeps the order it had, and likewise its start settings below.
    if (tree->Has("order")) order = tree->GetInt("order", 0);
    if (tree->Has("flags")) startSettings = tree->GetRef("flags");
}

int32_t ConfigPlayer::GetAILevel() const
{
    // The first flag set wins: a seat with both isAI1 and isAIA reports 1, not 3.
    if (isAI2) return 2;
    if (isAI1) return 1;
    if (isAI0) return 0;
    if (isAIA) return 3;
    return -1;
}

bool ConfigPlayer::IsDefaultName(const Vesk::String& text) const
{
    if (isDefaultName || text.IsEmpty()) return true;
    for (const char* word : kDefaultNameWords) {
        const Vesk::String key(word);
        // Values 0 and 1 ask for both gender forms, so the word is recognised whatever gender the
        // seat has now.
        if (text == key || text == SeatText("common", key, 0) || text == SeatText("common", key, 1)) return true;
    }
    return false;
}

Vesk::String ConfigPlayer::GetDisplayName() const
{
    if (!IsDefaultName(name)) return name;
    return SeatText("common", Vesk::GetColorName(colour) + Vesk::String("_ai"), gender);
}

bool ConfigPlayer::HasStartSetting(const char* key) const
{
    return startSettings && startSettings->Has(key);
}

int ConfigPlayer::GetStartSettingInt(const char* key) const
{
    return startSettings ? startSettings->GetInt(key, 0) : 0;
}

Vesk::String ConfigPlayer::GetStartSettingString(const char* key) const
{
    return startSettings ? startSettings->GetString(key, "") : Vesk::String("");
}

}  // namespace Zov
