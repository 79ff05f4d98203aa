// The change record: its items, its log lines, the phase headers and the
// writing and erasing of its lines in the game log.
#include "game/rules/transactions/Transaction.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/transactions/GameLog.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

// --- trace lines and items -----------------------------------------------------

void TraceLine::Release(TraceLine*& holder)
{
    // The holder is emptied before the reference is given up, so it does not point at a line that
    // this release may have destroyed.
    TraceLine* line = holder;
    holder = nullptr;
    Vesk::Release(line);
}

// The member is a raw pointer, so the item counts its own reference here; the destructor gives
// back exactly this one.
ChangeItem::ChangeItem(int kind, Zov::TraceLine* t) : kind(kind), trace(t)
{
    Vesk::AddRef(trace);
}

// Gives back the reference through TraceLine::Release, which also nulls the member.
ChangeItem::~ChangeItem()
{
    Zov::TraceLine::Release(trace);
}

// --- record ------------------------------------------------------------------

Transaction::~Transaction() = default;

// Takes over a freshly allocated item and puts it at the end of the list. Position matters, since
// items are applied front to back and taken back in reverse. Returning the record is what lets the
// Add methods be chained.
Transaction& Transaction::Append(ChangeItem* item)
{
    // The vector's handle is the only reference once this returns.
    items.emplace_back(item);
    return *this;
}

namespace {
// Items store a seat index in place of a player pointer. No player gives -1, and so does a player
// the environment does not know, so the two cases look the same in the item.
int Seat(const Player* player) { return player ? GetTransactionEnvironment().GetSeatOf(player) : -1; }
}  // namespace

