#pragma once
// One seat of a game: a human at this machine, a computer opponent or a
// remote player. The player owns its board model (the image) and is the only
// object that carries a change record out or takes it back, on the image and
// on the table together, so that every move takes effect, can be undone and
// redone, and replays the same way.
#include <cstdint>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/session/SessionPlayers.h"
#include "game/rules/transactions/ChangeItem.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;
class PlayerTable;
class PlayerAvatar;

// The start settings of a seat (its entry of the session configuration).
class PlayerSetup {
public:
    virtual ~PlayerSetup() = default;
    virtual bool Has(const char* key) const = 0;
    // 0 when absent
    virtual int GetInt(const char* key) const = 0;
    // Empty when absent
    virtual Vesk::String GetText(const char* key) const = 0;
};

// What the player's drawn table parts, reminders and hints need to hear. The
// game table attaches one per player; without one nothing is drawn.
class PlayerView {
public:
    virtual ~PlayerView() = default;
    // The model was recalculated and the banks and panels should follow
    virtual void OnRefreshView(Player& player) {}
    virtual void OnSandClock(Player& player, bool shown) {}
    // A question was queued at a reminder position, or left the queue
    virtual void OnQuestionAdded(Player& player, UnresolvedAction* question, int position) {}
    virtual void OnQuestionRemoved(Player& player, UnresolvedAction* question) {}
    virtual void OnOlympicGames(Player& player, bool shown) {}
    virtual void OnPrivateLogChanged(Player& player) {}
    // The hands should be laid out again (held back while an event is shown)
    virtual void OnRelayoutHand(Player& player) {}
    // The table's zoom opened (true) or closed: the parts take their places for it.
    virtual void OnZoomMode(Player& player, bool zoom) {}
};

// The player's private log: lines with an indent level.
struct PrivateLogLine {
    Vesk::String text;
    int indent = 0;
};

class Player : public Duv::Player {
public:
    Player(int seat, const PlayerSetup* setup, Vesk::GameSession* session);
    explicit Player(Vesk::GameSession* session);
    ~Player() override;

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // --- base operations ----------------------------------------------------
    void SetActive(uint8_t active) override;
    // The display name in the player's colour mark-up
    Vesk::String GetName() const override;
    bool HasAI() const override { return m_aiController != nullptr; }
    void RemoveAI() override;
    void MarkRemoved() override;
    virtual bool IsLocalPlayer() const;

    // The seat index that change items store
    int GetSeatIndex() const { return GetId(); }

    // --- accessors ------------------------------------------------------------
    PlayerImage* GetImage() const { return m_image.Get(); }
    // Gives the player its board model (normally made with the table parts)
    void SetImage(PlayerImage* image);
    PlayerView* GetView() const { return m_view; }
    void SetView(PlayerView* view) { m_view = view; }
    // The table's zoom opens and closes over the player's parts.
    void OnZoomOpened()
    {
        if (m_view) m_view->OnZoomMode(*this, true);
    }
    void OnZoomClosed()
    {
        if (m_view) m_view->OnZoomMode(*this, false);
    }

