// The English texts of the turn's moves fill every placeholder with the
// values the rules pass.
#include "tests/game/rules/transactions/TurnTestSupport.h"

namespace {

using txtest::FakePlayer;
using txtest::Strings;

class TurnTextsTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        LoadEnglish();
        MakeGrid();
    }

    // Every shown text of the record: log lines and private lines
    void Collect(const Zov::Transaction& tx)
    {
        // A line that starts with '#', such as "#bigindent", is a layout mark and no sentence, so
        // it is left out. An empty line is kept, as its first character is the terminator.
        for (const Vesk::String& line : tx.lines) {
            if (line.CStr()[0] != '#') shown.push_back(line.CStr());
        }
        for (const Zov::ChangeItemRef& item : tx.items) {
            if (item->kind == Zov::ChangeKind::PrivateLogLine) shown.push_back(item->text1.CStr());
        }
    }

    // Grows over all the transactions of one test; the checks at the end run over the whole list.
    Strings shown;
};

// Drives the moves through many combinations of tactic, leader, sub-phase and local player, and
// looks only at the texts that come out. The items of these transactions are not compared.
TEST_F(TurnTextsTest, EveryLineIsFilled)
{
    const auto* legion = cards.Military("{id: LEGION, age: 0, type: T, tacticReq: [2]}");
    const auto* phalanx = cards.Military("{id: PHALANX, age: 0, type: T, tacticReq: [3]}");
    const auto* event = cards.Military("{id: EPIDEMIC, age: 2, type: E}");
    const auto* bonus = cards.Military("{id: BONUS, age: 1, type: B}");
    const auto* land = cards.Military(
        "{id: RICH_LAND, age: 1, type: N, effect: {IS: 1, IC: 2, IR: 9, IF: 9, IW: 1, IMC: 1, D: -20}}");
    env.civil.push_back(cards.Leader("ZORVENIK_PELDRAMO"));
    playerSession.local = FakePlayer(0);
    image.blueBank = 5;
    image.yellowBank = 14;
    image.food = 5;
    image.resources = 5;
    image.tactic = phalanx;

    MilitaryAt(image, legion, 0);
    // Each call gets a fresh record, so no text is collected twice from a record that keeps
    // growing.
    auto run = [&](const std::function<void(Zov::Transaction&)>& build) {
        Zov::Transaction tx;
        build(tx);
        Collect(tx);
    };
    run([&](Zov::Transaction& tx) { image.TacticCopyingTransaction(tx, legion, false, true); });
    run([&](Zov::Transaction& tx) { image.TacticPlayingTransaction(tx, legion, 0, true); });
    // The two tactic moves are built once with PHALANX in place and once more with no tactic, so
    // both starting points put their texts in the list.
    image.tactic = nullptr;
    run([&](Zov::Transaction& tx) { image.TacticCopyingTransaction(tx, legion, false, true); });
    run([&](Zov::Transaction& tx) { image.TacticPlayingTransaction(tx, legion, 0, true); });
    run([&](Zov::Transaction& tx) { image.PoliticsPassTransaction(tx, true); });
    Complete(image, "OCEAN_LINER_SERVICE", 3);
    run([&](Zov::Transaction& tx) { image.LinerTransaction(tx, true); });
    // Each leader gets nine transactions: one tactic, two HalstrenTransaction choices, two
    // political passes and four events. Eight leaders make 72; with six before the loop and four
    // after it, the test builds 82.
    for (const char* leader : {"HESKU_VORLU", "DERVANT_HALSTREN", "VAUDREL_QUENDRAS", "BELVAMOR", "QUELMARO",
                               "OSMINDRA", "YOSTRAM_VELMORA", "ZORVENIK_PELDRAMO"}) {
        SetLeader(image, leader, "1");
        run([&](Zov::Transaction& tx) { image.TacticPlayingTransaction(tx, legion, 0, true); });
        // Built for every leader in the list, and not only for DERVANT_HALSTREN, with both choices
        // 0 and 1.
        run([&](Zov::Transaction& tx) { image.HalstrenTransaction(tx, 0, true); });
        run([&](Zov::Transaction& tx) { image.HalstrenTransaction(tx, 1, true); });
        for (int step : {5, 6}) {
            playerSession.phaseStep = step;
            run([&](Zov::Transaction& tx) { image.PoliticsPassTransaction(tx, true); });
        }
        // With open set, the local player is the one who plays the card; otherwise it is the
        // player of seat 1. The last pass has it set, so the moves after the loop run with the
        // player of seat 0 as the local one again.
        for (bool open : {false, true}) {
            playerSession.local = open ? FakePlayer(0) : FakePlayer(1);
            run([&](Zov::Transaction& tx) {
                // The event and the bonus card share index 0, so each is put there just before its
                // own play.
                MilitaryAt(image, event, 0);
                image.EventPlayingTransaction(tx, event, 0, true);
            });
            run([&](Zov::Transaction& tx) {
                MilitaryAt(image, bonus, 0);
                image.EventPlayingTransaction(tx, bonus, 0, true);
            });
        }
    }
    SetLeader(image, "YOSTRAM_VELMORA");
    Develop(image, inf[0], 1);
    run([&](Zov::Transaction& tx) { image.VelmoraTransaction(tx, inf[0], true, false); });
    SetLeader(image, "ZORVENIK_PELDRAMO");
    MilitaryAt(image, land, 0);
    run([&](Zov::Transaction& tx) { image.InstantColonyTransaction(tx, land, 0, true, true); });
    run([&](Zov::Transaction& tx) { image.InstantColonyTransaction(tx, land, 0, false, true); });
    // The session's age is still 0, so a last age of -1 puts the current age past the last one, a
    // case the colony gains above didn't have.
    turn.lastAge = -1;
    run([&](Zov::Transaction& tx) { image.AddColonyGains(tx, land, 0, true); });

    // Guards the loop below, which would pass without checking anything if the moves produced no
    // texts.
    ASSERT_GT(shown.size(), 40u);
    for (const std::string& line : shown) {
        EXPECT_EQ(line.find("???"), std::string::npos) << line;
        // (made-up cards have no names; only the game texts are checked)
        EXPECT_EQ(line.find("There is no string with key: log-"), std::string::npos) << line;
        EXPECT_EQ(line.find('['), std::string::npos) << line;
    }
}

