// A person at the real window: the built program in a virtual display of
// its own at 1024 x 768, driven only by the X server's pointer and keyboard
// at the places its widget tree file names. Every step waits for the tree
// to show what the step leads to; the pictures of each step are kept in
// the build folder ("real-window/<test>/").
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/RealProgram.h"

namespace {

using civtest::ShownNode;
using civtest::ShownTree;

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        program = std::make_unique<civtest::RealProgram>(civtest::BinaryDir() + "/real-window/" + name);
        if (!program->Available()) GTEST_SKIP() << program->SkipReason();
        ASSERT_TRUE(program->StartDisplay(screenWidth, screenHeight));
    }
    void TearDown() override
    {
        if (program && HasFailure()) program->Picture("failure");
        program.reset();
    }

    // Waits for the tree to show it; on a time-out the test fails with what was shown.
    ::testing::AssertionResult Shows(const std::function<bool(const ShownTree&)>& check, const std::string& what,
                                     double seconds = 30)
    {
        if (program->WaitFor(check, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "never shown: " << what << "\n" << program->Describe();
    }
    ::testing::AssertionResult ShowsScene(const std::string& type, double seconds = 30)
    {
        return Shows([&](const ShownTree& tree) { return tree.TopScene() == type; }, "the scene " + type, seconds);
    }
    ::testing::AssertionResult Clicked(const std::string& name, double seconds = 30)
    {
        if (program->Click(name, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no reachable \"" << name << "\"\n" << program->Describe();
    }
    ::testing::AssertionResult ClickedText(const std::string& text, double seconds = 30)
    {
        if (program->ClickText(text, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no reachable text \"" << text << "\"\n" << program->Describe();
    }

    // The page's window closed by its close button (the one named so in the
    // page's scene): the menu is shown again.
    void CloseThePage()
    {
        ASSERT_TRUE(Shows([](const ShownTree& tree) {
            const ShownNode* close = tree.Named("close", true);
            return close && tree.scenes[close->scene] == "Web";
        }, "the page's close button"));
        ASSERT_TRUE(program->Click(*program->LastTree().Named("close", true)));
        ASSERT_TRUE(ShowsScene("MenuScene1"));
    }

    // The first start: the profile scene over the main menu; a name typed
    // into its field and "Create" lead to the main menu.
    void MakeProfile(const std::string& name)
    {
        ASSERT_TRUE(ShowsScene("ProfileScene", 60));
        program->Picture("first-start");
        ASSERT_TRUE(Shows([](const ShownTree& tree) {
            for (const ShownNode& node : tree.nodes)
                if (node.kind == "UIInputBox" && node.Reachable()) return true;
            return false;
        }, "the name field"));
        for (const ShownNode& node : program->LastTree().nodes)
            if (node.kind == "UIInputBox" && node.Reachable()) program->Click(node);
        // A person types once the field shows its caret, not before.
        ASSERT_TRUE(Shows([](const ShownTree& tree) {
            for (const ShownNode& node : tree.nodes)
                if (node.kind == "UIInputBox" && node.flags.find('f') != std::string::npos) return true;
            return false;
        }, "the name field taking the keys"));
        program->Type(name);
        ASSERT_TRUE(ClickedText("Create"));
        ASSERT_TRUE(ShowsScene("MenuScene1"));
        program->Picture("main-menu");
    }

    // The game's turn player ("game" line of the tree), plain.
    static std::string TurnPlayer(const ShownTree& tree) { return tree.Fact("game", 2); }
    // An OK that waits for the person between turns: an event's, or a
    // dialog's that tells what the others did.
    static const ShownNode* Noted(const ShownTree& tree)
    {
        if (const ShownNode* ok = tree.Named("eventOk", true)) return ok;
        return tree.Named("ok", true);
    }
    // A button's text: its own, or its caption's (a child drawn on it).
    static std::string Caption(const ShownTree& tree, const ShownNode& button)
    {
        if (!button.text.empty()) return button.text;
        const size_t at = size_t(&button - tree.nodes.data());
        for (size_t i = at + 1; i < tree.nodes.size() && tree.nodes[i].depth > button.depth; ++i)
            if (!tree.nodes[i].text.empty()) return tree.nodes[i].text;
        return "";
    }
    // What the computer players may ask of the person between his turns (a
    // pact offered, an aggression to defend, a colony's auction, an event's
    // choice), answered the way that changes least: declined.
    static const ShownNode* Declinable(const ShownTree& tree)
    {
        for (const char* name : {"no_thanks", "concede", "pass"})
            if (const ShownNode* node = tree.Named(name, true)) return node;
        return nullptr;
    }
    // The person the hot-seat cover names ("It is Ann's turn. ..."), or "".
    static std::string CoverPerson(const ShownTree& tree)
    {
        const ShownNode* cover = tree.TextContaining("Pass the machine on");
        if (!cover) return "";
        const size_t start = cover->text.find("It is "), end = cover->text.find("'s turn");
        return start == std::string::npos || end == std::string::npos ? "" : cover->text.substr(start + 6, end - start - 6);
    }
    // The hot-seat cover names the person and its button takes his click;
    // then the table is his.
    void TakesTheMachine(const std::string& person)
    {
        ASSERT_TRUE(Shows([&](const ShownTree& tree) {
            const ShownNode* text = tree.TextContaining("Pass the machine on");
            const ShownNode* ok = tree.Named("ok", true);
            return tree.HasScene("NextPlayerScene") && text && text->text.find(person) != std::string::npos && ok &&
                   tree.scenes[ok->scene] == "NextPlayerScene";
        }, "the cover for " + person, 60));
        // The text stands on the panel's light paper, never on the black
        // cover. On a busy core the picture may catch a frame before the one
        // the tree was written after, so it is taken again a few times.
        const ShownNode* text = program->LastTree().TextContaining("Pass the machine on");
        ASSERT_TRUE(text);
        const ShownNode shown = *text;
        int brightest = 0;
        for (int attempt = 0; attempt < 8 && brightest <= 3 * 100; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(250));
            program->Picture("cover-" + person);
            int width = 0, height = 0;
            const std::vector<uint8_t> pixels = civtest::ReadPng(program->LastPicture(), width, height);
            // The brightest of a few pixels at the text's left edge: one
            // alone may fall on a letter's dark stroke.
            const int x0 = shown.x + 1, y0 = shown.y + shown.height / 4, y1 = shown.y + 3 * shown.height / 4;
            ASSERT_TRUE(!pixels.empty() && x0 >= 0 && y0 >= 0 && x0 + 6 < width && y1 < height);
            brightest = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x < x0 + 6; ++x) {
                    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                    brightest = std::max(brightest, int(p[0]) + p[1] + p[2]);
                }
        }
        EXPECT_GT(brightest, 3 * 100) << "the panel under the text of " << person;
        ASSERT_TRUE(Clicked("ok"));
        ASSERT_TRUE(Shows([&](const ShownTree& tree) {
            return !tree.TextContaining("Pass the machine on") && tree.Fact("session", 2) == person;
        }, "the table of " + person, 60));
    }
    // The first start: a hot-seat game of the profile's person and a second
    // one, set up and begun behind the cover of the first, who takes the
    // machine (his name in first).
    void StartsAHotSeatGame(std::string& first)
    {
        ASSERT_TRUE(program->Start());
        ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
        ASSERT_TRUE(Clicked("hotseat"));
        ASSERT_TRUE(ShowsScene("MenuGameSetting"));
        program->Picture("setup");
        ASSERT_TRUE(ClickedText("Start game"));
        ASSERT_TRUE(Shows([](const ShownTree& tree) { return !CoverPerson(tree).empty(); }, "the first cover", 90));
        first = CoverPerson(program->LastTree());
        ASSERT_NO_FATAL_FAILURE(TakesTheMachine(first));
    }
    // The person at the machine ends his turn when it is his: the end-turn
    // button, "End turn anyway" when the table warns first, and the
    // continue button of the production that follows, until the cover of the
    // next person comes up.
    void EndsTurn(const std::string& person)
    {
        // The politics first, when they are offered: passed.
        ASSERT_TRUE(Shows([&](const ShownTree& tree) {
            return TurnPlayer(tree) == person && (tree.Named("end_turn", true) || tree.Named("pass_politic", true));
        }, "the end-turn or pass button of " + person, 60));
        program->Picture("turn-" + person);
        if (program->LastTree().Named("pass_politic", true)) { ASSERT_TRUE(Clicked("pass_politic")); }
        ASSERT_TRUE(Clicked("end_turn"));
        for (int step = 0; step < 10; ++step) {
            ASSERT_TRUE(Shows([&](const ShownTree& tree) {
                const std::string next = CoverPerson(tree);
                return (!next.empty() && next != person) || tree.WithText("End turn anyway") ||
                       tree.Named("continue", true) || tree.Named("discardMark", true);
            }, person + "'s turn ending", 60));
            const ShownTree& tree = program->LastTree();
            const std::string next = CoverPerson(tree);
            if (!next.empty() && next != person) return;
            // Either may have gone meanwhile, the turn ending on; once
            // clicked, it goes before the next look.
            if (tree.Named("discardMark", true)) {
                ASSERT_NO_FATAL_FAILURE(Discards(person));
            } else if (tree.WithText("End turn anyway")) {
                program->Picture("warning-" + person);
                if (program->ClickText("End turn anyway", 5))
                    program->WaitFor([](const ShownTree& now) { return !now.WithText("End turn anyway"); }, 10);
            } else {
                program->Picture("continue-" + person);
                if (program->Click("continue", 5))
                    program->WaitFor([](const ShownTree& now) { return !now.Named("continue", true); }, 10);
            }
        }
        FAIL() << person << "'s turn never ended\n" << program->Describe();
    }

    // Too many military cards at the end of a turn: as many marked as the
    // hint asks, each by one click, then the confirmation.
    void Discards(const std::string& person)
    {
        const ShownNode* hint = program->LastTree().TextContaining("to discard");
        ASSERT_NE(nullptr, hint) << program->Describe();
        const size_t at = hint->text.find("mark ");
        ASSERT_NE(std::string::npos, at) << hint->text;
        const int count = std::atoi(hint->text.c_str() + at + 5);
        ASSERT_GE(count, 1) << hint->text;
        program->Picture("discard-" + person);
        // The hand keeps its order; a mark may move its card, so each click
        // reads the places again, and the mark shows before the next.
        for (int i = 0; i < count; ++i) {
            std::vector<ShownNode> marks;
            for (const ShownNode& node : program->Tree().nodes)
                if (node.name == "discardMark" && node.Reachable()) marks.push_back(node);
            ASSERT_GT(int(marks.size()), i) << program->Describe();
            ASSERT_TRUE(program->Click(marks[i]));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ASSERT_TRUE(Shows([](const ShownTree& now) {
            const ShownNode* confirm = now.Named("confirm", true);
            return confirm && confirm->Enabled();
        }, "the discard ready to confirm", 20));
        ASSERT_TRUE(Clicked("confirm"));
        program->WaitFor([](const ShownTree& now) { return !now.Named("discardMark", true); }, 20);
    }

    // The main page's section headers, the open section's entries, the
    // version and the settings corner lie whole inside the window, nothing
    // covers them, the enabled ones take a click, and the entries keep the
    // shape they were drawn for (a layout of another window size stretched
    // into this one does not).
    static std::string MenuMisfits(const ShownTree& tree, bool extrasOpen)
    {
        if (tree.TopScene() != "MenuScene1") return "the menu is not on top";
        std::string out;
        const int width = tree.WindowWidth(), height = tree.WindowHeight();
        std::vector<const char*> names = {"local_game", "online_game", "extras", "versionLabel", "settingsButton",
                                          "exitButton"};
        const std::vector<const char*> local = {"custom_game", "hotseat", "tutorial", "challenges"};
        const std::vector<const char*> extras = {"news", "rules", "credits", "show_bug_report_btn",
                                                 "privacypolicy_btn"};
        names.insert(names.end(), (extrasOpen ? extras : local).begin(), (extrasOpen ? extras : local).end());
        for (const char* name : names) {
            const ShownNode* node = tree.Named(name);
            if (!node) {
                out += std::string(name) + " missing; ";
                continue;
            }
            if (node->x < 0 || node->y < 0 || node->x + node->width > width || node->y + node->height > height)
                out += std::string(name) + " outside the window; ";
            if (node->flags.find('o') != std::string::npos) out += std::string(name) + " covered; ";
            if (node->Enabled() && node->kind == "UITextButton" && !node->Reachable())
                out += std::string(name) + " takes no click; ";
        }
        // The entries' buttons are 560 x 100 on the design screen.
        if (const ShownNode* entry = tree.Named(extrasOpen ? "news" : "custom_game"); entry && entry->height > 0) {
            const double shape = double(entry->width) / entry->height;
            if (shape < 5.6 * 0.9 || shape > 5.6 * 1.1) out += "the entries are stretched; ";
        }
        return out;
    }
    ::testing::AssertionResult MenuFits(const std::string& when, bool extrasOpen = false)
    {
        const auto fits = [extrasOpen](const ShownTree& tree) { return MenuMisfits(tree, extrasOpen).empty(); };
        if (program->WaitFor(fits, 30)) {
            program->Picture("menu-" + when);
            return ::testing::AssertionSuccess();
        }
        program->Picture("menu-" + when);
        return ::testing::AssertionFailure() << when << ": " << MenuMisfits(program->LastTree(), extrasOpen) << "\n"
                                             << program->Describe();
    }

    // The window's place and size on the screen, as the X server has them.
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Geometry WindowGeometry() const
    {
        Geometry g;
        std::istringstream lines(program->Run("xdotool getwindowgeometry --shell " + program->WindowId()));
        const std::pair<const char*, int*> fields[] = {{"X=", &g.x}, {"Y=", &g.y}, {"WIDTH=", &g.width}, {"HEIGHT=", &g.height}};
        for (std::string line; std::getline(lines, line);)
            for (const auto& [key, field] : fields)
                if (line.rfind(key, 0) == 0) *field = std::atoi(line.c_str() + std::strlen(key));
        return g;
    }

    // The custom game's set-up from the main menu, past the first custom
    // game's word about its training opponent.
    void OpensTheCustomGameSetup()
    {
        ASSERT_TRUE(Clicked("custom_game"));
        ASSERT_TRUE(ShowsScene("MenuGameSetting"));
        ASSERT_TRUE(Shows([](const ShownTree& tree) { return tree.TextContaining("training player"); }, "the word"));
        ASSERT_TRUE(ClickedText("OK"));
        ASSERT_TRUE(Shows([](const ShownTree& tree) { return !tree.TextContaining("training player"); }, "no word"));
    }

    // The pictures of the person's board take his clicks where he sees them:
    // each opens the closer look its tooltip promises (the zoom on its page,
    // or the government's card), and a click beside it closes that again.
    void LooksCloserAtEachPictureOfTheBoard()
    {
        std::string first;
        ASSERT_NO_FATAL_FAILURE(StartsAHotSeatGame(first));
        ASSERT_TRUE(Shows([](const ShownTree& tree) {
            return tree.Named("end_turn", true) || tree.Named("pass_politic", true);
        }, "the table waiting for the person", 60));
        std::vector<ShownNode> pictures;
        for (const ShownNode& node : program->LastTree().nodes)
            if (node.name == "picture_clicks" && node.Reachable()) pictures.push_back(node);
        // The warriors, farm, mine, lab, temple and government of the start.
        ASSERT_GE(pictures.size(), 5u) << program->Describe();
        program->Picture("board");
        const auto looking = [](const ShownTree& tree) {
            return tree.Named("zoomArea") != nullptr || tree.Named("cardDetail") != nullptr;
        };
        int zooms = 0, details = 0;
        for (size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(program->Click(pictures[i]));
            ASSERT_TRUE(Shows(looking, "the closer look"));
            program->Picture("closer-" + std::to_string(i));
            const ShownTree& tree = program->LastTree();
            if (const ShownNode* zoom = tree.Named("zoomArea")) {
                ++zooms;
                // The panel's top edge, above its pages.
                ASSERT_TRUE(program->ClickAt(zoom->x + zoom->width / 2, zoom->y + 12));
            } else {
                ++details;
                ASSERT_TRUE(program->ClickAt(12, tree.WindowHeight() / 2));
            }
            ASSERT_TRUE(Shows([&](const ShownTree& now) { return !looking(now); }, "the board again"));
        }
        EXPECT_GE(zooms, 4);
        EXPECT_EQ(1, details);
    }

    // A game against the training player at the profile's own pace for
    // games against the computer (the steps summed up): when the person
    // ends a turn, the "Production" caption flies in over the table; while
    // the computer's turn is produced, the frame of its lines stands centred
    // below the card row. Each is pictured the moment it is seen.
    void SeesTheProductionCaptionAndTheComputersSummary()
    {
        ASSERT_TRUE(program->Start());
        ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
        ASSERT_NO_FATAL_FAILURE(OpensTheCustomGameSetup());
        ASSERT_TRUE(ClickedText("Start game"));

        bool caption = false, summary = false, step = false;
        std::string summaryFault;
        // Looked for at every look at the window.
        const auto watch = [&](const ShownTree& tree) {
            // A computer player's step framed beside what it changed, for the eye.
            if (!step && tree.Named("actionStep") && TurnPlayer(tree) != "Ann") {
                step = true;
                // Faded in after its half second.
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                program->Picture("computer-step");
            }
            if (!caption && tree.Named("Production")) {
                caption = true;
                program->Picture("production-caption");
                // Grown to its full size after its 0.4 s of flying in.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                program->Picture("production-caption-grown");
            }
            const ShownNode* frame = tree.Named("turnSummary");
            if (!summary && frame && TurnPlayer(tree) != "Ann" && frame->width > 0) {
                summary = true;
                program->Picture("computer-summary");
                // Centred across the window, below the card row's middle.
                const int middle = frame->x + frame->width / 2;
                if (std::abs(middle - tree.WindowWidth() / 2) > tree.WindowWidth() / 20)
                    summaryFault += "not centred (" + std::to_string(frame->x) + ", " + std::to_string(frame->width) + "); ";
                if (frame->y < tree.WindowHeight() / 8) summaryFault += "above the card row; ";
                if (frame->flags.find('o') != std::string::npos) summaryFault += "covered; ";
            }
        };
        for (int look = 0; look < 60 && !(caption && summary); ++look) {
            SCOPED_TRACE(look);
            ASSERT_TRUE(Shows([&](const ShownTree& tree) {
                watch(tree);
                return (caption && summary) ||
                       (TurnPlayer(tree) == "Ann" && (tree.Named("end_turn", true) || tree.Named("pass_politic", true))) ||
                       tree.Named("answer", true) || Noted(tree) || Declinable(tree) || tree.Named("discardMark", true) ||
                       tree.WithText("End turn anyway");
            }, "the person's turn, a question or an event to take note of", 240));
            if (caption && summary) break;
            const ShownTree tree = program->LastTree();
            const ShownNode* clicked = nullptr;
            if (tree.Named("discardMark", true)) {
                ASSERT_NO_FATAL_FAILURE(Discards("Ann"));
                continue;
            }
            if (tree.WithText("End turn anyway")) {
                if (program->ClickText("End turn anyway", 5))
                    program->WaitFor([&](const ShownTree& now) { watch(now); return !now.WithText("End turn anyway"); }, 10);
                continue;
            }
            if (!(clicked = Noted(tree)) && !(clicked = tree.Named("answer", true)) && !(clicked = Declinable(tree)) &&
                !(clicked = tree.Named("pass_politic", true)))
                clicked = tree.Named("end_turn", true);
            ASSERT_NE(nullptr, clicked) << program->Describe();
            const std::string name = clicked->name;
            program->Click(*clicked);
            program->WaitFor([&](const ShownTree& now) { watch(now); return !now.Named(name, true); }, 10);
        }
        EXPECT_TRUE(caption) << "the production caption never flew in";
        EXPECT_TRUE(summary) << "the computer's turn was never summed up";
        EXPECT_EQ("", summaryFault);
    }

    int screenWidth = 1024, screenHeight = 768;
    std::unique_ptr<civtest::RealProgram> program;
};

// A person at a busy machine: the program shares its one core with a busy
// process.
class RealWindowBusyCoreTest : public RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) program->ShareACoreWithABusyProcess();
    }
    // The text field at that tap point, once it shows the text.
    ::testing::AssertionResult Holds(const ShownNode& field, const std::string& text)
    {
        return Shows([&](const ShownTree& tree) {
            for (const ShownNode& node : tree.nodes)
                if (node.kind == "UIInputBox" && node.tapX == field.tapX && node.tapY == field.tapY)
                    return node.text == text;
            return false;
        }, "\"" + text + "\" in the field at " + std::to_string(field.tapX) + "," + std::to_string(field.tapY));
    }
    // The reachable text fields of the scene on top, in the order shown.
    std::vector<ShownNode> Fields(size_t count)
    {
        std::vector<ShownNode> fields;
        Shows([&](const ShownTree& tree) {
            fields.clear();
            for (const ShownNode& node : tree.nodes)
                if (node.kind == "UIInputBox" && node.Reachable()) fields.push_back(node);
            return fields.size() == count;
        }, std::to_string(count) + " text fields");
        return fields;
    }
};

// The same person at a 1280 x 720 screen.
class RealWindowWideScreenTest : public RealWindowTest {
protected:
    RealWindowWideScreenTest()
    {
        screenWidth = 1280;
        screenHeight = 720;
    }
};

TEST_F(RealWindowTest, NewsOpenedAndClosedThenTheMenuAnswers)
{
    // A news service on the loopback that answers nothing: the page still
    // opens (in the stand-in browser).
    ASSERT_TRUE(program->Start({"--Net:NewsServiceUrl=https://127.0.0.1:9"}));
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_TRUE(Clicked("extras"));
    ASSERT_TRUE(Clicked("news"));
    ASSERT_TRUE(ShowsScene("Web"));
    program->Picture("news");
    EXPECT_NE(std::string::npos, program->OpenedPages().find("https://127.0.0.1:9/indexZOV.php?"));
    ASSERT_NO_FATAL_FAILURE(CloseThePage());
    program->Picture("news-closed");
    ASSERT_TRUE(Clicked("local_game"));
    ASSERT_TRUE(Clicked("custom_game"));
    ASSERT_TRUE(ShowsScene("MenuGameSetting")) << "the menu answers after the news";
    program->Picture("setup");
}

// The rule book is a page of the program's own in a web view: shown, it has
// the keyboard (its keys scroll it, Control+Shift+I opens its inspector once
// a port is set); closed, the keyboard is the program's again.
TEST_F(RealWindowTest, TheRulesPageHasTheKeyboardUntilItIsClosed)
{
    const std::string port = std::to_string(20000 + getpid() % 20000);
    ASSERT_TRUE(program->Start({"--WebView:InspectElementPort=" + port}));
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    const auto focused = [&] {
        const std::string id = program->Run("xdotool getwindowfocus");
        return id.substr(0, id.find('\n'));
    };
    // The program's windows on the screen: its own, its pages', their inspectors'.
    const auto windows = [&] { return program->Run("xdotool search --onlyvisible --class civcards"); };
    const auto countWindows = [&] {
        const std::string list = windows();
        return std::count(list.begin(), list.end(), '\n');
    };
    EXPECT_EQ(program->WindowId(), focused());
    ASSERT_TRUE(Clicked("extras"));
    ASSERT_TRUE(Clicked("rules"));
    ASSERT_TRUE(ShowsScene("Web"));
    std::string page;
    ASSERT_TRUE(civtest::WaitUntil([&] {
        page = focused();
        return !page.empty() && page != program->WindowId();
    }, 60)) << "the page never took the keyboard";
    const auto pagePicture = [&] { return program->Run("xwd -id " + page + " -silent | md5sum"); };
    std::string before;
    ASSERT_TRUE(civtest::WaitUntil([&] {
        const std::string now = pagePicture();
        const bool still = !now.empty() && now == before;
        before = now;
        return still;
    }, 60, 1000)) << "the page never stood still";
    program->Picture("rules");
    program->Run("xdotool key End");
    EXPECT_TRUE(civtest::WaitUntil([&] { return pagePicture() != before; }, 20)) << "End did not scroll the page";

    EXPECT_EQ(2, countWindows()) << windows();
    program->Run("xdotool key ctrl+shift+i");
    EXPECT_TRUE(civtest::WaitUntil([&] { return countWindows() == 3; }, 30)) << windows();
    program->Picture("inspector");
    program->Run("xdotool windowfocus --sync " + page + " key ctrl+shift+i");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(3, countWindows()) << "one inspector only";

    ASSERT_NO_FATAL_FAILURE(CloseThePage());
    EXPECT_TRUE(civtest::WaitUntil([&] { return focused() == program->WindowId(); }, 20))
        << "the keyboard stays with " << focused();
    program->Picture("rules-closed");
}

}  // namespace

