#pragma once
// The change record of a move: the typed changes that carry it out, in the
// order of application (taking it back walks them backwards), and the lines
// it writes into the game log. A transaction only builds the record; the
// player object applies it, and can take it back and apply it again.
#include <initializer_list>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/rules/transactions/ChangeItem.h"

namespace Zov {

class CardDefinition;
class GameLogSink;
class MilitaryCardDefinition;
class Player;

class Transaction : public Vesk::RefCount {
public:
    Transaction() = default;
    virtual ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // --- items ------------------------------------------------------------
    Transaction& AddTakeCardFromRow(const CardDefinition* card, int rowPosition);
    Transaction& AddPlayActionCard(const CardDefinition* card, int handIndex);
    Transaction& AddDrawMilitaryCards(int count);
    Transaction& AddLeaderFromHand(const CardDefinition* card, int handIndex);
    Transaction& AddRemoveLeader();
    Transaction& AddPlayCardFromHand(const CardDefinition* card);
    Transaction& AddDiscardCardInPlay(const CardDefinition* card);
    Transaction& AddTakeCardInPlayFrom(const CardDefinition* card, const Player* other);
    Transaction& AddPlayTacticCard(const MilitaryCardDefinition* card, int handIndex);
    Transaction& AddPlayMilitaryCard(const MilitaryCardDefinition* card, int handIndex);
    Transaction& AddRaisePopulation(int workers);
    Transaction& AddTakeWonderFromRow(const CardDefinition* card, int rowPosition);
    Transaction& AddBuildWonderStages(int stages);
    Transaction& AddCompleteWonder();
    Transaction& AddAbandonWonder();
    Transaction& AddExtraUnitResources(int amount);
    Transaction& AddExtraMilitaryScience(int amount);
    Transaction& AddExtraUrbanResources(int amount);
    Transaction& AddMilitaryBoost(int amount);
    Transaction& AddFarmTokens(int age, int tokens);
    Transaction& AddMineTokens(int age, int tokens);
    Transaction& AddLabTokens(int age, int tokens);
    Transaction& AddMoveWorkers(const CardDefinition* card, int workers);
    Transaction& AddScience(int points);
    Transaction& AddCulture(int points);
    Transaction& AddUseCivilActions(int actions);
    Transaction& AddUseMilitaryActions(int actions);
    Transaction& AddCivilActions(int actions);
    Transaction& AddMilitaryActions(int actions);
    Transaction& AddYellowBank(int tokens);
    Transaction& AddBlueBank(int tokens);
    Transaction& AddDiscardCivilHandCard(const CardDefinition* card, int handIndex);
    Transaction& AddDiscardMilitaryHandCard(const MilitaryCardDefinition* card, int handIndex, bool shown);
    Transaction& AddMilitaryCardAside(const MilitaryCardDefinition* card, int handIndex);
    Transaction& AddRevealMilitaryCard(const MilitaryCardDefinition* card, int handIndex);
    Transaction& AddMarkLeaderAge(const CardDefinition* card);
    // A kind-39 item first, then the phase's header lines when header is set
    Transaction& AddPhaseHeader(int step, bool header);
    Transaction& AddMilitaryForCivilUsed();
    Transaction& AddSecondPoliticalActionUsed();
    Transaction& AddCrossUpgradeDone();
    Transaction& AddHalstrenOption(int option);
    Transaction& AddSulkiroBonusGranted();
    Transaction& AddSorivaneBonusGranted();
    Transaction& AddPretolinDiscountUsed();
    Transaction& AddMirvayneExpansionUsed();
    Transaction& AddLeaderReplaced();
    Transaction& AddSetTactic(const MilitaryCardDefinition* card, bool own, bool shared);
    Transaction& AddTovarikState(int value);
    // None stores -1
    Transaction& AddChosenOpponent(const Player* player);
    Transaction& AddSpecialTechCount();
    Transaction& AddAdornedWonder(const CardDefinition* card);
    Transaction& AddPlayColony(const MilitaryCardDefinition* card, int handIndex);
    Transaction& AddLoseColony(int colonyIndex);
    Transaction& AddTakeColonyFrom(int colonyIndex, const Player* other);
    Transaction& AddRavageWonder(const CardDefinition* card);
    // Kind 63, or 64 when both players are asked
    Transaction& AddQuestion(const MilitaryCardDefinition* card, int type, int otherIndex, bool both = false);
    // Kind 65: a question of this player alone (its second value names no seat)
    Transaction& AddQuestionNext(const MilitaryCardDefinition* card, int type);
    Transaction& AddAggressionLoot(const MilitaryCardDefinition* card, int otherSeat, int amount);
    Transaction& AddBlueTokenShortage(const MilitaryCardDefinition* card, int food, int resources);
    Transaction& AddWarStrength(int amount);
    Transaction& AddMarkMilitaryCardSeen(const MilitaryCardDefinition* card);
    Transaction& AddAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount);
    Transaction& AddPlayerFlag(const Vesk::String& name);
    Transaction& AddManhattanCount(int amount);
    Transaction& AddColonyCounts(int a, int b);
    // Takes its own reference to the line
    Transaction& AddTraceLine(TraceLine* line);
    // The line made by the session's trace recorder from a key and its values,
    // credited to actor (none: the session's current player)
    Transaction& AddTrace(const char* key, std::initializer_list<int> values = {}, const Player* actor = nullptr);
    Transaction& AddSwitchPlayer(const Player* player);
    Transaction& AddSwitchBack();
    Transaction& AddCancelPact(const MilitaryCardDefinition* card, const Player* partner, int flag);
    Transaction& AddReplaceGolstav();
    Transaction& AddDeclareOlympics();
    Transaction& AddTakeCivilHandCardFrom(const Player* other, int handIndex);
    // None clears the mark
    Transaction& AddKidnappedCard(const CardDefinition* card);
    Transaction& AddPrivateLogLine(Vesk::String text);
    Transaction& AddPrivateLogLineIndented(Vesk::String text);
    Transaction& AddPlayWonderFromHand(const CardDefinition* card);
    // An item of any kind without values (40, 42, 51, 58, 68, 69, 70, 84, 89, 90)
    Transaction& AddItem(int kind);

