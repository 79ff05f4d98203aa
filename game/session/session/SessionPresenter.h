#pragma once
// Everything the session and the rules show, play or ask of the user goes
// through this one interface: one operation per thing shown, carrying the
// model data the view needs. The game table implements it; the null
// presenter (the base class itself) shows nothing and answers at once, which
// is what tests, games of computer players only and replays use. Nothing in
// the session or the rules includes a view.
#include <cstdint>

#include "engine/core/String.h"

namespace Vesk {
class BaseEvent;
}

namespace Zov {

class CardDefinition;
class CardInstance;
class GameSession;
class InfoDialog;
class MilitaryCardDefinition;
class Player;
class UnresolvedAction;
struct ActionFrame;

// Where a player's step shows its result on the table; the frame of an
// opponent's step is placed beside it.
struct ActionTarget {
    enum Kind : int {
        NationRatings = 0,   // the default
        RowCard,             // the card-row position
        WondersPicture,      // the player's wonders on his landscape
        CivilHand,
        SpecialTechPicture,  // the player's special technologies
        CardPicture,         // the landscape picture of the card
        OverviewPanel,
        WorkerPool,
        TacticArea,
    };
    Kind kind = NationRatings;
    Player* player = nullptr;
    const CardDefinition* card = nullptr;
    int position = -1;
};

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
    // The framed text of another player's step beside its target; answers
    // the area (width times height) of the frame's text, 0 when not shown.
    virtual float ShowActionStep(Player* sender, const ActionFrame& frame, const ActionTarget& target) { return 0.0f; }
    // The construction (or destruction) effect on the card's landscape picture.
    virtual void PlayBoardEffect(Player* player, const CardDefinition* card, bool construction) {}
    // The game-table scene of this session becomes the game's root scene.
    virtual void CreateGameTable(GameSession& session, bool tutorialMode) {}
    // The hot-seat hand-over screen for a player, in its loading mode or
    // ready, with its caption.
    virtual void ShowHandOver(Player* player, bool loading, const Vesk::String& caption) {}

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
    // The decision of an open war at the start of its attacker's turn for
    // a player at this table: the sacrifice under HIMEJI_CASTLE, or the
    // choice of the war's spoils; the choice comes back as a game event.
    virtual void ShowWarDecision(Player* deciding, UnresolvedAction* war, bool himejiSacrifice,
                                 bool decidingIsAttacker)
    {
    }

    // --- the event evaluation ----------------------------------------------------------
    // The event card presented large in the middle of the table, face up or down.
    virtual void PresentEventCard(CardInstance* card, bool faceUp) {}
    // The card goes face down onto the future-events deck.
    virtual void PutOnFutureEvents(CardInstance* card) {}
    // The OK button under the presented card; its tap comes back through the
    // current state's OnTableTap.
    virtual void ShowEventOkButton(CardInstance* card) {}
    // The explanation under the card: the frame goes below the card and the
    // button below the frame (the card may move up to make room).
    virtual void ShowEventText(const ActionFrame& frame, CardInstance* card) {}
    // Hides the OK button and the explanation.
    virtual void HideEventControls() {}
    // The evaluated card leaves the table.
    virtual void DiscardEventCard(CardInstance* card) {}
    // The last dialog of the table's queue, or null when none waits.
    virtual InfoDialog* GetLastQueuedDialog() { return nullptr; }

    // --- the user's settings -------------------------------------------------------
    // An integer of the current profile's settings ("turn_replay_ai", ...).
    virtual int GetUserSetting(const char* key, int defaultValue) const { return defaultValue; }
    // The user id of the online account signed in on this device, 0 for none.
    virtual int32_t GetSignedInUserId() const { return 0; }
};

// The presenter that shows nothing.
SessionPresenter& GetNullPresenter();

}  // namespace Zov