TEST_F(RealWindowTest, TheProductionCaptionAndTheComputersSummaryShowAtTheDefaultPace)
{
    SeesTheProductionCaptionAndTheComputersSummary();
}

TEST_F(RealWindowBusyCoreTest, TheProductionCaptionAndTheComputersSummaryShowOnABusyCore)
{
    SeesTheProductionCaptionAndTheComputersSummary();
}

TEST_F(RealWindowTest, EveryPictureOfTheBoardLooksCloserAtAClick)
{
    LooksCloserAtEachPictureOfTheBoard();
}

TEST_F(RealWindowBusyCoreTest, EveryPictureOfTheBoardLooksCloserAtAClickOnABusyCore)
{
    LooksCloserAtEachPictureOfTheBoard();
}

// Each hand-over of four rounds takes one click on the cover's button, on a
// busy machine too, the ones after a turn that ended with a discard included.
TEST_F(RealWindowBusyCoreTest, TwoPeopleAtOneMachineHandItOverByOneClickForFourRoundsAndContinueAfterARestart)
{
    std::string first;
    ASSERT_NO_FATAL_FAILURE(StartsAHotSeatGame(first));
    std::string people[2] = {first, ""};
    for (int handOver = 1; handOver <= 8; ++handOver) {
        SCOPED_TRACE(handOver);
        const std::string& ending = people[(handOver + 1) % 2];
        ASSERT_NO_FATAL_FAILURE(EndsTurn(ending));
        if (people[1].empty()) people[1] = CoverPerson(program->LastTree());
        ASSERT_NO_FATAL_FAILURE(TakesTheMachine(people[handOver % 2]));
    }
    EXPECT_NE("1", program->LastTree().Fact("game", 1)) << "the rounds went on";

    // The program is closed and started again: the game is continued behind
    // the cover of the person on turn, whose button takes a click.
    program->Stop();
    ASSERT_TRUE(program->Start());
    ASSERT_TRUE(ShowsScene("MenuScene1", 90));
    ASSERT_TRUE(Clicked("hotseat"));
    ASSERT_TRUE(ClickedText("Continue"));
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine(people[0]));
    ASSERT_NO_FATAL_FAILURE(EndsTurn(people[0]));
    ASSERT_NO_FATAL_FAILURE(TakesTheMachine(people[1]));
}

