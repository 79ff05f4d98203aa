#pragma once
// The rules model of one player's board: hands, the technology grid, cards in
// play, tokens and workers, the computed rates, pacts, pending questions and
// the one-shot flags of a turn. It answers every rules question asked of a
// board. The artificial opponents copy images for their search, so an image
// is a self-contained value with a cheap copy (civil hand entries and pacts
// are shared, card definitions are never copied).
#include <cstdint>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/rules/image/ArmyFormation.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/image/UnresolvedAction.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;
class Player;
class PlayerImagePool;
class Transaction;  // change records (Transaction.h)
class CardInstance;  // a card of the table model

// Technology areas of the grid; a card's slot is area * 4 + age.
namespace Area {
enum : int {
    Farm = 0,
    Mine = 1,
    Lab = 2,
    Temple = 3,
    Library = 4,
    Theater = 5,
    Arena = 6,
    Infantry = 7,
    Cavalry = 8,
    Artillery = 9,
    AirForce = 10,
    None = 11,
};
}

constexpr int kAreaCount = 11;
constexpr int kAgeCount = 4;
constexpr int kSlotCount = kAreaCount * kAgeCount;
constexpr int kSpecialTechCount = 4;
// Technologies developed in one turn that earn the culture of GOLSTAV's kept medal.
constexpr int kGolstavTechnologies = 2;
constexpr int SlotIndex(int area, int age) { return area * kAgeCount + age; }

// One cell of the technology grid.
struct TechSlot {
    bool inPlay = false;
    bool aiMark = false;
    const CardDefinition* card = nullptr;
    uint8_t count = 0;         // workers (buildings) or units
    uint8_t tokens = 0;        // blue tokens (farms, mines; labs under one leader)
    uint8_t savedTokens = 0;   // scratch of simulated payments and gains
    uint8_t savedTokens2 = 0;  // scratch of the second save/restore pair
    uint8_t selected = 0;      // units chosen for the colonisation in progress

    // 0: the selected units, 1: the others, any other: all (0 when not in play)
    int GetCount(int which) const;
    // Food of a farm's token, resources of a mine's, else 0
    int GetTokenValue() const;
    int GetCulture() const;
};

struct CivilHandEntry : public Vesk::RefCount {
    const CardDefinition* card = nullptr;
    bool takenThisTurn = false;
    CivilHandEntry(const CardDefinition* c, bool taken) : card(c), takenThisTurn(taken) {}
};

// Military hand entries are duplicated by a copy, so they are plain values.
struct MilitaryHandEntry {
    const MilitaryCardDefinition* card = nullptr;
    // Selected as a bonus card of the colonisation or defence in progress
    bool takenThisTurn = false;
};

// A pact in play, shared by the images of both partners.
class Pact : public Vesk::RefCount {
public:
    Player* sideA = nullptr;
    Player* sideB = nullptr;
    const MilitaryCardDefinition* card = nullptr;
    Player* offeredBy = nullptr;

    Pact(const MilitaryCardDefinition* card, Player* sideA, Player* sideB, Player* offeredBy);
    Player* GetPartner(const Player* player) const;
    Vesk::String GetCardId() const;
    bool IsMutual() const;
    bool IsCard(const char* id) const;
    bool IsCard(CardKey key) const;
};

using PactRef = Vesk::RefPtr<Pact>;
using CivilHandEntryRef = Vesk::RefPtr<CivilHandEntry>;

class PlayerImage : public Vesk::RefCount {
public:
    // --- board model -----------------------------------------------------
    std::vector<CivilHandEntryRef> civilHand;
    std::vector<MilitaryHandEntry> militaryHand;
    TechSlot techSlots[kSlotCount];
    int extraUnitResources = 0;
    int extraMilitaryScience = 0;
    int extraUrbanResources = 0;
    int militaryBoost = 0;
    Player* player = nullptr;
    const CardDefinition* specialTechs[kSpecialTechCount] = {};
    const CardDefinition* government = nullptr;
    const CardDefinition* leader = nullptr;
    const CardDefinition* unfinishedWonder = nullptr;
    std::vector<const CardDefinition*> completedWonders;
    const CardDefinition* adornedWonder = nullptr;
    const MilitaryCardDefinition* tactic = nullptr;
    bool tacticImproved = false;
    std::vector<const MilitaryCardDefinition*> colonies;
    int civilActions = 4;
    int militaryActions = 2;
    int usedCivilActions = 0;
    int usedMilitaryActions = 0;
    int substituteCivilActions = 0;
    bool substituteActive = false;
    int blueBank = 0;
    int yellowBank = 0;
    int freeWorkers = 0;
    int wonderStagesBuilt = 0;
    int savedBlueBank = 0;
    int savedBlueBank2 = 0;
    int scienceRate = 1;
    int cultureRate = 0;
    int strength = 0;
    int happiness = 0;
    int leaderCounter = 0;
    int resources = 0;
    int food = 0;
    int foodRate = 2;
    int resourceRate = 2;
    int science = 0;
    int culture = 0;
    int recalcCount = 0;
    // One bit per leader age; 8 bits under "leadersMixRule" (the upper 4 for expansion leaders)
    uint8_t leaderAgeUsed = 0;
    uint8_t leaderAgeBits = 0;
    int corruptionPaidResources = 0;
    int corruptionPaidFood = 0;
    int foodShortage = 0;
    int colonizationBonus = 0;
    std::vector<PactRef> pacts;
    bool tradeRouteUsed = false;
    // The permission to count the trade-routes exchange: on at rest; cost
    // texts and the opponents' searches switch it off for a moment.
    bool tradeRouteAvailable = true;
    bool militaryForCivilUsed = false;
    bool secondPoliticalActionUsed = false;
    bool crossUpgradeDone = false;
    bool mirvayneExpansionUsed = false;
    bool olympicsDeclared = false;
    bool olympicGames = false;
    bool linerUsed = false;
    int halstrenOption = 0;
    bool irmestaUsed = false;
    // The aggression resolution added a question to the loser's queue: the
    // phase advance after the attacker's decision keeps the pending answer.
    bool followUpRaised = false;
    bool silkRoadUsed = false;
    bool pretolinDiscountUsed = false;
    bool harvardUsed = false;
    bool buildDiscount = false;
    int tovarikState = 0;
    int specialTechCounter = 0;
    bool sulkiroBonusGranted = false;
    bool sorivaneBonusGranted = false;
    bool gundrellFlag = false;
    int gundrellResources = 0;
    bool leaderReplaced = false;
    bool tacticPlayed = false;
    bool louvreUsed = false;
    bool redCrossUsed = false;
    int redCrossUses = 0;
    bool aggressionMark = false;
    std::vector<UnresolvedActionRef> questions;
    std::vector<UnresolvedActionRef> wars;
    int currentQuestion = 0;
    std::vector<AnswerOption> answers;
    int louvreTokens = 0;
    int spornalScratch = -1;
    Player* chosenOpponent = nullptr;
    const CardDefinition* kidnappedCard = nullptr;

