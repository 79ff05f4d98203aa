/*
 * Starts whole games from a configuration and plays their turns through posted events. Cards and
 * seats go in first, because Start hands the configuration to the session and then fills the
 * players list from the seats the session made. RunToFirstTurn brings the game to its first
 * decision, after which the turn helpers post events and run frames until the session has moved
 * on. The digest functions turn decks, the row and hands into lines of statIds, so one string
 * comparison checks both content and order.
 */
#pragma once
// Games started the way the program starts them: a set-up record handed to
// the session, a card set (a small one written here, or the shipped one),
// and readable digests of the decks, the card row and the hands that the
// tests compare with values written down once.
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/cards/CardDatabase.h"
#include "game/session/states/PoliticsAndActions.h"
#include "tests/game/session/GameSessionFixture.h"
#include "tests/support/TestSupport.h"

namespace sessiontest {

// Starting cards, then a few cards of each age: enough for the row, its
// refills and the current events of four players.
inline const char kStartCivilCards[] =
    "- {id: AGRICULTURE, statId: 1, age: -1, type: farm, count: [0, 0, 0], technology_cost: [0], building_cost: 2, "
    "effect: {F: 1}}\n"
    "- {id: BRONZE, statId: 2, age: -1, type: mine, count: [0, 0, 0], technology_cost: [0], building_cost: 2, "
    "effect: {R: 1}}\n"
    "- {id: PHILOSOPHY, statId: 3, age: -1, type: lab, count: [0, 0, 0], technology_cost: [0], building_cost: 3, "
    "effect: {S: 1}}\n"
    "- {id: RELIGION, statId: 4, age: -1, type: temple, count: [0, 0, 0], technology_cost: [0], building_cost: 3, "
    "effect: {H: 1}}\n"
    "- {id: WARRIORS, statId: 5, age: -1, type: inf, count: [0, 0, 0], technology_cost: [0], building_cost: 2, "
    "effect: {x: 1}}\n"
    "- {id: DESPOTISM, statId: 6, age: -1, type: G, count: [0, 0, 0], technology_cost: [0, 0], build_limit: 2, "
    "effect: {I: 4, M: 2}}\n"
    "- {id: PYRAMIDS, statId: 56, age: 0, type: W, count: [1, 1, 1], wonder_cost: [3, 2, 3], effect: {I: 1}}\n"
    "- {id: ACROPOLIS, statId: 61, age: 0, type: W, count: [1, 1, 1], wonder_cost: [2, 3, 3], effect: {C: 1}}\n"
    "- {id: BRENKOTH, statId: 111, age: 0, type: P, count: [1, 1, 1]}\n"
    "- {id: ZUMELDO, statId: 112, age: 0, type: P, count: [1, 1, 1]}\n"
    "- {id: RICH_LAND_0, statId: 171, age: 0, type: A, count: [5, 6, 7], effect: {generic_effects: [1]}}\n"
    "- {id: ENGINEERING_GENIUS_0, statId: 175, age: 0, type: A, count: [5, 6, 7], effect: {generic_effects: [2]}}\n"
    "- {id: IRRIGATION, statId: 7, age: 1, type: farm, count: [2, 3, 4], technology_cost: [3], building_cost: 4, "
    "effect: {F: 2}}\n"
    "- {id: IRON, statId: 8, age: 1, type: mine, count: [2, 3, 4], technology_cost: [5], building_cost: 5, "
    "effect: {R: 2}}\n"
    "- {id: ALCHEMY, statId: 9, age: 1, type: lab, count: [2, 3, 4], technology_cost: [4], building_cost: 6, "
    "effect: {S: 2}}\n"
    "- {id: SWORDSMEN, statId: 14, age: 1, type: inf, count: [2, 3, 4], technology_cost: [2], building_cost: 3, "
    "effect: {x: 2}}\n"
    "- {id: GREAT_WALL, statId: 65, age: 1, type: W, count: [1, 1, 1], wonder_cost: [2, 2, 3, 2], "
    "effect: {H: 1, C: 1}}\n"
    "- {id: SULKIRO, statId: 130, age: 1, type: P, count: [1, 1, 1]}\n"
    "- {id: SELECTIVE_BREEDING, statId: 16, age: 2, type: farm, count: [2, 3, 4], technology_cost: [5], "
    "building_cost: 6, effect: {F: 3}}\n"
    "- {id: COAL, statId: 17, age: 2, type: mine, count: [2, 3, 4], technology_cost: [7], building_cost: 8, "
    "effect: {R: 3}}\n"
    "- {id: OIL, statId: 27, age: 3, type: mine, count: [2, 3, 4], technology_cost: [10], building_cost: 11, "
    "effect: {R: 5}}\n"
    "- {id: COMPUTERS, statId: 28, age: 3, type: lab, count: [2, 3, 4], technology_cost: [11], building_cost: 11, "
    "effect: {S: 5}}\n";

// A military count is a single number, where a civil count is a list of three. The set holds seven
// single cards of age 0, six cards of age 1 and three each of ages 2 and 3. FIGHTING_BAND is the
// only one that is not of type E.
inline const char kStartMilitaryCards[] =
    "- {id: DEVELOPMENT_OF_SETTLEMENT, statId: 1001, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_SCIENCE, statId: 1002, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_CRAFTS, statId: 1003, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_AGRICULTURE, statId: 1004, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_WARFARE, statId: 1005, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_RELIGION, statId: 1006, age: 0, type: E, count: 1}\n"
    "- {id: DEVELOPMENT_OF_POLITICS, statId: 1007, age: 0, type: E, count: 1}\n"
    "- {id: RAIDERS, statId: 1013, age: 1, type: E, count: 2}\n"
    "- {id: FIGHTING_BAND, statId: 1092, age: 1, type: T, count: 2, tacticReq: [1, 1, 0], "
    "effect: {generic_effects: [3, 1]}}\n"
    "- {id: IMMIGRATION, statId: 1017, age: 1, type: E, count: 2}\n"
    "- {id: ICONOCLASM, statId: 1040, age: 2, type: E, count: 3}\n"
    "- {id: IMPACT_OF_INDUSTRY, statId: 1060, age: 3, type: E, count: 3}\n";

// Top card first, as statIds.
inline std::string DeckDigest(const Zov::DeckModel& deck)
{
    std::ostringstream s;
    const auto& cards = deck.GetCards();
    // The deck is stored bottom card first, so it is walked backwards: stored statIds 101, 102,
    // 103 read "103 102 101". An empty deck gives an empty string.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) s << (it == cards.rbegin() ? "" : " ") << (*it)->GetStatId();
    return s.str();
}

// Positions 0 to 12; "-" for an empty one.
inline std::string RowDigest(const Zov::CardRowModel& row)
{
    std::ostringstream s;
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
        const Zov::CardInstance* card = row.GetCardAt(i);
        // The separator is written before the slot is looked at, so empty slots keep their place.
        // Cards 7 and 9 in slots 0 and 2 start the line with "7 - 9".
        s << (i ? " " : "");
        if (card)
            s << card->GetStatId();
        else
            s << "-";
    }
    return s.str();
}

