/*
 * Lets a board-model test build a transaction and compare the outcome as plain strings. The
 * fixture installs its fake session as the transaction environment for the length of one test; the
 * rules then ask it for names, seats, the round and the card row, and hand it their failed checks,
 * which it keeps in order. The free functions flatten a finished record into short texts. Tests
 * steer a rule by assigning the session's public fields or the two images before building. Loading
 * the English tables is optional, and TearDown undoes it before the previous environment goes
 * back.
 */
#pragma once
// A fake session for the transactions (soft assertions, names, seats, the
// card row, tracked players, the game log, the text table), a compact text
// form of change items, and the English tables as the game loads them.
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/StringManager.h"
#include "game/rules/cards/CardTexts.h"
#include "game/rules/transactions/ChangeItem.h"
#include "game/rules/transactions/GameLog.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/game/rules/image/PlayerImageTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace txtest {

using imagetest::FakePlayer;
using Zov::Player;
using Zov::PlayerImage;

class FakeSession : public Zov::TransactionEnvironment {
public:
    // Texts of failed soft assertions, in the order they failed. Nothing empties the list within a
    // test, so a loop over failing cases has to clear it for each case.
    std::vector<std::string> failed;
    std::set<const Player*> tracked;
    std::vector<std::string> names{"Anna", "Boris", "Cyril", "Dora"};
    std::map<int, const Zov::CardDefinition*> row;
    int round = 2;
    bool eventsRule = true;
    Vesk::RefPtr<Vesk::StringManager> strings;
    // Mutable because GetGameLog is const, yet has to hand out a sink that can be written to.
    mutable Zov::GameLog log;
    // "key seat" of every trace line made, the seat of the player it is
    // credited to (-1: none named)
    mutable std::vector<std::string> traceActors;

    // The base class sees every assertion first; a failed one is then kept here, so the test can
    // go on and compare the text.
    void SoftAssert(bool condition, const Vesk::String& text) override
    {
        Zov::TransactionEnvironment::SoftAssert(condition, text);
        if (!condition) failed.push_back(text.CStr());
    }
    // The forced flag is ignored, so both forms of the question get the same answer. A test that
    // must tell them apart needs its own override.
    bool IsTrackedPlayer(const Player* player, bool forced) const override { return tracked.count(player) != 0; }
    // A seat is found by comparing addresses with FakePlayer(0) to FakePlayer(3), so only those
    // four players have one; any other pointer gives -1.
    int GetSeatOf(const Player* player) const override
    {
        for (int seat = 0; seat < 4; ++seat) {
            if (FakePlayer(seat) == player) return seat;
        }
        return -1;
    }
    Vesk::TextPlayer GetTextPlayer(const Player* player) const override
    {
        const int seat = GetSeatOf(player);
        // Must come before the lookup: seat -1 would index outside names. The list needs an entry
        // for each seat a test uses.
        if (seat < 0) return Vesk::TextPlayer();
        return Vesk::TextPlayer(Vesk::String(names[seat].c_str()), 0);
    }
    int GetRoundNumber() const override { return round; }
    bool HasEventsRule() const override { return eventsRule; }
    const Zov::CardDefinition* GetCardRowCard(int position) const override
    {
        auto it = row.find(position);
        return it == row.end() ? nullptr : it->second;
    }
    Vesk::StringManager* GetGameStrings() const override { return strings.Get(); }
    Zov::GameLogSink* GetGameLog() const override { return &log; }
    Vesk::RefPtr<Zov::TraceLine> MakeTraceLine(const char* key, const std::vector<int>& values,
                                               const Player* actor) const override
    {
        // An actor without a seat is also noted as -1, so that number alone doesn't prove that no
        // actor was passed. A line "A_UPG" credited to seat 0 is kept as "A_UPG 0".
        traceActors.push_back(std::string(key) + " " + std::to_string(actor ? GetSeatOf(actor) : -1));
        return Zov::TransactionEnvironment::MakeTraceLine(key, values, actor);
    }
};

// "kind values" of an item: cards by identifier, texts and trace lines quoted.
inline std::string ItemText(const Zov::ChangeItem& item)
{
    // The kind comes first, then the card identifiers if there are any, then the values, so an
    // item with a card reads "25 AGRICULTURE -1 -1" and one without reads "23 0 -2". Expectations
    // all over the tests depend on this exact form.
    std::ostringstream o;
    o << item.kind;
    if (item.card) o << " " << item.card->IdRef().CStr();
    if (item.military) o << " " << item.military->IdRef().CStr();
    // A trace line wins over the kind: its text replaces both values, as in "77 'A_UPG 0 0 0 2'".
    // The branches below are reached only by items without one.
    if (item.trace) {
        o << " '" << item.trace->GetText().CStr() << "'";
    } else if (item.kind == Zov::ChangeKind::AchievementCounter) {
        o << " '" << item.text1.CStr() << "' '" << item.text2.CStr() << "' " << item.value1;
    } else if (item.kind == Zov::ChangeKind::SetPlayerFlag || item.kind == Zov::ChangeKind::PrivateLogLine) {
        o << " '" << item.text1.CStr() << "' " << item.value1;
    } else {
        o << " " << item.value1 << " " << item.value2;
    }
    return o.str();
}

