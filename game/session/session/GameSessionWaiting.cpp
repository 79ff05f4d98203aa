// What the game waits for, as others see it: the acting player, the online
// turn, and the hot-seat hand-over of the table.
#include "engine/core/Config.h"
#include "engine/core/NameTables.h"
#include "framework/session/SessionServices.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/BaseState.h"

namespace Zov {

// Makes the given player the one the game waits for and turns the table's view to suit. Null
// leaves nobody active: every seated player is still deactivated and loses his history, then the
// method returns.
void GameSession::SetActingPlayer(Player* player)
{
    // Read before the loop, which sets the flag; afterwards a new activation could not be told
    // from a repeated one.
    const bool wasActive = player && player->m_active;
    for (Player* p : GetSeatedPlayers()) {
        if (p == player) {
            p->SetActive(1);
            continue;
        }
        p->SetActive(0);
        // What he did can no longer be taken back once another decides.
        p->ClearHistory();
    }
    if (!player) return;
    // The flag lets the view turn to a non-local player once per activation. A repeated call for a
    // player who is already active keeps it, so a viewer who has since looked elsewhere is not
    // pulled back.
    if (!wasActive) m_tableTurned = false;
    if (IsOnline()) SetWaitedPlayers({player});
    // The waited players are already reported by now; a replay skips just the change of view.
    if (IsReplaying()) return;
    if (player == GetLocalGamePlayer()) {
        m_presenter->SwitchToPlayer(player, false);
    } else if (!m_tableTurned && GetViewedPlayer() != GetLocalGamePlayer()) {
        m_presenter->SwitchToPlayer(player, false);
        m_tableTurned = true;
    }
}

// Null reports an empty list, so that nobody is waited for.
void GameSession::SetWaitedPlayer(Player* player)
{
    std::vector<Player*> players;
    if (player) players.push_back(player);
    SetWaitedPlayers(players);
}

// Looks for the next active player and passes the table to him. Nothing happens while the current
// state takes no input or while the local player is himself still active.
void GameSession::HandOverHotSeat()
{
    if (m_gameKind != kHotSeat) return;
    BaseState* state = GetCurrentGameState();
    if (!state || !state->IsInputEnabled()) return;
    Player* current = GetLocalGamePlayer();
    if (current && current->m_active) return;
    const int count = GetPlayerCount();
    if (current && IsRemovedPlayer(current)) {
        // One who resigned has no seat: the search starts at the seat he left,
        // which the next player took.
        for (int i = 0; i < count; ++i)
            if (Player* next = GetPlayerAt((current->GetId() + i) % count); next && next->m_active) {
                // The index wraps round: with three seats and a resigned player of id 2, seats 2,
                // 0 and 1 are tried in that order.
                HandOverTo(next);
                return;
            }
        return;
    }
    Player* next = current ? current : GetPlayerAt(count - 1);
    // With a current player the walk covers the others and stops short of him: four seats give
    // three steps. Without one it begins from the last seat and takes a step for every seat.
    const int seats = current ? count - 1 : count;
    for (int i = 0; i < seats; ++i) {
        next = GetNextPlayer(next);
        if (next && next != current && next->m_active) {
            HandOverTo(next);
            return;
        }
    }
}

}  // namespace Zov