// The log of a game under way, open over the table, filled past its
// window: the mouse wheel and a drag of the pointer scroll it, the line
// under the pointer moving with them.
TEST_F(RealWindowTest, TheOpenLogScrollsByTheWheelAndByADrag)
{
    std::string people[2];
    ASSERT_NO_FATAL_FAILURE(StartsAHotSeatGame(people[0]));

    // The log's lines as shown: its text labels, top first.
    struct Line {
        std::string text;
        int y = 0, height = 0;
    };
    const auto lines = [](const ShownTree& tree, ShownNode* logOut) {
        std::vector<Line> out;
        for (size_t i = 0; i < tree.nodes.size(); ++i) {
            if (tree.nodes[i].name != "log") continue;
            if (logOut) *logOut = tree.nodes[i];
            for (size_t j = i + 1; j < tree.nodes.size() && tree.nodes[j].depth > tree.nodes[i].depth; ++j)
                if (!tree.nodes[j].text.empty()) out.push_back({tree.nodes[j].text, tree.nodes[j].y, tree.nodes[j].height});
        }
        std::sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return a.y < b.y; });
        return out;
    };
    // Turns go by until the log holds more than its window shows (its
    // newest line stands at its bottom edge), and two more, so that the
    // wheel finds older lines to bring down before the list's top stops it.
    ShownNode log;
    int turnsSinceFilled = 0;
    for (int handOver = 1;; ++handOver) {
        ASSERT_LE(handOver, 40) << "the log never filled";
        // The turn that ended may still be playing its steps out
        // (production, the draw of military cards, the next political
        // phase), each adding a line: the log is opened once the table
        // waits for the person.
        ASSERT_TRUE(Shows([](const ShownTree& tree) {
            return tree.Named("end_turn", true) || tree.Named("pass_politic", true);
        }, "the table waiting for the person", 60));
        ASSERT_TRUE(Clicked("logButton"));
        ASSERT_TRUE(Shows([&](const ShownTree& tree) { return !lines(tree, &log).empty(); }, "the open log"));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::vector<Line> shown = lines(program->Tree(), &log);
        if ((turnsSinceFilled > 0 ||
             (!shown.empty() && shown.back().y + 2 * shown.back().height >= log.y + log.height)) &&
            ++turnsSinceFilled > 2)
            break;
        ASSERT_TRUE(Clicked("logButton"));
        ASSERT_TRUE(Shows([&](const ShownTree& tree) { return lines(tree, nullptr).empty(); }, "the log closed"));
        const std::string& ending = people[(handOver + 1) % 2];
        ASSERT_NO_FATAL_FAILURE(EndsTurn(ending));
        if (people[1].empty()) people[1] = CoverPerson(program->LastTree());
        ASSERT_NO_FATAL_FAILURE(TakesTheMachine(people[handOver % 2]));
    }
    // The lines once the log holds still: each line the game adds brings
    // the newest one back into view, and a scroll glides on a while.
    const auto heldStill = [&](std::vector<Line>& shown) {
        shown = lines(program->Tree(), &log);
        for (int wait = 0;; ++wait) {
            ASSERT_LE(wait, 40) << "the log never held still";
            std::this_thread::sleep_for(std::chrono::milliseconds(750));
            const std::vector<Line> now = lines(program->Tree(), &log);
            const bool same = now.size() == shown.size() &&
                              std::equal(now.begin(), now.end(), shown.begin(), [](const Line& a, const Line& b) {
                                  return a.text == b.text && a.y == b.y;
                              });
            shown = now;
            if (same && !shown.empty()) return;
        }
    };
    std::vector<Line> shown;
    ASSERT_NO_FATAL_FAILURE(heldStill(shown));
    program->Picture("log-filled");

    // The line nearest the log's middle among those whose text shows once,
    // and where a line of that text stands now nearest to where it is
    // looked for.
    const int middle = log.y + log.height / 2;
    const auto once = [&](const Line& line) {
        return std::count_if(shown.begin(), shown.end(), [&](const Line& other) { return other.text == line.text; }) == 1;
    };
    std::optional<Line> unique;
    for (const Line& line : shown)
        if (once(line) && (!unique || std::abs(line.y + line.height / 2 - middle) <
                                          std::abs(unique->y + unique->height / 2 - middle)))
            unique = line;
    ASSERT_TRUE(unique.has_value()) << "no line of the log shows once";
    const Line picked = *unique;
    const auto placeOf = [&](const ShownTree& tree, int near) {
        int best = -100000;
        for (const Line& line : lines(tree, nullptr))
            if (line.text == picked.text && std::abs(line.y - near) < std::abs(best - near)) best = line.y;
        return best;
    };
    const int x = log.x + log.width / 2, y = picked.y + picked.height / 2;
    const std::string window = program->WindowId();

    // Five notches of the wheel up bring older lines down into view.
    program->Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                 " click --repeat 5 --delay 150 4");
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return placeOf(tree, picked.y + 50) >= picked.y + 20; },
                      "the line moved down by the wheel", 10));
    program->Picture("log-wheel-up");
    const int afterWheel = placeOf(program->LastTree(), picked.y + 50);
    // And as many down take it back up.
    program->Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                 " click --repeat 5 --delay 150 5");
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return placeOf(tree, picked.y) <= afterWheel - 20; },
                      "the line moved up by the wheel", 10));
    program->Picture("log-wheel-down");

    // Held and drawn down, the line follows the pointer while it is held
    // (from where the wheel's scroll ended: on a busy machine it may still
    // glide when the line is first seen moved).
    std::vector<Line> still;
    ASSERT_NO_FATAL_FAILURE(heldStill(still));
    const int from = placeOf(program->Tree(), picked.y);
    const int grab = from + picked.height / 2;
    std::string drag = "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(grab) +
                       " mousedown 1";
    for (int step = 1; step <= 10; ++step)
        drag += " sleep 0.05 mousemove --window " + window + " " + std::to_string(x) + " " +
                std::to_string(grab + 12 * step);
    program->Run(drag);
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return placeOf(tree, from + 120) >= from + 60; },
                      "the line drawn down with the pointer", 10));
    program->Picture("log-dragged");
    program->Run("xdotool mouseup 1");
    EXPECT_TRUE(program->LastTree().Named("log")) << "a drag leaves the log open";
}