TEST_F(TurnTextsTest, TheCurrentAgeIsNamedOnce)
{
    const auto* event = cards.Military("{id: EPIDEMIC, age: 2, type: E}");
    const auto* land = cards.Military("{id: SPY_LAND, age: 1, type: N, effect: {IMC: 2}}");
    playerSession.age = 2;
    // Five cards cover the two that SPY_LAND gives, so the first call to AddColonyGains is not
    // short of cards.
    turn.cardsLeft = 5;
    SetLeader(image, "OSMINDRA", "1");
    MilitaryAt(image, event, 0);
    Zov::Transaction played;
    image.EventPlayingTransaction(played, event, 0, true);
    Collect(played);
    Zov::Transaction drawn;
    image.AddColonyGains(drawn, land, 0, true);
    Collect(drawn);
    // Now the current age 2 lies past the last age 1, although five cards are still set as left.
    turn.lastAge = 1;
    Zov::Transaction none;
    image.AddColonyGains(none, land, 0, true);
    Collect(none);

    // The age's own text already says "Age II"
    Strings named;
    for (const std::string& line : shown) {
        if (line.find("Age II") != std::string::npos) named.push_back(line);
        // Catches a sentence that puts its own word "age" in front of a text that already begins
        // with "Age".
        EXPECT_EQ(line.find("age Age"), std::string::npos) << line;
    }
    // An exact count over all three transactions, so a text that loses its age fails here as well
    // as one that names it too often.
    EXPECT_EQ(named.size(), 4u);
    EXPECT_NE(std::find(named.begin(), named.end(), "No military cards are left to draw in Age II."), named.end());
}

}  // namespace