    // --- construction and lifetime --------------------------------------
    PlayerImage();
    PlayerImage(const PlayerImage& source);
    PlayerImage& operator=(const PlayerImage& source);
    ~PlayerImage();

    // Presets the grid's cards, clears science and culture, sizes the leader-age bits
    void Reset();
    // Clears the per-turn marks and flags at the start of the player's turn
    void ResetTurn();
    // A copy of the source, reusing a pooled image when one is free. The
    // source handle is dropped at the end.
    static Vesk::RefPtr<PlayerImage> CopyFromPool(PlayerImagePool& pool, Vesk::RefPtr<PlayerImage> source);
    static void Release(PlayerImage* image) { Vesk::Release(image); }

    // --- queries --------------------------------------------------------
    void PutCardInPlay(const CardDefinition* card);
    Player* GetPlayer() const { return player; }

    const CardDefinition* GetCivilHandCard(int index) const;
    const MilitaryCardDefinition* GetMilitaryHandCard(int index) const;
    int FindCivilHandIndex(const CardDefinition* card) const;
    int FindMilitaryHandIndex(const MilitaryCardDefinition* card) const;
    int FindUsableHandIndex(const CardDefinition* card) const;
    const CardDefinition* FindUsableActionCard(int actionKind, int age) const;
    const CardDefinition* FindWonderInHand() const;
    int CountHandCategories() const;
    int GetCivilHandLimit() const;
    int GetMilitaryHandLimit() const;
    int GetUsableMilitaryActions() const;
    int GetMilitaryActionsForCards() const;
    int CountMilitaryCardsOfTypeN() const;
    int CountMilitaryCardsOfAge(int age) const;
    std::vector<int> CountMilitaryCardsByAge() const;

    int GetCivilActions() const { return substituteActive ? substituteCivilActions : civilActions; }
    int GetCivilActionsTotal() const { return civilActions + usedCivilActions; }
    int GetMilitaryActions() const { return militaryActions; }
    int GetMilitaryActionsTotal() const { return militaryActions + usedMilitaryActions; }
    int GetArmyActionLimit() const;

    TechSlot* FindTechSlot(const CardDefinition* card);
    const TechSlot* FindTechSlot(const CardDefinition* card) const;
    TechSlot* GetTechSlot(const CardDefinition* card);
    const TechSlot* GetTechSlot(const CardDefinition* card) const;
    const TechSlot* GetFirstSlotOfArea(const CardDefinition* card) const;
    TechSlot& Slot(int area, int age) { return techSlots[SlotIndex(area, age)]; }
    const TechSlot& Slot(int area, int age) const { return techSlots[SlotIndex(area, age)]; }
    int CountInArea(int area) const;
    int SumSlotCounts(int firstSlot, int n) const;
    int CountProductionWorkers() const;
    int CountUrbanBuildings() const;
    int CountUnits() const;
    int SumAgeWeightedCount(int area) const;
    int SumAgeWeightedUrban() const;
    int SumAgeWeightedUnits() const;
    int SumSpecialTechAges() const;
    int CountSpecialTechs() const;
    int GetHighestAge(int area) const;
    int GetHighestDevelopedAge(int area) const;
    int GetHighestUnitAge() const;
    int GetHighestLabOrMineAge() const;
    int GetHighestLabOrLibraryAge() const;
    const TechSlot* FindCostliestUrbanSlot(int maxAge) const;
    int CountTechnologiesOfAge(int age) const;
    int CountUnitKinds() const;
    int CountUrbanKinds() const;

    int CountWonders() const;
    const CardDefinition* FindCompletedWonder(CardKey baseKey) const;
    int GetWonderStagesLeft() const;
    int GetWonderStagesCost(int n) const;
    int GetWonderStagesCostWith(int n, const CardDefinition* actionCard) const;
    int GetStagesPerAction() const;

    Pact* FindPact(const char* pactId) const;
    Pact* FindPact(CardKey pact) const;
    Pact* FindOwnPact() const;
    UnresolvedAction* FindOwnWar() const;
    UnresolvedAction* GetFirstWar() const;
    UnresolvedAction* GetFirstUnresolvedAction() const;
    UnresolvedAction* GetCurrentQuestion() const;
    UnresolvedAction* FindQuestion(int type, const MilitaryCardDefinition* card) const;
    UnresolvedAction* FindQuestionById(int type, const char* cardId) const;
    const std::vector<AnswerOption>& GetAnswers() const { return answers; }
    Vesk::String GetStartSetting(const char* name) const;

    // Token gains (these change the image): the food or resources placed
    int GainFoodTokens(int amount);
    int GainResourceTokens(int amount);
    // Spending from the cards (change the image): what was paid
    int SpendFood(int amount);
    int SpendResources(int amount);