// The first click into each text field takes it, on a busy machine that
// reads the click's release a slow frame after its press, together with
// the keys typed right after the click.
TEST_F(RealWindowBusyCoreTest, EveryTextFieldTakesItsFirstClickAndTheKeysTypedRightAfter)
{
    ASSERT_TRUE(program->Start());
    ASSERT_TRUE(ShowsScene("ProfileScene", 90));
    const ShownNode name = Fields(1).at(0);
    ASSERT_TRUE(program->ClickAcrossASlowFrame(name, "Ann"));
    ASSERT_TRUE(Holds(name, "Ann"));
    ASSERT_TRUE(ClickedText("Create"));
    ASSERT_TRUE(ShowsScene("MenuScene1"));

    // The problem report: the e-mail address and the report.
    ASSERT_TRUE(Clicked("extras"));
    ASSERT_TRUE(Clicked("show_bug_report_btn"));
    const std::vector<ShownNode> report = Fields(2);
    ASSERT_EQ(2u, report.size());
    ASSERT_TRUE(program->ClickAcrossASlowFrame(report[0], "ann@example.org"));
    ASSERT_TRUE(Holds(report[0], "ann@example.org"));
    ASSERT_TRUE(program->ClickAcrossASlowFrame(report[1], "The map is blank"));
    ASSERT_TRUE(Holds(report[1], "The map is blank"));
    program->Picture("report");
    ASSERT_TRUE(Clicked("closeButton"));
    ASSERT_TRUE(Shows([](const ShownTree& tree) { return !tree.Named("reportInput"); }, "the report closed"));

    // The sign-in's password, the second field.
    ASSERT_TRUE(Clicked("arrowProfile"));
    ASSERT_TRUE(Clicked("tap_to_login_online"));
    const std::vector<ShownNode> signIn = Fields(2);
    ASSERT_EQ(2u, signIn.size());
    ASSERT_TRUE(program->ClickAcrossASlowFrame(signIn[1], "secret"));
    ASSERT_TRUE(Shows([&](const ShownTree& tree) {
        for (const ShownNode& node : tree.nodes)
            if (node.kind == "UIInputBox" && node.tapX == signIn[1].tapX && node.tapY == signIn[1].tapY)
                return node.text.size() >= 6 && node.flags.find('f') != std::string::npos;
        return false;
    }, "six characters in the password field"));
    program->Picture("password");
}

