#pragma once
// The table on which a running game is shown and played. It is the
// session's presenter (everything the session shows arrives here) and the
// table side of its states' input (gestures on the table reach the current
// state through the framework scene, which offers them back to the table's
// slots). The table follows the table model through the bindings; it never
// changes the model and never draws from the game's generators.
//
// The board views (card faces, card row, boards, hands, overview, ratings,
// zoom and card detail) are made by the protected Make* hooks; the ones here
// are plain stand-ins of the right size and place over the landed card,
// deck and hand components.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/app/scenes/Scene.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/BaseState.h"
#include "game/table/input/TableFades.h"
#include "game/table/scene/TableParts.h"

namespace Duv {
class AnimNumLabel;
class BMLabel;
class Card;
class HotkeyManager;
class ComponentsLoader;
class BugReportWindow;
class CardSlot;
class CountDownTimer;
class CountDownTimerLabel;
class LogArea;
class LogBuffer;
class PlayerHand;
class TokenBank;
class Token;
class UITextButton;
}  // namespace Duv

namespace Zov {

class CardViews;
class DeckModel;
class GameSession;
class TableListener;
class InGameControlArea;
class InGameActionSlots;
class CaptionPresenter;
class ConfirmDialog;
class TokenBanks;
class Dialog;
class DialogPresenter;
class EventBoard;
class GameConfirmDialog;
class NextPlayerScene;
class PauseHost;
class PauseScene;
class TimerInfo;
class ActionMenu;
class TableNotification;
class Button;
struct CostBadge;
class ZoomArea;
class ZoomSource;
class PlayerTableParts;
class ReminderStrip;
class MyCard;
class MilitaryCard;
class MilitaryCardDefinition;
class TacticToken;
class CardDetailArea;
class PlayersOverview;
class CardRow;

extern const char kGameSceneTypeName[];

// What the table needs of the game object around it.
class TableHost {
public:
    virtual ~TableHost();
    virtual void PlayMusic(int track, bool force) = 0;
    virtual void PlaySound(const char* name) = 0;
    // A text of the "gameStrings" table.
    virtual Vesk::String GetGameString(const char* key) = 0;
    virtual void ReportAnalytics(const char* event, const std::vector<std::pair<const char*, Vesk::String>>& params) = 0;
    virtual int GetUserSetting(const char* key, int defaultValue) const = 0;
    virtual void SetUserSetting(const char* key, int value) = 0;
    // The person gave up a game against the computer: its autosave goes and
    // the main menu opens.
    virtual void AbandonSinglePlayerGame() = 0;
    // The person leaves an online game: the server is told and the lobby opens.
    virtual void AbandonOnlineGame() = 0;
    // What the pause menu asks of the game object; null: it leaves nothing.
    virtual PauseHost* GetPauseHost() = 0;
    // A text of the "tooltips" table.
    virtual Vesk::String GetTooltip(const char* key) const = 0;
    // The language code of the captions' images.
    virtual Vesk::String GetLanguage() const = 0;
    // The board views need the game's card art and data; without them the
    // table shows plain stand-ins.
    virtual bool ShowsBoardViews() const = 0;
    // The card detail's edit buttons: only in a game started with debugging enabled.
    virtual bool AllowsEditing() const = 0;
    // The user id the program is signed in with (0 when none): an online
    // game's seat of that user is played here.
    virtual int32_t GetSignedInUserId() const = 0;
    // The friends (chat) button over the table, once the table is built.
    virtual void ShowFriendsButton() = 0;
    // Whether the table has that button: the friend list is on and the
    // active profile has an online account.
    virtual bool HasFriendsButton() const = 0;
    // A game of this machine only: the signed-in account's friends see it playing (state 2).
    virtual void ReportLocalGamePlaying() = 0;
    // The game's chat: a line of a player, and a line the game writes.
    virtual void ShowChatLine(Vesk::BaseEvent* chat) = 0;
    virtual void AddChatNotice(const Vesk::String& text) = 0;
    // The end-of-game rank display's new experience total, for the rank leaderboard.
    virtual void SubmitRankScore(int64_t value) = 0;
};

// The host of a table without a game object around it (headless runs,
// tests): it plays nothing, keeps nothing and looks texts up as their keys.
class NullTableHost : public TableHost {
public:
    void PlayMusic(int, bool) override {}
    void PlaySound(const char*) override {}
    Vesk::String GetGameString(const char* key) override { return Vesk::String(key); }
    void ReportAnalytics(const char*, const std::vector<std::pair<const char*, Vesk::String>>&) override {}
    int GetUserSetting(const char*, int defaultValue) const override { return defaultValue; }
    void SetUserSetting(const char*, int) override {}
    void AbandonSinglePlayerGame() override {}
    void AbandonOnlineGame() override {}
    PauseHost* GetPauseHost() override { return nullptr; }
    Vesk::String GetTooltip(const char* key) const override { return Vesk::String(key); }
    Vesk::String GetLanguage() const override { return Vesk::String("EN"); }
    bool ShowsBoardViews() const override { return false; }
    bool AllowsEditing() const override { return false; }
    int32_t GetSignedInUserId() const override { return 0; }
    void ShowFriendsButton() override {}
    bool HasFriendsButton() const override { return false; }
    void ReportLocalGamePlaying() override {}
    void ShowChatLine(Vesk::BaseEvent*) override {}
    void AddChatNotice(const Vesk::String&) override {}
    void SubmitRankScore(int64_t) override {}
};

class AIIcon;

class GameScene : public Duv::Scene, public SessionPresenter, public TableInput, public NetMessageListener {
public:
    using AIIcon = Zov::AIIcon;
    // Deck slots of the table.
    enum DeckSlot : int { CivilSlot = 0, MilitarySlot = 1, CurrentEventsSlot = 2, FutureEventsSlot = 3, FarrowgateSlot = 4 };
    static constexpr float kDesignWidth = 2048.0f, kDesignHeight = 1536.0f;
    static constexpr float kTopBarHeight = 83.0f;
    // The screen ratio below which the table packs its parts tighter.
    static constexpr float kLowScreenRatio = 0.89f;

    GameScene(GameSession& session, bool tutorial, TableHost* host = nullptr);
    ~GameScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kGameSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kGameSceneTypeName; }

    void Build() override;
    bool Update(float dtMs) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    void OnRemoved() override;
    bool IsInputBlocked() const override;

    GameSession& GetSession() const { return *m_session; }
    TableHost& GetTableHost() const { return *m_host; }
    bool IsTutorialTable() const { return m_tutorial; }

    // --- layout ----------------------------------------------------------------------------
    // Run at the end of the build and whenever the window or the UI scale changes.
    void LayoutForUiScale();
    // The window's height over the design height (1 without a game object).
    float GetScreenRatio() const;
    void SetScreenRatio(float ratio) { m_screenRatio = ratio; }
    void CreateNationRatings();
    void RebuildPlayersOverview();

    // --- decks -----------------------------------------------------------------------------
    // Places a deck on its tilted holder with its counter for the slot.
    void SetUpDeckDisplay(Duv::CardDeck* deck, int slot);
    // Every placed deck's counter toward (counting) or at once to its card count.
    void RefreshDeckCounters(bool counting);
    void CreateFarrowgateDeck();

