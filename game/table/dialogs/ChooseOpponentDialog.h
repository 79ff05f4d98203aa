#pragma once
// The choice of the target of an aggression or a war card being played: one
// slot per other player with his defence, the strength difference and his
// face-down military hand; a player the card may not be played against is
// veiled. Confirming posts the card's play against the chosen player, once.
#include <functional>
#include <map>
#include <vector>

#include "game/table/dialogs/Dialog.h"

namespace Zov {

class Avatar;
class CardInstance;
class Label;
class MilitaryCardDefinition;
class PlayerImage;
class Player;

class ChooseOpponentDialog : public Dialog {
public:
    static constexpr float kSlotStep = 250;
    // Where the choice goes: by default the play of the card (committed for
    // an aggression) for the attacker.
    using ChoiceSink = std::function<void(Player* attacker, Player* target, const MilitaryCardDefinition* card,
                                          int handIndex, bool commit)>;

    // Every player of the game in seat order.
    ChooseOpponentDialog(const MilitaryCardDefinition* card, Player* attacker, const std::vector<Player*>& players);
    ~ChooseOpponentDialog() override;

    void Hide(bool remove) override;
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void SelectTarget(Player* player);
    bool CanTarget(const Player* player) const;
    void SetChoiceSink(ChoiceSink sink) { m_sink = std::move(sink); }
    // The strength difference and, with a castle, the line after its bonus.
    Vesk::String DifferenceText(const Player* target) const;
    // What the card would take from the target, as text with inline icons
    // (empty for the cards whose preview is not text).
    static Vesk::String LootPreview(const MilitaryCardDefinition* card, const PlayerImage& target);
    // The most a raid of that age can destroy, counted in building costs.
    static int RaidCost(int age, const PlayerImage& target);
    static Vesk::String MakeIconMarkup(const char* image);
    // The castle's sacrifice the attacker's confirm opens instead of the
    // play (by default over the dialog's parent, shown at once).
    using CastleOpener = std::function<void(Player* attacker, Player* target, const MilitaryCardDefinition* card,
                                            int handIndex)>;
    void SetCastleOpener(CastleOpener opener) { m_castle = std::move(opener); }

    Player* GetTarget() const { return m_target; }
    Duv::Area* GetSlot(const Player* player) const;
    Label* GetDifferenceLabel(const Player* player) const;
    Duv::Area* GetConfirmButton() const { return m_confirm; }
    Duv::Area* GetCancelButton() const { return m_cancel; }
    Avatar* GetAvatar(const Player* player) const;
    Label* GetLootLabel(const Player* player) const;
    Label* GetOlympicNote() const { return m_olympicNote; }
    // The faces of the pacts with the attacker shown in the player's slot.
    std::vector<Duv::Component*> GetPactFaces(const Player* player) const
    {
        const auto it = m_pacts.find(player);
        return it == m_pacts.end() ? std::vector<Duv::Component*>() : it->second;
    }

private:
    // The pictures the loot panel shows for a kidnapping (the civil hand) or
    // an infiltration (the wonder under construction).
    void AddPicturePreview(Duv::Area& panel, const PlayerImage& target);

    const MilitaryCardDefinition* m_card;
    Player* m_attacker;
    Player* m_target = nullptr;
    bool m_answered = false;
    std::map<const Player*, Vesk::RefPtr<Duv::Area>> m_slots;
    std::map<const Player*, Vesk::RefPtr<Label>> m_labels;
    std::map<const Player*, Vesk::RefPtr<Avatar>> m_avatars;
    std::map<const Player*, Vesk::RefPtr<Label>> m_loot;
    Vesk::RefPtr<Label> m_olympicNote;
    std::map<const Player*, std::vector<Duv::Component*>> m_pacts;
    std::vector<Vesk::RefPtr<CardInstance>> m_wonderPictures;
    CastleOpener m_castle;
    Vesk::RefPtr<Duv::Area> m_confirm, m_cancel;
    ChoiceSink m_sink;
};

}  // namespace Zov