// The tutorial's "click anywhere" takes a click on the empty ground of the
// land, on a busy machine too.
TEST_F(RealWindowBusyCoreTest, TheTutorialsClickAnywhereTakesAClickOnTheEmptyGround)
{
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_TRUE(Clicked("tutorial"));
    const auto bubble = [](const ShownTree& tree) -> std::string {
        const ShownNode* text = tree.Named("bubbleText");
        return text ? text->text : "";
    };
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(Shows([&](const ShownTree& tree) {
            return tree.WithText("Click anywhere to continue.") && !bubble(tree).empty();
        }, "the tutor waiting for a click", 90));
        // Ground that no control covers: low on the left of the land.
        const ShownTree& tree = program->LastTree();
        const int width = tree.WindowWidth(), height = tree.WindowHeight();
        ShownNode ground;
        for (const auto& spot : {std::pair{0.12, 0.62}, std::pair{0.45, 0.9}, std::pair{0.3, 0.55}}) {
            const int x = int(width * spot.first), y = int(height * spot.second);
            bool covered = false;
            for (const ShownNode& node : tree.nodes)
                covered = covered || (node.Reachable() && node.width < width && x >= node.x && x < node.x + node.width &&
                                      y >= node.y && y < node.y + node.height);
            if (!covered) {
                ground.tapX = x;
                ground.tapY = y;
                break;
            }
        }
        ASSERT_TRUE(ground.Reachable()) << "no empty ground\n" << program->Describe();
        const std::string said = bubble(tree);
        program->Picture("click-anywhere");
        ASSERT_TRUE(step == 0 ? program->ClickAcrossASlowFrame(ground) : program->ClickAt(ground.tapX, ground.tapY));
        ASSERT_TRUE(Shows([&](const ShownTree& now) { return bubble(now) != said; }, "the tutor going on", 30));
    }
}

TEST_F(RealWindowTest, TheMenuFitsTheWindowAfterAResizeAndARestart)
{
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    EXPECT_TRUE(MenuFits("first-start"));
    ASSERT_TRUE(Clicked("extras"));
    EXPECT_TRUE(MenuFits("first-start-extras", true));
    // The rules version and the program's version.
    const ShownNode* version = program->LastTree().Named("versionLabel");
    ASSERT_TRUE(version);
    EXPECT_EQ("Version: linux_352.1.0", version->text);
    // A 16:9 window: the menu is laid out again and fits it.
    program->ResizeWindow(1024, 576);
    ASSERT_TRUE(Shows([](const ShownTree& tree) { return tree.WindowHeight() == 576; }, "the window at 1024 x 576"));
    EXPECT_TRUE(MenuFits("wide"));
    ASSERT_TRUE(Clicked("extras"));
    EXPECT_TRUE(MenuFits("wide-extras", true));
    // The next start opens the window at the size it was left at, laid
    // out for it (it opens at the configured size and takes the saved one).
    program->Stop();
    ASSERT_TRUE(program->Start());
    ASSERT_TRUE(Shows([](const ShownTree& tree) { return tree.WindowHeight() == 576; }, "the window at 1024 x 576"));
    EXPECT_TRUE(MenuFits("restarted"));
    ASSERT_TRUE(Clicked("custom_game"));
    ASSERT_TRUE(ShowsScene("MenuGameSetting"));
}

