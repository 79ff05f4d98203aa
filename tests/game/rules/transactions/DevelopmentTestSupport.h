#pragma once
// The fixture of the development moves (technologies, population, building,
// upgrading, wonders, leaders): the usual grid, a board with actions, science
// and stock, and small helpers for hand cards and failed checks.
#include <string>

#include "game/rules/cards/CardIds.h"
#include "tests/game/rules/transactions/TurnTestSupport.h"

namespace devtest {

using txtest::Items;
using txtest::Lines;
using txtest::Strings;
using Zov::CardDefinition;
using Zov::Transaction;

class DevelopmentTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        MakeGrid();
        image.Reset();
        other.Reset();
        image.civilActions = 4;
        image.militaryActions = 2;
        image.science = 20;
        image.resources = 20;
        image.food = 20;
        image.blueBank = 10;
        image.yellowBank = 10;
        image.freeWorkers = 2;
    }

    // Puts a card into the civil hand; answers its index
    int Hand(const CardDefinition* card)
    {
        image.AddCardToHand(card, false, -1);
        return (int)image.civilHand.size() - 1;
    }

    const CardDefinition* Card(const std::string& yaml) { return cards.Civil(yaml); }

    // A completed wonder that the card database knows too (for its name in lines)
    const CardDefinition* CompleteKnown(const char* id, int age = 1)
    {
        Complete(image, id, age);
        env.civil.push_back(image.completedWonders.back());
        return image.completedWonders.back();
    }

    Strings Failed() const { return Strings(session.failed.begin(), session.failed.end()); }

    // A detail line as the record holds it
    static Strings DetailLines(const std::string& line) { return {"#bigindent", line, "#bigunindent"}; }

    static Strings Concat(std::initializer_list<Strings> parts)
    {
        Strings out;
        for (const Strings& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    // Items without the trace lines, counters and player flags
    static Strings GameItems(const Transaction& tx)
    {
        Strings out;
        for (const Zov::ChangeItemRef& item : tx.items) {
            if (item->kind == Zov::ChangeKind::TraceLine || item->kind == Zov::ChangeKind::AchievementCounter ||
                item->kind == Zov::ChangeKind::SetPlayerFlag) {
                continue;
            }
            out.push_back(txtest::ItemText(*item));
        }
        return out;
    }
};

}  // namespace devtest