    // --- parts shown step by step (a tutorial table starts almost empty) -------------------
    void SetComponentShown(Duv::Component* component, bool shown, bool animate);
    // Slides vertically: in at y 0, out at y = its width.
    void SlideComponent(Duv::Component* component, bool shown, bool animate);
    void SetCivilDeckShown(bool shown, bool animate);
    void SetMilitaryDeckShown(bool shown, bool animate);
    void SetEventDecksShown(bool shown, bool animate);
    void SetCardDetailNavigationShown(bool shown, bool animate);
    void SetLogButtonShown(bool shown, bool animate);
    void SetNationRatingsShown(bool shown, bool animate);
    void SetActionSlotsFirstPartShown(bool shown, bool animate);
    void SetActionSlotsSecondPartShown(bool shown, bool animate);
    // The shown player's token banks: a bank slides in from the left edge
    // (the free workers and the raise button make room), the pool and the
    // button take their places by whether a bank is shown.
    void SetBlueBankShown(bool shown, bool animate);
    void SetYellowBankShown(bool shown, bool animate);
    void PlaceTokenBank(Duv::TokenBank* bank, bool shown, bool animate);
    void SetWorkerPoolShown(bool shown, bool animate);
    void SetRaisePopulationButtonShown(bool shown, bool animate);
    // The players overview's tab, and the strength shown on its avatars.
    void SetOverviewToggleShown(bool shown, bool animate);
    void SetOverviewEntriesMode(bool strengthShown);
    void SetZoomArrowsShown(bool shown, bool animate);
    bool IsCivilDeckShown() const { return m_civilDeckShown; }
    bool IsMilitaryDeckShown() const { return m_militaryDeckShown; }
    bool AreEventDecksShown() const { return m_eventDecksShown; }
    bool IsCardDetailNavigationShown() const { return m_navigationShown; }
    bool AreNationRatingsShown() const { return m_nationRatingsShown; }
    Duv::Area* GetNationRatings() const { return m_nationRatings.Get(); }
    Duv::Area* GetDeckHolder(int slot) const;

    // --- frame and HUD ---------------------------------------------------------------------
    void RefreshHud();
    void RefreshControlButtons();
    // The table parts' hotkeys and tooltips, registered again on every refresh.
    void RegisterHudHints();
    // Every player's happy faces and raise-population cost from his board.
    void RefreshBankDisplays();
    // Undo, redo and the shown turn button answer their keys.
    void RegisterTurnButtonHotkeys();
    void ShowControlArea();
    void RefreshActionSlots(Player* player);
    void ShowPlayerBoard(Player* player);
    // The board to show comes into sight once its pictures are in.
    void ShowComingBoard();
    bool IsShownPlayer(const Player* player) const;
    void TogglePlayersOverview();
    bool IsPlayersOverviewExpanded() const { return m_overviewExpanded; }
    // Closes the zoom (unless kept), the card detail, an expanded overview,
    // the banks' detail and a rating's explanation, all but the one given;
    // true when anything closed.
    bool CloseOverlays(bool keepZoom, const Duv::Component* except);
    // The dialogs' presenter asks the table for reminders, overlays and hints.
    void InstallDialogHooks();
    // The time control's explanation, made on the first tap on the timer.
    TimerInfo* GetTimerInfo() const { return m_timerInfo.Get(); }
    // The turn's buttons as the state allows them: undo and redo, end turn
    // in the actions, skip politics in the politics (the acting person's
    // own table only).
    void ShowTurnButtons();
    CaptionPresenter* GetCaptionPresenter() const { return m_captions.Get(); }
    // The mark button of a military hand card while the person discards (null otherwise).
    Duv::Area* GetDiscardMark(CardInstance* card) const;
    bool IsMarkedForDiscard(CardInstance* card) const;
    // As many cards marked as must go.
    bool IsDiscardComplete() const;
    // The cost badges shown while a worker is dragged.
    // The fades of the person's table parts, from the marks and a worker's drag.
    const TableFades& GetFades() const { return m_fades; }
    const std::vector<Vesk::RefPtr<Duv::Component>>& GetHintBadges() const { return m_hintBadges; }
    // The pause menu's forfeit entry: a confirmation fitting the kind of game.
    // The resign question; in an online game first the menu of resigning or
    // leaving the game.
    void ConfirmResign();
    // An entry of those menus chosen; false for any other word.
    bool OnForfeitChoice(const Vesk::String& command);
    // --- pop-ups, medal and tokens ----------------------------------------------------------
    // A tip on an unrolling scroll beside its anchor, over a dimmed table; a tap closes it.
    void ShowTip(float x, float y, float width, float height, const Vesk::String& text);
    void CloseTip();
    bool IsTipOpen() const { return m_tipScroll != nullptr; }
    Duv::Area* GetTipScroll() const { return m_tipScroll.Get(); }
    Duv::Area* GetTipDimLayer() const { return m_tipDim.Get(); }
    // The explanation of one of the shown board's ratings beside it, by its
    // letter: 'c' culture, 'f' food, 'h' happiness, 'r' resources, 's'
    // science, 'x' the military strength of the player given (else the
    // shown one) beside his avatar. Asked again for the same letter it closes.
    void ToggleRatingDetail(char kind, Player* player = nullptr);
    // The same explanation shown, not toggled: asked again for the one shown
    // it stays (a pointer resting on a rating asks on every tap).
    void ShowValueDetail(char kind, Player* player = nullptr);
    void HideValueDetail() { CloseRatingDetail(); }
    // The value editor over the table, for the shown player (edit mode only).
    void OpenValueEditor();
    void CloseRatingDetail();
    Duv::Area* GetRatingDetail() const { return m_ratingDetail.Get(); }
    char GetRatingDetailKind() const { return m_ratingDetailKind; }
    // The letter of the rating a component of the nation ratings stands for, else 0.
    char FindRatingKind(const Duv::Component* component) const;
    // A card large in the middle of the table, face up (an event being
    // evaluated, a final scoring).
    void PresentCard(Duv::Card* card);
    // The current events deck's top card taken and presented; null when empty.
    Vesk::RefPtr<Duv::Card> PresentTopEventCard();
    Duv::Card* GetTopEventCard() const;
    // A card shrinks and fades toward its object on the shown board, or off
    // the table's left edge when the board has none; it leaves when there.
    void FlyCardToBoard(Duv::Card* card);
    // The medal beside the nation ratings; a tap on it opens its owner's card.
    void ShowGolstavMedal(CardInstance* owner);
    void RemoveGolstavMedal();
    void SetGolstavMedalShining(bool shining);
    Duv::Area* GetGolstavMedal() const { return m_golstavMedal.Get(); }
    bool IsGolstavMedalShining() const { return m_golstavShining; }
    // The medal follows the GOLSTAV card the table keeps (also at a HUD
    // refresh, with no player); it shines once the turn's player has developed
    // two technologies.
    void FollowGolstavMedal(Player* refreshed = nullptr);
    void ShowOlympicGamesToken(bool shown) override;
    // A computer player's icon pulses while he thinks, with his search's progress.
    void SetThinkingProgress(Player* player, float fraction) override;
    AIIcon* GetAIIcon(const Player* player) const;
    void PlaceAIIcons(bool animate);
    Duv::Area* GetOlympicToken() const { return m_olympicToken.Get(); }
    // The markers in a row right of the nation ratings, 72 apart.
    const std::vector<Vesk::RefPtr<Duv::Component>>& GetRatingTokens() const;