    // --- log lines ----------------------------------------------------------
    Transaction& AddLine(const Vesk::String& text);
    Transaction& Indent();
    Transaction& Unindent();
    Transaction& BigIndent();
    Transaction& BigUnindent();
    // "#indent", the line, "#unindent"
    Transaction& AddIndentedLine(const Vesk::String& text);
    // "#bigindent", the line, "#bigunindent": a detail line under a main line
    Transaction& AddDetailLine(const Vesk::String& text);

    // Writes the lines into the log (the environment's game log when none is
    // given) and answers its line count afterwards; -1 when there is no log.
    int WriteLog(GameLogSink* log = nullptr);
    // The same, when a redo performs the record again
    int WriteLogAgain(GameLogSink* log = nullptr) { return WriteLog(log); }
    // Cuts the log back to where it was before WriteLog
    void EraseLog(GameLogSink* log = nullptr);

    // --- access ---------------------------------------------------------------
    const std::vector<ChangeItemRef>& GetItems() const { return items; }
    const std::vector<Vesk::String>& GetLines() const { return lines; }
    bool IsEmpty() const { return items.empty() && lines.empty(); }

    std::vector<ChangeItemRef> items;
    bool notUndoable = false;
    bool undoWithPrevious = false;
    int logLinesBefore = 0;
    int logIndentBefore = 0;
    int playedHandIndex = -1;
    std::vector<Vesk::String> lines;

private:
    Transaction& Append(ChangeItem* item);
};

using TransactionRef = Vesk::RefPtr<Transaction>;

// The layout markers of the record's lines; never shown.
constexpr const char* kLogIndent = "#indent";
constexpr const char* kLogUnindent = "#unindent";
constexpr const char* kLogBigIndent = "#bigindent";
constexpr const char* kLogBigUnindent = "#bigunindent";

}  // namespace Zov