// Keeps the order of the record, so comparing the result with a list also checks the order in
// which the rules added the items.
inline std::vector<std::string> Items(const Zov::Transaction& tx)
{
    std::vector<std::string> out;
    for (const Zov::ChangeItemRef& item : tx.items) out.push_back(ItemText(*item));
    return out;
}

inline std::vector<std::string> Lines(const Zov::Transaction& tx)
{
    std::vector<std::string> out;
    for (const Vesk::String& line : tx.lines) out.push_back(line.CStr());
    return out;
}

using Strings = std::vector<std::string>;

// A board-model test with a fake session installed: two players, the image
// of seat 0 under test. Texts are "key|arguments" unless English is loaded.
class TransactionTest : public imagetest::ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        // The setter hands back the environment that was installed before, and TearDown needs it.
        // The session is a member of the fixture, so it must not stay installed after the test.
        m_previous = Zov::SetTransactionEnvironment(&session);
        image.player = FakePlayer(0);
        other.player = FakePlayer(1);
        env.players = {FakePlayer(0), FakePlayer(1)};
        // The map holds the addresses of the two fixture members, so a change a test makes to
        // image or other is seen at once by rules that look a player up through env.
        env.images[FakePlayer(0)] = &image;
        env.images[FakePlayer(1)] = &other;
    }
    void TearDown() override
    {
        if (m_englishLoaded) {
            // The source is taken out while m_cardTexts still exists; the installed pointer would
            // otherwise outlive the object it points to.
            Zov::SetCardTextSource(nullptr);
            civtest::EndOwnFileModule();
        }
        Zov::SetTransactionEnvironment(m_previous);
        ImageTest::TearDown();
    }

    // The shipped English tables: the game texts and the card names.
    void LoadEnglish()
    {
        civtest::BeginOwnFileModule();
        s3eFileSetDrivePath("rom://", civtest::DataDir().c_str());
        // Set before the first check that can fail, so TearDown also cleans up after a load that
        // stopped halfway.
        m_englishLoaded = true;
        session.strings = new Vesk::StringManager();
        // A failed ASSERT leaves only this function. The caller goes on, with the test marked as
        // failed and no card text source installed.
        ASSERT_TRUE(session.strings->LoadFile("rom://Localization_strings/game_strings_EN.yaml"));
        for (const char* table : {"civNames", "milNames"}) {
            m_names[table] = new Vesk::StringManager();
            // "civNames" becomes CivilCards_card_names_EN.yaml and "milNames" becomes
            // MilitaryCards_card_names_EN.yaml; the short names are the keys by which the tables
            // are looked up below.
            const std::string file = std::string("rom://Localization_strings/") +
                                     (std::string(table) == "civNames" ? "CivilCards" : "MilitaryCards") +
                                     "_card_names_EN.yaml";
            ASSERT_TRUE(m_names[table]->LoadFile(file.c_str()));
        }
        // The lookup captures the fixture and searches m_names at each call. A table name other
        // than the two loaded above gives null.
        m_cardTexts.reset(new Zov::StringTableCardTexts([this](const char* table) -> Vesk::StringManager* {
            auto it = m_names.find(table);
            return it == m_names.end() ? nullptr : it->second.Get();
        }));
        Zov::SetCardTextSource(m_cardTexts.get());
    }

    // What the game log shows after the record is written: "indent:text" per line.
    Strings LogShown()
    {
        Strings out;
        // A line with indent 1 and text "abc" comes out as "1:abc", so tests can check the nesting
        // along with the wording.
        for (const Zov::GameLog::Line& l : session.log.GetLines()) out.push_back(std::to_string(l.indent) + ":" + l.text.CStr());
        return out;
    }

    FakeSession session;
    PlayerImage image;
    PlayerImage other;

private:
    Zov::TransactionEnvironment* m_previous = nullptr;
    bool m_englishLoaded = false;
    // Owns the name tables, of which the lookup hands out plain pointers. It is declared before
    // m_cardTexts and is therefore destroyed after it.
    std::map<std::string, Vesk::RefPtr<Vesk::StringManager>> m_names;
    std::unique_ptr<Zov::StringTableCardTexts> m_cardTexts;
};

}  // namespace txtest
