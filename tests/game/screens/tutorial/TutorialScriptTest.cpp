// The script's texts: every line and hint that any step queues, fresh or
// resumed, has its English text in the tutorial string table (a missing key
// would show the player the lookup's complaint instead of a sentence), and
// what a line speaks of is on the table when it is said.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "tests/game/screens/tutorial/TutorialFixture.h"

namespace tutorialtest {
namespace {

class TutorialScriptTest : public TutorialTest {};

TEST_F(TutorialScriptTest, EveryLineAndHintOfEveryStepHasItsText)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    Vesk::RefPtr<Duv::StringManager> strings = game->GetTutorialStrings();
    ASSERT_TRUE(strings);
    std::set<std::string> absent;
    int lines = 0, hints = 0;
    const auto check = [&](const Vesk::String& key, int step) {
        if (key.IsEmpty()) return;
        // The table answers a key it lacks with a complaint that names it.
        const std::string text = strings->Lookup(key).CStr();
        if (text.empty() || text == std::string("There is no string with key: ") + key.CStr())
            absent.insert(std::string(key.CStr()) + " (step " + std::to_string(step) + ")");
    };
    for (int step = 1; step <= Zov::Tutorial::kLastStep; ++step) {
        for (bool resumed : {false, true}) {
            tutorial->SetStep(step);
            tutorial->SetResumedFromSave(resumed);
            tutorial->QueueStep();
            for (const Zov::TutorialCommandRef& command : tutorial->GetQueue()) {
                if (command->kind == Zov::TutorialCommand::Speak) {
                    ++lines;
                    check(command->key, step);
                    EXPECT_FALSE(command->text.IsEmpty()) << "a line of step " << step;
                }
                if (!command->hintKey.IsEmpty()) {
                    ++hints;
                    check(command->hintKey, step);
                }
            }
        }
    }
    tutorial->ClearQueue();
    EXPECT_GT(lines, 700);
    EXPECT_GT(hints, 100);
    std::string list;
    for (const std::string& key : absent) list += key + "\n";
    EXPECT_TRUE(absent.empty()) << "keys without a text:\n" << list;
}

// The yellow tokens (the people in the yellow bank) are spoken of only once
// the table shows the bank: from its reveal on, or after the step brings it in.
TEST_F(TutorialScriptTest, TheYellowTokensAreSpokenOfOnlyWhereTheTableShowsThem)
{
    ASSERT_TRUE(RunUntil([&] { return tutorial->GetStep() == 1; }));
    constexpr int kYellowBankShown = 37;
    int checked = 0;
    for (int step = 1; step <= Zov::Tutorial::kLastStep; ++step) {
        for (bool resumed : {false, true}) {
            tutorial->SetStep(step);
            tutorial->SetResumedFromSave(resumed);
            tutorial->QueueStep();
            bool shown = step >= kYellowBankShown;
            for (const Zov::TutorialCommandRef& command : tutorial->GetQueue()) {
                if (command->kind == Zov::TutorialCommand::HighlightElement && command->name == "yellow_bank") shown = true;
                if (command->kind != Zov::TutorialCommand::Speak) continue;
                std::string text = command->text.CStr();
                std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
                const bool yellow = text.find("yellow") != std::string::npos &&
                                    (text.find("token") != std::string::npos || text.find("bank") != std::string::npos);
                if (!yellow) continue;
                ++checked;
                EXPECT_TRUE(shown) << "step " << step << (resumed ? " resumed" : "") << ", " << command->key.CStr()
                                   << ": \"" << command->text.CStr() << "\"";
            }
        }
    }
    tutorial->ClearQueue();
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tutorialtest
