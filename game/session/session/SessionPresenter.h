#pragma once
// Everything the session and the rules show, play or ask of the user goes
// through this one interface: one operation per thing shown, carrying the
// model data the view needs. The game table implements it; the null
// presenter (the base class itself) shows nothing and answers at once, which
// is what tests, games of computer players only and replays use. Nothing in
// the session or the rules includes a view.
#include <cstdint>
#include <vector>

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
struct DecisionMenu;

// The dialogs through which a question is put to the local player.
enum class QuestionDialog : int {
    Defence = 0,        // which military cards defend against an aggression
    HimejiDefence = 1,  // the same with a unit to sacrifice for HIMEJI_CASTLE
    Choice = 2,         // the question's legal answers as a list of buttons
};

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
    // The card the detail view shows now, or null.
    virtual CardInstance* GetDetailCard() const { return nullptr; }
    // The night sky over a player's landscape in the final round.
    virtual void SetNight(Player* player, bool night) {}
    virtual void ShowOlympicGamesToken(bool shown) {}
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
    // The table's game log collects the lines added from now on into one
    // mark-up text, their indents as spacers, until StopLogCollecting answers
    // it. By default there is no table log, so nothing is collected.
    virtual void StartLogCollecting() {}
    virtual Vesk::String StopLogCollecting() { return Vesk::String(); }
    // The construction (or destruction) effect on the card's landscape picture.
    virtual void PlayBoardEffect(Player* player, const CardDefinition* card, bool construction) {}
    // At the start of an age the player loses a yellow token to the table's
    // supply (called before the model takes it from his bank).
    virtual void MoveYellowTokenToSupply(Player* player) {}
    // The game-table scene of this session becomes the game's root scene.
    virtual void CreateGameTable(GameSession& session, bool tutorialMode) {}
    // A seat joined the running game (the tutorial's opponent): its parts
    // of the table are made and follow the table model from now on.
    virtual void AddSeat(Player& player) {}
    // An atlas (description and picture) loaded ahead of its cards.
    virtual void PreloadAtlas(const char* description, const char* picture) {}
    // The hot-seat hand-over screen for a player, in its loading mode or
    // ready, with its caption.
    virtual void ShowHandOver(Player* player, bool loading, const Vesk::String& caption) {}
    // Whether that hand-over screen covers the table now.
    virtual bool IsHandOverShown() const { return false; }
    // The table's timer panel of an online game: bound to the first player
    // the lobby waits for (null: none), shown while the lobby waits for
    // anyone, opaque when it waits for the local player.
    virtual void ShowLobbyTimer(Player* firstWaited, bool shown, bool localWaited) {}

    // --- sound and music ----------------------------------------------------------
    virtual void PlayMusic(int track, bool force) {}
    // The table shows the result of a war fought by the player.
    virtual bool IsShowingWarResultOf(const Player* player) const { return false; }
    virtual void PlaySound(const char* name) {}
    // A card's own sound at a moment of play; the table picks the names and
    // their delays (a building's sound follows its age's, a completed
    // wonder's comes a little after the completion).
    enum class CardSound { Build, Develop, Revolution, Destroy, WonderStage, WonderCompleted };
    virtual void PlayCardSound(CardSound moment, const CardDefinition* card) {}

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
    // The scene's current dialog of a state (the bidding dialog, the choice
    // of colonists, the pact negotiation, the choice of a target or a pact
    // partner): shown, redrawn after the state changed its data, taken down.
    // Its input comes back as game events or through the state's input slots.
    virtual void ShowStateDialog(InfoDialog& dialog) {}
    virtual void RefreshStateDialog(InfoDialog& dialog) {}
    virtual void HideStateDialog(InfoDialog& dialog) {}
    // The table's in-game control area at a draw and animation layer (7 usually).
    virtual void SetControlAreaLayer(int layer) {}
    // The player's civil or military hand laid out again over the time in seconds.
    virtual void RelayoutHand(Player* player, bool military, float seconds) {}
    // Every card of the player's military hand loses its highlight (marks
    // left from an earlier step do not carry into a new turn).
    virtual void ClearMilitaryHandHighlights(Player* player) {}
    // The hot-seat hand-over screen for the player who decides next.
    virtual void HandOverTo(Player* player) {}
    // The lobby presence on the player's overview avatar: hidden, or shown
    // with a code (0 in this game, 2 elsewhere, 3 offline).
    virtual void ShowLobbyStatus(Player* player, bool shown, int code) {}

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

    // --- pending questions (the answer comes back as a game event) -------------------
    virtual void ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question) {}
    // The dialog the politics and actions state opened itself goes away.
    virtual void CloseQuestionDialog() {}
    // The shown question dialog's choice is complete (the defence chosen holds).
    virtual bool IsQuestionChoiceComplete() const { return false; }
    // The answers that name a card, marked on that player's board; a tap on a
    // marked card answers with that entry of the legal answers.
    virtual void MarkAnswerCards(Player* concerned, const std::vector<int>& answerIndices) {}
    virtual void ClearAnswerMarks(Player* concerned) {}
    // Keeps the table on the board it shows for that long (ms).
    virtual void HoldTableView(int ms) {}
    // A player's military hand shown like a civil hand (face up) to the local
    // user, or back as a military hand.
    virtual void ShowMilitaryHandOpen(Player* player, bool open) {}

    // --- the end of a turn ----------------------------------------------------------------
    // The hot-seat continue button (bound to the hotkey "ok" and pulsing), or hidden.
    virtual void ShowContinueButton(bool shown) {}
    // The whole table takes taps (a presented step waits for one).
    virtual void SetTableTakesTaps(bool on) {}
    // The lines of an opponent's production and upkeep framed on his table
    // area below the card row; removed at the end of the upkeep.
    virtual void ShowTurnSummary(Player* player, const ActionFrame& frame) {}
    virtual void RemoveTurnSummary() {}
    // The hand display of the player's hands (layout mode 3 when his turn ends).
    virtual void SetHandLayout(Player* player, int mode) {}

    // --- playing cards out of a hand ----------------------------------------------------------
    // A menu of follow-up decisions for the state's proposed action; false
    // when none is shown (the action then goes on without it).
    virtual bool ShowDecisionMenu(const DecisionMenu& menu) { return false; }
    // The action menus of playing a card; each answers whether a menu is shown.
    virtual bool ShowDevelopDecisionMenu(Player* player, CardInstance* card) { return false; }
    virtual bool ShowLeaderDecisionMenu(Player* player, CardInstance* card) { return false; }
    virtual bool ShowEventDecisionMenu(Player* player, CardInstance* card, int handIndex) { return false; }
    // The card's detail view: closed when it shows this card, else opened on it.
    virtual void ToggleCardDetail(CardInstance* card) {}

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
    // The user id of the online account signed in on this device, 0 for none.
    virtual int32_t GetSignedInUserId() const { return 0; }
    // Stores an integer of the current profile's settings; the profiles are saved.
    virtual void SetUserSetting(const char* key, int value) {}
};

// The presenter that shows nothing.
SessionPresenter& GetNullPresenter();

}  // namespace Zov