// A game in its first turn when the window turns 16:9 and back: the game
// stays as it is (not the main menu), the table keeps its shape whole in the
// window (bars at the sides), round buttons stay round, and the buttons take
// their clicks where they are drawn.
TEST_F(RealWindowTest, AGameStaysAndKeepsItsProportionsWhenTheWindowIsResized)
{
    program->ShareACoreWithABusyProcess();
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_NO_FATAL_FAILURE(OpensTheCustomGameSetup());
    ASSERT_TRUE(ClickedText("Start game"));
    const auto personsTurn = [](const ShownTree& tree) {
        return tree.HasScene("GameScene") && TurnPlayer(tree) == "Ann" &&
               (tree.Named("end_turn", true) || tree.Named("pass_politic", true));
    };
    ASSERT_TRUE(Shows(personsTurn, "the person's turn", 120));
    program->Picture("game");
    const std::string round = program->LastTree().Fact("game", 1);
    // The table, whole in the window at its own 4:3, and the undo button round.
    const auto misfits = [](const ShownTree& tree) {
        std::string out;
        const ShownNode* table = tree.Named("table");
        const ShownNode* undo = tree.Named("undo");
        if (!table || !undo || table->height <= 0 || undo->height <= 0) return std::string("no table or undo button");
        if (std::abs(double(table->width) / table->height - 4.0 / 3) > 0.02) out += "the table is out of shape; ";
        if (table->x < -1 || table->y < -1 || table->x + table->width > tree.WindowWidth() + 1 ||
            table->y + table->height > tree.WindowHeight() + 1)
            out += "the table is not whole in the window; ";
        if (std::abs(undo->width - undo->height) > 2) out += "the undo button is not round; ";
        return out;
    };
    EXPECT_EQ("", misfits(program->LastTree()));

    for (const auto& [width, height] : {std::pair{1024, 576}, std::pair{1024, 768}}) {
        SCOPED_TRACE(height);
        program->ResizeWindow(width, height);
        const auto resized = [&](const ShownTree& tree) {
            return tree.WindowHeight() == height && personsTurn(tree) && misfits(tree).empty();
        };
        EXPECT_TRUE(Shows(resized, "the game at " + std::to_string(width) + " x " + std::to_string(height) +
                                       ", in proportion"))
            << misfits(program->LastTree());
        program->Picture("window-" + std::to_string(height));
        EXPECT_EQ(round, program->LastTree().Fact("game", 1));
        EXPECT_FALSE(program->LastTree().HasScene("MenuScene1"));
    }
    // Back at 16:9 the person plays on: the politics passed, the turn ended.
    program->ResizeWindow(1024, 576);
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return tree.WindowHeight() == 576 && personsTurn(tree); },
                      "the game at 16:9 again"));
    if (program->LastTree().Named("pass_politic", true)) {
        ASSERT_TRUE(Clicked("pass_politic"));
        ASSERT_TRUE(Shows([](const ShownTree& tree) { return !tree.Named("pass_politic", true); }, "politics passed"));
    }
    ASSERT_TRUE(Clicked("end_turn"));
    ASSERT_TRUE(Shows([](const ShownTree& tree) {
        return TurnPlayer(tree) != "Ann" || tree.WithText("End turn anyway") || tree.Named("continue", true) ||
               tree.Named("answer", true) || tree.Named("discardMark", true);
    }, "the turn ending", 60));
    program->Picture("turn-ending");
}

TEST_F(RealWindowTest, SignInWithoutAServerSaysSoAndStopsWaiting)
{
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_TRUE(Clicked("arrowProfile"));
    ASSERT_TRUE(Clicked("tap_to_login_online"));
    ASSERT_TRUE(ShowsScene("ProfileScene"));
    program->Picture("sign-in");
    // No account service: the way to recover a password stays, and says why no page opens.
    const ShownNode* recover = program->LastTree().WithText("Forgot your password?");
    ASSERT_TRUE(recover) << program->Describe();
    EXPECT_TRUE(recover->Enabled());
    // The login holds the profile's name; the password is the second field.
    std::vector<ShownNode> fields;
    for (const ShownNode& node : program->LastTree().nodes)
        if (node.kind == "UIInputBox" && node.Reachable()) fields.push_back(node);
    ASSERT_EQ(2u, fields.size()) << program->Describe();
    ASSERT_TRUE(program->Click(fields[1]));
    ASSERT_TRUE(Shows([&](const ShownTree& tree) {
        for (const ShownNode& node : tree.nodes)
            if (node.kind == "UIInputBox" && node.flags.find('f') != std::string::npos && node.tapX == fields[1].tapX &&
                node.tapY == fields[1].tapY)
                return true;
        return false;
    }, "the password field taking the keys"));
    program->Type("secret");
    ASSERT_TRUE(ClickedText("Sign in"));
    ASSERT_TRUE(Shows([](const ShownTree& tree) {
        return tree.TextContaining("No server for online accounts is set up.") && !tree.Named("connecting");
    }, "the word that no server is set up, without the spinner"));
    program->Picture("no-server");
    // The spinner does not come back.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_FALSE(program->Tree().Named("connecting")) << program->Describe();
    ASSERT_TRUE(ClickedText("Forgot your password?"));
    EXPECT_TRUE(Shows([](const ShownTree& tree) {
        return tree.TextContaining("The address of this page is not set up in this copy of the game.");
    }, "the word why no page opens"));
    program->Picture("no-recovery-page");
}

