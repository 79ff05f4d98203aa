/*
 * Turns a running game into plain text that can be compared, and supplies the tools for comparing
 * it. DescribeGame writes a line for the session, then a block for each seated player, then the
 * table, reading the models without keeping any state between calls. DigestOf reduces such a text
 * to one number, and FirstDifferentLine finds where two texts part, labelling the first as live
 * and the second as replay. EventName puts a readable name to an event's type id. Since texts are
 * compared literally, the order of fields and their separators are part of the format.
 */
#include "game/ai/selfplay/GameDescription.h"

#include <iterator>
#include <sstream>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/context/GameContext.h"
#include "game/session/events/GameEventIds.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {
namespace AI {

namespace {

// By type id from the first game event on, as GameEventIds.h numbers them.
const char* const kEventNames[] = {
    "BaseGame", "Undo", "Redo", "EndTurn", "TakeCard", "PlayTechnology", "PlayLeader", "PlayActionCard",
    "BuildWonder", "BuildStuff", "IncreasePopulation", "DestroyStuff", "UpgradeStuff", "Velmora", "Liner",
    "Halstren", "DiscardMilitaryCards", "PlayTactic", "ChangeTactic", "PlayEvent", "PassPolitic", "SendAnswer",
    "SacrificeUnits", "PlayAggressionOrWar", "StealFoodAndResources", "SetSacrificeUnitState", "Anex",
    "DestroyOpponentBuildings", "OfferPact", "RespondPact", "ColonisationBid", "EditCard", "EditCubes",
    "EditValues", "AggresionDefense", "StealBlueTechs", "ColonizeWithPeldramo", "ConquerWithVordanik",
    "CancelPact", "TutorialCommand", "Resign", "PretolinTake", "PretolinDevelop", "PretolinBuild",
    "PretolinUpgrade", "PlayAggressionWithSacrifice", "AggresionDefenseWithSacrifice", "SacrificeUnitInWar",
    "EndTurnWithTovarik", "MirvaynesExpansion", "UseLouvre", "PlayTechnologyWoltrim", "PradoletOlympic",
    "BuildWonderOtherPl", "DevelopPretolin", "BuildPretolin", "UpgradePretolin", "UseLouvreN", "ChangeTacticNew"
};
// Names are found by position, so a missing entry would shift all that follow it. The check covers
// the count only; two swapped names would still compile.
static_assert(std::size(kEventNames) == kLastGameEventType - kFirstGameEventType + 1, "one name per game event");

// A missing card prints as a dash instead of nothing, so the fields after it keep their places in
// the line.
const char* IdOf(const CardDefinition* card) { return card ? card->IdRef().CStr() : "-"; }
const char* IdOf(const MilitaryCardDefinition* card) { return card ? card->IdRef().CStr() : "-"; }
// No player gives -1, which cannot be mistaken for seat 0.
int SeatOf(const Player* player) { return player ? player->GetSeatIndex() : -1; }

const char* IdOf(const CardInstance* card)
{
    if (!card) return "-";
    // The civil definition is tried first. An instance with neither definition ends in the
    // military overload and still gives a dash.
    if (card->GetCivil()) return IdOf(card->GetCivil());
    return IdOf(card->GetMilitary());
}

// Scratch fields (saved tokens, the opponents' marks, the recalculation
// counter) are left out: they are not part of the position.
void DescribeBoard(std::ostream& out, const PlayerImage& board)
{
    out << " hand";
    // Cards are written in the order the hand holds them, without sorting, so two hands with equal
    // cards in a different order count as different. A star marks a card taken this turn.
    for (const auto& entry : board.civilHand) out << ' ' << IdOf(entry->card) << (entry->takenThisTurn ? "*" : "");
    out << " | military";
    for (const auto& entry : board.militaryHand) out << ' ' << IdOf(entry.card) << (entry.takenThisTurn ? "*" : "");
    out << "\n  grid";
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const TechSlot& s = board.techSlots[slot];
        // A slot is left out only when it is out of play and also has no count and no tokens.
        // Leftovers on a slot out of play therefore still show, marked with a question mark.
        if (!s.inPlay && !s.count && !s.tokens) continue;
        // The casts to int force digits, since a char-sized field would print as a character. Slot
        // 3 without a card, with count 2 and 1 token, out of play and not selected, reads 3:-:2:1?
        out << ' ' << slot << ':' << IdOf(s.card) << ':' << int(s.count) << ':' << int(s.tokens)
            << (s.inPlay ? "" : "?") << (s.selected ? "s" : "");
    }
    out << "\n  cards gov " << IdOf(board.government) << " leader " << IdOf(board.leader) << " wonder "
        << IdOf(board.unfinishedWonder) << '/' << board.wonderStagesBuilt << " adorned " << IdOf(board.adornedWonder)
        << " tactic " << IdOf(board.tactic) << (board.tacticImproved ? "+" : "") << " specials";
    for (const CardDefinition* card : board.specialTechs) out << ' ' << IdOf(card);
    out << " wonders";
    for (const CardDefinition* card : board.completedWonders) out << ' ' << IdOf(card);
    out << " colonies";
    for (const MilitaryCardDefinition* card : board.colonies) out << ' ' << IdOf(card);
    out << " pacts";
    // Each pact reads card:sideA-sideB/offeredBy by seat, so a pact between seats 0 and 2 offered
    // by seat 0 ends in 0-2/0.
    for (const auto& pact : board.pacts)
        out << ' ' << IdOf(pact->card) << ':' << SeatOf(pact->sideA) << '-' << SeatOf(pact->sideB) << '/'
            << SeatOf(pact->offeredBy);
    // The plus sign is a fixed separator between a stock and its rate, not a sign of the number: a
    // rate of -2 reads as +-2.
    out << "\n  values culture " << board.culture << '+' << board.cultureRate << " science " << board.science << '+'
        << board.scienceRate << " food " << board.food << '+' << board.foodRate << " resources " << board.resources
        << '+' << board.resourceRate << " strength " << board.strength << " happiness " << board.happiness
        << " banks " << board.yellowBank << '/' << board.blueBank << " workers " << board.freeWorkers
        << " actions " << board.usedCivilActions << '/' << board.civilActions << ' ' << board.usedMilitaryActions
        << '/' << board.militaryActions << " substitute " << board.substituteCivilActions
        << (board.substituteActive ? "!" : "") << " extras " << board.extraUnitResources << ','
        << board.extraMilitaryScience << ',' << board.extraUrbanResources << ',' << board.militaryBoost << ','
        << board.colonizationBonus << " leader " << board.leaderCounter << ',' << int(board.leaderAgeUsed) << ','
        << int(board.leaderAgeBits) << " corruption " << board.corruptionPaidResources << ','
        << board.corruptionPaidFood << ',' << board.foodShortage;
    // The per-turn and per-game marks of the rules, in declaration order.
    const bool marks[] = {board.tradeRouteUsed,   board.tradeRouteAvailable, board.militaryForCivilUsed,
                          board.secondPoliticalActionUsed, board.crossUpgradeDone, board.mirvayneExpansionUsed,
                          board.olympicsDeclared, board.olympicGames, board.linerUsed, board.irmestaUsed,
                          board.silkRoadUsed, board.pretolinDiscountUsed, board.harvardUsed, board.buildDiscount,
                          board.sulkiroBonusGranted, board.sorivaneBonusGranted, board.gundrellFlag,
                          board.leaderReplaced, board.tacticPlayed, board.louvreUsed, board.redCrossUsed,
                          board.aggressionMark};
    out << "\n  marks ";
    // The digits have no labels, so only its position identifies a mark; the fifth digit, for
    // instance, is crossUpgradeDone. Inserting a mark in the middle of the array shifts the digits
    // after it, and texts written earlier no longer line up.
    for (bool mark : marks) out << (mark ? '1' : '0');
    // Questions and wars appear as counts, with the current question's index after the slash;
    // their contents are not written.
    out << ' ' << board.halstrenOption << ',' << board.tovarikState << ',' << board.specialTechCounter << ','
        << board.gundrellResources << ',' << board.redCrossUses << ',' << board.louvreTokens << ','
        << SeatOf(board.chosenOpponent) << ',' << IdOf(board.kidnappedCard) << " questions " << board.questions.size()
        << '/' << board.currentQuestion << " wars " << board.wars.size() << '\n';
}

void DescribeDeck(std::ostream& out, const char* name, const DeckModel& deck)
{
    // A deck is described by its size and top card alone, so the order of the cards below does not
    // enter the text.
    out << ' ' << name << ' ' << deck.GetCardCount() << ':' << IdOf(deck.GetTopCard());
}

void DescribeTable(std::ostream& out, TableModel& table)
{
    out << "table age " << table.GetTableAge() << " row";
    const CardRowModel& row = table.GetCardRow();
    // Every slot is written, empty ones as a dash, so the position in the list is the slot number.
    for (int slot = 0; slot < row.GetSlotCount(); ++slot) out << ' ' << IdOf(row.GetCardAt(slot));
    out << '\n';
    out << " decks";
    DescribeDeck(out, "civil", table.GetCivilDeck());
    DescribeDeck(out, "military", table.GetMilitaryDeck());
    DescribeDeck(out, "future", table.GetEventBoard().GetFutureDeck());
    DescribeDeck(out, "current", table.GetEventBoard().GetCurrentDeck());
    for (int age = 0; age < kAgeCount; ++age) {
        // The age becomes part of the label, giving discard0, discard1 and so on.
        const std::string name = "discard" + std::to_string(age);
        DescribeDeck(out, name.c_str(), table.GetDeck(age));
    }
    out << '\n';
}

}  // namespace