    // --- card-presence predicates ----------------------------------------
    bool HasLeader(const char* id) const;
    bool HasLeader(CardKey leader) const;
    bool HasWonder(const char* id) const;
    bool HasWonder(CardKey wonder) const;
    bool IsCompletedWonder(const CardDefinition* card) const;
    bool HasUnfinishedWonder() const { return unfinishedWonder != nullptr; }
    bool HasWonderInHand() const;
    bool HasInHand(const char* id) const;
    bool HasInHand(const Vesk::String& id) const { return HasInHand(id.CStr()); }
    bool HasInHand(CardKey card) const;
    bool HasCardInHand(const CardDefinition* card) const;
    bool IsUsableInHand(const CardDefinition* card) const;
    bool IsHandEntryUsable(const CivilHandEntry& entry) const;
    bool HasTechnology(const CardDefinition* card) const;
    bool HasCardInHandOrPlay(const CardDefinition* card) const;
    bool HasFreeWorkers() const { return freeWorkers > 0; }
    bool HasStartSetting(const char* name) const;

    bool HasPact(const char* pactId) const { return FindPact(pactId) != nullptr; }
    bool IsPactSideA(const char* pactId) const;
    bool IsPactSideB(const char* pactId) const;
    bool HasPact(CardKey pact) const { return FindPact(pact) != nullptr; }
    bool IsPactSideA(CardKey pact) const;
    bool IsPactSideB(CardKey pact) const;
    bool HasOpenBordersWith(const Player* other) const;
    bool IsTourismPartner(const Player* other) const;

    bool HasQuestion(const UnresolvedAction* action) const;
    bool HasOpenQuestions() const { return currentQuestion < (int)questions.size(); }
    bool HasWar(const UnresolvedAction* war) const;
    bool HasWars() const { return !wars.empty(); }
    bool HasOwnPact() const { return FindOwnPact() != nullptr; }

    bool HasLeaderOfAgeBeenPlayed(const CardDefinition* leaderCard) const;
    bool HasAnyLeaderBeenPlayed() const { return (leaderAgeUsed & 0x0F) != 0; }

    bool CanUseSilkRoad() const;
    // An action card's first effect, one more while SILK_ROAD's benefit is there.
    int GetActionBonus(const CardDefinition* actionCard) const;
    bool CanUseRedCross() const;
    bool CanTargetAnyPlayer(const MilitaryCardDefinition* card, bool ignoreCost) const;
    bool HasUnusedOptions() const;
    int GetUprisingMargin() const;
    // Food the coming production and upkeep would leave unpaid (0 when none)
    int ComputeFamine() const;
    bool IsContent() const;
    Vesk::String GetRaisePopulationDisabledReason() const;

    bool IsLeaderBrenkoth() const { return HasLeader(CardKey::BRENKOTH); }
    bool IsLeaderMervidoSodreval() const { return HasLeader(CardKey::MERVIDO_SODREVAL); }
    bool IsLeaderDervantHalstren() const { return HasLeader(CardKey::DERVANT_HALSTREN); }
    bool IsLeaderQuelmaro() const { return HasLeader(CardKey::QUELMARO); }
    bool IsLeaderTorbisFelnor() const { return HasLeader(CardKey::TORBIS_FELNOR); }
    bool IsLeaderEstrivaLoskende() const { return HasLeader(CardKey::ESTRIVA_LOSKENDE); }
    bool IsLeaderFornavel() const { return HasLeader(CardKey::FORNAVEL); }
    bool IsLeaderObrimaSpornal() const { return HasLeader(CardKey::OBRIMA_SPORNAL); }
    bool IsLeaderDovrinPaskuven() const { return HasLeader(CardKey::DOVRIN_PASKUVEN); }
    bool IsLeaderYorlDravok() const { return HasLeader(CardKey::YORL_DRAVOK); }
    bool IsLeaderTevroDombrel() const { return HasLeader(CardKey::TEVRO_DOMBREL); }
    bool IsLeaderTarvushUdrim() const { return HasLeader(CardKey::TARVUSH_UDRIM); }
    bool IsLeaderTolvarekAny() const { return HasLeader(CardKey::TOLVAREK) || HasLeader(CardKey::TOLVAREK_2); }
    bool IsLeaderTolvarek() const { return HasLeader(CardKey::TOLVAREK); }
    bool IsLeaderKostrela() const { return HasLeader(CardKey::KOSTRELA); }
    bool IsLeaderTasmiroDaJolbrek() const { return HasLeader(CardKey::TASMIRO_DA_JOLBREK); }
    bool IsLeaderAbrethKelotra() const { return HasLeader(CardKey::ABRETH_KELOTRA); }
    bool IsLeaderOmbarTalkune() const { return HasLeader(CardKey::OMBAR_TALKUNE); }
    bool IsLeaderZumeldo() const { return HasLeader(CardKey::ZUMELDO); }
    bool IsLeaderOrmestil2() const { return HasLeader(CardKey::ORMESTIL_2); }
    bool IsLeaderOltrisKadvorn() const { return HasLeader(CardKey::OLTRIS_KADVORN); }
    bool IsLeaderBelvamor() const { return HasLeader(CardKey::BELVAMOR); }
    // Either version of these leaders is in play.
    bool HasLeaderQuendras() const
    {
        return HasLeader(CardKey::VAUDREL_QUENDRAS) || HasLeader(CardKey::VAUDREL_QUENDRAS_2);
    }
    bool HasLeaderOstrefo() const
    {
        return HasLeader(CardKey::TIRAKUN_OSTREFO) || HasLeader(CardKey::TIRAKUN_OSTREFO_2);
    }
    bool HasLeaderHorvante() const
    {
        return HasLeader(CardKey::KEMBRALT_HORVANTE) || HasLeader(CardKey::KEMBRALT_HORVANTE_2);
    }
    bool IsLeaderDebranilSelmardo() const { return HasLeader(CardKey::DEBRANIL_SELMARDO); }
    bool IsLeaderBresko() const { return HasLeader(CardKey::BRESKO); }
    bool IsLeaderHormak() const { return HasLeader(CardKey::HORMAK); }
    // The opponents' leader tests (either version of a leader where it has two)
    static bool HasLodvanGrompel(const PlayerImage& image);
    static bool HasOsmindra(const PlayerImage& image) { return image.HasLeader(CardKey::OSMINDRA); }
    static bool HasHeskuVorlu(const PlayerImage& image) { return image.HasLeader(CardKey::HESKU_VORLU); }
    static bool HasPradolet(const PlayerImage& image) { return image.HasLeader(CardKey::PRADOLET); }
    static bool HasOrmestil(const PlayerImage& image);
    static bool HasOsperinTraskell(const PlayerImage& image);
    static bool HasTovarik(const PlayerImage& image) { return image.HasLeader(CardKey::TOVARIK); }
    static bool HasSulkiro(const PlayerImage& image) { return image.HasLeader(CardKey::SULKIRO); }

