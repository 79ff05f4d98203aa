#pragma once
// Everything the session and the rules show, play or ask of the user goes
// through this one interface: one operation per thing shown, carrying the
// model data the view needs. The game table implements it; the null
// presenter shows nothing and answers at once, which is what tests, games of
// computer players only and replays use. Nothing in the session or the rules
// includes a view.
#include <cstdint>
#include <vector>

#include "engine/core/RefCount.h"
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
    virtual void RefreshTable(GameSession& session) = 0;
    // The current state's view of the controls (whether it takes input).
    virtual void RefreshControls(GameSession& session, bool acceptsEvents) = 0;
    virtual void ShowHint(const Vesk::String& text) = 0;
    virtual void ClearHint() = 0;
    // The sub-phase's name ("Politics", "Actions", ...) shown once.
    virtual void ShowPhaseCaption(const char* key) = 0;
    // The named captions over the table ("Production", "Uprising").
    virtual void ShowCaption(const char* name, bool shown) = 0;
    // Shows that player's board (not forced: only when the view allows it).
    virtual void SwitchToPlayer(Player* player, bool force) = 0;
    // The zoom area: open for a player in a mode, close, and whether open.
    virtual void OpenZoom(Player* player, int mode) = 0;
    virtual void CloseZoomArea() = 0;
    virtual bool IsZoomOpen() const = 0;
    // The player whose board the open zoom area shows; none while closed.
    virtual Player* GetZoomedPlayer() const = 0;
    virtual void CloseOpenPanels() = 0;
    // The card's detail view (its buttons carry a choice on).
    virtual void ShowCardDetail(CardInstance* card) = 0;
    // The card the detail view shows now, or null.
    virtual CardInstance* GetDetailCard() const = 0;
    // The night sky over a player's landscape in the final round.
    virtual void SetNight(Player* player, bool night) = 0;
    virtual void ShowOlympicGamesToken(bool shown) = 0;
    // The consistency report; an empty text hides it.
    virtual void ShowConsistencyReport(const Vesk::String& text) = 0;
    // A computer player's search progress (below 0: hidden).
    virtual void SetThinkingProgress(Player* player, float fraction) = 0;
    // The framed label of an opponent's step or an event is removed.
    virtual void RemoveActionFrame() = 0;
    // The framed text of another player's step beside its target; answers
    // the area (width times height) of the frame's text, 0 when not shown.
    virtual float ShowActionStep(Player* sender, const ActionFrame& frame, const ActionTarget& target) = 0;
    // The table's game log collects the lines added from now on into one
    // mark-up text, their indents as spacers, until StopLogCollecting answers
    // it.
    virtual void StartLogCollecting() = 0;
    virtual Vesk::String StopLogCollecting() = 0;
    // The construction (or destruction) effect on the card's landscape picture.
    virtual void PlayBoardEffect(Player* player, const CardDefinition* card, bool construction) = 0;
    // At the start of an age the player loses a yellow token to the table's
    // supply (called before the model takes it from his bank).
    virtual void MoveYellowTokenToSupply(Player* player) = 0;
    // The game-table scene of this session becomes the game's root scene.
    virtual void CreateGameTable(GameSession& session, bool tutorialMode) = 0;
    // A seat joined the running game (the tutorial's opponent): its parts
    // of the table are made and follow the table model from now on.
    virtual void AddSeat(Player& player) = 0;
    // An atlas (description and picture) loaded ahead of its cards.
    virtual void PreloadAtlas(const char* description, const char* picture) = 0;
    // The hot-seat hand-over screen for a player, in its loading mode or
    // ready, with its caption.
    virtual void ShowHandOver(Player* player, bool loading, const Vesk::String& caption) = 0;
    // Whether that hand-over screen covers the table now.
    virtual bool IsHandOverShown() const = 0;
    // The table's timer panel of an online game: bound to the first player
    // the lobby waits for (null: none), shown while the lobby waits for
    // anyone, opaque when it waits for the local player.
    virtual void ShowLobbyTimer(Player* firstWaited, bool shown, bool localWaited) = 0;

    // --- sound and music ----------------------------------------------------------
    virtual void PlayMusic(int track, bool force) = 0;
    // The table shows the result of a war fought by the player.
    virtual bool IsShowingWarResultOf(const Player* player) const = 0;
    virtual void PlaySound(const char* name) = 0;
    // A card's own sound at a moment of play; the table picks the names and
    // their delays (a building's sound follows its age's, a completed
    // wonder's comes a little after the completion).
    enum class CardSound { Build, Develop, Revolution, Destroy, WonderStage, WonderCompleted };
    virtual void PlayCardSound(CardSound moment, const CardDefinition* card) = 0;

    // --- chat and navigation -----------------------------------------------------------
    virtual void AddChatNotice(const Vesk::String& text) = 0;
    // A chat message of the session for the friends and chat panel (shown
    // while the game's chat is on).
    virtual void ShowChatMessage(Vesk::BaseEvent* chat) = 0;
    // The local player left the online game: the lobby opens next.
    virtual void OpenOnlineLobby() = 0;

    // --- dialogs -----------------------------------------------------------------------
    // An information dialog; the view closes it when the user does. The null
    // presenter closes it at once.
    virtual void ShowInfoDialog(InfoDialog& dialog) = 0;
    virtual void HideInfoDialog(InfoDialog& dialog) = 0;
    // The decision of an open war at the start of its attacker's turn for
    // a player at this table: the sacrifice under HIMEJI_CASTLE, or the
    // choice of the war's spoils; the choice comes back as a game event.
    virtual void ShowWarDecision(Player* deciding, UnresolvedAction* war, bool himejiSacrifice,
                                 bool decidingIsAttacker) = 0;
    // The scene's current dialog of a state (the bidding dialog, the choice
    // of colonists, the pact negotiation, the choice of a target or a pact
    // partner): shown, redrawn after the state changed its data, taken down.
    // Its input comes back as game events or through the state's input slots.
    virtual void ShowStateDialog(InfoDialog& dialog) = 0;
    virtual void RefreshStateDialog(InfoDialog& dialog) = 0;
    virtual void HideStateDialog(InfoDialog& dialog) = 0;
    // The table's in-game control area at a draw and animation layer (7 usually).
    virtual void SetControlAreaLayer(int layer) = 0;
    // The player's civil or military hand laid out again over the time in seconds.
    virtual void RelayoutHand(Player* player, bool military, float seconds) = 0;
    // Every card of the player's military hand loses its highlight (marks
    // left from an earlier step do not carry into a new turn).
    virtual void ClearMilitaryHandHighlights(Player* player) = 0;
    // The hot-seat hand-over screen for the player who decides next.
    virtual void HandOverTo(Player* player) = 0;
    // The lobby presence on the player's overview avatar: hidden, or shown
    // with a code (0 in this game, 2 elsewhere, 3 offline).
    virtual void ShowLobbyStatus(Player* player, bool shown, int code) = 0;

    // --- the event evaluation ----------------------------------------------------------
    // The event card presented large in the middle of the table, face up or down.
    virtual void PresentEventCard(CardInstance* card, bool faceUp) = 0;
    // The card goes face down onto the future-events deck.
    virtual void PutOnFutureEvents(CardInstance* card) = 0;
    // The current events ran out and the future ones were moved onto them,
    // in this order: the table shows their flights.
    virtual void ShowFutureEventsMadeCurrent(const std::vector<Vesk::RefPtr<CardInstance>>& moved) = 0;
    // The OK button under the presented card; its tap comes back through the
    // current state's OnTableTap.
    virtual void ShowEventOkButton(CardInstance* card) = 0;
    // The explanation under the card: the frame goes below the card and the
    // button below the frame (the card may move up to make room).
    virtual void ShowEventText(const ActionFrame& frame, CardInstance* card) = 0;
    // Hides the OK button and the explanation.
    virtual void HideEventControls() = 0;
    // The evaluated card leaves the table.
    virtual void DiscardEventCard(CardInstance* card) = 0;
    // The last dialog of the table's queue, or null when none waits.
    virtual InfoDialog* GetLastQueuedDialog() = 0;

    // --- pending questions (the answer comes back as a game event) -------------------
    virtual void ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question) = 0;
    // The dialog the politics and actions state opened itself goes away.
    virtual void CloseQuestionDialog() = 0;
    // The shown question dialog's choice is complete (the defence chosen holds).
    virtual bool IsQuestionChoiceComplete() const = 0;
    // The answers that name a card, marked on that player's board; a tap on a
    // marked card answers with that entry of the legal answers.
    virtual void MarkAnswerCards(Player* concerned, const std::vector<int>& answerIndices) = 0;
    virtual void ClearAnswerMarks(Player* concerned) = 0;
    // Keeps the table on the board it shows for that long (ms).
    virtual void HoldTableView(int ms) = 0;
    // A player's military hand shown like a civil hand (face up) to the local
    // user, or back as a military hand.
    virtual void ShowMilitaryHandOpen(Player* player, bool open) = 0;

    // --- the end of a turn ----------------------------------------------------------------
    // The hot-seat continue button (bound to the hotkey "ok" and pulsing), or hidden.
    virtual void ShowContinueButton(bool shown) = 0;
    // The whole table takes taps (a presented step waits for one).
    virtual void SetTableTakesTaps(bool on) = 0;
    // The lines of an opponent's production and upkeep framed on his table
    // area below the card row; removed at the end of the upkeep.
    virtual void ShowTurnSummary(Player* player, const ActionFrame& frame) = 0;
    virtual void RemoveTurnSummary() = 0;
    // The hand display of the player's hands (layout mode 3 when his turn ends).
    virtual void SetHandLayout(Player* player, int mode) = 0;

    // --- playing cards out of a hand ----------------------------------------------------------
    // A menu of follow-up decisions for the state's proposed action; false
    // when none is shown (the action then goes on without it).
    virtual bool ShowDecisionMenu(const DecisionMenu& menu) = 0;
    // The action menus of playing a card; each answers whether a menu is shown.
    virtual bool ShowDevelopDecisionMenu(Player* player, CardInstance* card) = 0;
    virtual bool ShowLeaderDecisionMenu(Player* player, CardInstance* card) = 0;
    virtual bool ShowEventDecisionMenu(Player* player, CardInstance* card, int handIndex) = 0;
    // The card's detail view: closed when it shows this card, else opened on it.
    virtual void ToggleCardDetail(CardInstance* card) = 0;

    // The end-of-game dialog: shown, changed (shown again), hidden. Its
    // buttons come back through GameSession::EndOfGame::OnButton.
    virtual void ShowEndOfGameDialog(EndOfGameDialog& dialog) = 0;
    virtual void HideEndOfGameDialog(EndOfGameDialog& dialog) = 0;

    // --- players leaving and joining -----------------------------------------------
    // The highlight of a player's overview entry.
    virtual void HighlightOverview(Player* player, bool on) = 0;
    // The seats changed (a player resigned): the player areas are built again.
    virtual void RebuildPlayerAreas() = 0;
    // The cards' texts follow the number of players.
    virtual void RefreshCardTexts() = 0;
    // A player's overview avatar (a computer player took the seat).
    virtual void RefreshAvatar(Player* player) = 0;

    // --- the user's settings -------------------------------------------------------
    // An integer of the current profile's settings ("turn_replay_ai", ...).
    virtual int GetUserSetting(const char* key, int defaultValue) const = 0;
    // The user id of the online account signed in on this device, 0 for none.
    virtual int32_t GetSignedInUserId() const = 0;
    // Stores an integer of the current profile's settings; the profiles are saved.
    virtual void SetUserSetting(const char* key, int value) = 0;
};

