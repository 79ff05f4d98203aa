#pragma once
// A war over technology whose winner may take the loser's special
// technologies: the winner's choice (each offered card slides across with
// its row's arrow while the spoils cover its cost; OK posts the choice once,
// for the winner the dialog holds) and what every other player sees of it.
#include <functional>
#include <vector>

#include "game/table/dialogs/AggressionResultDialogs.h"

namespace Zov {

class BaseGameEvent;
class CivilCard;
class UnresolvedAction;

class WarOverTechnologyDialog : public BaseWarDialog {
public:
    // Where the choice goes (player, event, commit): by default the session.
    using EventSink = std::function<void(Player* player, BaseGameEvent* event, bool commit)>;

    explicit WarOverTechnologyDialog(UnresolvedAction* war);
    ~WarOverTechnologyDialog() override;

    void ToggleTechnology(size_t row);
    void UpdateChoiceButtons();
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void SetEventSink(EventSink sink) { m_sink = std::move(sink); }
    Player* GetWinner() const { return m_winner; }
    bool IsAttackerWinner() const { return m_attackerWon; }
    int GetRemaining() const { return m_remaining; }
    size_t GetRowCount() const { return m_offered.size(); }
    Duv::Area* GetRowButton(size_t row) const { return m_rowButtons.at(row); }
    CivilCard* GetOfferedCard(size_t row) const { return m_offered.at(row); }
    bool IsTaken(size_t row) const { return m_taken.at(row); }
    bool IsRowEnabled(size_t row) const;
    // The arrow's caption of a row: where the next tap moves its card.
    Vesk::String GetRowCaption(size_t row) const;
    bool IsAnswered() const { return m_answered; }
    LootAnimation* GetLoot() const { return m_loot; }

private:
    void Answer();

    Player* m_winner = nullptr;
    bool m_attackerWon = false;
    std::vector<Vesk::RefPtr<CivilCard>> m_offered;
    std::vector<bool> m_taken;
    std::vector<Vesk::RefPtr<Duv::Area>> m_rowButtons;
    std::vector<Vesk::RefPtr<Label>> m_rowCaptions;
    float m_winnerX = 0, m_loserX = 0;
    int m_remaining = 0;
    bool m_answered = false;
    Vesk::RefPtr<LootAnimation> m_loot;
    EventSink m_sink;
};

// What the winner took: the taken cards crossed under the loser and, where
// they replace nothing as new, plain under the winner; the science the
// spoils still move once the cards' costs are paid.
class WarOverTechnologyResultDialog : public BaseWarDialog {
public:
    struct Choice {
        // By special-technology kind: the loser's card taken (null when not
        // taken) and the winner's card of that kind before the war.
        const CardDefinition* taken[4] = {};
        const CardDefinition* winnerHad[4] = {};
    };
    // Strengths as the war recorded them; the science before the war.
    WarOverTechnologyResultDialog(const MilitaryCardDefinition* card, Player* attacker, Player* defender,
                                  int attackerStrength, int defenderStrength, int attackerScience,
                                  int defenderScience, const Choice& choice);
    ~WarOverTechnologyResultDialog() override;

    const std::vector<Duv::Component*>& GetLoserPictures() const { return m_loserPictures; }
    const std::vector<Duv::Component*>& GetWinnerPictures() const { return m_winnerPictures; }
    LootAnimation* GetLoot() const { return m_loot; }
    // The horizontal offset of the i-th of n pictures from its avatar's centre.
    static float PictureOffset(int i, int n);

private:
    std::vector<Duv::Component*> m_loserPictures, m_winnerPictures;
    Vesk::RefPtr<LootAnimation> m_loot;
};

}  // namespace Zov