std::string DescribeGame(GameSession& session)
{
    std::ostringstream out;
    Duv::State* state = session.GetCurrentState();
    // The three values after "final" follow each other without separators, and a bool prints as 0
    // or 1: final round, none pending and 2 extra rounds left reads 102.
    out << "game age " << session.GetAge() << " round " << session.GetRound() << " turn "
        << SeatOf(session.GetTurnPlayer()) << " start " << SeatOf(session.GetStartPlayer()) << " final "
        << session.IsFinalRound() << session.IsFinalRoundPending() << session.GetExtraRoundsLeft() << " state "
        << (state ? state->GetTypeName() : "none");
    // The phase appears only while the session has a politics and actions state, so its presence
    // alone can make two texts differ.
    if (GameSession::PoliticsAndActions* actions = session.FindPoliticsAndActions())
        out << " phase " << actions->GetSubPhase();
    // The random generator's state is included, so two games with identical boards still differ
    // when their generators do. The log and trace add only their line counts.
    out << " random " << session.GetContext().GetRandom().GetState() << " log " << session.GetGameLog().GetLineCount()
        << " trace " << session.GetTrace().GetLineCount() << '\n';
    for (Player* player : session.GetSeatedPlayers()) {
        out << "seat " << player->GetSeatIndex() << ' ' << player->GetName().CStr();
        // DescribeBoard ends its text with a line break, so the branch without a board has to
        // write its own to keep the next seat on a new line.
        if (const PlayerImage* board = player->GetImage())
            DescribeBoard(out, *board);
        else
            out << " no board\n";
    }
    if (TableModel* table = session.GetTable()) DescribeTable(out, *table);
    return out.str();
}