// Like the Add methods below, this only notes a kind and its values; no player state changes here.
// The order of the calls therefore becomes the order of the changes, and a caller that needs the
// state afterwards has to have the record applied first.
Transaction& Transaction::AddTakeCardFromRow(const CardDefinition* card, int rowPosition)
{
    return Append(new ChangeItem(ChangeKind::TakeCardFromRow, card, rowPosition));
}
Transaction& Transaction::AddPlayActionCard(const CardDefinition* card, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::PlayActionCard, card, handIndex));
}
// Only the number of cards is noted, not which cards are drawn.
Transaction& Transaction::AddDrawMilitaryCards(int count) { return Append(new ChangeItem(ChangeKind::DrawMilitaryCards, count)); }
Transaction& Transaction::AddLeaderFromHand(const CardDefinition* card, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::LeaderFromHand, card, handIndex));
}
Transaction& Transaction::AddRemoveLeader() { return Append(new ChangeItem(ChangeKind::RemoveLeader)); }
// Unlike AddPlayActionCard, this item carries no hand index, only the card.
Transaction& Transaction::AddPlayCardFromHand(const CardDefinition* card)
{
    return Append(new ChangeItem(ChangeKind::PlayCardFromHand, card));
}
Transaction& Transaction::AddDiscardCardInPlay(const CardDefinition* card)
{
    return Append(new ChangeItem(ChangeKind::DiscardCardInPlay, card));
}
// The other player is turned into a seat while the record is being built, so the environment must
// already know that player at this point.
Transaction& Transaction::AddTakeCardInPlayFrom(const CardDefinition* card, const Player* other)
{
    return Append(new ChangeItem(ChangeKind::TakeCardInPlayFrom, card, Seat(other)));
}
Transaction& Transaction::AddPlayTacticCard(const MilitaryCardDefinition* card, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::PlayTacticCard, card, handIndex));
}
Transaction& Transaction::AddPlayMilitaryCard(const MilitaryCardDefinition* card, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::PlayMilitaryCard, card, handIndex));
}
Transaction& Transaction::AddRaisePopulation(int workers) { return Append(new ChangeItem(ChangeKind::RaisePopulation, workers)); }
Transaction& Transaction::AddTakeWonderFromRow(const CardDefinition* card, int rowPosition)
{
    return Append(new ChangeItem(ChangeKind::TakeWonderFromRow, card, rowPosition));
}
Transaction& Transaction::AddBuildWonderStages(int stages) { return Append(new ChangeItem(ChangeKind::BuildWonderStages, stages)); }
Transaction& Transaction::AddCompleteWonder() { return Append(new ChangeItem(ChangeKind::CompleteWonder)); }
Transaction& Transaction::AddAbandonWonder() { return Append(new ChangeItem(ChangeKind::AbandonWonder)); }
Transaction& Transaction::AddExtraUnitResources(int amount)
{
    return Append(new ChangeItem(ChangeKind::AddExtraUnitResources, amount));
}
Transaction& Transaction::AddExtraMilitaryScience(int amount)
{
    return Append(new ChangeItem(ChangeKind::AddExtraMilitaryScience, amount));
}
Transaction& Transaction::AddExtraUrbanResources(int amount)
{
    return Append(new ChangeItem(ChangeKind::AddExtraUrbanResources, amount));
}
Transaction& Transaction::AddMilitaryBoost(int amount)
{
    return Append(new ChangeItem(ChangeKind::AddMilitaryBoost, amount));
}
// The age comes first and the token count second, as in the two methods below. Both are plain
// integers, so swapped arguments would compile without complaint.
Transaction& Transaction::AddFarmTokens(int age, int tokens) { return Append(new ChangeItem(ChangeKind::MoveFarmTokens, age, tokens)); }
Transaction& Transaction::AddMineTokens(int age, int tokens) { return Append(new ChangeItem(ChangeKind::MoveMineTokens, age, tokens)); }
Transaction& Transaction::AddLabTokens(int age, int tokens) { return Append(new ChangeItem(ChangeKind::MoveLabTokens, age, tokens)); }
Transaction& Transaction::AddMoveWorkers(const CardDefinition* card, int workers)
{
    return Append(new ChangeItem(ChangeKind::MoveWorkers, card, workers, -1));
}
Transaction& Transaction::AddScience(int points) { return Append(new ChangeItem(ChangeKind::AddScience, points)); }
Transaction& Transaction::AddCulture(int points) { return Append(new ChangeItem(ChangeKind::AddCulture, points)); }
Transaction& Transaction::AddUseCivilActions(int actions) { return Append(new ChangeItem(ChangeKind::UseCivilActions, actions)); }
Transaction& Transaction::AddUseMilitaryActions(int actions)
{
    return Append(new ChangeItem(ChangeKind::UseMilitaryActions, actions));
}
// The amount may be negative: TovarikDecisionTransaction records -1 when the player leaves state
// 2. This is a different kind from UseCivilActions, and the two should not be exchanged.
Transaction& Transaction::AddCivilActions(int actions)
{
    return Append(new ChangeItem(ChangeKind::AddCivilActions, actions));
}
Transaction& Transaction::AddMilitaryActions(int actions)
{
    return Append(new ChangeItem(ChangeKind::AddMilitaryActions, actions));
}
Transaction& Transaction::AddYellowBank(int tokens) { return Append(new ChangeItem(ChangeKind::AddYellowBank, tokens)); }
Transaction& Transaction::AddBlueBank(int tokens) { return Append(new ChangeItem(ChangeKind::AddBlueBank, tokens)); }
Transaction& Transaction::AddDiscardCivilHandCard(const CardDefinition* card, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::DiscardCivilHandCard, card, handIndex));
}
// Item values are integers, so shown is stored as 1 or 0 behind the hand index.
Transaction& Transaction::AddDiscardMilitaryHandCard(const MilitaryCardDefinition* card, int handIndex, bool shown)
{
    return Append(new ChangeItem(ChangeKind::DiscardMilitaryHandCard, card, handIndex, shown ? 1 : 0));
}
Transaction& Transaction::AddMilitaryCardAside(const MilitaryCardDefinition* card, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::MilitaryCardAside, card, handIndex));
}
Transaction& Transaction::AddRevealMilitaryCard(const MilitaryCardDefinition* card, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::RevealMilitaryCard, card, handIndex));
}
Transaction& Transaction::AddMarkLeaderAge(const CardDefinition* card) { return Append(new ChangeItem(ChangeKind::MarkLeaderAge, card)); }
Transaction& Transaction::AddMilitaryForCivilUsed() { return Append(new ChangeItem(ChangeKind::SetMilitaryForCivilUsed)); }
Transaction& Transaction::AddSecondPoliticalActionUsed() { return Append(new ChangeItem(ChangeKind::SetSecondPoliticalActionUsed)); }
Transaction& Transaction::AddCrossUpgradeDone() { return Append(new ChangeItem(ChangeKind::SetCrossUpgradeDone)); }
Transaction& Transaction::AddHalstrenOption(int option) { return Append(new ChangeItem(ChangeKind::SetHalstrenOption, option)); }
Transaction& Transaction::AddSulkiroBonusGranted() { return Append(new ChangeItem(ChangeKind::SetSulkiroBonusGranted)); }
Transaction& Transaction::AddSorivaneBonusGranted() { return Append(new ChangeItem(ChangeKind::SetSorivaneBonusGranted)); }
Transaction& Transaction::AddPretolinDiscountUsed() { return Append(new ChangeItem(ChangeKind::SetPretolinDiscountUsed)); }
Transaction& Transaction::AddMirvayneExpansionUsed() { return Append(new ChangeItem(ChangeKind::SetMirvayneExpansionUsed)); }
Transaction& Transaction::AddLeaderReplaced() { return Append(new ChangeItem(ChangeKind::SetLeaderReplaced)); }
// The two flags are stored separately as 1 or 0, own before shared, so all four combinations stay
// distinguishable.
Transaction& Transaction::AddSetTactic(const MilitaryCardDefinition* card, bool own, bool shared)
{
    return Append(new ChangeItem(ChangeKind::SetTactic, card, own ? 1 : 0, shared ? 1 : 0));
}
// Stores the new value only. The old one is not part of the item as built here.
Transaction& Transaction::AddTovarikState(int value) { return Append(new ChangeItem(ChangeKind::SetTovarikState, value)); }
Transaction& Transaction::AddChosenOpponent(const Player* player)
{
    return Append(new ChangeItem(ChangeKind::SetChosenOpponent, Seat(player)));
}
Transaction& Transaction::AddSpecialTechCount() { return Append(new ChangeItem(ChangeKind::CountSpecialTech)); }
Transaction& Transaction::AddAdornedWonder(const CardDefinition* card) { return Append(new ChangeItem(ChangeKind::SetAdornedWonder, card)); }
Transaction& Transaction::AddPlayColony(const MilitaryCardDefinition* card, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::PlayColony, card, handIndex));
}
Transaction& Transaction::AddLoseColony(int colonyIndex) { return Append(new ChangeItem(ChangeKind::LoseColony, colonyIndex)); }
// The item holds the colony index first and the seat second.
Transaction& Transaction::AddTakeColonyFrom(int colonyIndex, const Player* other)
{
    return Append(new ChangeItem(ChangeKind::TakeColonyFrom, colonyIndex, Seat(other)));
}
Transaction& Transaction::AddRavageWonder(const CardDefinition* card) { return Append(new ChangeItem(ChangeKind::RavageWonder, card)); }
// The flag both selects the kind and is not stored as a value. otherIndex goes into the item as
// given, without the conversion that Seat does for player pointers.
Transaction& Transaction::AddQuestion(const MilitaryCardDefinition* card, int type, int otherIndex, bool both)
{
    return Append(new ChangeItem(both ? ChangeKind::AddQuestionBoth : ChangeKind::AddQuestion, card, type, otherIndex));
}
// Fills the place that otherIndex has in AddQuestion with kNoSeat, so both kinds keep the same
// layout of values.
Transaction& Transaction::AddQuestionNext(const MilitaryCardDefinition* card, int type)
{
    return Append(new ChangeItem(ChangeKind::AddQuestionNext, card, type, kNoSeat));
}
// Expects a seat number that the caller has already worked out, where AddTakeColonyFrom takes the
// player itself.
Transaction& Transaction::AddAggressionLoot(const MilitaryCardDefinition* card, int otherSeat, int amount)
{
    return Append(new ChangeItem(ChangeKind::AddAggressionLoot, card, otherSeat, amount));
}
Transaction& Transaction::AddBlueTokenShortage(const MilitaryCardDefinition* card, int food, int resources)
{
    return Append(new ChangeItem(ChangeKind::AddBlueTokenShortage, card, food, resources));
}
Transaction& Transaction::AddWarStrength(int amount) { return Append(new ChangeItem(ChangeKind::AddWarStrength, amount)); }
Transaction& Transaction::AddMarkMilitaryCardSeen(const MilitaryCardDefinition* card)
{
    return Append(new ChangeItem(ChangeKind::MarkMilitaryCardSeen, card));
}
Transaction& Transaction::AddAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount)
{
    return Append(new ChangeItem(ChangeKind::AchievementCounter, name, parameter, amount));
}
Transaction& Transaction::AddPlayerFlag(const Vesk::String& name) { return Append(new ChangeItem(ChangeKind::SetPlayerFlag, name)); }
Transaction& Transaction::AddManhattanCount(int amount)
{
    return Append(new ChangeItem(ChangeKind::AddManhattanCount, amount));
}
Transaction& Transaction::AddColonyCounts(int a, int b) { return Append(new ChangeItem(ChangeKind::AddColonyCounts, a, b)); }
// The new item adds its own reference, so the caller keeps its reference and remains responsible
// for it.
Transaction& Transaction::AddTraceLine(Zov::TraceLine* line) { return Append(new ChangeItem(ChangeKind::TraceLine, line)); }
Transaction& Transaction::AddTrace(const char* key, std::initializer_list<int> values, const Player* actor)
{
    // The local handle keeps the line alive until the item has counted its own reference. When the
    // handle goes out of scope, the item still holds the line. A bare pointer taken from the
    // temporary result would not survive to the next statement.
    Vesk::RefPtr<Zov::TraceLine> line = GetTransactionEnvironment().MakeTraceLine(key, std::vector<int>(values), actor);
    return AddTraceLine(line.Get());
}
Transaction& Transaction::AddSwitchPlayer(const Player* player) { return Append(new ChangeItem(ChangeKind::SwitchPlayer, Seat(player))); }
Transaction& Transaction::AddSwitchBack() { return Append(new ChangeItem(ChangeKind::SwitchBack)); }
Transaction& Transaction::AddCancelPact(const MilitaryCardDefinition* card, const Player* partner, int flag)
{
    return Append(new ChangeItem(ChangeKind::CancelPact, card, Seat(partner), flag));
}
Transaction& Transaction::AddReplaceGolstav() { return Append(new ChangeItem(ChangeKind::ReplaceGolstav)); }
Transaction& Transaction::AddDeclareOlympics() { return Append(new ChangeItem(ChangeKind::DeclareOlympics)); }
// The argument order is turned round in the item: the hand index is the first value and the seat
// the second, as in AddTakeColonyFrom.
Transaction& Transaction::AddTakeCivilHandCardFrom(const Player* other, int handIndex)
{
    return Append(new ChangeItem(ChangeKind::TakeCivilHandCardFrom, handIndex, Seat(other)));
}
Transaction& Transaction::AddKidnappedCard(const CardDefinition* card) { return Append(new ChangeItem(ChangeKind::SetKidnappedCard, card)); }
Transaction& Transaction::AddPrivateLogLine(Vesk::String text)
{
    // An unset text is replaced by an empty string before it is stored. The line becomes an item
    // and does not enter lines, so WriteLog does not write it.
    return Append(new ChangeItem(ChangeKind::PrivateLogLine, text.IsSet() ? text : Vesk::String("")));
}
// Uses the same kind as AddPrivateLogLine; value1 set to 1 is the only thing that tells the two
// apart. It is set by hand because the constructor call used here takes only the kind and the
// text.
Transaction& Transaction::AddPrivateLogLineIndented(Vesk::String text)
{
    ChangeItem* item = new ChangeItem(ChangeKind::PrivateLogLine, text.IsSet() ? text : Vesk::String(""));
    item->value1 = 1;
    return Append(item);
}
Transaction& Transaction::AddPlayWonderFromHand(const CardDefinition* card)
{
    return Append(new ChangeItem(ChangeKind::PlayWonderFromHand, card));
}
// The kind is not checked. A kind that expects a card or values would be recorded without them, so
// use the specific Add method for those.
Transaction& Transaction::AddItem(int kind) { return Append(new ChangeItem(kind)); }

