#pragma once
// Everything the session and the rules show, play or ask of the user goes
// through this one interface: one operation per thing shown, carrying the
// model data the view needs. The game table implements it; the null
// presenter (the base class itself) shows nothing and answers at once, which
// is what tests, games of computer players only and replays use. Nothing in
// the session or the rules includes a view.
#include "engine/core/String.h"

namespace Vesk {
class BaseEvent;
}

namespace Zov {

class CardDefinition;
class CardInstance;
class EndOfGameDialog;
class GameSession;
class InfoDialog;
class MilitaryCardDefinition;
class Player;
class UnresolvedAction;
struct ActionFrame;

class SessionPresenter {
public:
    virtual ~SessionPresenter();

    // --- the table -------------------------------------------------------------
    // After every change of the state machine and every rules step that the
    // table should show.
    virtual void RefreshTable(GameSession& session) {}
    // The current state's view of the controls (whether it takes input).
    virtual void RefreshControls(GameSession& session, bool acceptsEvents) {}
    virtual void ShowHint(const Vesk::String& text) {}
    virtual void ClearHint() {}
    // The sub-phase's name ("Politics", "Actions", ...) shown once.
    virtual void ShowPhaseCaption(const char* key) {}
    // The named captions over the table ("Production", "Uprising").
    virtual void ShowCaption(const char* name, bool shown) {}
    // Shows that player's board (not forced: only when the view allows it).
    virtual void SwitchToPlayer(Player* player, bool force) {}
    // The zoom area: open for a player in a mode, close, and whether open.
    virtual void OpenZoom(Player* player, int mode) {}
    virtual void CloseZoom() {}
    virtual bool IsZoomOpen() const { return false; }
    virtual void CloseOpenPanels() {}
    // The card's detail view (its buttons carry a choice on).
    virtual void ShowCardDetail(CardInstance* card) {}
    // The night sky over a player's landscape in the final round.
    virtual void SetNight(Player* player, bool night) {}
    virtual void ShowOlympicToken(bool shown) {}
    // The consistency report; an empty text hides it.
    virtual void ShowConsistencyReport(const Vesk::String& text) {}
    // A computer player's search progress (below 0: hidden).
    virtual void SetThinkingProgress(Player* player, float fraction) {}
    // The framed label of an opponent's step or an event; removed when done.
    virtual void ShowActionFrame(const ActionFrame& frame) {}
    virtual void RemoveActionFrame() {}

    // --- sound and music ----------------------------------------------------------
    virtual void PlayMusic(int track, bool force) {}
    virtual void PlaySound(const char* name) {}

    // --- chat and navigation -----------------------------------------------------------
    virtual void AddChatNotice(const Vesk::String& text) {}
    // A chat message of the session for the friends and chat panel (shown
    // while the game's chat is on).
    virtual void ShowChatMessage(Vesk::BaseEvent* chat) {}
    // The local player left the online game: the lobby opens next.
    virtual void OpenOnlineLobby() {}

    // --- dialogs -----------------------------------------------------------------------
    // An information dialog; the view closes it when the user does. The null
    // presenter closes it at once.
    virtual void ShowInfoDialog(InfoDialog& dialog);
    virtual void HideInfoDialog(InfoDialog& dialog) {}
    // A pending question of a player at this table; the answer comes back as
    // a game event that the view submits.
    virtual void PresentQuestion(Player* player, UnresolvedAction* question) {}
    // The end-of-game dialog: shown, changed (shown again), hidden. Its
    // buttons come back through GameSession::EndOfGame::OnButton.
    virtual void ShowEndOfGameDialog(EndOfGameDialog& dialog) {}
    virtual void HideEndOfGameDialog(EndOfGameDialog& dialog) {}

    // --- players leaving and joining -----------------------------------------------
    // The highlight of a player's overview entry.
    virtual void HighlightOverview(Player* player, bool on) {}
    // The seats changed (a player resigned): the player areas are built again.
    virtual void RebuildPlayerAreas() {}
    // The cards' texts follow the number of players.
    virtual void RefreshCardTexts() {}
    // A player's overview avatar (a computer player took the seat).
    virtual void RefreshAvatar(Player* player) {}

    // --- the user's settings -------------------------------------------------------
    // An integer of the current profile's settings ("turn_replay_ai", ...).
    virtual int GetUserSetting(const char* key, int defaultValue) const { return defaultValue; }
};

// The presenter that shows nothing.
SessionPresenter& GetNullPresenter();

}  // namespace Zov