    // --- costs -------------------------------------------------------------
    // "No cost possible" of the upgrade and action-card variants
    static constexpr int kNoCost = -1;

    int GetBuildCost(const CardDefinition* card) const;
    int GetBuildCostWith(const CardDefinition* card, const CardDefinition* actionCard) const;
    int GetUpgradeCost(const CardDefinition* from, const CardDefinition* to, const CardDefinition* actionCard) const;
    int GetScienceCost(const CardDefinition* card, bool revolution, bool noPact = false) const;
    int GetScienceLack(const CardDefinition* card, bool revolution) const;
    int GetResourceLack(int cost, const CardDefinition* card) const;
    int GetFoodLack(int amount) const;
    int GetPopulationCost() const;
    int GetFoodConsumption() const;
    int GetCardTakingCost(const CardDefinition* card, int rowPosition) const;
    int GetUrbanLimit() const;
    int GetAcropolisGovernmentDiscount() const;
    int GetBreskoDiscount(const CardDefinition* card) const;
    int GetSerravinDiscount(const CardDefinition* card) const;
    int GetActionCardValue(const CardDefinition* actionCard) const;
    int GetActionCardEffect(const CardDefinition* card, int index) const;

    // Token-bank tables
    static int FoodConsumptionFor(int yellowTokens);
    static int CorruptionFor(int blueTokens);
    static int PopulationCostFor(int yellowTokens);
    static int RowPositionCost(int position);

    // --- happiness ---------------------------------------------------------
    // The happy faces the yellow bank alone asks for, before any wonder
    // lowers the requirement.
    static int RequiredHappinessFor(int yellowTokens);
    int GetRequiredHappiness() const;
    double GetRequiredHappinessAt(double yellowTokens) const;
    int GetUnhappyWorkers() const;
    int GetHappinessSurplus() const;
    // false when the card database lacks the card
    bool GetOmbrielValue(int* value) const;
    Vesk::String GetLeaderCultureHint() const;

    // --- strength ----------------------------------------------------------
    int GetAggressionStrength(const PlayerImage* defender, const MilitaryCardDefinition* card) const;
    int GetDefenceStrength(const PlayerImage* attacker, bool plain) const;
    int GetStrengthAgainst(const Player* other) const;
    int GetWarStrength(const Player* opponent) const;
    int GetColonizationStrength(bool all, bool byAge) const;
    int GetDefenceCardBonus(bool allCards) const;
    int GetColonizationCardBonus(bool all, bool byAge) const;
    int GetAggressionCost(const MilitaryCardDefinition* card, const PlayerImage* target) const;
    int GetHimejiDefenceBonus(bool rulesFlag) const;
    std::vector<int> GetTacticArmies(int mode) const;
    Player* GetDravokOpponent() const;

    // --- army formation ----------------------------------------------------
    void BuildUnitTable(const MilitaryCardDefinition* tacticCard, int mode, UnitTable& table) const;
    // Forms the armies; under OBRIMA_SPORNAL tries one extra unit (spornalScratch records it)
    void FormArmies(const MilitaryCardDefinition* tacticCard, int improved, const UnitTable& table, Armies& armies);
    int ComputeTacticStrength(const MilitaryCardDefinition* tacticCard, int improved, const UnitTable& table,
                              bool explain);
    int GetTacticStrength(int mode, bool explain);
    int GetPlainTacticStrength(int mode);
    int GetTacticStrengthOf(const MilitaryCardDefinition* tacticCard, int improved, int mode, bool explain);
    std::vector<int> GetUnitsMissingForArmy(const MilitaryCardDefinition* tacticCard, const UnitTable& table,
                                            const Armies& armies) const;
    int ComputeUnitStrength(int mode) const;
    // The best strength gain a tactic from the hand or the table would give now
    int FindBestTacticGain(const MilitaryCardDefinition** card, bool* fromHand);

    // --- culture and science (explain: one "det-" line per term) ------------
    int ComputeCulture(bool explain) const;
    int ComputeBuildingCulture(bool explain) const;
    int ComputeTempleCulture(bool explain) const;
    int ComputeLibraryCulture(bool explain) const;
    int ComputeTheaterCulture(bool explain) const;
    int ComputeLabCulture(bool explain) const;
    int ComputeArenaCulture(bool explain) const;
    int ComputeTraskellCulture(bool explain) const;
    int ComputeGovernmentCulture(bool explain) const;
    int ComputeWonderCulture(bool explain) const;
    int ComputeLeaderCulture(bool explain) const;
    int ComputePactCulture(bool explain) const;
    int GetFelnorCulture() const;
    int GetOrmestilCulture() const;
    int CountHappinessSources() const;
    int GetSpornalCulture() const;
    Vesk::String ExplainCulture() const;
    int ComputeScience(bool explain) const;
    int ComputeBuildingScience(bool explain) const;
    Vesk::String ExplainScience() const;