    // The shown player's reminder of the question being asked: its world centre (false: none).
    bool FindQuestionReminderCentre(Duv::Vec2f& centre) const;
    // The shown dialog steps aside (the table stays playable) and comes back.
    void MinimiseShownDialog();
    bool IsShownDialogMinimised() const;
    // A tap on a pending question's reminder: its dialog comes back when it
    // is the question being asked (a game-end question always asks for it),
    // otherwise its card opens in the detail view.
    void ShowQuestionCard(UnresolvedAction* question, Duv::Component* reminder);
    // The reminder's own menu: the question's dialog comes back when it is
    // the question being asked of the person (it is answered there);
    // otherwise a menu says who must do what, beside the question's card in
    // the detail view, or alone over the table (a tap closes it).
    void ShowReminderMenu(Duv::Component* reminder);
    // The menu of the last ShowReminderMenu while it is open, else null.
    ActionMenu* GetReminderMenu() const;

    // The bug report window over the table, with the consistency report's text.
    void OpenBugReport();
    Duv::BMLabel* GetConsistencyLabel() const { return m_consistencyLabel.Get(); }
    Duv::UITextButton* GetReportButton() const { return m_reportButton.Get(); }
    // The resign or abandon question while it is up.
    GameConfirmDialog* GetResignConfirmation() const;
    const Vesk::String& GetResignTag() const { return m_resignTag; }
    // The game log panel and its background.
    void ToggleLog();
    bool IsLogOpen() const { return m_logOpen; }
    // The decision asked over the table, or null.
    ActionMenu* GetDecisionMenu() const;
    // Whether an action menu (a card's, a decision, the forfeit menus) is up.
    bool IsTableMenuShown() const;
    // The face of that military card in the owner's hand, or null.
    MilitaryCard* FindMilitaryHandFace(Player* owner, const MilitaryCardDefinition* card) const;

    // --- accessors -------------------------------------------------------------------------
    Duv::Area* GetCardRow() const { return m_cardRow.Get(); }
    float GetCardRowExtent() const;
    Duv::CardSlot* GetRowSlot(int position) const;
    InvisibleDeck* GetInvisibleDeck() const { return m_invisibleDeck.Get(); }
    const std::vector<Vesk::RefPtr<InvisibleDeck>>& GetDecks() const { return m_hiddenDecks; }
    InvisibleDeck* GetDeck(int index) const { return m_hiddenDecks.at(size_t(index)).Get(); }
    InvisibleDeck* GetSpareDeck() const { return m_spareDeck.Get(); }
    Duv::CardDeck* GetCivilDeck() const { return m_currentCivil.Get(); }
    Duv::CardDeck* GetMilitaryDeck() const { return m_currentMilitary.Get(); }
    Duv::CardDeck* GetCivilDeckOfAge(int age) const { return m_civilDecks.at(size_t(age)).Get(); }
    Duv::CardDeck* GetMilitaryDeckOfAge(int age) const { return m_militaryDecks.at(size_t(age)).Get(); }
    Duv::CardDeck* GetDeckInSlot(int slot) const;
    Duv::AnimNumLabel* GetDeckCounter(int slot) const;
    EventBoard* GetEventBoard() const { return m_eventBoard.Get(); }
    Duv::TokenBank* GetYellowSupplyBank() const { return m_yellowSupply.Get(); }
    Duv::TokenBank* GetBlueSupplyBank() const { return m_blueSupply.Get(); }
    Player* GetLocalPlayer() const { return m_shownPlayer; }
    Player* GetControlledPlayer() const;
    Duv::BMLabel* GetTitleLabel() const { return m_titleLabel.Get(); }
    Duv::LogArea* GetLog() const { return m_log.Get(); }
    Duv::Area* GetLogButton() const { return m_logButton.Get(); }
    Duv::Area* GetPlayerArea(const Player* player) const;
    Duv::PlayerHand* GetHand(const Player* player, bool military) const;
    InGameControlArea* GetControlArea() const { return m_controlArea.Get(); }
    // The control area's buttons by name (null before the table is built).
    Duv::Area* GetUndoButton() const { return ControlButton(0); }
    Duv::Area* GetRedoButton() const { return ControlButton(1); }
    Duv::Area* GetEndTurnButton() const { return ControlButton(2); }
    Duv::Area* GetConfirmButton() const { return ControlButton(3); }
    Duv::Area* GetPassPoliticsButton() const { return ControlButton(4); }
    Duv::Area* GetCancelButton() const { return ControlButton(5); }
    Duv::Area* GetContinueButton() const { return ControlButton(6); }
    Duv::Area* GetShownDialog() const { return GetShownDialogView(); }
    bool IsCardDetailVisible() const;
    // The widest entry of the players overview as drawn, at least 150.
    float GetOverviewEntryWidth() const;
    InGameActionSlots* GetActionSlots() const { return m_actionSlots.Get(); }
    Duv::Area* GetTimerBackground() const { return m_timerBackground.Get(); }
    Duv::Area* GetShownDialogView() const;
    // The OK button of the shown information dialog.
    Duv::Area* GetShownDialogOk() const;
    Duv::Area* GetEventOkButton() const { return m_eventOk.Get(); }
    CardViews& GetCardViews() const { return *m_cardViews; }
    bool IsInputEnabled() const { return m_inputEnabled; }
    int GetLastMusicTrack() const { return m_musicTrack; }

