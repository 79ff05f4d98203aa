#pragma once
// One typed change of a change record, and the trace line a record carries
// to the session trace. Items are built once by a transaction; the applier
// writes the saved fields when it carries an item out, to take it back later.
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Zov {

class CardDefinition;
class MilitaryCardDefinition;

// A finished line of the session trace, written when its record is performed.
class TraceLine : public Vesk::RefCount {
public:
    explicit TraceLine(const Vesk::String& text) : m_text(text) {}
    virtual ~TraceLine() = default;

    const Vesk::String& GetText() const { return m_text; }

    // Drops the holder's reference (freed at zero) and clears the holder.
    static void Release(TraceLine*& holder);

private:
    Vesk::String m_text;
};

// The closed set of item kinds. The numbers are stored with replayed
// records' effects, so they never change.
namespace ChangeKind {
enum : int {
    TakeCardFromRow = 0,
    PlayActionCard = 1,
    DrawMilitaryCards = 2,
    LeaderFromHand = 3,
    RemoveLeader = 4,
    PlayCardFromHand = 5,
    DiscardCardInPlay = 6,
    TakeCardInPlayFrom = 7,
    PlayTacticCard = 8,
    PlayMilitaryCard = 9,
    RaisePopulation = 10,
    // 11, 12 and 13 are never built and do nothing
    TakeWonderFromRow = 14,
    BuildWonderStages = 15,
    CompleteWonder = 16,
    AbandonWonder = 17,
    AddExtraUnitResources = 18,
    AddExtraMilitaryScience = 19,
    AddExtraUrbanResources = 20,
    AddMilitaryBoost = 21,
    MoveFarmTokens = 22,
    MoveMineTokens = 23,
    MoveLabTokens = 24,
    MoveWorkers = 25,
    AddScience = 26,
    AddCulture = 27,
    UseCivilActions = 28,
    UseMilitaryActions = 29,
    AddCivilActions = 30,
    AddMilitaryActions = 31,
    AddYellowBank = 32,
    AddBlueBank = 33,
    DiscardCivilHandCard = 34,
    DiscardMilitaryHandCard = 35,
    MilitaryCardAside = 36,
    RevealMilitaryCard = 37,
    MarkLeaderAge = 38,
    SetPhaseStep = 39,
    SetTradeRouteUsed = 40,
    // 41 is never built and does nothing
    SetLinerUsed = 42,
    SetMilitaryForCivilUsed = 43,
    SetSecondPoliticalActionUsed = 44,
    SetCrossUpgradeDone = 45,
    SetHalstrenOption = 46,
    SetSulkiroBonusGranted = 47,
    SetSorivaneBonusGranted = 48,
    SetPretolinDiscountUsed = 49,
    SetMirvayneExpansionUsed = 50,
    UseLouvreToken = 51,
    SetLeaderReplaced = 52,
    SetTactic = 53,
    SetTovarikState = 54,
    SetChosenOpponent = 55,
    CountSpecialTech = 56,
    SetAdornedWonder = 57,
    SetTacticImproved = 58,
    PlayColony = 59,
    LoseColony = 60,
    TakeColonyFrom = 61,
    RavageWonder = 62,
    AddQuestion = 63,
    AddQuestionBoth = 64,
    AddQuestionNext = 65,
    AddAggressionLoot = 66,
    AddBlueTokenShortage = 67,
    ResolveQuestion = 68,
    ResolveWar = 69,
    AdvanceQuestionStep = 70,
    AddWarStrength = 71,
    MarkMilitaryCardSeen = 72,
    AchievementCounter = 73,
    SetPlayerFlag = 74,
    AddManhattanCount = 75,
    AddColonyCounts = 76,
    TraceLine = 77,
    SwitchPlayer = 78,
    SwitchBack = 79,
    CancelPact = 80,
    ReplaceGolstav = 81,
    // 82 is never built and does nothing
    DeclareOlympics = 83,
    UseRedCross = 84,
    TakeCivilHandCardFrom = 85,
    SetKidnappedCard = 86,
    PrivateLogLine = 87,
    PlayWonderFromHand = 88,
    GainKidnappingCard = 89,
    LoseKidnappingCard = 90,
};
constexpr int kLast = LoseKidnappingCard;
}  // namespace ChangeKind

// An item value that names no seat (seats count from 0)
constexpr int kNoSeat = -1;

class ChangeItem : public Vesk::RefCount {
public:
    explicit ChangeItem(int kind) : kind(kind) {}
    ChangeItem(int kind, int a) : kind(kind), value1(a) {}
    ChangeItem(int kind, int a, int b) : kind(kind), value1(a), value2(b) {}
    ChangeItem(int kind, const CardDefinition* c) : kind(kind), card(c) {}
    ChangeItem(int kind, const CardDefinition* c, int a) : kind(kind), value1(a), card(c) {}
    ChangeItem(int kind, const CardDefinition* c, int a, int b) : kind(kind), value1(a), value2(b), card(c) {}
    ChangeItem(int kind, const MilitaryCardDefinition* m) : kind(kind), military(m) {}
    ChangeItem(int kind, const MilitaryCardDefinition* m, int a) : kind(kind), value1(a), military(m) {}
    ChangeItem(int kind, const MilitaryCardDefinition* m, int a, int b)
        : kind(kind), value1(a), value2(b), military(m)
    {
    }
    ChangeItem(int kind, const Vesk::String& t1, const Vesk::String& t2, int a)
        : kind(kind), value1(a), text1(t1), text2(t2)
    {
    }
    ChangeItem(int kind, const Vesk::String& t1) : kind(kind), text1(t1) {}
    ChangeItem(int kind, Zov::TraceLine* t);
    virtual ~ChangeItem();

    ChangeItem(const ChangeItem&) = delete;
    ChangeItem& operator=(const ChangeItem&) = delete;

    int kind = 0;
    int value1 = 0;
    int value2 = 0;
    // Written by the applier, read when the item is taken back
    int saved1 = 0;
    int saved2 = 0;
    int saved3 = 0;
    Vesk::String text1;
    Vesk::String text2;
    const CardDefinition* card = nullptr;
    const CardDefinition* savedCard = nullptr;
    const MilitaryCardDefinition* military = nullptr;
    const MilitaryCardDefinition* savedMilitary = nullptr;
    Zov::TraceLine* trace = nullptr;  // counted; kind 77 only
};

using ChangeItemRef = Vesk::RefPtr<ChangeItem>;

}  // namespace Zov