std::string EventName(int32_t typeId)
{
    // An id below the first game event gives a negative index and one past the last runs off the
    // table; both fall through to the numbered text instead of reading outside the array.
    const int32_t index = typeId - kFirstGameEventType;
    if (index >= 0 && index < int32_t(std::size(kEventNames))) return kEventNames[index];
    return "event type " + std::to_string(typeId);
}

uint64_t DigestOf(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    // Reading the bytes as unsigned matters: a signed char above 127 would be sign-extended and
    // flip the upper bits of the hash, making the digest depend on the platform.
    for (unsigned char c : text) {
        hash ^= c;
        // Multiplying after each byte makes the order of the bytes count. The product wraps modulo
        // 2 to the 64th, which is well defined for unsigned numbers. Changing either constant
        // changes every digest, so only digests made with the same constants can be compared.
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string FirstDifferentLine(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected), b(actual);
    std::string left, right;
    for (int line = 1;; ++line) {
        // Both texts are read on every pass, even when one has ended, so the two always stand at
        // the same line number, counted from 1.
        const bool moreA = bool(std::getline(a, left));
        const bool moreB = bool(std::getline(b, right));
        // An empty answer means that no line differs. Line reading ignores a final line break, so
        // texts that differ only in that also give an empty answer.
        if (!moreA && !moreB) return "";
        if (!moreA) left = "(nothing)";
        if (!moreB) right = "(nothing)";
        if (left != right || !moreA || !moreB)
            return "line " + std::to_string(line) + ": live \"" + left + "\", replay \"" + right + "\"";
    }
}

}  // namespace AI
}  // namespace Zov