    CardInstance* GetTacticCard() const;
    CardInstance* GetHeldMilitaryCard() const { return m_heldMilitaryCard.Get(); }
    void SetHeldMilitaryCard(CardInstance* card) { m_heldMilitaryCard = card; }
    CardInstance* GetShownMilitaryCard() const { return m_shownMilitaryCard.Get(); }
    // Forgotten at the start of the player's turn.
    void ClearShownMilitaryCard() { m_shownMilitaryCard.Reset(); }
    // Set when the actions taken under INTERNATIONAL_AGREEMENT left civil
    // actions over; read and cleared when the player's next turn starts.
    bool HasAgreementMark() const { return m_agreementMark; }
    void SetAgreementMark(bool mark) { m_agreementMark = mark; }
    const std::vector<CardInstanceRef>& GetPlacedEventCards() const { return m_placedEventCards; }
    const std::vector<CardInstanceRef>& GetKnownDiscards() const { return m_knownDiscards; }
    const std::vector<CardInstanceRef>& GetRevealedCards() const { return m_cardsShownToMe; }
    void AddRevealedCard(CardInstance* card);
    // Drops the newest entry of the face from the revealed cards
    void ForgetRevealedCard(CardInstance* card);
    void AddPlacedEventCard(CardInstance* card) { m_placedEventCards.emplace_back(card); }
    void AddKnownDiscard(CardInstance* card) { m_knownDiscards.emplace_back(card); }
    void RemoveKnownDiscard(const CardInstance* card);
    const std::vector<const MilitaryCardDefinition*>& GetUnseenMilitaryCards(int age) const;
    void AddUnseenMilitaryCard(const MilitaryCardDefinition* card);
    void RemoveUnseenMilitaryCard(const MilitaryCardDefinition* card);
    const std::vector<UnresolvedActionRef>& GetResolvedQuestions() const { return m_resolvedQuestions; }
    const std::vector<const CardDefinition*>& GetPlayedLeaders() const { return m_playedLeaders; }
    // 1 + the position among the session's players, -1 when not listed
    int GetSeatNumber() const;
    bool AreCardMarksVisible() const { return m_cardMarksVisible; }
    void SetCardMarksVisible(bool visible) { m_cardMarksVisible = visible; }
    int GetAgeLeft() const { return m_ageLeft; }
    int GetTurnPosition() const { return m_turnPosition; }
    void SetTurnPosition(int position) { m_turnPosition = position; }
    const MilitaryCardDefinition* GetPeekedEventCard() const { return m_peekedEventCard; }
    void SetPeekedEventCard(const MilitaryCardDefinition* card) { m_peekedEventCard = card; }
    int GetDictatorStrength() const { return m_dictatorStrength; }
    void SetDictatorStrength(int strength) { m_dictatorStrength = strength; }
    int GetManhattanCount() const { return m_manhattanCount; }
    // Culture of the completed UNITED_NATIONS, read by its achievement
    int GetUnitedNationsCulture() const { return m_unitedNationsCulture; }
    void SetUnitedNationsCulture(int culture) { m_unitedNationsCulture = culture; }
    int GetColonyCountA() const { return m_colonyCountA; }
    int GetColonyCountB() const { return m_colonyCountB; }
    bool IsWaitingMarkSet() const { return m_waitingMark; }

    // --- predicates -------------------------------------------------------------
    bool HasFlag(const Vesk::String& name) const;
    void AddFlag(const Vesk::String& name);
    void RemoveFlag(const Vesk::String& name);
    const std::vector<Vesk::String>& GetFlags() const { return m_namedFlags; }
    bool HasStartSetting(const char* key) const;
    bool StartSettingEquals(const char* key, const char* text) const;
    bool IsAIAPlayer() const;
    // The seat of the set-up record the player was made from (null without one).
    const PlayerSetup* GetSetup() const { return m_setup; }
    int GetStartSetting(const char* key) const;
    Vesk::String GetStartSettingText(const char* key) const;
    bool HasPlayedLeader(const char* id) const;
    bool HasCompletedWonder(const char* id) const;
    bool HasMilitaryCardInHand(const MilitaryCardDefinition* card) const;
    bool HasSpecialMilitaryCard() const;
    bool IsOverMilitaryHandLimit() const;
    bool HasMilitaryUnits() const;
    bool IsOnTurn() const;
    // The table's closer view of a board is open on this player's
    bool IsInspectedPlayer() const;
    // 1 placed on the event deck, + 2 seen through IRMESTA_OF_TULM
    int GetCardPlacement(const MilitaryCardDefinition* eventCard) const;
    bool CanUndo() const { return !m_undoStack.empty(); }
    bool CanRedo() const { return !m_redoStack.empty(); }
    int GetUndoCount() const { return (int)m_undoStack.size(); }
    int GetRedoCount() const { return (int)m_redoStack.size(); }
    void ClearHistory();

    // --- session setters ----------------------------------------------------------
    void SetAI(int level);
    // The controller made by the given session, whether or not it is the
    // running one yet (a game's seats are made before it starts).
    void SetAI(int level, PlayerSession& session);
    PlayerController* GetAIController() const { return m_aiController.Get(); }
    void SetMilitaryLimitSuspended(bool suspended) { m_militaryLimitSuspended = suspended; }
    void SetPoliticsActionPending(bool pending) { m_politicsActionPending = pending; }
    bool IsPoliticsActionPending() const { return m_politicsActionPending; }
    void SetWaitingMark(bool mark);
    // While set (an event card is shown) the hands keep their layout
    bool IsHandLayoutHeld() const { return m_holdHandLayout; }
    void SetHandLayoutHeld(bool held) { m_holdHandLayout = held; }
    // Lays the hands out again unless the layout is held
    void RelayoutHand();
    // Set by POLITICS_OF_STRENGTH: the next military draw of the upkeep is skipped
    bool HasSkipDrawingMark() const { return m_skipDrawing; }
    void SetSkipDrawingMark(bool mark) { m_skipDrawing = mark; }
    int GetSpecialTechCounter() const { return m_image ? m_image->specialTechCounter : 0; }