// The civil hand of a board, as statIds in hand order.
inline std::string HandDigest(const Zov::PlayerImage& board)
{
    std::ostringstream s;
    // An entry without a card is written as 0, so the later entries keep their positions.
    for (size_t i = 0; i < board.civilHand.size(); ++i)
        s << (i ? " " : "") << (board.civilHand[i]->card ? board.civilHand[i]->card->GetStatId() : 0);
    return s.str();
}

class GameStartTest : public SessionTest {
protected:
    // Both texts are parsed and checked before either is loaded, so a text that fails to parse
    // adds no cards to the database.
    void LoadCards(const char* civil, const char* military)
    {
        Vesk::RefPtr<Vesk::Config> civilTree = Vesk::ParseYaml(Vesk::String(civil));
        Vesk::RefPtr<Vesk::Config> militaryTree = Vesk::ParseYaml(Vesk::String(military));
        ASSERT_TRUE(civilTree && militaryTree);
        database.LoadCivilCardsFromTree(civilTree.Get(), Zov::CardDatabase::kCivilCardsPath);
        database.LoadMilitaryCardsFromTree(militaryTree.Get(), Zov::CardDatabase::kMilitaryCardsPath);
    }
    void LoadTestCards() { LoadCards(kStartCivilCards, kStartMilitaryCards); }
    // The cards the game ships, read from their source files.
    void LoadShippedCards()
    {
        const std::string folder = civtest::DataDir() + "/cards-src/";
        // The string from ReadFile is a temporary that lives to the end of the full expression, so
        // the pointer from c_str() stays valid while the text is parsed.
        Vesk::RefPtr<Vesk::Config> civil = Vesk::ParseYaml(Vesk::String(civtest::ReadFile(folder + "CivilCards.yaml").c_str()));
        Vesk::RefPtr<Vesk::Config> military =
            Vesk::ParseYaml(Vesk::String(civtest::ReadFile(folder + "MilitaryCards.yaml").c_str()));
        ASSERT_TRUE(civil && military);
        database.LoadCivilCardsFromTree(civil.Get(), Zov::CardDatabase::kCivilCardsPath);
        database.LoadMilitaryCardsFromTree(military.Get(), Zov::CardDatabase::kMilitaryCardsPath);
    }
    // The number passed near the end counts seats from 1 and is worked out before the new record
    // is added: with two seats recorded, the third gets 3.
    Zov::ConfigPlayerRef AddSeat(const char* name, int colour, bool isThis = false, bool computer = false)
    {
        return config->AddPlayer(Vesk::String(name), false, 0, Vesk::String(""), colour, isThis, false, computer,
                                 false, false, int32_t(config->players.size() + 1), nullptr);
    }
    // The record's seats in order: seat 0 is this machine's.
    void AddSeats(int count)
    {
        static const char* names[] = {"Ann", "Bob", "Cid", "Dee"};
        // The count may be at most 4, the number of names. AddSeats(2) records Ann with colour 1
        // as this machine's seat and Bob with colour 2.
        for (int i = 0; i < count; ++i) AddSeat(names[i], i + 1, i == 0);
    }
    void Start(int version = Zov::kNewestRulesVersion)
    {
        config->version = version;
        // Set before the start, so that what the session shows while starting is recorded too.
        session->SetPresenter(&presenter);
        session->StartFromConfig(config.Get());
        // P(seat) indexes this list, so it has to follow the session's own seating. It is filled
        // once here and does not track later changes of seats.
        players.clear();
        for (Player* p : session->GetSeatedPlayers()) players.emplace_back(p);
    }
    // Allows 5000 frames, 80 seconds of game time at 16 ms each, and returns false if no turn has
    // begun by then.
    bool RunToFirstTurn() { return RunUntilKind(Zov::kPoliticsAndActionsTypeName, 5000); }
    Zov::TableModel& Table() { return *session->GetTable(); }
    // The seat takes the leftmost card it can take, again and again.
    int TakeLeftmostCards(int seat)
    {
        int taken = 0;
        // Each take starts the scan again from slot 0, since it can change both the row and what
        // the seat may still take. The loop ends when a full pass finds nothing to take. It
        // therefore relies on the single frame run by Post to apply the take; otherwise the same
        // card would be found again.
        for (bool again = true; again;) {
            again = false;
            for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
                const Zov::CardInstance* card = Table().GetCardRow().GetCardAt(i);
                // The null test comes first because an empty slot has no card to ask for its
                // definition.
                if (!card || !P(seat).GetImage()->CanTakeCardAt(card->GetCivil(), i)) continue;
                Post(new Zov::EventTakeCard(&P(seat), card->GetCivil(), i), seat);
                ++taken;
                again = true;
                break;
            }
        }
        return taken;
    }
    // Ends the seat's turn and runs to the next turn's first decision.
    bool EndTurnOf(int seat)
    {
        Post(new Zov::EventEndTurn(&P(seat)), seat);
        // The state kind alone is not enough, as it can still be that of the turn being ended; the
        // turn player must have changed as well. With a single player that never happens, and the
        // result is false once the frames run out.
        return RunUntil([&] {
            return CurrentKind() == Zov::kPoliticsAndActionsTypeName && session->GetTurnPlayer() != &P(seat);
        });
    }
    // Dereferences the state directly, so call it only while a politics and actions state exists,
    // for instance after RunToFirstTurn has returned true.
    Zov::GameSession::PoliticsAndActions& Turn() { return *session->FindPoliticsAndActions(); }
};

}  // namespace sessiontest
