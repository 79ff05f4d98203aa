// What a state shows in answer to the table: whether another player's step
// is presented to the local user, whether its sounds play, and a card zoomed
// into the detail view (or, for a special technology on a board, the zoom
// area of its owner). A tutorial may take each view change over.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/BaseState.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

namespace {
// The zoom area's mode that shows a player's special technologies.
constexpr int kZoomSpecialTechs = 2;
}  // namespace

bool GameSession::BaseState::ShouldPresentOpponent(Player* player)
{
    GameSession& session = GetGameSession();
    if (player == GetViewedPlayer()) return false;
    return session.GetOpponentStepsSetting() != 0 && !session.IsReplayingSavedEvents();
}

bool GameSession::BaseState::ShouldPlayActionSound(Player* player) const
{
    if (player && player->IsLocalPlayer()) return true;
    return GetGameSession().GetOpponentStepsSetting() != 0;
}

bool GameSession::BaseState::ZoomCard(CardInstance* card)
{
    if (!card) return true;
    GameSession& session = GetGameSession();
    const int location = card->GetLocation();
    const CardDefinition* civil = card->GetCivil();
    if (civil && civil->IsSpecialTech() && location == LocationBoard) {
        if (session.SendTutorialTrigger(TutorialAction::ZoomSpec)) return true;
        GetPresenter().OpenZoom(session.FindGamePlayer(card->GetOwner()), kZoomSpecialTechs);
        NotifyChanged();
        return true;
    }
    if (location != LocationHand && location != LocationCardRow && location != LocationBoard) return false;
    const bool closing = GetPresenter().GetDetailCard() == card;
    if (session.SendTutorialTrigger(closing ? TutorialAction::UnzoomCard : TutorialAction::ZoomCard, card)) return true;
    GetPresenter().ToggleCardDetail(card);
    NotifyChanged();
    return true;
}

}  // namespace Zov