    // --- food, resources and happiness ---------------------------------------
    int ComputeFood(bool explain) const;
    int ComputeResources(bool explain) const;
    int ComputeMineResources(bool explain) const;
    int ComputeDombrelLabResources(bool explain) const;
    int ComputeHappiness(bool explain) const;
    int ComputeTempleHappiness(bool basilica, bool explain) const;
    int ComputeTheaterHappiness(bool basilica, bool explain) const;
    int ComputeArenaHappiness(bool basilica, bool explain) const;
    int ComputeWonderHappiness(bool basilica, bool explain) const;
    int ComputeWoltrimLabHappiness(bool basilica, bool explain) const;
    Vesk::String ExplainFood() const;
    Vesk::String ExplainResources() const;
    Vesk::String ExplainHappiness() const;
    int ComputeFoodStock() const;
    int ComputeResourceStock() const;
    int CountBlueTokens() const;
    int GetEffectivePopulation() const;
    // Trial placement of the LOUVRE tokens; every token and bank is restored
    int GetLouvreResourceGain();
    int ComputeColonizationBonus() const;
    // ST_PETERS_BASILICA or its variant is completed
    bool HasBasilica() const;

    // --- military strength ----------------------------------------------------
    int ComputeStrength(bool explain, int mode);
    Vesk::String ExplainStrength();
    int ComputeArenaStrength(bool explain) const;
    int ComputeIrmestaStrength(bool explain) const;

    // --- board-model operations of the transactions ---------------------------
    bool HasLowerWorkedSlot(const CardDefinition* card) const;
    bool IsCooperationPartnerOutOfScience() const;
    bool IsLeaderAgeUsed(int bit) const;
    int GetBuildableWonderStages(bool ignoreCost) const;
    int ComputeCorruptionPayment(int* fromResources, int* fromFood) const;
    int RefreshFoodStock();
    int RefreshResourceStock();
    // Stores every rate of the board; returns the resource rate
    int Recalculate();
    void RemoveCivilHandEntry(int index);
    void RemoveMilitaryCard(int index);
    void RemoveColonyAt(int index);
    void RemoveColony(const MilitaryCardDefinition* card);
    void ClearLeader();
    void SetLeader(const CardDefinition* card);
    void SetTactic(const MilitaryCardDefinition* card, bool improved);
    void RemoveFromPlay(const CardDefinition* card);
    bool RemovePact(const MilitaryCardDefinition* card);
    void RemoveQuestion(const UnresolvedAction* action);
    void ReplaceCompletedWonder(const CardDefinition* oldWonder, const CardDefinition* newWonder);
    void ReturnTokensFromCards(int n);
    void ReturnWonderTokens(int n);
    void PutTokenOnLouvre();
    void UncompleteLastWonder();
    void RefundCivilAction();
    void RefundMilitaryAction();
    void ClearSacrificeSelection();

    // --- production, consumption and corruption -------------------------------
    int ProduceFood();
    int ProduceResources();
    int PayConsumption();
    int PayCorruption();
    void TakeLouvreToken();
    void CompleteUnfinishedWonder();
    // Food (resources) gained through the change items of the transaction, with
    // the game-log line "prefix + gain" and a shortage line; answers what was placed
    int AddFoodGainWithLog(Transaction& transaction, const Vesk::String& prefix, int amount, bool withLog);
    int AddResourceGainWithLog(Transaction& transaction, const Vesk::String& prefix, int amount, bool withLog);

    // --- legality ----------------------------------------------------------
    bool HasCivilActions(int n) const;
    bool HasMilitaryActions(int n) const { return militaryActions >= n; }
    bool CanUseMilitaryActionAsCivil() const;
    bool HasExtraPoliticalAction() const;
    bool CanSpendRevolutionActions() const;

    bool CanUseTradeRoutes() const;
    bool CanPayFoodWithResource() const;
    bool CanPayResourceWithFood() const;
    int GetExtraPoolFor(const CardDefinition* card) const;
    bool CanPayFood(int n) const;
    bool CanPayResources(int n, const CardDefinition* card) const;
    bool CanPayFoodAndResources(int f, int r, const CardDefinition* card, bool noPlain) const;
    bool CanPayScience(const CardDefinition* card, bool revolution) const;

    bool IsActionAvailableFor(const CardDefinition* card) const;
    bool CanBuildWith(const CardDefinition* card, const CardDefinition* actionCard, bool ignoreCost) const;
    bool CanBuild(const CardDefinition* card, bool ignoreCost) const { return CanBuildWith(card, nullptr, ignoreCost); }
    bool CanBuildIncludingActionCards(const CardDefinition* card, bool ignoreCost);
    bool CanBuildAnything(bool ignoreCost);
    bool IsUnderUrbanLimitForArea(int area) const;
    bool IsUnderUrbanLimit(const CardDefinition* card) const;
    bool CanDestroy(const CardDefinition* card) const;
    bool CanIncreasePopulation(bool ignoreFood) const;

    bool CanUpgradeWith(const CardDefinition* from, const CardDefinition* to, const CardDefinition* actionCard,
                        bool ignoreCost) const;
    bool CanUpgrade(const CardDefinition* from, const CardDefinition* to, bool ignoreCost) const
    {
        return CanUpgradeWith(from, to, nullptr, ignoreCost);
    }
    bool CanUpgradeFrom(const CardDefinition* card, bool ignoreCost) const;
    bool CanUpgradeFromWith(const CardDefinition* card, const CardDefinition* actionCard, bool ignoreCost) const;
    bool CanUpgradeTo(const CardDefinition* card, bool ignoreCost) const;
    bool CanUpgradeIncludingActionCards(const CardDefinition* from, const CardDefinition* to, bool ignoreCost);
    bool CanUpgradeFromIncludingActionCards(const CardDefinition* card, bool ignoreCost);