// --- log lines -------------------------------------------------------------------

Transaction& Transaction::AddLine(const Vesk::String& text)
{
    lines.push_back(text);
    return *this;
}
// The four layout methods store a marker among the lines. The indentation itself changes only when
// WriteLog meets the marker, so the order relative to AddLine calls decides which lines are
// affected.
Transaction& Transaction::Indent() { return AddLine(Vesk::String(kLogIndent)); }
Transaction& Transaction::Unindent() { return AddLine(Vesk::String(kLogUnindent)); }
Transaction& Transaction::BigIndent() { return AddLine(Vesk::String(kLogBigIndent)); }
Transaction& Transaction::BigUnindent() { return AddLine(Vesk::String(kLogBigUnindent)); }
// The closing marker matches the opening one, so lines added afterwards return to the earlier
// depth.
Transaction& Transaction::AddIndentedLine(const Vesk::String& text) { return Indent().AddLine(text).Unindent(); }
// WriteLog turns each big marker into three single steps, which sets the detail three levels below
// its main line.
Transaction& Transaction::AddDetailLine(const Vesk::String& text) { return BigIndent().AddLine(text).BigUnindent(); }

// The step item is recorded in every case; header only decides whether log lines follow. Lines are
// added for steps 5, 6, 9 and 11, and other steps leave the log as it is.
Transaction& Transaction::AddPhaseHeader(int step, bool header)
{
    Append(new ChangeItem(ChangeKind::SetPhaseStep, step, header ? 1 : 0));
    if (!header) return *this;
    // The headers name the player that the image environment returns here. The record itself does
    // not know whose move it describes.
    const Player* onTurn = GetImageEnvironment().GetFirstPlayer();
    switch (step) {
    case 5:
        // Steps out of the previous section, writes the header one level further out, then steps
        // back in for the lines that follow. Starting from depth 1, the header stands at 0 and the
        // next lines at 1 again.
        Unindent().AddLine(FormatGameText("log-phase-politics", GameTextArgs().P(onTurn))).Indent();
        break;
    case 6: {
        const CardDefinition* card = GetImageEnvironment().FindCivilCard(CardIds::VAUDREL_QUENDRAS);
        // If the card is not found, its identifier stands in for the coloured name, so the header
        // is still written.
        const Vesk::String name = card ? card->GetColoredName() : Vesk::String(CardIds::VAUDREL_QUENDRAS);
        Unindent().AddLine(FormatGameText("log-phase-politics2", GameTextArgs().S(name).P(onTurn))).Indent();
        break;
    }
    case 9:
        // With the events rule the depth is the same before and after. Without it no header is
        // written and the depth grows by one, which the leading Unindent of a later header takes
        // off again.
        if (GetTransactionEnvironment().HasEventsRule()) {
            Unindent().AddLine(FormatGameText("log-phase-events", GameTextArgs().P(onTurn))).Indent();
        } else {
            Indent();
        }
        break;
    case 11: {
        // Round 1 has its own text. The default environment reports round 1, so it leads to the
        // first-turn key.
        const char* key = GetTransactionEnvironment().GetRoundNumber() == 1 ? "log-phase-first-turn" : "log-phase-actions";
        // No Indent follows here, unlike in the other headers, so the lines after this header
        // stand at the same level as the header.
        Unindent().AddLine(FormatGameText(key, GameTextArgs().P(onTurn)));
        break;
    }
    default:
        break;
    }
    return *this;
}