    // --- in-game dialogs --------------------------------------------------------------------
    // Every dialog over the table; it takes the table's gestures first.
    DialogPresenter& GetDialogs() const { return *m_dialogPresenter; }
    // The dialog of a question where one exists for its kind (true); the
    // table's answer buttons stand in for the others.
    bool OfferQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question);
    // The end-turn button's warnings of unused options: true when shown
    // (their confirmation ends the turn), false when there are none.
    bool ShowEndTurnWarnings(Player* player);
    // A tap on the shown player's banks: their detail shown or hidden.
    void ToggleTokenBanksDetail(Player* player);
    // A yes/no question before an action that cannot be undone.
    GameConfirmDialog* ShowConfirmation(const char* command, const char* titleKey, const char* textKey,
                                        const char* confirmKey, const char* cancelKey,
                                        std::function<void(const Vesk::String&, bool)> answer);
    NextPlayerScene* GetHandOverScene() const { return m_handOver.Get(); }
    // The menu scene above the table for the whole game (null without a game object).
    PauseScene* GetPauseScene() const { return m_pauseScene.Get(); }
    // The question before playing the international agreement: made once,
    // shown on every call; the politics' button handler reads its answer.
    void ConfirmInternationalAgreement();
    GameConfirmDialog* GetAgreementConfirmation() const { return m_agreementConfirmation.Get(); }
    // TOVARIK's bonus chosen while options are left: the end-turn warnings
    // first, whose end-turn answer ends the turn with that bonus (true when shown).
    bool ShowTovarikEndTurnWarnings(Player* player, int option);

    // --- SessionPresenter ------------------------------------------------------------------
    void ShowStateDialog(InfoDialog& dialog) override;
    void RefreshStateDialog(InfoDialog& dialog) override;
    void HideStateDialog(InfoDialog& dialog) override;
    void ShowEndOfGameDialog(EndOfGameDialog& dialog) override;
    void HideEndOfGameDialog(EndOfGameDialog& dialog) override;
    // The hot-seat cover naming the person whose turn it is.
    void ShowHandOver(Player* player, bool loading, const Vesk::String& caption) override;
    void HandOverTo(Player* player) override;
    void ShowLobbyStatus(Player* player, bool shown, int code) override;
    void RefreshTable(GameSession& session) override;
    void RefreshControls(GameSession& session, bool acceptsEvents) override;
    void ShowHint(const Vesk::String& text) override;
    void ShowChatMessage(Vesk::BaseEvent* chat) override { m_host->ShowChatLine(chat); }
    void AddChatNotice(const Vesk::String& text) override { m_host->AddChatNotice(text); }
    void ShowPhaseCaption(const char* key) override;
    // The consistency report over the board with its "Report Bug!" button;
    // an empty text hides both. The text is shown literally.
    void ShowConsistencyReport(const Vesk::String& text) override;
    void ClearHint() override;
    void SwitchToPlayer(Player* player, bool force) override;
    void OpenZoom(Player* player, int mode) override;
    void CloseZoomArea() override;
    bool IsZoomOpen() const override { return m_zoomOpen; }
    Player* GetZoomedPlayer() const override;
    void CloseOpenPanels() override;
    void ShowCardDetail(CardInstance* card) override;
    CardInstance* GetDetailCard() const override { return m_detailCard; }
    // Whether the person on turn is choosing military cards to discard, and how many he marked.
    bool IsChoosingDiscards() const;
    int GetDiscardMarkCount() const;
    void ToggleCardDetail(CardInstance* card) override;
    // Asks the tutorial before a gesture opens the card's detail, or closes
    // it when it shows that card; true: refused.
    bool TutorialRefusesDetail(CardInstance* card);
    // Takes away why a disabled entry of the detail's menu cannot be chosen
    // (and the tip that says it elsewhere).
    void HideDisabledReasons();
    // The decision menus of an action, centred over the table: the warnings
    // before an event or territory is played, the ways to develop a card or
    // play a leader, and the follow-up questions of a waiting action.
    bool ShowEventDecisionMenu(Player* player, CardInstance* card, int handIndex) override;
    bool ShowDevelopDecisionMenu(Player* player, CardInstance* card) override;
    bool ShowLeaderDecisionMenu(Player* player, CardInstance* card) override;
    bool ShowDecisionMenu(const DecisionMenu& question) override;
    void CreateGameTable(GameSession& session, bool tutorialMode) override {}
    void PlayMusic(int track, bool force) override;
    void PlaySound(const char* name) override;
    void PlayCardSound(CardSound moment, const CardDefinition* card) override;
    // The table's last queued dialog is the result of a war the player fought.
    bool IsShowingWarResultOf(const Player* player) const override;
    // The top token of the player's yellow bank flies into the table's supply.
    void MoveYellowTokenToSupply(Player* player) override;
    void ShowInfoDialog(InfoDialog& dialog) override;
    void HideInfoDialog(InfoDialog& dialog) override;
    InfoDialog* GetLastQueuedDialog() override;
    void HoldTableView(int ms) override;
    void PresentEventCard(CardInstance* card, bool faceUp) override;
    void PutOnFutureEvents(CardInstance* card) override;
    void ShowFutureEventsMadeCurrent(const std::vector<CardInstanceRef>& moved) override;
    void ShowEventOkButton(CardInstance* card) override;
    void HideEventControls() override;
    void DiscardEventCard(CardInstance* card) override;
    void SetControlAreaLayer(int layer) override;
    // The hot-seat continue button, pulsing; the whole table taking taps.
    void ShowContinueButton(bool shown) override;
    void SetTableTakesTaps(bool on) override;
    bool IsContinueButton(const Duv::Component* component) const override;
    bool IsButton(const Duv::Component* component) const override;
    // Back closes what is open over the table, the newest first, else opens the pause menu.
    bool OnBackPressed() override;
    // A lost connection at the end of the game leaves the result's online
    // step pending until the server answers it.
    bool OnDisconnected() override;
    // With the log open, the arrow and page keys scroll it.
    int32_t OnKeyEvent(const Vesk::KeyEvent& event) override;
    // The question's legal answers as buttons, for the person asked; a click
    // sends the answer. The in-game dialogs and the board's answer marks
    // take this over where they exist.
    void ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction* question) override;

    // The table's notifications, one at a time: a queued one is shown when
    // none is; a closed one fades and removes itself, and the next follows.
    void QueueNotification(Vesk::RefPtr<TableNotification> notification);
    TableNotification* GetNotification() const { return m_notification.Get(); }
    size_t GetQueuedNotificationCount() const { return m_notificationQueue.size(); }
    // The shown notification's close button hides it (the default button input).
    bool OnNotificationGesture(Duv::Component* component, const Vesk::GestureEvent& gesture);
    void ShowNextNotification();
    void CloseQuestionDialog() override;
    void ShowWarDecision(Player* deciding, UnresolvedAction* war, bool himejiSacrifice,
                         bool decidingIsAttacker) override;
    void MarkAnswerCards(Player* concerned, const std::vector<int>& answerIndices) override;
    void ClearAnswerMarks(Player* concerned) override;
    Duv::Area* GetQuestionView() const { return m_questionView.Get(); }
    Duv::Area* GetAnswerButton(int index) const;
    void RebuildPlayerAreas() override;
    void AddSeat(Player& player) override;
    // What the session shows beside the turn's steps (GameSceneSession.cpp):
    // captions, skies and board effects, the framed steps of other players
    // and the opponent's turn summary, the event's explanation, the revealed
    // military hand, the overview's highlights, avatars and card texts, the
    // hands' arrangement, atlases loaded ahead, the lobby's timer.
    void ShowCaption(const char* name, bool shown) override;
    void SetNight(Player* player, bool night) override;
    void PlayBoardEffect(Player* player, const CardDefinition* card, bool construction) override;
    float ShowActionStep(Player* sender, const ActionFrame& frame, const ActionTarget& target) override;
    void RemoveActionFrame() override;
    void StartLogCollecting() override;
    Vesk::String StopLogCollecting() override;
    void ShowTurnSummary(Player* player, const ActionFrame& frame) override;
    void RemoveTurnSummary() override;
    void ShowEventText(const ActionFrame& frame, CardInstance* card) override;
    void ShowMilitaryHandOpen(Player* player, bool open) override;
    void HighlightOverview(Player* player, bool on) override;
    void RefreshCardTexts() override;
    void RefreshAvatar(Player* player) override;
    void SetHandLayout(Player* player, int mode) override;
    void RelayoutHand(Player* player, bool military, float seconds) override;
    void ClearMilitaryHandHighlights(Player* player) override;
    void PreloadAtlas(const char* description, const char* picture) override;
    void OpenOnlineLobby() override;
    bool IsHandOverShown() const override;
    bool IsQuestionChoiceComplete() const override;
    void ShowLobbyTimer(Player* firstWaited, bool shown, bool localWaited) override;
    Duv::Area* GetActionStepFrame() const { return m_stepFrame.Get(); }
    Duv::Area* GetTurnSummaryFrame() const { return m_summaryFrame.Get(); }
    Duv::Area* GetEventTextFrame() const { return m_eventText.Get(); }
    Duv::Component* GetPresentedEventCard() const;
    // The table component a step's frame stands beside (the nation ratings
    // when the target is out of sight).
    Duv::Component* FindStepTarget(const ActionTarget& target) const;
    int GetUserSetting(const char* key, int defaultValue) const override;
    void SetUserSetting(const char* key, int value) override;
    // The online account signed in on this device (the game object's).
    int32_t GetSignedInUserId() const override { return m_host->GetSignedInUserId(); }

    // The table stays listed for the server's queries while it lives; it takes none.
    bool OnNetMessage(const char* typeName, const Vesk::Config* data) override { return false; }

    // --- TableInput ------------------------------------------------------------------------
    bool OnSlot(Slot slot, GameSession::BaseState& state, Duv::Component* component,
                const Vesk::GestureEvent& gesture) override;
    bool IsTableRoot(const Duv::Component* component) const override { return component == m_root.Get(); }
    bool HandleOpenDialog(Duv::Component* component, const Vesk::GestureEvent& gesture) override;
    // The shown card detail takes the gestures on it (paging, closing, the edit buttons).
    bool HandleCardDetail(Duv::Component* component, const Vesk::GestureEvent& gesture) override;
    // A clicked button of the user interface (it moves a waiting tutorial on).
    bool IsButtonEvent(const Vesk::GestureEvent& gesture) const override;
    // The hands of the player the table shows, for the hover highlight.
    TableHand* GetShownHand(bool military) override;
    // A face that no hand, row or board has taken yet.
    bool IsCardBeingPlaced(const Duv::Component* card) const override;
    // The leader YORL_DRAVOK's private log opens and closes on its button (the tap goes on).
    bool HandleSceneControls(Duv::Component* component, const Vesk::GestureEvent& gesture) override;
    // The open zoom's arrows, a tap on its panel that closes it, a swipe that turns its page.
    bool HandleZoomArea(Duv::Component* component, const Vesk::GestureEvent& gesture) override;
    // A drop ends the release that may also end as a swipe (seen until the next frame).
    void EndDrag(Duv::Component* dropTarget) override;
    // The zoom over the board views (null with the stand-ins).
    ZoomArea* GetViewZoom() const;
    // The settings allow tooltips and the session shows them now (none while
    // a saved game replays or another player's moves are presented slowly).
    bool AreTooltipsShown() const;
    // The board views' parts (null with the stand-ins): a player's table
    // parts and token banks, the card detail, the players overview, the
    // card row, and the part of the nation ratings of a rating ('c', 'f',
    // 'r', 's'). The tutorial points at them.
    PlayerTableParts* GetViewParts(const Player* player) const;
    // A player's reminder strip (null with the stand-ins).
    ReminderStrip* GetViewReminders(const Player* player) const;
    // The face the board views show for a card of the table, or null.
    MyCard* GetViewFace(const CardInstance* card) const;
    TokenBanks* GetViewBanks(const Player* player) const;
    // The common tactic whose card is shown at the point, or null.
    CardInstance* FindCommonTacticAt(float x, float y) const;
    // The person's own tactic token among the zoom's side items, or null.
    Duv::Component* FindPersonsTacticToken() const;
    // A player's tactic token (made on first demand) rests on the face of his
    // tactic, his own or an adopted common one; without a tactic the zoom
    // shows it above the common tactics.
    TacticToken* GetTacticToken(Player* player);
    void FollowTacticToken(Player& player);
    // The face the player's token rests on, or null.
    MilitaryCard* GetTacticTokenCard(const Player* player) const;
    void ForgetTacticTokenCard(Player* player);
    CardDetailArea* GetViewDetail() const;
    PlayersOverview* GetViewOverview() const;
    CardRow* GetViewCardRow() const;
    Duv::Component* GetRatingPart(char kind) const;
    // The ratings, the happiness faces and the LOUVRE reminder explain
    // themselves on a tap or while the pointer rests on them.
    bool OnValueDetailGesture(GameSession::BaseState& state, Duv::Component* component,
                              const Vesk::GestureEvent& gesture);
    void OpenRatingDetail(char kind, Player* player);
    // The bar behind the hint line (the title label), which the tutorial's
    // refusals flash.
    Duv::Area* GetHintBar() const { return m_topBar.Get(); }

