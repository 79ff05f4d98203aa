#pragma once
// What a player image needs to know of the world around it: the running
// session's rules version and options, the other players and their images,
// the owning players' start settings, a few cards looked up by the session's
// card lists, the shared tactics of the card row and the game texts.
//
// The session implements this; tests fake it. One process-wide slot holds the
// environment of the running game (main thread only). Without one, the
// defaults below apply: current rules, no options, no other players.
#include "engine/core/String.h"
#include "game/rules/cards/RulesVersion.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;
class PlayerImage;

class PlayerImageEnvironment {
public:
    virtual ~PlayerImageEnvironment() = default;

    // Session values
    virtual int GetRulesVersion() const { return kNewestRulesVersion; }
    virtual int GetRulesRevision() const { return kNewestRulesRevision; }
    virtual bool HasOption(const char* name) const { return false; }
    virtual int GetOption(const char* name) const { return 0; }

    // Players in seat order and their board models
    virtual int GetPlayerCount() const { return 0; }
    virtual Player* GetPlayerAt(int seat) const { return nullptr; }
    virtual PlayerImage* GetImageOf(const Player* player) const { return nullptr; }
    // The player on turn, or none
    virtual Player* GetFirstPlayer() const { return nullptr; }

    // Start settings of a player's seat
    virtual bool HasStartSetting(const Player* player, const char* name) const { return false; }
    virtual int GetStartSettingValue(const Player* player, const char* name) const { return 0; }
    virtual Vesk::String GetStartSetting(const Player* player, const char* name) const { return Vesk::String(""); }

    // The yellow bank shown on a player's table (some leader abilities read it there)
    virtual int GetTableYellowTokenCount(const Player* player) const { return 0; }

    // Cards: this game's civil cards first, then the whole database (the
    // defaults ask the program's card database)
    virtual const CardDefinition* FindCivilCardByKind(int buildingKind, int age) const;
    virtual const CardDefinition* FindCivilCard(const char* id) const;
    virtual const MilitaryCardDefinition* FindMilitaryCard(const char* id) const;

    // The common tactics laid out on the table, in row order
    virtual int GetCommonTacticCount() const { return 0; }
    virtual const MilitaryCardDefinition* GetCommonTactic(int index, bool* improved) const { return nullptr; }

    // --- rates: the session age and the player's scenario values ---
    // The session's current age, 0 for A up to 3 for III (by default the
    // player session's, see PlayerSession.h)
    virtual int GetSessionAge() const;
    // A player's scenario bonuses and the strength of the scenario leader "DICTATOR"
    virtual int GetScenarioCultureBonus(const Player* player) const { return 0; }
    virtual int GetScenarioScienceBonus(const Player* player) const { return 0; }
    virtual int GetScenarioStrengthBonus(const Player* player) const { return 0; }
    virtual int GetDictatorStrength(const Player* player) const { return 0; }
    // --- end rates ---

    // The culture of a completed UNITED_NATIONS, kept on the player object for
    // its achievement (by default written into the player)
    virtual void SetUnitedNationsCulture(Player* player, int culture) const;

    // Game texts ("gameStrings")
    virtual Vesk::String GetText(const char* key) const { return Vesk::String(key); }
    virtual Vesk::String FormatText(const char* key, int value) const
    {
        Vesk::String s(key);
        s += " ";
        s += value;
        return s;
    }
};

// The environment of the running game; never null (a default one stands in).
PlayerImageEnvironment& GetImageEnvironment();
// Installs an environment (none restores the default); returns the previous one.
PlayerImageEnvironment* SetImageEnvironment(PlayerImageEnvironment* environment);

}  // namespace Zov