TEST_F(RealWindowTest, AGameAgainstTwoComputerPlayersGoesOnForSeveralRounds)
{
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    // The settings: the computer players' moves are replayed at once.
    ASSERT_TRUE(Clicked("settingsButton"));
    ASSERT_TRUE(ShowsScene("SettingsScene"));
    ASSERT_TRUE(ClickedText("Replay speed"));
    const auto speedChoice = [](const ShownTree& tree) -> const ShownNode* {
        bool below = false;
        for (const ShownNode& node : tree.nodes) {
            if (node.text == "Against computer players") below = true;
            if (below && node.kind == "UIDropdown" && node.Reachable()) return &node;
        }
        return nullptr;
    };
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return speedChoice(tree) != nullptr; }, "the speed choice"));
    ASSERT_TRUE(program->Click(*speedChoice(program->LastTree())));
    // The list's entries: a click at the entry's own place picks it.
    const auto entry = [](const ShownTree& tree, const std::string& text) -> const ShownNode* {
        bool inList = false;
        for (const ShownNode& node : tree.nodes) {
            if (node.kind == "UIScrollList") inList = true;
            if (inList && node.text == text) return &node;
        }
        return nullptr;
    };
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return entry(tree, "Instant") != nullptr; }, "the speeds"));
    const ShownNode instant = *entry(program->LastTree(), "Instant");
    ASSERT_TRUE(program->ClickAt(instant.x + instant.width / 2, instant.y + instant.height / 2));
    ASSERT_TRUE(Shows([&](const ShownTree& tree) {
        const ShownNode* choice = speedChoice(tree);
        return choice && !entry(tree, "Instant") && tree.TextContaining("Instant");
    }, "the instant replay chosen"));
    program->Picture("settings");
    ASSERT_TRUE(ClickedText("OK"));
    ASSERT_TRUE(ShowsScene("MenuScene1"));
    ASSERT_NO_FATAL_FAILURE(OpensTheCustomGameSetup());
    // Each seat shows who sits there: the person and the training opponent.
    const auto seated = [](const ShownTree& tree) {
        std::vector<std::string> names;
        for (size_t i = 0; i < tree.nodes.size(); ++i)
            if (tree.nodes[i].kind == "MenuPlayerSlot")
                for (size_t j = i + 1; j < tree.nodes.size() && tree.nodes[j].depth > tree.nodes[i].depth; ++j)
                    if (tree.nodes[j].width > 0 && !tree.nodes[j].text.empty()) {
                        names.push_back(tree.nodes[j].text);  // the name on the seat's portrait
                        break;
                    }
        return names;
    };
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return seated(tree).size() == 2; }, "two seated players"));
    EXPECT_EQ("Ann", seated(program->LastTree())[0]);
    // A second computer player of the first level in the third seat.
    std::vector<ShownNode> seats;
    for (const ShownNode& node : program->LastTree().nodes)
        if (node.kind == "MenuPlayerSlot" && node.Reachable()) seats.push_back(node);
    ASSERT_EQ(3u, seats.size()) << "the person's own seat takes no click\n" << program->Describe();
    ASSERT_TRUE(program->Click(seats[1]));
    ASSERT_TRUE(ShowsScene("MenuPlayerSettingView"));
    ASSERT_TRUE(ClickedText("I"));
    ASSERT_TRUE(ClickedText("OK"));
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return seated(tree).size() == 3; }, "three seated players"));
    program->Picture("setup");
    ASSERT_TRUE(ClickedText("Start game"));

    // The person's turn comes round three times: the computer players'
    // turns between end by themselves; a question they raise is answered.
    int turnsEnded = 0;
    bool grown = false;
    std::string firstRound;
    for (;;) {
        SCOPED_TRACE(turnsEnded);
        ASSERT_TRUE(Shows([](const ShownTree& tree) {
            return (TurnPlayer(tree) == "Ann" && (tree.Named("end_turn", true) || tree.Named("pass_politic", true))) ||
                   tree.Named("answer", true) || Noted(tree) || Declinable(tree);
        }, "the person's turn, a question or an event to take note of", 240));
        // An event resolved in a computer player's turn, or a dialog that
        // tells what the others did (a pact they refused), waits for the
        // person's OK.
        if (const ShownNode* ok = Noted(program->LastTree())) {
            program->Picture("event");
            const std::string name = ok->name;
            program->Click(*ok);
            program->WaitFor([&](const ShownTree& tree) { return !tree.Named(name, true); }, 10);
            continue;
        }
        if (const ShownNode* answer = program->LastTree().Named("answer", true)) {
            program->Picture("question");
            EXPECT_NE("", Caption(program->LastTree(), *answer)) << "an answer without its text";
            program->Click(*answer);
            program->WaitFor([](const ShownTree& tree) { return !tree.Named("answer", true); }, 10);
            continue;
        }
        if (const ShownNode* no = Declinable(program->LastTree())) {
            program->Picture("declined");
            const std::string name = no->name;
            program->Click(*no);
            program->WaitFor([&](const ShownTree& tree) { return !tree.Named(name, true); }, 10);
            continue;
        }
        if (turnsEnded == 3) break;  // the fourth turn
        if (firstRound.empty()) firstRound = program->LastTree().Fact("game", 1);
        program->Picture("turn");
        // The population grows by a click on its button ("person" line:
        // name, free workers, yellow tokens, whether it can grow now).
        if (!grown && program->LastTree().Fact("person", 3) == "1") {
            const std::string yellow = program->LastTree().Fact("person", 2);
            ASSERT_TRUE(Clicked("raise_population"));
            ASSERT_TRUE(Shows([&](const ShownTree& tree) {
                return std::atoi(tree.Fact("person", 2).c_str()) == std::atoi(yellow.c_str()) - 1;
            }, "one yellow token less"));
            program->Picture("population");
            grown = true;
            continue;  // looked at again: growing may have ended the politics
        }
        if (program->LastTree().Named("pass_politic", true)) {
            // Passing may raise a question first (a free temple, ...): back
            // to the top, which answers it before the actions.
            ASSERT_TRUE(Clicked("pass_politic"));
            program->WaitFor([](const ShownTree& tree) { return !tree.Named("pass_politic", true); }, 10);
            continue;
        }
        ASSERT_TRUE(Clicked("end_turn"));
        // The table may warn first, and the production ends with continue.
        for (int step = 0; step < 10; ++step) {
            ASSERT_TRUE(Shows([](const ShownTree& tree) {
                return TurnPlayer(tree) != "Ann" || tree.WithText("End turn anyway") || tree.Named("continue", true) ||
                       tree.Named("answer", true) || tree.Named("discardMark", true);
            }, "the turn ending", 60));
            const ShownTree& tree = program->LastTree();
            if (TurnPlayer(tree) != "Ann") break;
            if (tree.Named("discardMark", true)) {
                ASSERT_NO_FATAL_FAILURE(Discards("Ann"));
                continue;
            }
            if (const ShownNode* answer = tree.Named("answer", true)) {
                EXPECT_NE("", Caption(tree, *answer)) << "an answer without its text";
                if (program->Click(*answer))
                    program->WaitFor([](const ShownTree& now) { return !now.Named("answer", true); }, 10);
            } else if (tree.WithText("End turn anyway")) {
                if (program->ClickText("End turn anyway", 5))
                    program->WaitFor([](const ShownTree& now) { return !now.WithText("End turn anyway"); }, 10);
            } else if (program->Click("continue", 5)) {
                program->WaitFor([](const ShownTree& now) { return !now.Named("continue", true); }, 10);
            }
        }
        ASSERT_NE("Ann", TurnPlayer(program->LastTree())) << program->Describe();
        ++turnsEnded;
    }
    ASSERT_TRUE(Shows([](const ShownTree& tree) { return TurnPlayer(tree) == "Ann"; }, "the fourth turn", 240));
    EXPECT_NE(firstRound, program->LastTree().Fact("game", 1)) << "the rounds went on";
    EXPECT_TRUE(grown) << "the population could never grow";
    program->Picture("fourth-turn");
}

namespace {

TEST_F(RealWindowWideScreenTest, TheWindowOpensWholeOnTheScreenAndTheMenuFitsIt)
{
    ASSERT_TRUE(program->Start());
    // A 4:3 window asked for on a 16:9 screen shrinks to what the screen shows.
    ASSERT_TRUE(Shows([&](const ShownTree&) {
        const Geometry g = WindowGeometry();
        return g.width > 0 && g.x >= 0 && g.y >= 0 && g.x + g.width <= screenWidth && g.y + g.height <= screenHeight;
    }, "the window whole on the screen"));
    const Geometry g = WindowGeometry();
    EXPECT_TRUE(Shows([&](const ShownTree& tree) {
        return tree.WindowWidth() == g.width && tree.WindowHeight() == g.height;
    }, "laid out for the window it has"));
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    EXPECT_TRUE(MenuFits("first-start"));
    ASSERT_TRUE(Clicked("extras"));
    EXPECT_TRUE(MenuFits("first-start-extras", true));
}

// A window left as large as the screen opens whole at the next start: it
// opens at the configured size, placed for it, and then takes the saved one.
TEST_F(RealWindowWideScreenTest, AWindowLeftAsLargeAsTheScreenOpensWholeAtTheNextStart)
{
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    program->ResizeWindow(screenWidth, screenHeight);
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return tree.WindowWidth() == screenWidth; }, "the wider window"));
    program->Stop();
    ASSERT_TRUE(program->Start());
    ASSERT_TRUE(Shows([&](const ShownTree& tree) { return tree.WindowWidth() == screenWidth; }, "the saved size"));
    const auto whole = [&] {
        const Geometry g = WindowGeometry();
        return g.width == screenWidth && g.x >= 0 && g.y >= 0 && g.x + g.width <= screenWidth &&
               g.y + g.height <= screenHeight;
    };
    EXPECT_TRUE(Shows([&](const ShownTree&) { return whole(); }, "the window whole on the screen"))
        << WindowGeometry().x << "," << WindowGeometry().y;
    program->Picture("restarted-wide");
}

}  // namespace