// --- the game log ------------------------------------------------------------------

int Transaction::WriteLog(GameLogSink* log)
{
    // A log passed in wins over the environment's. If neither exists, the method leaves before the
    // saved position is touched.
    if (!log) log = GetTransactionEnvironment().GetGameLog();
    if (!log) return -1;
    // Both values must be saved before the first line is written, since EraseLog has nothing else
    // to go back to. Each further WriteLog, such as the one of a redo, overwrites them with the
    // position at that time.
    logLinesBefore = log->GetLineCount();
    logIndentBefore = log->GetIndent();
    for (const Vesk::String& line : lines) {
        // Markers are recognised by their text and only move the indent. For the lines #bigindent,
        // x, #bigunindent, the log gets three increases, the line x and three decreases.
        if (line == kLogIndent) {
            log->IncreaseIndent();
        } else if (line == kLogUnindent) {
            log->DecreaseIndent();
        } else if (line == kLogBigIndent) {
            for (int i = 0; i < 3; ++i) log->IncreaseIndent();
        } else if (line == kLogBigUnindent) {
            for (int i = 0; i < 3; ++i) log->DecreaseIndent();
        } else {
            log->AddLine(line);
        }
    }
    // This is the length of the whole log, including what stood there before the call. The number
    // of lines this record added is the result minus logLinesBefore.
    return log->GetLineCount();
}

// Needs an earlier WriteLog into the same log, because the saved numbers describe that log only;
// before any write both are 0. The cut goes back to a position and does not pick out this record's
// lines, so records written later have to be erased first.
void Transaction::EraseLog(GameLogSink* log)
{
    if (!log) log = GetTransactionEnvironment().GetGameLog();
    if (!log) return;
    log->CutBack(logLinesBefore);
    // The indent is restored separately because a record may end at another depth than it began,
    // as the header of step 11 does.
    log->SetIndent(logIndentBefore);
}

}  // namespace Zov
