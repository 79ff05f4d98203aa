// The script's texts: every line and hint that any step queues, fresh or
// resumed, has its English text in the tutorial string table (a missing key
// would show the player the lookup's complaint instead of a sentence).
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

}  // namespace
}  // namespace tutorialtest
