// What a state shows in answer to the table: whether another player's step
// is presented to the local user, whether its sounds play, and a card zoomed
// into the detail view (or, for a special technology on a board, the zoom
// area of its owner). A tutorial may take each view change over.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/BaseState.h"
#include "game/rules/cards/CardInstance.h"
#include "game/session/states/EconomyAndUpdate.h"
#include "game/session/states/EndOfGame.h"

namespace Zov {

namespace {
// The zoom area's mode that shows a player's special technologies.
constexpr int kZoomSpecialTechs = 2;
constexpr int kWarMusic = 7;
}  // namespace

bool GameSession::AreTooltipsEnabled() const
{
    if (GetOpponentStepsSetting() <= 1) return true;
    const Vesk::BaseEventManager* events = GetEventManager();
    const bool busy = events && !events->IsEmpty();
    return !busy && !IsReplaying();
}

bool GameSession::IsLocalPlayerAtWar() const
{
    Player* local = GetLocalGamePlayer();
    const PlayerImage* board = local ? local->GetImage() : nullptr;
    return (board && board->HasWars()) || (local && m_presenter->IsShowingWarResultOf(local));
}

void GameSession::UpdateMusic()
{
    if (IsReplayingSavedEvents()) return;
    // The end of the game keeps its own music.
    const auto ended = [](const Duv::State* state) { return state && state->IsKindOf(kEndOfGameTypeName); };
    if (ended(GetCurrentState())) return;
    for (const auto& suspended : m_suspended)
        if (ended(suspended.Get())) return;
    Player* local = GetLocalGamePlayer();
    int track = 2 + m_age;
    m_warMusic = IsLocalPlayerAtWar();
    if (m_warMusic) {
        track = kWarMusic;
    } else if (IsTutorialGame()) {
        int round = m_round;
        const Duv::State* state = GetCurrentState();
        if (state && state->IsKindOf(kEconomyAndUpdateTypeName) &&
            (GetPlayerCount() == 1 || local != GetStartPlayer()))
            ++round;
        track = round <= 2 ? 2 : round <= 6 ? 3 : m_age == 1 ? 4 : 5;
    }
    m_presenter->PlayMusic(track, false);
}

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