// The presenter that shows nothing and answers at once: tests, games of
// computer players only, replays without a table.
class NullSessionPresenter : public SessionPresenter {
public:
    // Nobody to read it: it is done at once.
    void ShowInfoDialog(InfoDialog& dialog) override;
    void RefreshTable(GameSession& session) override {}
    void RefreshControls(GameSession& session, bool acceptsEvents) override {}
    void ShowHint(const Vesk::String& text) override {}
    void ClearHint() override {}
    void ShowPhaseCaption(const char* key) override {}
    void ShowCaption(const char* name, bool shown) override {}
    void SwitchToPlayer(Player* player, bool force) override {}
    void OpenZoom(Player* player, int mode) override {}
    void CloseZoomArea() override {}
    bool IsZoomOpen() const override { return false; }
    Player* GetZoomedPlayer() const override { return nullptr; }
    void CloseOpenPanels() override {}
    void ShowCardDetail(CardInstance* card) override {}
    CardInstance* GetDetailCard() const override { return nullptr; }
    void SetNight(Player* player, bool night) override {}
    void ShowOlympicGamesToken(bool shown) override {}
    void ShowConsistencyReport(const Vesk::String& text) override {}
    void SetThinkingProgress(Player* player, float fraction) override {}
    void RemoveActionFrame() override {}
    float ShowActionStep(Player* sender, const ActionFrame& frame, const ActionTarget& target) override { return 0.0f; }
    // No table log: nothing is collected.
    void StartLogCollecting() override {}
    Vesk::String StopLogCollecting() override { return Vesk::String(); }
    void PlayBoardEffect(Player* player, const CardDefinition* card, bool construction) override {}
    void MoveYellowTokenToSupply(Player* player) override {}
    void CreateGameTable(GameSession& session, bool tutorialMode) override {}
    void AddSeat(Player& player) override {}
    void PreloadAtlas(const char* description, const char* picture) override {}
    void ShowHandOver(Player* player, bool loading, const Vesk::String& caption) override {}
    bool IsHandOverShown() const override { return false; }
    void ShowLobbyTimer(Player* firstWaited, bool shown, bool localWaited) override {}
    void PlayMusic(int track, bool force) override {}
    bool IsShowingWarResultOf(const Player* player) const override { return false; }
    void PlaySound(const char* name) override {}
    void PlayCardSound(CardSound moment, const CardDefinition* card) override {}
    void AddChatNotice(const Vesk::String& text) override {}
    void ShowChatMessage(Vesk::BaseEvent* chat) override {}
    void OpenOnlineLobby() override {}
    void HideInfoDialog(InfoDialog& dialog) override {}
    void ShowWarDecision(Player* deciding, UnresolvedAction* war, bool himejiSacrifice,
                         bool decidingIsAttacker) override
    {
    }
    void ShowStateDialog(InfoDialog& dialog) override {}
    void RefreshStateDialog(InfoDialog& dialog) override {}
    void HideStateDialog(InfoDialog& dialog) override {}
    void SetControlAreaLayer(int layer) override {}
    void RelayoutHand(Player* player, bool military, float seconds) override {}
    void ClearMilitaryHandHighlights(Player* player) override {}
    void HandOverTo(Player* player) override {}
    void ShowLobbyStatus(Player* player, bool shown, int code) override {}
    void PresentEventCard(CardInstance* card, bool faceUp) override {}
    void PutOnFutureEvents(CardInstance* card) override {}
    void ShowFutureEventsMadeCurrent(const std::vector<Vesk::RefPtr<CardInstance>>& moved) override {}
    void ShowEventOkButton(CardInstance* card) override {}
    void ShowEventText(const ActionFrame& frame, CardInstance* card) override {}
    void HideEventControls() override {}
    void DiscardEventCard(CardInstance* card) override {}
    InfoDialog* GetLastQueuedDialog() override { return nullptr; }
    void ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question) override {}
    void CloseQuestionDialog() override {}
    bool IsQuestionChoiceComplete() const override { return false; }
    void MarkAnswerCards(Player* concerned, const std::vector<int>& answerIndices) override {}
    void ClearAnswerMarks(Player* concerned) override {}
    void HoldTableView(int ms) override {}
    void ShowMilitaryHandOpen(Player* player, bool open) override {}
    void ShowContinueButton(bool shown) override {}
    void SetTableTakesTaps(bool on) override {}
    void ShowTurnSummary(Player* player, const ActionFrame& frame) override {}
    void RemoveTurnSummary() override {}
    void SetHandLayout(Player* player, int mode) override {}
    bool ShowDecisionMenu(const DecisionMenu& menu) override { return false; }
    bool ShowDevelopDecisionMenu(Player* player, CardInstance* card) override { return false; }
    bool ShowLeaderDecisionMenu(Player* player, CardInstance* card) override { return false; }
    bool ShowEventDecisionMenu(Player* player, CardInstance* card, int handIndex) override { return false; }
    void ToggleCardDetail(CardInstance* card) override {}
    void ShowEndOfGameDialog(EndOfGameDialog& dialog) override {}
    void HideEndOfGameDialog(EndOfGameDialog& dialog) override {}
    void HighlightOverview(Player* player, bool on) override {}
    void RebuildPlayerAreas() override {}
    void RefreshCardTexts() override {}
    void RefreshAvatar(Player* player) override {}
    int GetUserSetting(const char* key, int defaultValue) const override { return defaultValue; }
    int32_t GetSignedInUserId() const override { return 0; }
    void SetUserSetting(const char* key, int value) override {}
};

// The one null presenter a session without a table has.
SessionPresenter& GetNullPresenter();

}  // namespace Zov