    // --- private log ----------------------------------------------------------------
    void EnablePrivateLog();
    bool HasPrivateLog() const { return m_hasPrivateLog; }
    const std::vector<PrivateLogLine>& GetPrivateLog() const { return m_privateLog; }
    void AddLogLine(const Vesk::String& line);
    void AddLogLineIndented(const Vesk::String& line);
    void WriteRoundHeader();

    // --- performing change records, undo and redo -----------------------------------------
    void ApplyTransaction(Transaction* record);
    Transaction* Undo();
    Transaction* Redo();
    void ApplyItems(Transaction* record);
    void RevertItems(Transaction* record);
    void ApplyItem(ChangeItem* item, Transaction* record, bool forward);
    void ConcludeOwnPact();

    // --- questions ----------------------------------------------------------------------
    void AddUnresolvedAction(UnresolvedAction* question, bool second);
    void DropUnresolvedAction(UnresolvedAction* question);
    void ResolveUnresolvedAction(UnresolvedAction* question);
    // Answer whether currentQuestion was lowered
    bool ResolveFirstQuestion();
    void ResolveFirstWar();
    void RestoreUnresolvedAction();

    // --- view ---------------------------------------------------------------------------
    void RefreshView();
    // The model is checked against the table after a record was performed
    void CheckAgainstTable();

    // --- board operations -------------------------------------------------------------------
    void AddMilitaryCardToHand(const MilitaryCardDefinition* card);
    void RemoveMilitaryCardFromHand(const MilitaryCardDefinition* card);
    void DiscardCivilHandCard(int index, const CardDefinition* card);
    void TakeBlueTokenFromSupply();
    void TakeYellowTokenFromSupply();
    void ChangeBlueBank(int n);
    void ChangeYellowBank(int n);
    void RaisePopulation(int n);
    void PutBlueTokensOnCard(const CardDefinition* card, int n);
    void MoveWorkersToCard(const CardDefinition* card, int n);
    int ChangeFood(int n);
    int ChangeResources(int n);
    // The turn's payments and production, with the tokens on the table following
    int PayConsumption();
    int PayCorruption();
    int ProduceFood();
    int ProduceResourcesAnimated();
    // A military card shown entering the hand (the caller changes the model),
    // and the special card going back (the model keeps it)
    void DrawNamedMilitaryCard(const char* id);
    void ReturnSpecialCard();
    // Single worker moves of the session's editing commands and sacrifices
    void MoveYellowTokenToCard(const CardDefinition* card);
    void MoveWorkerFromCardToYellowBank(const CardDefinition* card);
    void RemoveWorkerToYellowBank(const CardDefinition* card);
    void BuildWonderStages(int n);
    // The abandoned wonder back under construction with its stages; fromBank
    // of its tokens come back from the blue bank (the others stayed on it)
    void StartWonderFromDeck(int stages, const CardDefinition* card, int fromBank);
    // Answers the tokens that went back to the bank
    int AbandonWonder();
    void CompleteWonder();
    // The partners' rates read this board's wonders (INTERNATIONAL_TOURISM).
    void RefreshPactPartners();
    void ReturnLouvreToken();
    void EstablishPact(const MilitaryCardDefinition* card, Player* partner, bool mine);
    // The pact card at that index of this player's military hand comes into
    // play between the two partners, played by this player.
    void PutPactInPlay(const MilitaryCardDefinition* card, int handIndex, Player* sideA, Player* sideB);
    void DissolvePact(const MilitaryCardDefinition* card);
    // Sets the tactic from a card (none: no tactic)
    void ShowTactic(CardInstance* card, const MilitaryCardDefinition* definition, bool improved);
    void RemoveLeader();
    void RemoveColony(int index);
    void DiscardMilitaryHandCardAt(int index, const MilitaryCardDefinition* card, bool shown);
    void DiscardHeldCard();
    void TakeHeldCardBack(int age);