namespace Zov {

namespace {

constexpr char kHandOverFile[] = "pap_reload.config";
constexpr char kHandOverTrace[] = "test_after.yaml";
constexpr int kHandLayoutPassed = 3;

}  // namespace

// Passes the table to the player in one of two ways. Hot-seat type 1 records the hand-over in
// files and reloads the autosave, leaving the local player unswitched here; otherwise the session
// carries on and the local player is switched in place.
void GameSession::HandOverTo(Player* player)
{
    if (!player) return;
    Player* local = GetLocalGamePlayer();
    if (m_gameKind == kHotSeat && m_hotSeatType == 1 && local) {
        // Created once and then reused, so the ev_seen_ entries of other colours survive later
        // hand-overs.
        if (!m_hotSeatState) m_hotSeatState = new Vesk::ConfigMapping();
        // Stored counting from one: player id 0 is written as 1.
        m_hotSeatState->Set("turn_pl", new Vesk::ConfigScalar(int(player->GetId()) + 1));
        const Vesk::String seen = Vesk::String("ev_seen_") + Vesk::GetColorName(local->GetColorIndex());
        // Filed under the colour of the player who is leaving, not of the one who takes over.
        m_hotSeatState->Set(seen.CStr(), new Vesk::ConfigScalar(GetRecordedEventCount()));
        const PlayerImage* image = player->GetImage();
        const Vesk::String leader = image && image->leader ? image->leader->GetId() : Vesk::String("");
        m_hotSeatState->Set("leader", new Vesk::ConfigScalar(leader));
        m_hotSeatState->SaveBinaryFile(GetSaver().PathFor(Vesk::String(kHandOverFile)).CStr(), 1);
        // The readable copy stays beside it in the saved-games folder.
        m_hotSeatState->SaveYaml(GetSaver().PathFor(Vesk::String(kHandOverTrace)).CStr());
        // The cover hides this person's table while the game is saved and
        // loaded again for the next one.
        m_presenter->ShowHandOver(player, true, leader);
        GetGameServices().LoadSavedGame(GetAutosaveName(kHotSeat, Vesk::String("")));
        return;
    }
    ShowHandOverScreen(player);
    SwitchLocalPlayer(player);
    RefreshTable();
}

void GameSession::ShowHandOverScreen(Player* player) { m_presenter->HandOverTo(player); }

// Makes the player the local one within the running session. A local player with an AI is left as
// he is, but a human who is already local still gets his view and dialogs renewed.
void GameSession::SwitchLocalPlayer(Player* player)
{
    if (m_gameKind != kHotSeat || !player) return;
    Player* local = GetLocalGamePlayer();
    if (player == local && player->HasAI()) return;
    // Must come before the local player changes, since it concerns the one who is leaving.
    if (local) m_presenter->SetHandLayout(local, kHandLayoutPassed);
    SetLocalPlayer(Vesk::RefPtr<Vesk::Player>(player));
    m_presenter->SwitchToPlayer(player, true);
    if (BaseState* state = GetCurrentGameState()) state->RefreshDialogs();
}

void GameSession::OnCatchUpStarted()
{
    RefreshTableAfterRebuild();
    UpdateMusic();
    if (m_gameKind != kHotSeat || m_hotSeatType != 1) return;
    SetPaused(true);
    // The leader is the one HandOverTo stored; without a stored state the cover gets an empty
    // name.
    m_presenter->ShowHandOver(GetLocalGamePlayer(), false, m_hotSeatState ? m_hotSeatState->GetString("leader", "")
                                                                         : Vesk::String(""));
}

void GameSession::OnFastReplayStarted()
{
    if (IsOnline()) GetGameServices().KeepLoadingScene(true);
}

void GameSession::RebuildAfterCatchUp()
{
    GetGameServices().RestoreLoadingScene();
    // Ends the hold that OnFastReplayStarted places on the loading scene in an online game.
    GetGameServices().KeepLoadingScene(false);
    RefreshTable();
    // The temporary reference keeps the tutorial alive during the call, even if the session drops
    // its own meanwhile.
    if (m_tutorial) Vesk::RefPtr<SessionTutorial>(m_tutorial)->ResumeAfterRebuild();
}

void GameSession::RebuildAfterLoad()
{
    RefreshTableAfterRebuild();
    UpdateMusic();
    if (m_tutorial) Vesk::RefPtr<SessionTutorial>(m_tutorial)->ResumeAfterRebuild();
}

void GameSession::RefreshTableAfterRebuild()
{
    for (Player* player : GetSeatedPlayers()) player->RefreshView();
    Player* turn = GetTurnPlayer();
    // The view goes to the player whose turn it is, unless the setting is 0 or there is no such
    // player; then the local player is shown.
    Player* shown = turn && m_presenter->GetUserSetting("switchPlayerOption", 1) != 0 ? turn : GetLocalGamePlayer();
    if (shown) m_presenter->SwitchToPlayer(shown, true);
    GetGameServices().KeepLoadingScene(false);
    if (IsOnline())
        if (Duv::SessionServices* services = Duv::GetSessionServices()) services->HideLoadingScene();
    RefreshTable();
}

}  // namespace Zov