    bool CanBuildWonderStage(const CardDefinition* actionCard, bool ignoreCost) const;
    bool CanBuildWonderStages(int n, bool ignoreCost) const;
    bool CanPayWonderStages(const CardDefinition* wonder, int n, const CardDefinition* actionCard) const;
    bool IsUnusedRedCross(const CardDefinition* card) const;

    bool CanDevelopTechnology(const CardDefinition* card, bool revolution, bool ignoreCost,
                              bool ignoreCooperation) const;
    bool CanPlayLeader(const CardDefinition* card) const;
    bool CanPlayCivilCard(const CardDefinition* card, int handIndex, bool ignoreCost);
    bool CanPlayActionCard(const CardDefinition* actionCard, int handIndex, bool ignoreCost);
    bool CanRevoltWithSelmardo(bool ignoreCost) const;
    bool CanPlayMilitaryCard(const MilitaryCardDefinition* card, bool ignoreCost) const;

    bool CanUseLeaderLabDiscount(const CardDefinition* card) const;
    bool CanUseGrompelUpgrade() const;
    bool HasHalstrenUnitBonus() const;
    bool CanUseHarvard() const;
    bool CanUseOceanLiner() const;
    bool CanUseLouvre() const;
    bool CanUseTraskellPairing(const CardDefinition* card) const;
    bool IsUnderHandLimit() const;
    bool CanTakeCard(const CardDefinition* card) const;
    // A trial gain of the resources, then the food; the amounts gained go to the outputs
    bool CanGainFully(int foodAmount, int resourceAmount, int* foodGained = nullptr, int* resourcesGained = nullptr);

    // Aggressions and wars against a target's board model
    int GetHostileCardCost(const MilitaryCardDefinition* card, const PlayerImage* target) const
    {
        return GetAggressionCost(card, target);
    }
    bool CanPlayHostileCard(const MilitaryCardDefinition* card, const PlayerImage* target, bool ignoreCost) const;
    bool CanPlayAggression(const MilitaryCardDefinition* card, const PlayerImage* target, bool ignoreCost) const;
    bool CanDeclareWar(const MilitaryCardDefinition* card, const PlayerImage* target, bool ignoreCost) const;
    bool CanPlayAggressionWithAllActions(const MilitaryCardDefinition* card, const PlayerImage* target) const;
    bool CanDeclareWarWithAllActions(const MilitaryCardDefinition* card, const PlayerImage* target) const;
    bool CanDefendAgainst(const PlayerImage* attacker, const MilitaryCardDefinition* card, bool anyCard) const;
    bool CanReachDefence(const PlayerImage* attacker, int needed, bool anyCard) const;

    // The leader YOSTRAM_VELMORA's special build
    bool CanUseVelmoraOn(const CardDefinition* card, bool ignoreCost, bool tradeRoute) const;
    bool CanUseVelmoraAnywhere(bool ignoreCost) const;

    // --- payments and gains as change items (PlayerImagePayments.cpp) -------------
    // Payments and gains are worked out on the image on trial and restored;
    // only the items they append change anything, once applied.
    void SpendCivilActions(Transaction& transaction, int n, bool withTrace) const;
    void AddResourcePayment(Transaction& transaction, int n);
    void AddFoodPayment(Transaction& transaction, int n);
    void PayResourcesWithExchange(Transaction& transaction, int n, bool exchange);
    int AddResourceGain(Transaction& transaction, int n);
    int AddFoodGain(Transaction& transaction, int n);
    void AddFoodAndResourceGain(Transaction& transaction, int food, int resources, int* foodGained,
                                int* resourcesGained);
    // Answers how many of the n tokens were missing on the cards
    int AddBlueTokenLoss(Transaction& transaction, int n, int* foodLost, int* resourcesLost) const;
    void AddBlueBankChange(Transaction& transaction, int n, bool withLog) const;
    void AddYellowBankChange(Transaction& transaction, int n, bool withLog) const;
    // The amount of the cost covered by the pool (the cost is lowered by it)
    int SpendUnitResourcePool(Transaction& transaction, const CardDefinition* card, int& cost, bool exchange) const;
    int SpendUrbanResourcePool(Transaction& transaction, const CardDefinition* card, int& cost, bool exchange) const;
    void AddActionCardPlay(Transaction& transaction, const CardDefinition* actionCard, int handIndex, bool withLog,
                           int choice) const;
    void AddKidnappingBonus(Transaction& transaction, const CardDefinition* card, bool withLog) const;
    // Board-model changes of the appliers
    void AddCivilActions(int n);
    void AddMilitaryActions(int n);

    // --- action cards and the action-cost mark-up (ActionCardTransaction.cpp) ------
    Transaction& ActionCardTransaction(Transaction& transaction, const CardDefinition* actionCard,
                                       int actionCardIndex, bool explain, bool takeFood);
    static Vesk::String& FormatActionCost(Vesk::String& out, int civil, int military);
    Vesk::String& FormatCivilActionCost(Vesk::String& out, int n) const;
    Vesk::String& FormatMilitaryActionCost(Vesk::String& out, int n) const;

    // --- taking a card from the card row (TakeCardTransaction.cpp) -----------------
    Transaction& CardTakingTransaction(Transaction& transaction, const CardDefinition* card, int rowPosition,
                                       bool throughLeader, bool withLog);
    bool CanTakeCardAt(const CardDefinition* card, int rowPosition) const;

