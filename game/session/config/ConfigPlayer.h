#pragma once
// One seat of a game's set-up record: who sits there (name, gender, avatar,
// colour), whether it is this device's user or a computer player of which
// level, its position and its scenario start settings.
#include <cstdint>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/rules/player/Player.h"

namespace Zov {

class ConfigPlayer : public Vesk::RefCount, public PlayerSetup {
public:
    // An empty seat, as made for reading.
    ConfigPlayer() = default;
    ConfigPlayer(const Vesk::String& name, bool isDefaultName, int32_t gender, const Vesk::String& avatarPath,
                 int32_t colour, bool isThisPlayer, bool isAIA, bool isAI0, bool isAI1, bool isAI2, int32_t order,
                 Vesk::Config* startSettings);

    Vesk::RefPtr<Vesk::Config> ToConfig() const;
    void LoadFromConfig(const Vesk::Config* tree);

    // 2, 1 or 0 for the levelled computer flags (tested in that order), 3 for
    // "isAIA", -1 for a person.
    int32_t GetAILevel() const;
    bool IsComputer() const { return isAIA || isAI0 || isAI1 || isAI2; }
    // True for a default-named seat, an empty name, or a colour word (or its
    // text in either gender) standing as the name.
    bool IsDefaultName(const Vesk::String& text) const;
    // A default-named seat is shown as its colour's "<colour>_ai" text.
    Vesk::String GetDisplayName() const;
    Vesk::String GetAvatarPath() const { return avatarPath; }

    bool HasStartSetting(const char* key) const;
    int GetStartSettingInt(const char* key) const;
    Vesk::String GetStartSettingString(const char* key) const;

    // PlayerSetup: the game player reads its start settings through these.
    bool Has(const char* key) const override { return HasStartSetting(key); }
    int GetInt(const char* key) const override { return GetStartSettingInt(key); }
    Vesk::String GetText(const char* key) const override { return GetStartSettingString(key); }

    Vesk::String name;
    bool isDefaultName = false;
    // 0 male, 1 female.
    int32_t gender = 0;
    Vesk::String avatarPath;
    int32_t colour = 1;
    Vesk::RefPtr<Vesk::Config> startSettings;
    bool isThisPlayer = false;
    bool isAIA = false;
    bool isAI0 = false;
    bool isAI1 = false;
    bool isAI2 = false;
    // 1 for the first seat; 0 while the seat has no position of its own.
    int32_t order = 0;
};

using ConfigPlayerRef = Vesk::RefPtr<ConfigPlayer>;

// The texts the seats' names come from: the game's installed text source,
// or the key itself without one. value is given to the text's functions
// (a gender); kTextValueNone gives none.
constexpr int kTextValueNone = -32100;
Vesk::String SeatText(const char* table, const Vesk::String& key, int value = kTextValueNone);

}  // namespace Zov