namespace {

// The desktop names the program's window in its task list and on its frame.
TEST_F(RealWindowTest, TheWindowHasTheProgramsTitle)
{
    ASSERT_TRUE(program->Start());
    const std::string title = program->Run("xdotool getwindowname " + program->WindowId());
    EXPECT_EQ("civcards", title.substr(0, title.find('\n')));
    EXPECT_NE("", program->LastTree().Fact("window", 2)) << "the tree tells the window's mode";
}

}  // namespace

namespace {

// A desktop larger than the window: a person with a desktop's window
// manager (a small one).
class RealWindowDesktopTest : public RealWindowTest {
protected:
    RealWindowDesktopTest()
    {
        screenWidth = 1280;
        screenHeight = 1024;
    }
    static std::string Mode(const ShownTree& tree) { return tree.Fact("window", 2); }
    bool CoversTheScreen() const
    {
        const Geometry g = WindowGeometry();
        return g.x == 0 && g.y == 0 && g.width == screenWidth && g.height == screenHeight;
    }
    // Settings, Graphics, the full screen box (showing the window's mode)
    // set to the mode, OK.
    void ChooseInTheSettings(bool full, const std::string& picture)
    {
        ASSERT_TRUE(Clicked("settingsButton"));
        ASSERT_TRUE(ShowsScene("SettingsScene"));
        ASSERT_TRUE(ClickedText("Graphics"));
        const auto box = [&](bool ticked) {
            return Shows([&](const ShownTree& tree) {
                const ShownNode* node = tree.Named("fullscreen", true);
                return node && node->Ticked() == ticked;
            }, ticked ? "the full screen box ticked" : "the full screen box unticked");
        };
        ASSERT_TRUE(box(!full));
        ASSERT_TRUE(Clicked("fullscreen"));
        ASSERT_TRUE(box(full));
        program->Picture(picture);
        ASSERT_TRUE(ClickedText("OK"));
    }
    struct Answer {
        bool full;           // the mode chosen
        const char* button;  // the answer, "" for none
    };
    // Each mode chosen in the settings and its question answered; then the
    // window and the next start show the mode that stays.
    void AnswerInTurn(const std::vector<Answer>& answers)
    {
        bool full = false;  // the tests' programs start in a window
        for (const Answer& answer : answers) {
            const std::string step = std::string(answer.full ? "full-" : "windowed-") +
                                     (*answer.button ? answer.button + 11 : "unanswered");
            SCOPED_TRACE(step);
            ASSERT_NO_FATAL_FAILURE(ChooseInTheSettings(answer.full, step + "-chosen"));
            ASSERT_TRUE(Asked());
            ASSERT_TRUE(Shows([&](const ShownTree& tree) { return Mode(tree) == (answer.full ? "full" : "windowed"); },
                              "the mode chosen"));
            program->Picture(step + "-question");
            if (*answer.button) {
                ASSERT_TRUE(Clicked(answer.button));
            } else {
                // The revert button counts the seconds down from 12.
                const ShownNode* revert = program->LastTree().Named("resolution_revert", true);
                ASSERT_TRUE(revert);
                EXPECT_NE(std::string::npos, Caption(program->LastTree(), *revert).find("(1")) << Caption(program->LastTree(), *revert);
            }
            if (std::string(answer.button) == "resolution_keep") full = answer.full;
            // The question goes, the main menu stands for the mode that stays,
            // and the window is in it.
            ASSERT_TRUE(Shows([&](const ShownTree& tree) {
                return !tree.Named("resolution_dialog") && tree.TopScene() == "MenuScene1" &&
                       Mode(tree) == (full ? "full" : "windowed");
            }, "the question answered", 30));
            EXPECT_TRUE(Shows([&](const ShownTree&) { return CoversTheScreen() == full; }, "the window in its mode"));
            program->Picture(step + "-answered");
            ASSERT_TRUE(MenuFits(step));
            program->Stop();
            ASSERT_TRUE(program->Start());
            ASSERT_TRUE(ShowsScene("MenuScene1", 60));
            EXPECT_TRUE(Shows([&](const ShownTree& tree) { return Mode(tree) == (full ? "full" : "windowed"); },
                              "the mode stored"));
            EXPECT_TRUE(Shows([&](const ShownTree&) { return CoversTheScreen() == full; }, "the window restarted in its mode"));
            program->Picture(step + "-restarted");
        }
    }
    ::testing::AssertionResult Asked()
    {
        return Shows([](const ShownTree& tree) {
            const ShownNode* text = tree.TextContaining("Keep it?");
            return text && tree.Named("resolution_keep", true) && tree.Named("resolution_revert", true);
        }, "the question whether to keep the display setting");
    }
};

// The full screen chosen in the settings is granted: the window covers the
// screen, the settings' box shows it, and the question whether to keep the
// display setting comes.
TEST_F(RealWindowDesktopTest, TheFullScreenOfTheSettingsIsGrantedAndAsksWhetherToKeepIt)
{
    if (!program->StartWindowManager()) GTEST_SKIP() << "no window manager installed (scripts/setup.sh)";
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_EQ("windowed", Mode(program->LastTree()));
    EXPECT_FALSE(CoversTheScreen());
    ASSERT_NO_FATAL_FAILURE(ChooseInTheSettings(true, "full-chosen"));
    ASSERT_TRUE(Shows([&](const ShownTree& tree) {
        return Mode(tree) == "full" && tree.WindowWidth() == screenWidth && tree.WindowHeight() == screenHeight;
    }, "the program laid out for the full screen"));
    EXPECT_TRUE(CoversTheScreen());
    ASSERT_TRUE(Asked());
    program->Picture("full-question");
}

// The question is answered at the window, in and out of full screen: Keep
// holds the new mode and stores it, Revert and a question left unanswered
// bring the old one back and store that; the next start opens in the mode
// stored.
TEST_F(RealWindowDesktopTest, TheQuestionWhetherToKeepTheDisplaySettingIsAnsweredAtTheWindow)
{
    if (!program->StartWindowManager()) GTEST_SKIP() << "no window manager installed (scripts/setup.sh)";
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_NO_FATAL_FAILURE(AnswerInTurn({
        {true, "resolution_revert"},
        {true, ""},
        {true, "resolution_keep"},
        {false, "resolution_revert"},
        {false, "resolution_keep"},
    }));
}

// The same at a busy machine: the program shares its one core with a busy
// process.
class RealWindowDesktopBusyCoreTest : public RealWindowDesktopTest {
protected:
    void SetUp() override
    {
        RealWindowDesktopTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) program->ShareACoreWithABusyProcess();
    }
};

TEST_F(RealWindowDesktopBusyCoreTest, TheQuestionWhetherToKeepTheDisplaySettingIsAnsweredAtTheWindow)
{
    if (!program->StartWindowManager()) GTEST_SKIP() << "no window manager installed (scripts/setup.sh)";
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_NO_FATAL_FAILURE(AnswerInTurn({{true, "resolution_keep"}, {false, "resolution_revert"}}));
}

// A person's first start is in the full screen: his clicks land where he
// clicks there (the switch into it turned them by a quarter).
TEST_F(RealWindowDesktopTest, AFirstStartInTheFullScreenTakesThePersonsClicks)
{
    // The full screen is granted where a window manager is installed; without
    // one it is asked for all the same.
    program->StartWindowManager();
    program->StartAtItsDefaults();
    ASSERT_TRUE(program->Start());
    ASSERT_TRUE(Shows([](const ShownTree& tree) { return tree.Fact("window", 2) == "full"; }, "the full screen"));
    ASSERT_NO_FATAL_FAILURE(MakeProfile("Ann"));
    ASSERT_TRUE(Clicked("settingsButton"));
    ASSERT_TRUE(ShowsScene("SettingsScene"));
    program->Picture("full-settings");
}

}  // namespace