    // --- pending questions, answers, aggressions and wars (LegalAnswers.cpp, ...) ---
    // Fills answers for the first question; other is the second board some
    // questions read (the loser of an aggression, the victim of a terror act)
    void BuildAnswers(PlayerImage* other, bool withTexts);
    void AddBuildAnswer(int slot);
    void AddBuildingAnswers(const PlayerImage& board, bool units, bool farmsAndMines, bool urban, int highestAge);
    void ListShortageAnswers(bool withLabels, const UnresolvedAction& question);
    Transaction& RavageWonderTransaction(Transaction& transaction, const CardDefinition* wonder, bool explain,
                                         const Vesk::String& linePrefix);
    // The answer at answerIndex of answers, applied; a bad index gives an empty record
    Transaction& ApplyAnswer(Transaction& transaction, UnresolvedAction& question, int answerIndex, bool withTexts);
    Transaction& VordanikConquestTransaction(Transaction& transaction, bool explain);
    Transaction& MirvayneExpansionTransaction(Transaction& transaction, bool explain);
    Transaction& PradoletOlympicsTransaction(Transaction& transaction, bool explain);
    Transaction& LouvreUseTransaction(Transaction& transaction, bool explain);
    Transaction& PlayAggressionOrWar(Transaction& transaction, const MilitaryCardDefinition* card, int handIndex,
                                     Player* target, const CardDefinition* himejiUnit, bool withLog);
    Transaction& AddAggressionDefence(Transaction& transaction, const MilitaryCardDefinition* card,
                                      const std::vector<int>& defenceCards, const CardDefinition* unit, bool withLog);
    Transaction& HimejiAggressionSacrifice(Transaction& transaction, const CardDefinition* unit, bool attacker,
                                           bool explain);
    Transaction& HimejiWarSacrifice(Transaction& transaction, const CardDefinition* unit, bool explain);
    Transaction& TovarikDecisionTransaction(Transaction& transaction, int choice, bool explain);
    // True when the aggression goes on in a question
    bool ResolveAggression(Transaction& transaction, const MilitaryCardDefinition* card, PlayerImage& loser,
                           bool forced, int attackerStrength, bool withTexts);
    // The winner of a war over technology may take one of the loser's special
    // technologies that he does not have and whose science cost is within the amount
    static bool CanTakeTechnology(int amount, const PlayerImage& winner, const PlayerImage& loser);
    Transaction& ResolveTechnologyWar(Transaction& transaction, UnresolvedAction& war, PlayerImage& loser,
                                      bool colonization, bool civil, bool military, bool construction,
                                      bool withTexts);
    Transaction& DestroyingTransaction(Transaction& transaction, const CardDefinition* card, bool withLog);
    Transaction& DiscardMilitaryCards(Transaction& transaction, const std::vector<int>& indices, bool markBonusCards,
                                      bool withLog);
    Transaction& LoseColony(Transaction& transaction, int colonyIndex, bool withLog);
    void AddBigIndentedLine(Transaction& transaction, const Vesk::String& line) const;
    void AddJoinedLine(Transaction& transaction, const Vesk::String& first, const Vesk::String& second) const;
    // --- end of pending questions, answers, aggressions and wars ---------------------

    // --- small model operations used by the predicates' trials ----------------
    void SaveTokenState();
    void RestoreTokenState();

    // --- board-model mutators (no rules checks; the lists keep their order) -----
    // A negative position (or one past the end) appends
    void AddCardToHand(const CardDefinition* card, bool takenThisTurn, int position);
    void AddMilitaryCardToHand(const MilitaryCardDefinition* card, int position);
    void AddColony(const MilitaryCardDefinition* card, int position);
    // A new pact; the partner's image takes the same one (the overload below).
    Pact* AddPact(const MilitaryCardDefinition* card, Player* sideA, Player* sideB, Player* offeredBy);
    void AddPact(Pact* pact);
    void AddWonderStages(int n);
    void AddAnswer(const AnswerOption& answer);
    void ClearAnswers();
    // Queues by priority; returns the position among wars and questions
    int AddQuestion(UnresolvedAction* question);
    // As the second question; returns the number of wars + 1
    int AddQuestionSecond(UnresolvedAction* question);
    void AddQuestionFirst(UnresolvedAction* question);

    // --- lasting effects of governments, leaders, wonders and colonies ----------
    void AddCardSwapEffects(Transaction& transaction, const CardDefinition* newCard, const CardDefinition* oldCard,
                            bool revolution, bool explain);
    void GainTerritoryEffects(Transaction& transaction, const MilitaryCardDefinition* colony, bool explain);
    void LoseTerritoryEffects(Transaction& transaction, const MilitaryCardDefinition* colony, bool explain);
    void ApplyLeaderLeaveEffects(Transaction& transaction, bool explain);
    // The culture BRESKO gives when leaving; items only with a transaction
    int ScoreBreskoLeave(Transaction* transaction, bool explain);
    void AddWonderStageEffects(Transaction& transaction, const CardDefinition* wonder, int stages, bool explain,
                               Player* owner);
    // The culture a completed wonder scores; items only with a transaction
    int ScoreCompletedWonder(Transaction* transaction, const CardDefinition* wonder, bool explain);
    void AddColosseumCulture(Transaction& transaction, const CardDefinition* card, bool explain);
    bool IsColosseumCard(const CardDefinition* card) const;
    void AddToseldaBonus(Transaction& transaction, bool explain);

    // --- cost texts of the log lines (assign to out and return it) ---------------
    Vesk::String& FormatPopulationCost(Vesk::String& out, int food, bool useTradeRoutes) const;
    Vesk::String& FormatResourceCost(Vesk::String& out, int resources, bool useTradeRoutes) const;
    Vesk::String& FormatFoodAndResourceCost(Vesk::String& out, int food, int resources, bool useTradeRoutes) const;
    Vesk::String& FormatCostText(Vesk::String& out, int food, int resources, bool useTradeRoutes) const;
    // How much of a special resource pool a payment of cost used
    void AddUnitPoolLines(Transaction& transaction, int used, int cost) const;
    void AddUrbanPoolLines(Transaction& transaction, int used, int cost) const;

