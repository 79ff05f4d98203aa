// A card played out of the local user's hand: what it needs before it
// becomes a game event (a decision menu, a target or partner dialog, its
// own menu on the zoomed card) or the event made at once.
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// The hand lays itself out again while the card's own menu opens.
constexpr float kMenuLayoutSeconds = 0.2f;

// Action cards whose own menu on the zoomed card offers their choices.
bool HasOwnMenu(int actionKind)
{
    // PlayCivilCard asks this before anything else about the kind. A kind missing from the list is
    // proposed as an event at once, so a new card with choices has to be added here or the player
    // would never be offered them.
    switch (actionKind) {
    case 0:
    case 1:
    case 9:
    case 10:
    case 14:
    case 16:
        return true;
    default:
        return false;
    }
}
// These two kinds have events of their own instead of EventPlayActionCard. They must stay out of
// HasOwnMenu, which is tested first and would keep them from being reached.
constexpr int kActionWonderStage = 2;
constexpr int kActionPopulation = 8;

int HandIndexOf(GameSession& session, const Player* player, const CardInstance* card)
{
    TableModel* table = session.GetTable();
    // A missing player becomes seat -1, which the range test below turns into the same -1 result
    // as a missing table or card.
    const int seat = player ? player->GetSeatIndex() : -1;
    if (!table || !card || seat < 0 || seat >= table->GetPlayerCount()) return -1;
    return table->GetHand(seat).GetCardIndex(card);
}

}  // namespace

// True means that an event was proposed or the card's own menu was opened. False covers refusals,
// but also a tutorial or a decision menu that has taken the play over, so it does not mean that
// nothing happened.
bool GameSession::BaseState::PlayCivilCard(Player* player, CardInstance* card)
{
    GameSession& session = GetGameSession();
    const CardDefinition* definition = card ? card->GetCivil() : nullptr;
    PlayerImage* board = player ? player->GetImage() : nullptr;
    const int index = HandIndexOf(session, player, card);
    // The order matters: the definition, the board and the index are checked before the rules are
    // asked, since the call needs all three.
    if (!definition || !board || index < 0 || !board->CanPlayCivilCard(definition, index, false)) return false;
    if (session.SendTutorialTrigger(TutorialAction::PlayCard, card)) return false;

    Vesk::RefPtr<BaseGameEvent> event;
    if (definition->IsTechnology()) {
        // The event is made only if the presenter shows no menu. Otherwise the play stops here,
        // and proposing it as well would settle the choice before the user has made it.
        if (GetPresenter().ShowDevelopDecisionMenu(player, card)) return false;
        event = new EventPlayTechnology(player, definition, nullptr, -1, false);
    } else if (definition->IsLeader()) {
        if (GetPresenter().ShowLeaderDecisionMenu(player, card)) return false;
        event = new EventPlayLeader(player, definition, nullptr, false);
    } else if (definition->IsActionCard()) {
        const int kind = definition->GetActionKind();
        if (HasOwnMenu(kind)) {
            // No event is made yet. The zoomed card's menu carries the play on, which is why this
            // path leaves before ProposeEvent.
            GetPresenter().RelayoutHand(player, false, kMenuLayoutSeconds);
            ZoomCard(card);
            return true;
        }
        if (kind == kActionWonderStage)
            event = new EventBuildWonder(player, 1, definition, index, false);
        else if (kind == kActionPopulation)
            event = new EventIncreasePopulation(player, definition, index, false);
        else
            event = new EventPlayActionCard(player, definition, index, 0);
    } else {
        return false;
    }
    ProposeEvent(event);
    NotifyChanged();
    return true;
}

// The tests run from the most special to the most general: QUELMARO's menu, tactics, the gate that
// keeps the rest to the political phase, then the kinds of political action.
bool GameSession::PoliticsAndActions::PlayMilitaryCard(Player* player, CardInstance* card)
{
    GameSession& session = GetGameSession();
    const MilitaryCardDefinition* definition = card ? card->GetMilitary() : nullptr;
    PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!definition || !board) return false;
    const int type = definition->GetType();
    const int index = HandIndexOf(session, player, card);

    // This has to precede the tactic and aggression branches, which would otherwise act on the
    // card at once. Events and territories are left out and take their usual route below.
    if (IsInPolitics() && board->HasLeader(CardKey::QUELMARO) && !definition->IsEvent() && !definition->IsTerritory()) {
        // The card's own menu offers QUELMARO's choice.
        GetPresenter().RelayoutHand(player, true, kMenuLayoutSeconds);
        ZoomCard(card);
        return true;
    }
    if (definition->IsTactic()) {
        if (session.SendTutorialTrigger(TutorialAction::PlayTactic, card)) return false;
        ProposeEvent(new EventPlayTactic(player, definition, index));
        NotifyChanged();
        return true;
    }
    // Events, territories, aggressions, wars, pacts and the leaders' specials
    // are political actions: a card dropped in the actions phase plays nothing.
    if (!IsInPolitics()) return false;
    // A war the session does not allow is not handled here and falls through to the later tests.
    if (definition->IsAggression() || (definition->IsWar() && session.AreWarsAllowed())) {
        if (session.SendTutorialTrigger(TutorialAction::PlayAggression, card)) return true;
        // Opens the choice only; without a target there is no event to submit yet.
        StartTargetChoice(card);
        return true;
    }
    if (definition->IsPact()) {
        StartPactOffer(card);
        return true;
    }
    auto submit = [&](BaseGameEvent* made) {
        // The reference is taken before the event is used, so it stays alive through both the
        // send-at-once test and the submission.
        Vesk::RefPtr<BaseGameEvent> event(made);
        session.SubmitPlayerEvent(event, player, MustSendActionAtOnce(*event));
    };
    if (definition->IsEvent() || definition->IsTerritory()) {
        const bool refused = session.SendTutorialTrigger(TutorialAction::PlayEvent, card);
        if (!refused && !GetPresenter().ShowEventDecisionMenu(player, card, index)) {
            submit(new EventPlayEvent(player, definition, index));
            return true;
        }
    }
    if (type != MilitarySpecial) return false;
    if (definition->IdRef() == CardIds::VORDANIKS_CONQUEST) {
        submit(new EventConquerWithVordanik(player));
    } else if (definition->IdRef() == CardIds::MIRVAYNES_EXPANSION) {
        int weaker = 0;
        // Only strictly weaker players count. With four players two are needed, with fewer one is
        // enough: strength 5 against 5, 4 and 3 gives 2 and submits the event, against 5, 5 and 3
        // it gives 1 and the card's detail is toggled instead.
        for (Player* other : session.GetSeatedPlayers())
            if (other != player && other->GetImage() && other->GetImage()->strength < board->strength) ++weaker;
        if ((session.GetPlayerCount() == 4 && weaker >= 2) || (session.GetPlayerCount() < 4 && weaker >= 1))
            submit(new EventMirvaynesExpansion(player));
        else
            GetPresenter().ToggleCardDetail(card);
    } else if (definition->IdRef() == CardIds::PRADOLET_OLYMPIC) {
        submit(new EventPradoletOlympic(player));
    }
    return false;
}

}  // namespace Zov