protected:
    // The board views; the stand-ins are coloured areas with the landed
    // card components where the views hold cards.
    virtual Vesk::RefPtr<Duv::Area> MakeCardRow();
    virtual Vesk::RefPtr<Duv::Area> MakePlayerArea(Player& player);
    virtual Vesk::RefPtr<Duv::Area> MakePlayersOverview();
    virtual Vesk::RefPtr<Duv::Area> MakeNationRatings(Player* player);
    virtual Vesk::RefPtr<Duv::Area> MakeZoomArea();
    virtual Vesk::RefPtr<Duv::Area> MakeCardDetail();
    virtual std::unique_ptr<CardViews> MakeCardViews();

private:
    struct PlayerParts;
    struct DialogEntry;
    // The board views the table shows with the game's art (GameSceneViews.cpp).
    struct BoardViews;
    bool UsesBoardViews() const;
    Vesk::RefPtr<Duv::Area> MakeViewCardRow();
    Vesk::RefPtr<Duv::Area> MakeViewPlayerArea(Player& player);
    // The boards not shown give back their landscapes' pictures (decoded again when shown):
    // the person's own after a while (looked at again soon, it keeps them:
    // decoding them again would hold up each quick look back), any other at
    // once; so do the pictures not drawn for a while.
    void ReleaseHiddenBoardPictures(float dtMs);
    Vesk::RefPtr<Duv::Area> MakeViewCardDetail();
    // The card detail offers its edits (of cards and tokens).
    bool OffersCardEdits() const;
    class TableZoomSource;
    Vesk::RefPtr<Duv::Area> MakeViewZoomArea();
    Vesk::RefPtr<Duv::Area> MakeViewPlayersOverview();
    Vesk::RefPtr<Duv::Area> MakeViewNationRatings(Player* player);
    // Fills the overview once the players' boards exist.
    void BuildPlayersOverview();
    // The part of the overview that stands on the table: the whole stand-in,
    // or the real overview's avatar column.
    Duv::Area* GetOverviewColumn() const;
    // The overview's avatars, panels and turn marker follow the game.
    void RefreshViewOverview();
    // The overview's entries at their scale: the shown player's larger.
    void ScaleOverviewEntries();
    // A tap on the overview's tab or on an avatar.
    bool OnOverviewGesture(Duv::Component* sender, Vesk::GestureEvent* event);
    // A face lifted into the open zoom's page.
    bool IsInOpenZoom(const Duv::Component* face) const;
    std::unique_ptr<CardViews> MakeViewCardViews();
    // The fans of the player's view hands (both null with the stand-ins).
    void GetViewHands(Player& player, Vesk::RefPtr<Duv::PlayerHand>& civil, Vesk::RefPtr<Duv::PlayerHand>& military);
    void BindTableViews();
    void BindPlayerViews(Player& player);
    // Opens or closes the detail view of a card; false with the stand-ins.
    bool ShowDetailView(CardInstance* card);
    // The table leaves: the faces stop reading its session.
    void ReleaseBoardViews();
    // A button chosen in a card's action menu becomes the move it names.
    bool OnMenuChoice(Duv::Component* sender, Vesk::GestureEvent* event);
    // Closes a decision menu whose state the session has left.
    void CloseStaleDecisionMenu();
    // True for a tap (a hotkey's among them) outside an open decision menu: it is held.
    bool HoldsTableGesture(Duv::Component* sender, const Vesk::GestureEvent* event) const;
    // The decision menu over the table goes (a choice was made, or Back); false when none was open.
    bool CloseTableMenu();
    // Shows a decision menu over the table; false for none.
    bool ShowTableMenu(Vesk::RefPtr<ActionMenu> menu, bool explainsOnly = false);
    // An open decision menu at the damped scale of a new UI scale, centred again.
    void RescaleTableMenu();
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // The board views' controls take their gestures again (after a change of state).
    void RefreshViewGestures();
    // The politics' and actions' marks on the acting person's board, and his
    // leader's reminder card (game/table/input/ActionMarks.cpp).
    void RefreshActionMarks();
    void RefreshLeaderReminder();
    // The technology of the player's board whose face is under the design point, or null.
    CardInstance* FindBoardTechnologyAt(const Player& player, float x, float y) const;
    CardInstance* FindWonderInProgressAt(const Player& player, float x, float y) const;
    // The board's tactic, colony or pact whose face is under the design point, or null.
    CardInstance* FindBoardMilitaryCardAt(const Player& player, float x, float y) const;
    // A tap on such a card with the zoom closed: the tactic opens the units'
    // page, one of several colonies or pacts their page, any other its
    // detail (GameSceneSession.cpp).
    bool OnBoardMilitaryCardTap(CardInstance* card);
    // Any civil card of the player's board whose face is under the design point (the last hit), or null.
    CardInstance* FindBoardCardAt(const Player& player, float x, float y) const;
    // The card of the player's board a picture of his landscape stands for
    // (the component is the picture or a part of it), or null.
    CardInstance* FindBoardCardOfPicture(const Player& player, const Duv::Component* component) const;
    // The tactic, colonies or pact whose landscape picture is under the tap
    // (the pictures let taps through to the board), or null.
    CardInstance* FindBoardMilitaryPictureAt(const Player& player, float x, float y) const;
    // A tap on the shown board opens the zoom on the card's group or its detail;
    // inside the open zoom a tap on a face opens its detail (ZoomInput.cpp).
    bool OnBoardTap(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A tap on a reminder of a pending question (GameSceneViews.cpp).
    bool OnReminderTap(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A tap on a deck opens the deck overview on its tab, or closes it (DeckInput.cpp).
    bool OnDeckTap(Duv::Component* component, const Vesk::GestureEvent& gesture, bool civil);
    // The shown question's dialog comes back (the reminder rule); false when none may.
    bool ReopenQuestionDialog(UnresolvedAction* question);
    // The dialog that asks the person the current question, shown or put aside.
    Dialog* GetAskingDialog() const;
    // The reminder of the question being asked pulses while no dialog of it is in view (each frame).
    void RefreshReminderPulse();
    // The shown board's pictures take the pointer's clicks (each frame).
    void FollowBoardPictureTaps();
    // The hints and keys of the shown player's banks, worker pool and reminders.
    void RegisterViewHints();
    // The avatars' tooltips and keys: the shown player's avatar zooms his
    // leader ("show_leader"), another player's shows his board ("pl1" to "pl4").
    void RegisterAvatarHints(Duv::HotkeyManager& hotkeys);
    // The pictures of the shown landscape: each its tooltip, and a key per
    // kind of picture that taps the first one.
    void RegisterBoardPictureHints(Duv::HotkeyManager& hotkeys);
    // YORL_DRAVOK's button on a board: a key target like the other
    // controls; his panel takes taps, its log drags and scrolls.
    void RegisterDravokControls(Duv::HotkeyManager& hotkeys);
    // The red cross beside another player's avatar shows or hides his wonder in progress.
    bool OnRedCrossTap(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // The person's tactic token dragged on the zoom's units page: dropped on
    // a common tactic it adopts it.
    bool OnTacticTokenDrag(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // The log's button and panel, and the logs' drags and wheel.
    bool OnLogGesture(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // Opens or closes the log unless the tutorial holds it.
    bool AskToggleLog();
    // A tap on the blue or the yellow bank of the shown player opens or closes the banks' detail.
    bool OnTokenBanksTap(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A tap on or beside a menu that only explains closes it.
    bool OnExplainingMenu(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A free worker dragged from the acting person's worker pool onto a technology builds there.
    bool OnFreeWorkerGesture(GameSession::BaseState& state, Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A worker dragged off a board card upgrades onto another technology or is destroyed on the worker pool.
    bool OnBoardWorkerGesture(GameSession::BaseState& state, Duv::Component* component, const Vesk::GestureEvent& gesture);
    Duv::Component* GetViewTableArea(const Player* player) const;
    // A blue token dragged from the acting person's bank onto his wonder in progress builds a stage.
    bool OnBlueTokenGesture(GameSession::BaseState& state, Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A yellow token dragged from the acting person's bank onto his worker pool grows the population.
    bool OnYellowBankGesture(GameSession::BaseState& state, Duv::Component* component, const Vesk::GestureEvent& gesture);
    // A token dragged out of one of the person's banks: the drag's start,
    // moves and drop. Answers whether the gesture was the bank's; on a drop
    // the token is back in its bank and *dropped is the release.
    struct BankTokenDrag {
        Vesk::RefPtr<Duv::Token>& dragged;
        Duv::TokenBank* bank;
        std::function<Vesk::RefPtr<Duv::Token>()> take;
        std::function<void(const Vesk::RefPtr<Duv::Token>&)> putBack;
        bool centred;
        // What the tutorial is asked as the drag starts.
        TutorialAction start;
    };
    bool FollowBankTokenDrag(const BankTokenDrag& drag, Duv::Component* component, const Vesk::GestureEvent& gesture,
                             const Vesk::DragGestureEvent** dropped);

    void BuildDecks();
    // The board, hands and table area of a seated player.
    void AddPlayerParts(Player& player);
    void BindTable();
    void BindPlayer(Player& player);
    void FollowGameLog();
    void OnCurrentDecksChanged();
    Duv::CardDeck* ViewOfDeck(const DeckModel* model) const;
    static void LoadAtlasOf(const char* image, bool premultiply);
    void ShowNextDialog();
    // The pause scene pushed above the table when the table is built.
    void AttachPauseScene();
    // A hot-seat table's cover, pushed (hidden) before the pause scene.
    void AttachHandOverScene();
    void KeepMilitaryHandPrivate();
    Duv::Area* ControlButton(int id) const;
    // Drops the information dialogs their OK closed and shows the next.
    void DropClosedDialogs();
    bool IsOrInside(const Duv::Component* component, const Duv::Component* part) const;
    CardInstance* FindCardOf(const Duv::Component* component) const;
    bool OnControlButton(Duv::Component* component, const Vesk::GestureEvent& gesture);
    // The end-turn button's event for the person (also the warnings' end-turn answer).
    void SubmitEndTurn(Player* player);
    // Whether an end of the turn asked now is sent at once (nothing to
    // discard first); outside the action state there is nothing to hold back.
    bool EndsTurnWithoutDiscard() const;
    // A tap on the agreement question's yes (ends the turn) or no.
    bool OnAgreementAnswer(Duv::Component* sender, Vesk::GestureEvent* event);
    // A card of the row: a tap opens its detail, a double tap or a drag off
    // the row takes it for the acting person.
    bool OnRowCardGesture(GameSession::BaseState& state, Duv::Component* component, const Vesk::GestureEvent& gesture);
    bool IsPersonActing() const;
    // A card of the shown person's hands: a tap opens its detail, a double
    // tap or a drag off the hand plays it; a play the rules do not start
    // lays the hand out again.
    bool OnHandCardGesture(GameSession::BaseState& state, Duv::Component* component, const Vesk::GestureEvent& gesture);
    CardInstance* FindHandCardOf(const Duv::Component* component, bool& military) const;
    // The faded faces and cost badges while a worker is dragged (WorkerHints.cpp);
    // a null source is a free worker out of the pool.
    void ShowWorkerHints(CardInstance* upgradeSource);
    void ClearWorkerHints();
    void AddHintBadge(Duv::Component* owner, const CostBadge& badge);
    void SetHintEffect(Duv::Component* component, const char* effect);
    // Military cards marked for discarding (DiscardInput.cpp).
    bool IsPersonDiscarding() const;
    std::vector<CardInstance*> GetPersonsMilitaryCards() const;
    int GetDiscardCountToMark() const;
    void RefreshDiscardMarks();
    void ClearDiscardMarks();
    bool OnDiscardMarkTap(Duv::Component* component, const Vesk::GestureEvent& gesture);
    void SetMarkedForDiscard(CardInstance* card, bool marked);
    bool ConfirmDiscard();
    void PutBackInRow(CardInstance* card);
    void RefreshCardGestures();
    // The overview rides above the zoom's pages; the ratings and slots step back.
    void OnZoomAreaOpened();
    void OnZoomAreaClosed();
    void AddRatingToken(Duv::Area* token);
    void RemoveRatingToken(Duv::Area* token);
    static void OnBugReportClosed(void* scene, bool sent, bool localFilesIncluded);
    bool OnAnswerButton(Duv::Component* component, const Vesk::GestureEvent& gesture);
    void ShowAnswers(Player* asked, const std::vector<int>& indices);
    // The buttons of those answers, beside any marks already made.
    void AddAnswerButtons(Player* asked, const std::vector<int>& indices);
    void ClearBoardAnswerMarks();
    // The answer a tap on a mark or on a marked picture stands for, or -1.
    int FindMarkedAnswer(const Duv::Component* component) const;
    void SendAnswer(Player* asked, int answer, const CardDefinition* lost);
    void AnswerForfeitConfirmation(bool yes);
    // The question of resigning ("resign") or leaving ("abandon") with its
    // no, yes, text and title keys.
    void OpenForfeitConfirmation(const char* tag, const char* const (&keys)[4]);
    float Damped() const;
    float Notch() const { return 0.0f; }

    Vesk::RefPtr<GameSession> m_session;
    bool m_tutorial;
    // The chat button stands at the top left corner, the log button beside it.
    bool m_friendsButton = false;
    // The timer's place in the top bar, left of the pause menu's button.
    float TimerX() const;
    TableHost* m_host;
    std::unique_ptr<TableHost> m_ownHost;
    std::unique_ptr<CardViews> m_cardViews;
    std::vector<std::unique_ptr<TableListener>> m_bindings;
    // The bindings of the seated players' hands and boards, made again when
    // the seats change (a player left).
    std::vector<std::unique_ptr<TableListener>> m_playerBindings;

    Vesk::RefPtr<Duv::Area> m_logButton;
    Player* m_shownPlayer = nullptr;
    // The shown player's board while its pictures are decoded (the board
    // seen before stays until then); null once it is in sight.
    Player* m_boardComing = nullptr;
    // How long each board has been out of sight (ms); -1 once it gave its pictures back.
    std::map<const Player*, float> m_hiddenMs;
    // The board shown when the person's own went out of sight.
    const Player* m_ownLeftFor = nullptr;
    uint32_t m_landscapeLayout = 0;  // the window's layout the landscapes' pictures were sized for
    float m_titleWidth = 0.0f;
    Vesk::RefPtr<Duv::BMLabel> m_titleLabel;
    Vesk::RefPtr<Duv::Area> m_topBar;
    Vesk::RefPtr<Duv::Area> m_topBarLine;
    Vesk::RefPtr<Duv::Component> m_topBarContent;
    Vesk::RefPtr<Duv::Area> m_cardRow;
    std::vector<Vesk::RefPtr<Duv::CardSlot>> m_rowSlots;
    Vesk::RefPtr<Duv::TokenBank> m_yellowSupply, m_blueSupply;
    Vesk::RefPtr<InvisibleDeck> m_invisibleDeck;
    std::vector<Vesk::RefPtr<InvisibleDeck>> m_hiddenDecks;
    Vesk::RefPtr<EventBoard> m_eventBoard;
    Vesk::RefPtr<InvisibleDeck> m_spareDeck;
    std::vector<Vesk::RefPtr<Duv::CardDeck>> m_civilDecks, m_militaryDecks;
    Vesk::RefPtr<Duv::CardDeck> m_currentCivil, m_currentMilitary;
    Vesk::RefPtr<Duv::CardDeck> m_farrowgateDeck;
    bool m_civilDeckShown = true, m_militaryDeckShown = true, m_eventDecksShown = true, m_navigationShown = true;
    bool m_dropSeen = false;
    // The tactic token being dragged, out of the zoom's side items meanwhile.
    Vesk::RefPtr<Duv::Component> m_draggedTactic;
    // The log whose line the pointer holds.
    Vesk::RefPtr<Duv::LogArea> m_draggedLog;
    std::map<const Player*, Vesk::RefPtr<Duv::Area>> m_tacticTokens;
    std::map<const Player*, Vesk::RefPtr<Duv::Component>> m_tacticTokenCards;
    bool m_finishCaption = false;  // the end-turn button reads "finish_btn"
    std::shared_ptr<ZoomSource> m_zoomSource;  // outlives the zoom it feeds
    Vesk::RefPtr<Duv::Area> m_zoomArea;
    Vesk::RefPtr<Duv::Area> m_cardDetail;
    Vesk::RefPtr<Duv::LogArea> m_log;
    Vesk::RefPtr<Duv::LogBuffer> m_logBuffer;
    Vesk::RefPtr<Duv::Area> m_logBackground;
    Vesk::RefPtr<Duv::Area> m_timerBackground;
    Vesk::RefPtr<Duv::CountDownTimerLabel> m_timerLabel;
    Vesk::RefPtr<Duv::BMLabel> m_consistencyLabel;
    Vesk::RefPtr<Duv::UITextButton> m_reportButton;
    float m_screenLeft = 0, m_screenWidth = kDesignWidth, m_screenTop = 0, m_screenHeight = kDesignHeight;
    bool m_overviewExpanded = false;
    bool m_nationRatingsShown = true;
    // The card row made room for the open zoom, and comes back when it closes.
    Vesk::RefPtr<Duv::Area> m_nationRatings;
    Vesk::RefPtr<Duv::Area> m_playersOverview;
    Vesk::RefPtr<InGameActionSlots> m_actionSlots;
    Vesk::RefPtr<InGameControlArea> m_controlArea;
    Vesk::RefPtr<CaptionPresenter> m_captions;
    Vesk::String m_resignTag;
    Vesk::String m_consistencyText;
    Vesk::RefPtr<Duv::Area> m_tipDim, m_tipScroll;
    Vesk::RefPtr<Duv::Area> m_golstavMedal, m_olympicToken;
    Vesk::RefPtr<Duv::Area> m_ratingDetail;
    Vesk::RefPtr<TimerInfo> m_timerInfo;
    char m_ratingDetailKind = 0;
    Player* m_ratingDetailPlayer = nullptr;
    CardInstance* m_golstavOwner = nullptr;
    bool m_golstavShining = false;
    std::map<const Player*, Vesk::RefPtr<AIIcon>> m_aiIcons;
    Vesk::RefPtr<CardInstance> m_questionCard;
    Vesk::RefPtr<TableNotification> m_notification;
    std::deque<Vesk::RefPtr<TableNotification>> m_notificationQueue;
    CardInstance* m_draggedRowCard = nullptr;
    CardInstance* m_draggedHandCard = nullptr;
    std::map<CardInstance*, Vesk::RefPtr<Zov::Button>> m_discardMarks;
    // Marks of stand-in faces, which have no highlight of their own.
    std::vector<CardInstance*> m_discardMarked;
    std::vector<Vesk::RefPtr<Duv::Component>> m_hintBadges;
    std::vector<std::pair<Vesk::RefPtr<Duv::Component>, const char*>> m_hintEffects;
    // Board pictures out of the pointer's and keys' list while a worker is dragged.
    std::vector<Vesk::RefPtr<Duv::Component>> m_hintUnlisted;
    TableFades m_fades;  // the one owner of the person's table parts' fades
    Vesk::RefPtr<CardInstance> m_leaderReminder;            // shown in the military hand, never in the model
    Vesk::RefPtr<Duv::Component> m_raisePopBank;            // the yellow bank while it answers "raise_pop"
    Vesk::RefPtr<Duv::Token> m_draggedWorker;
    Vesk::RefPtr<Duv::Token> m_draggedYellow, m_draggedBlue;
    Vesk::RefPtr<Duv::Component> m_draggedBoardWorker;
    CardInstance* m_boardWorkerSource = nullptr;
    Vesk::RefPtr<Duv::Area> m_questionView;
    std::vector<Vesk::RefPtr<Duv::Area>> m_answerButtons;
    std::vector<int> m_answerIndices;
    Player* m_askedPlayer = nullptr;
    // The player whose landscape pictures carry the answers' marks, or null.
    Player* m_markedPlayer = nullptr;
    bool m_continueShown = false;
    bool m_tableTakesTaps = false;
    std::unique_ptr<Duv::ComponentsLoader> m_reportLoader;
    Vesk::RefPtr<Duv::BugReportWindow> m_reportWindow;
    float m_actionSlotsOffset = 10.0f;
    std::unique_ptr<DialogPresenter> m_dialogPresenter;
    Vesk::RefPtr<NextPlayerScene> m_handOver;
    Vesk::RefPtr<PauseScene> m_pauseScene;
    Vesk::RefPtr<GameConfirmDialog> m_agreementConfirmation;
    std::vector<std::unique_ptr<DialogEntry>> m_dialogs;  // oldest first; the first is shown
    std::map<int, Vesk::RefPtr<Duv::AnimNumLabel>> m_deckCounters;
    std::map<int, Vesk::RefPtr<Duv::CardDeck>> m_decksBySlot;
    std::map<const DeckModel*, Duv::CardDeck*> m_deckViews;
    std::map<int, Vesk::RefPtr<Duv::Area>> m_deckHolders;
    float m_holdMs = 0.0f;
    Player* m_heldPlayer = nullptr;
    // The framed step of another player, the opponent's turn summary and the
    // event's explanation (GameSceneSession.cpp).
    Vesk::RefPtr<Duv::Area> m_stepFrame, m_summaryFrame, m_eventText;
    Duv::CountDownTimer* m_boundTimer = nullptr;

    std::map<const Player*, std::unique_ptr<PlayerParts>> m_players;
    std::shared_ptr<BoardViews> m_boardViews;
    Vesk::RefPtr<Duv::Area> m_eventStage;
    Vesk::RefPtr<Duv::Area> m_eventOk;
    CardInstance* m_presentedEvent = nullptr;
    // The revealed event's own view, presented in the middle of the table.
    Vesk::RefPtr<Duv::Card> m_presentedEventView;
    // The current events' top card as the last frame saw it: the one a reveal takes.
    CardInstanceRef m_topEventSeen;
    // The person whose military cards lie face down while another decides.
    Vesk::SoftRef<Player> m_privateHandOf;
    CardInstance* m_detailCard = nullptr;
    bool m_zoomOpen = false;
    int m_zoomMode = -1;
    bool m_logOpen = false;
    bool m_inputEnabled = false;
    int m_musicTrack = -1;
    float m_screenRatio = -1.0f;
    int m_loggedLines = 0;
    bool m_built = false;
};

// Makes the table of a running session, installs it as the session's
// presenter and the states' table input, and makes it the game's root
// scene at once. The game object's presenter calls it from CreateGameTable.
Vesk::RefPtr<GameScene> CreateGameTable(GameSession& session, bool tutorial, TableHost* host = nullptr);

}  // namespace Zov

namespace Zov {

// The presenter a session starts with before its table exists: asked to
// create the table, it makes the game table scene, which then presents
// everything; until then nothing is shown. The game object hands one to
// each session it starts.
class GameTableLauncher : public NullSessionPresenter {
public:
    explicit GameTableLauncher(TableHost* host = nullptr) : m_host(host) {}
    // The game object holds the table it shows, and lets it go with its
    // scenes when the game is left; without one (tools, tests of the
    // drawing) the launcher keeps the table.
    void CreateGameTable(GameSession& session, bool tutorialMode) override;
    // The last table made, while it lives.
    GameScene* GetScene() const { return m_scene.Get(); }
    int32_t GetSignedInUserId() const override { return m_host ? m_host->GetSignedInUserId() : 0; }

private:
    TableHost* m_host;
    Vesk::SoftRef<GameScene> m_scene;
    Vesk::RefPtr<GameScene> m_kept;
};

}  // namespace Zov