    // --- transactions of development ----------------------------------------------
    Transaction& TechPlayingTransaction(Transaction& transaction, const CardDefinition* technology, bool revolution,
                                        const CardDefinition* actionCard, int actionCardIndex,
                                        bool useLeaderAbility, bool explain);
    Transaction& PopulationIncreasingTransaction(Transaction& transaction, const CardDefinition* actionCard,
                                                 int actionCardIndex, bool explain, bool useTradeRoutes);
    Transaction& BuildingTransaction(Transaction& transaction, const CardDefinition* card,
                                     const CardDefinition* actionCard, int handIndex, bool throughLeader,
                                     bool withLog, bool tradeRoute);
    Transaction& UpgradingTransaction(Transaction& transaction, const CardDefinition* source,
                                      const CardDefinition* target, const CardDefinition* actionCard,
                                      int actionCardIndex, bool useLeaderAbility, bool explain, bool useTradeRoutes);
    Transaction& WonderBuildingTransaction(Transaction& transaction, int stages, const CardDefinition* actionCard,
                                           int actionCardIndex, bool explain, bool useTradeRoutes,
                                           Player* otherPlayer);
    // On the image whose unfinished wonder is now complete
    void RecordWonderCompletion(Transaction& transaction, bool explain);
    Transaction& LeaderPlayingTransaction(Transaction& transaction, const CardDefinition* leaderCard,
                                          const CardDefinition* targetWonder, bool payWithMilitaryAction,
                                          bool explain);

    // --- tactics, leaders' own moves, colonies, events and politics ---------------
    Transaction& TacticCopyingTransaction(Transaction& transaction, const MilitaryCardDefinition* tactic,
                                          bool improved, bool explain);
    Transaction& TacticPlayingTransaction(Transaction& transaction, const MilitaryCardDefinition* tactic,
                                          int handIndex, bool explain);
    Transaction& WoltrimTechPlayingTransaction(Transaction& transaction, const CardDefinition* technology,
                                               bool revolution, const CardDefinition* actionCard,
                                               int actionCardIndex, bool explain);
    Transaction& VelmoraTransaction(Transaction& transaction, const CardDefinition* card, bool withLog,
                                    bool tradeRoute);
    Transaction& HalstrenTransaction(Transaction& transaction, int option, bool withLog);
    Transaction& InstantColonyTransaction(Transaction& transaction, const MilitaryCardDefinition* territory,
                                          int handIndex, bool throughLeader, bool withLog);
    // mode 0: the colonisation auction, 1: ZORVENIK_PELDRAMO, 2: SUEZ
    Transaction& AddColonyGains(Transaction& transaction, const MilitaryCardDefinition* territory, int mode,
                                bool withLog);
    bool CanSelectForColonisation(const MilitaryCardDefinition* card) const;
    Transaction& EventPlayingTransaction(Transaction& transaction, const MilitaryCardDefinition* eventCard,
                                         int handIndex, bool explain);
    Transaction& PoliticsPassTransaction(Transaction& transaction, bool explain);
    Transaction& LinerTransaction(Transaction& transaction, bool explain);
    Transaction& PactCancellationTransaction(Transaction& transaction, bool explain);
    // --- end tactics, leaders' own moves, colonies, events and politics -----------

    // --- the image and the table: loading, the consistency check, small operations ---
    // Fills the board places, banks and actions from the player's board on the table
    void LoadFromTable();
    // The model agrees with the table; takes the table's special technologies over
    bool MatchesTable();
    // One line per difference between the model's hands and the table's
    void ReportHandDifferences(Vesk::String& report) const;
    // One line per board place and bank where the model and the table differ
    void ReportBoardDifferences(Vesk::String& report) const;
    bool SlotMatches(const TechSlot& slot, const CardInstance* tableCard) const;
    static bool SameCard(const CardDefinition* card, const CardInstance* tableCard);
    void SaveMineAndLabTokenState();
    void SaveTokenState2();
    void RestoreTokenState2();
    void UseCivilAction();
    void UseMilitaryAction();
    void SetUnfinishedWonder(const CardDefinition* card);
    void ClearUnfinishedWonder() { unfinishedWonder = nullptr; }
    void MarkLeaderAge(const CardDefinition* leaderCard, bool set);
    // Removes the entry only when it holds the card
    void RemoveCivilHandEntry(int index, const CardDefinition* card);
    void SetOlympicGames(bool value) { olympicGames = value; }
    // --- end the image and the table -------------------------------------------------

private:
    void CopyFrom(const PlayerImage& source);
    bool IsSessionOption(const char* name) const;
    bool CanPlayUrbanSlotBuild(int area, int age, bool ignoreCost);
    bool CanPlayUrbanSlotUpgrade(int area, int age, bool ignoreCost);
    void FormArmiesPlain(const MilitaryCardDefinition* tacticCard, const UnitTable& table, Armies& armies) const;
    int ValueArmies(const MilitaryCardDefinition* tacticCard, int improved, const Armies& armies) const;
    void ExplainArmies(const MilitaryCardDefinition* tacticCard, int improved, const Armies& armies) const;
    // The turn's food production as the food computation counts it, without explanation
    int NominalFoodProduction() const;
};

using PlayerImageRef = Vesk::RefPtr<PlayerImage>;

// The running session's soft assertion: counted and recorded when false
void SoftAssert(bool condition, const Vesk::String& message);

// HIMEJI_CASTLE's bonus by the rules version and a rules flag
int GetHimejiBonus(bool rulesFlag);
// 1, 3 and 6 for 1, 2, 3; else 0
int TriangularBonus(int n);
// A scenario's "cultureThirded" start setting applied to a culture rate:
// 0 none of it, 1 a third, 2 two thirds (rounded); other values leave it
int ThirdedCulture(int culture, int setting);
// Whether an action card of the kind may pay for an upgrade to the building:
// production and urban buildings each take their own kind or an efficient upgrade
bool ActionSuitsUpgrade(const CardDefinition* target, int actionKind);

}  // namespace Zov
