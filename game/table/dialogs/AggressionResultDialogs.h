#pragma once
// What every player sees after an aggression: the card at the left, the
// attacker's and the defender's avatars with a banner between them, and
// either what the attacker took (counted across, or the buildings, colony or
// card lost, crossed out) or, while he still chooses, what he is choosing;
// or, for a defended aggression, both strengths and the defence played.
// Information dialogs: OK closes them, nothing is posted.
#include <vector>

#include "game/table/dialogs/InfoDialogs.h"

namespace Zov {

class Avatar;
class CardDefinition;
class CardInstance;
class Label;
class LootAnimation;
class MilitaryCardDefinition;
class Player;

class BaseAggressionOrWarDialog : public BasicInfoDialog {
public:
    BaseAggressionOrWarDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender,
                              const char* title);
    ~BaseAggressionOrWarDialog() override;

    // A text block from y (mark-up; player names in it come escaped), to the
    // bottom when fill.
    Label* AddTextBlock(float y, const Vesk::String& text, bool fill);
    // The prefix's picture in the player's colour between the avatars.
    Duv::Area* AddBanner(const char* prefix, Player* player);
    // One building of a civil card as its owner's board shows it, centred at
    // (x, y), crossed out when lost.
    Duv::Component* AddCardPicture(const CardDefinition* card, const Player* owner, float x, float y, bool small,
                                   bool crossed);
    // The card's picture as the board shows it (a wonder under construction
    // at its stage), centred at (x, y), smaller when small, crossed out when lost.
    Duv::Component* AddBuildingPicture(CardInstance* card, float x, float y, bool small, bool crossed,
                                       bool underConstruction = false);

    Avatar* GetAttackerAvatar() const { return m_attackerAvatar; }
    Avatar* GetDefenderAvatar() const { return m_defenderAvatar; }
    float GetContentLeft() const { return m_contentLeft; }
    float GetContentTop() const { return m_contentTop; }

protected:
    const MilitaryCardDefinition* m_card;
    Vesk::RefPtr<Avatar> m_attackerAvatar, m_defenderAvatar;
    float m_contentLeft = 80, m_contentRight = 0, m_contentTop = 0;
    float m_avatarY = 0;

private:
    // The cards the building pictures show (a picture does not keep its card).
    std::vector<Vesk::RefPtr<CardInstance>> m_pictureCards;
};

class AggressionResultDialog : public BaseAggressionOrWarDialog {
public:
    // In choice mode only the text of what the attacker is about to choose.
    // A strength below 0 is not shown.
    AggressionResultDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender,
                           int attackerStrength, bool choiceMode, int resourcesTaken, int foodTaken,
                           const std::vector<const CardDefinition*>& civilCards,
                           const MilitaryCardDefinition* colony);
    ~AggressionResultDialog() override;

    // The label under the attacker with what he gained, or null.
    Label* GetGainLabel() const { return m_gain; }
    const std::vector<Duv::Component*>& GetCrossed() const { return m_crossed; }

private:
    Vesk::RefPtr<Label> m_gain;
    std::vector<Duv::Component*> m_crossed;
};

class AggressionDefendedResultDialog : public BaseAggressionOrWarDialog {
public:
    AggressionDefendedResultDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender,
                                   int attackStrength, int defenceStrength,
                                   std::vector<const MilitaryCardDefinition*> played,
                                   const CardDefinition* sacrificedUnit);
    ~AggressionDefendedResultDialog() override;

    // The played cards' faces: a bonus card face up, any other face down.
    const std::vector<bool>& GetFacesUp() const { return m_facesUp; }
    // The castle's defence: the unit given up and the cards played in one row.
    Duv::Area* GetCardsSummary() const { return m_summary; }

private:
    std::vector<bool> m_facesUp;
    Duv::Area* m_summary = nullptr;
};

// "+n" and the icon's picture, as the gain labels show it.
Vesk::String GainText(int amount, const char* icon);
// Half the building costs of the destroyed buildings, rounded up.
int RaidGain(const std::vector<const CardDefinition*>& destroyed);

}  // namespace Zov

namespace Zov {

// A declared war: the card, both avatars and the war banner between them.
class BaseWarDialog : public BaseAggressionOrWarDialog {
public:
    BaseWarDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender, const char* title);
    ~BaseWarDialog() override;

    // The player is the war's attacker or defender.
    bool IsFoughtBy(const Player* player) const
    {
        return player && (m_attacker.Get() == player || m_defender.Get() == player);
    }

protected:
    Vesk::RefPtr<Player> m_attacker, m_defender;
};

// The outcome of a war: both recorded strengths and the spoils counted
// across (yellow tokens, science or culture by the card). Built from the
// boards after the war, so the counting starts from the values before it.
class WarResultDialog : public BaseWarDialog {
public:
    WarResultDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender, int attackerStrength,
                    int defenderStrength);
    ~WarResultDialog() override;

    // Hidden, the music no longer plays the war theme for it.
    void Hide(bool remove) override;

    // The counter row, or null for a war that moves nothing countable.
    LootAnimation* GetLoot() const { return m_loot; }

private:
    Vesk::RefPtr<LootAnimation> m_loot;
};

}  // namespace Zov