    // --- card moves -------------------------------------------------------------------------
    int TakeRowCardToHand(int position, const CardDefinition* card);
    void ReturnHandCardToRow(int handIndex, int position, const CardDefinition* card);
    void DiscardHandCardAt(int handIndex, const CardDefinition* card);
    void RestoreDiscardedHandCard(int handIndex, const CardDefinition* card, bool takenThisTurn);
    void PlayHandCardIntoPlay(const CardDefinition* card);
    void ReturnCardInPlayToHand(const CardDefinition* card, int handIndex, bool takenThisTurn);
    CardInstanceRef TakeCardOutOfPlay(const CardDefinition* card, bool toDiscard);
    void RestoreDiscardedCardInPlay(const CardDefinition* card);
    void ElectLeaderFromHand(const CardDefinition* card);
    void ReturnLeaderToHand(int handIndex, bool takenThisTurn);
    // Answers the culture its leave effect gained
    int RemoveLeaderWithEffects();
    void RestoreDiscardedLeader(const CardDefinition* card);
    void RestoreReplacedLeader(const CardDefinition* card);
    void TakeRowWonder(int position, const CardDefinition* card);
    void ReturnWonderToRow(int position);
    void StartWonderFromHand(const CardDefinition* card, int handIndex);
    void ReturnWonderToHand(int handIndex, bool takenThisTurn);
    void UnbuildWonderStages(int n);
    void UncompleteWonder();
    void UseLouvreToken();
    void ExchangeRavagedWonder(const CardDefinition* card, bool forward);
    bool PlayMilitaryCardFromHand(const MilitaryCardDefinition* card, int handIndex, bool placedBySession);
    void ReturnPlayedMilitaryCard(const MilitaryCardDefinition* card, int handIndex, bool placedBySession);
    void ReturnMilitaryCardFromSharedArea(const MilitaryCardDefinition* card, int handIndex);
    void RestoreDiscardedMilitaryCard(int handIndex, const MilitaryCardDefinition* card, bool shown);
    void PlayColonyFromHand(int handIndex, const MilitaryCardDefinition* card);
    void AddColonyToBoard(CardInstance* card, const MilitaryCardDefinition* definition, int index);
    void ReturnColonyToHand(int handIndex);

    // --- tokens, actions, points ----------------------------------------------------------------
    void SyncBlueBank();
    void SyncYellowBank();
    void SyncCardTokens(const CardDefinition* card, bool removalsOnly);
    void SyncCardWorkers(const CardDefinition* card);
    void SyncProductionTokens();
    // The same with the tokens' moves staggered.
    void SyncProductionTokensAnimated();
    void UseCivilActions(int n);
    void GiveBackCivilActions(int n);
    void UseMilitaryActions(int n);
    void GiveBackMilitaryActions(int n);
    void GiveBackAllCivilActions();
    void GiveBackAllMilitaryActions();
    void AddCulturePoints(int n);
    void AddSciencePoints(int n);
    void CheckOwnPactAge(int age);

    // --- start settings, military draw and knowledge, colonies, turn resets -----------------
    // Once per player at set-up, in player order (position: index in the player list)
    void ApplyScenarioBonuses(int position);
    void ApplyStartSettings();
    int GetScenarioStrengthBonus() const { return m_scenarioStrengthBonus; }
    int GetScenarioCultureBonus() const { return m_scenarioCultureBonus; }
    int GetScenarioScienceBonus() const { return m_scenarioScienceBonus; }
    // The scenario's rewards change it; the end of an age doubles it under
    // "geometricStrength" (the strength rules count it).
    void SetScenarioStrengthBonus(int bonus) { m_scenarioStrengthBonus = bonus; }
    // Knowledge of hidden military cards
    void AddUnseenMilitaryCards(int age, const std::vector<CardInstanceRef>& deck);
    void ShareKnownDiscard(CardInstance* card);
    void ForgetKnownDiscard(const CardInstance* card) { RemoveKnownDiscard(card); }
    void ForgetKnownDiscardForOthers(const CardInstance* card);
    void ForgetDiscardsOfCurrentAge();
    bool HasPlacedEventCard(const MilitaryCardDefinition* card) const;
    // The event deck's top card when this player can know it, else none
    CardInstance* GetKnownEventTop() const;
    CardInstance* GetRevealedEventTop() const;
    // The upkeep draw and the end-of-age discards, carried out by the table;
    // the table tells the player through the notices below
    void DrawMilitaryCards(int n);
    void DrawMilitaryCard();
    int DiscardOldCivilCards(int newAge, std::vector<Vesk::String>& names);
    int DiscardOldMilitaryCards(int newAge);
    void DiscardMilitaryHandCard(CardInstance* card, bool faceUp);
    // The session takes the held-aside card when the player resigns
    CardInstanceRef HandOverHeldCard();
    // The player's side of the table's card moves (the image and knowledge follow)
    void OnMilitaryCardDrawn(CardInstance* card);
    void OnMilitaryCardDiscarded(int index, CardInstance* card, bool faceUp);
    void OnCivilCardDiscarded(int index, CardInstance* card);
    void OnMilitaryDeckRefilled(int age, const std::vector<CardInstanceRef>& deck);
    // Colonies, FENDROSK's tokens and the turn's one-shot flags
    void CompleteColonisation(CardInstance* colony);
    void ReportColonyFeat();
    int GetFendroskTokens() const { return m_fendroskTokens; }
    void GainFendroskToken();
    void SpendFendroskToken();
    void ResetTurnFlags();
    void ClearTakenMarks();
    // The avatar's leader and wonder marks (nothing without an avatar)
    void RefreshAvatarMarks();
    void SetAvatar(PlayerAvatar* avatar) { m_avatar = avatar; }
    PlayerAvatar* GetAvatar() const { return m_avatar; }

private:
    PlayerAvatar* m_avatar = nullptr;  // drawn by the game table; not owned

public:
    // --- end start settings, military draw and knowledge, colonies, turn resets -------------

private:
    int Seat() const { return GetId(); }
    static Player* PlayerAtSeat(int seat);
    // A failed check of an item's index: reported, the item is skipped
    static bool Check(bool condition, int kind, const char* what);
    void ApplyItemForward(ChangeItem& item);
    void ApplyItemBack(ChangeItem& item);
    void SetTacticFromItem(ChangeItem& item);
    void RevertTacticFromItem(ChangeItem& item);
    void SetTacticImproved(bool flag);
    void AddQuestionFromItem(ChangeItem& item);
    void DropQuestionOfItem(ChangeItem& item);
    void ReturnCardTokensToSupply(CardInstance* card);
    void PlacePact(CardInstance* card, const MilitaryCardDefinition* definition, Player* first, Player* second);

    bool m_cardMarksVisible = false;
    CardInstanceRef m_shownMilitaryCard;
    // The faces shown before each applied reveal (kind 37), newest last
    std::vector<CardInstanceRef> m_previouslyShownCards;
    int m_scenarioStrengthBonus = 0;
    int m_scenarioCultureBonus = 0;
    int m_scenarioScienceBonus = 0;
    int m_dictatorStrength = 0;
    int m_unitedNationsCulture = 0;
    int m_manhattanCount = 0;
    int m_colonyCountB = 0;
    int m_colonyCountA = 0;
    int m_ageLeft = 0;
    PlayerImageRef m_image;
    int m_turnPosition = 0;
    bool m_militaryLimitSuspended = false;
    bool m_politicsActionPending = false;
    bool m_agreementMark = false;
    Vesk::RefPtr<PlayerController> m_aiController;
    std::vector<const MilitaryCardDefinition*> m_unseenMilitaryCards[kAgeCount];
    std::vector<CardInstanceRef> m_knownDiscards;
    std::vector<CardInstanceRef> m_placedEventCards;
    std::vector<CardInstanceRef> m_cardsShownToMe;
    std::vector<TransactionRef> m_undoStack;
    std::vector<TransactionRef> m_redoStack;
    std::vector<UnresolvedActionRef> m_resolvedQuestions;
    // The answer lists the model held when each of them was resolved
    std::vector<std::vector<AnswerOption>> m_resolvedAnswers;
    static constexpr float kTokenStaggerSeconds = 0.25f;
    // The delay of the next token move: 0, or one step more while staggered.
    float NextTokenDelay();
    bool m_animateTokens = false;
    float m_tokenAnimationStep = 0.0f;
    bool m_waitingMark = false;
    std::vector<const CardDefinition*> m_playedLeaders;
    const PlayerSetup* m_setup = nullptr;
    std::vector<Vesk::String> m_namedFlags;
    CardInstanceRef m_heldMilitaryCard;
    const MilitaryCardDefinition* m_peekedEventCard = nullptr;
    int m_fendroskTokens = 0;
    bool m_hasPrivateLog = false;
    std::vector<PrivateLogLine> m_privateLog;
    int m_privateLogIndent = 0;
    int m_lastLoggedRound = 0;
    PlayerView* m_view = nullptr;
    bool m_holdHandLayout = false;
    bool m_skipDrawing = false;
};

using PlayerRef = Vesk::RefPtr<Player>;

// The player's culture points; 0 without a player or a board.
int CultureOf(const Player* player);

}  // namespace Zov
