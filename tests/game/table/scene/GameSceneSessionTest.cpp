// The table's answers to what the session shows beside the turn's steps,
// held against the real table scene driven by a running session: another
// player's step framed beside its result and the wait a tap ends, the
// opponent's turn summary, the production caption, the phase's name and
// the hint that sends the person back to his board, the controls' layer,
// leaving for the lobby, and the table-side parts the rules reach rarely
// (the night sky, the event's explanation and its card's face, the
// revealed military hand, the board's military cards).
#include <algorithm>
#include <filesystem>
#include <string>

#include "framework/ui/cards/PlayerHand.h"
#include "tests/framework/ui/FontSupport.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/widgets/CountDownTimer.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/PlayerTable.h"
#include "game/session/states/EconomyAndUpdate.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/trace/LogMarkup.h"
#include "game/table/dialogs/EventBoard.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/input/ControlArea.h"
#include "game/table/menus/DiscardMarks.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/scene/TableParts.h"
#include "game/table/widgets/Label.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using namespace scenetest;

// The corners of a component as drawn, in design units.
struct Box {
    float left, top, right, bottom;
};
Box BoxOf(Duv::Component* c)
{
    const Duv::Vec2f a = c->DisplayedLocalToWorld(0, 0), b = c->DisplayedLocalToWorld(c->GetWidth(), c->GetHeight());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::string TextOf(Duv::Component* frame)
{
    auto* label = frame ? dynamic_cast<Duv::Label*>(uitest::FindByName(*frame, "text")) : nullptr;
    return label ? label->GetText().CStr() : "";
}

class RecordingPauseHost : public Zov::PauseHost {
public:
    void RequestNavigation(Destination where) override { requests.push_back(where); }
    std::vector<Destination> requests;
};

class GameSceneSessionTest : public GameSceneTest {
protected:
    // The computer players play their turns as in the program (the stand-in
    // only ends them).
    void SetUp() override
    {
        GameSceneTest::SetUp();
        Zov::AI::UseSessionOpponents();
    }
    void TearDown() override
    {
        GameSceneTest::TearDown();
        Zov::AI::StopUsingSessionOpponents();
    }
    Zov::GameSession::PoliticsAndActions* Turn() const { return session->FindPoliticsAndActions(); }
    // Frames with the person answering and playing until done holds.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 6000)
    {
        Answers answers;
        return RunUntil(
            [&] {
                if (done()) return true;
                Answer(answers, true);
                return false;
            },
            maxFrames);
    }
    // A click on the table where nothing but the table's root lies.
    void ClickOnTheTable() { Click(1024, 1000); }
};

TEST_F(GameSceneSessionTest, AnotherPlayersStepIsFramedBesideItsResultAndATapEndsTheWait)
{
    StartGame();
    ASSERT_TRUE(PlayUntil([&] { return scene->GetActionStepFrame() != nullptr; }))
        << "a computer player's step, presented with the profile's default setting 3; state "
        << session->GetCurrentState()->GetTypeName() << ", round " << session->GetRound();
    RefPtr<Duv::Area> frame(scene->GetActionStepFrame());
    EXPECT_NE(Person(), session->GetTurnPlayer());
    EXPECT_EQ(scene->GetRoot(), frame->GetParent());
    EXPECT_EQ(6, frame->GetOwnDrawLayer());
    EXPECT_FALSE(TextOf(frame).empty()) << "the step's log lines";
    // Collected by the table's log as it shows them: the mark-up as written,
    // the step's newest line last.
    const auto& lines = session->GetGameLog().GetLines();
    auto newest = std::find_if(lines.rbegin(), lines.rend(), [](const auto& line) { return !line.text.IsEmpty(); });
    ASSERT_NE(lines.rend(), newest);
    const std::string text = TextOf(frame), tail = newest->text.CStr();
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(tail, text.substr(text.size() - tail.size())) << text;
    EXPECT_EQ(std::string::npos, text.find("&lt;")) << "nothing escaped twice";
    // The text fades in after half a second.
    Frames(30, 33);
    EXPECT_EQ(255, uitest::FindByName(*frame, "text")->GetDisplayedColor().a);
    const Box box = BoxOf(frame);
    EXPECT_GE(box.left, 0.0f);
    EXPECT_LE(box.right, scene->GetRoot()->GetWidth()) << "kept inside the table";
    // A card taken from the row: the frame stands 20 below its slot.
    ASSERT_NE(nullptr, Turn());
    EXPECT_TRUE(Turn()->IsHoldingEvents()) << "the next step waits";
    EXPECT_TRUE(scene->GetRoot()->AcceptsGesture(Vesk::kTapGestureEvent, 1024, 1000)) << "the table takes the tap that ends the wait";

    ClickOnTheTable();
    ASSERT_NE(nullptr, Turn());
    EXPECT_FALSE(Turn()->IsHoldingEvents()) << "the tap ended the wait";
    EXPECT_NE(frame, scene->GetActionStepFrame()) << "and took the computer player's frame away";
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// With settings 0 to 2 no step is framed; with 4 the frame waits for a tap however long it takes.
class StepSettingTest : public GameSceneSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(StepSettingTest, OnlySettingsThreeAndFourFrameTheStepAndFourWaitsForTheTap)
{
    const int setting = GetParam();
    host.settings["turn_replay_ai"] = setting;
    StartGame();
    bool framed = false;
    ASSERT_TRUE(PlayUntil([&] {
        framed = framed || scene->GetActionStepFrame() != nullptr;
        // The second player's first turn is over once the third's begins.
        return framed || session->GetTurnPlayer() == session->GetPlayerAt(2);
    }));
    EXPECT_EQ(setting >= 3, framed);
    if (setting != 4) return;
    Frames(300, 33);
    session->DrainEvents(0);
    ASSERT_NE(nullptr, Turn());
    EXPECT_TRUE(Turn()->IsHoldingEvents()) << "still waiting after ten seconds";
    ClickOnTheTable();
    EXPECT_FALSE(Turn()->IsHoldingEvents());
}

INSTANTIATE_TEST_SUITE_P(Settings, StepSettingTest, ::testing::Values(0, 2, 4));

TEST_F(GameSceneSessionTest, AStepsFrameStandsBelowItsTargetOrAboveItAtTheBottomAndReplacesTheOlderOne)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    const Zov::ActionFrame look = Zov::CreateActionFrame(Vesk::String("Bob takes a card."), 0.0f, false, false, 0.5f);
    Zov::ActionTarget row;
    row.kind = Zov::ActionTarget::RowCard;
    row.position = 3;
    row.player = session->GetPlayerAt(1);
    const float area = scene->ShowActionStep(row.player, look, row);
    EXPECT_GT(area, 0.0f) << "the text's area sets the wait";
    // Held, to see that the table let it go.
    Vesk::RefPtr<Duv::Area> first(scene->GetActionStepFrame());
    ASSERT_NE(nullptr, first);
    Frames(30, 33);
    const Box slot = BoxOf(scene->GetRowSlot(3));
    EXPECT_NEAR(slot.bottom + 20, BoxOf(first).top, 1.0f) << "20 below the row's card";
    const Box firstBox = BoxOf(first);
    const bool pushedIn = firstBox.left < 0.5f || firstBox.right > scene->GetRoot()->GetWidth() - 0.5f;
    if (!pushedIn)
        EXPECT_NEAR((slot.left + slot.right) / 2, (firstBox.left + firstBox.right) / 2, 1.0f) << "centred on it";

    // A target near the bottom: the frame goes above it.
    Zov::ActionTarget hand;
    hand.kind = Zov::ActionTarget::CivilHand;
    hand.player = Person();
    scene->ShowActionStep(Person(), look, hand);
    Duv::Area* second = scene->GetActionStepFrame();
    EXPECT_NE(first, second) << "a new frame in the older one's place";
    EXPECT_EQ(nullptr, first->GetParent()) << "the older one went";
    Frames(30, 33);
    const Box handBox = BoxOf(scene->GetHand(Person(), false));
    const Box secondBox = BoxOf(second);
    if (handBox.bottom + 20 + (secondBox.bottom - secondBox.top) > scene->GetRoot()->GetHeight())
        EXPECT_NEAR(handBox.top - 20, secondBox.bottom, 1.0f) << "20 above the hand";
    else
        EXPECT_NEAR(handBox.bottom + 20, secondBox.top, 1.0f);

    // A target out of sight (another player's hand): the nation ratings carry it.
    hand.player = session->GetPlayerAt(2);
    scene->ShowActionStep(hand.player, look, hand);
    EXPECT_EQ(scene->GetNationRatings(), scene->FindStepTarget(hand));
    scene->RemoveActionFrame();
    EXPECT_EQ(nullptr, scene->GetActionStepFrame());
}

// A step's frame is its text, fitted, and the padding around it: a short
// text takes a small frame, a long one wraps at the width given (or, with
// none, the frame is as wide as the log). The text fades in after the delay,
// also when the frame takes an older one's place; without a delay it is there
// at once.
// With a font, so that texts have their laid-out sizes (the shipped sans
// face for every font name). The frames made meanwhile keep their pictures
// from the manager: it goes after the table.
class StepFrameTextTest : public GameSceneSessionTest {
protected:
    ~StepFrameTextTest() override
    {
        Vesk::SetResourceManager(nullptr);
        fonts.ReleaseAll();
        s_font = nullptr;
    }
    void UseFonts()
    {
        std::filesystem::create_directories(rom / "Fonts");
        std::filesystem::copy_file(civtest::DataDir() + "/Fonts/DejaVuSans.ttf", rom / "Fonts/DejaVuSans.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        packer.SetPageSize(1024, 1024, 8);
        font = new Vesk::FontFT(&packer);
        font->AddFace("Fonts/DejaVuSans.ttf", 24, 0, false);
        ASSERT_GT(font->GetSize(), 0) << "the shipped font opens";
        s_font = font.Get();
        Vesk::ResourceManager::FontCreators creators;
        creators.freeType = [](const char* name) -> Vesk::ResFont* { return new uitest::FontResource(name, s_font); };
        fonts.SetFontCreators(creators);
        Vesk::SetResourceManager(&fonts);
    }
    Vesk::GlyphPagePacker packer;
    Vesk::RefPtr<Vesk::FontFT> font;
    Vesk::ResourceManager fonts;
    static inline Vesk::Font* s_font = nullptr;
};

TEST_F(StepFrameTextTest, AStepsFrameFitsItsTextAndTheTextFadesInAfterTheDelay)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    ASSERT_NO_FATAL_FAILURE(UseFonts());
    Zov::ActionTarget row;
    row.kind = Zov::ActionTarget::RowCard;
    row.position = 3;
    row.player = session->GetPlayerAt(1);
    const std::string longText(40, 'w');
    const std::string wrapped = longText + " " + longText + " " + longText + " " + longText + " " + longText;
    struct Case {
        const char* what;
        std::string text;
        float width;
        float delay;
        bool older;  // an older frame stands on the table
    };
    const Case cases[] = {
        {"short", "Bob takes a card.", 0.0f, 0.5f, false},
        {"short, width given", "Bob takes a card.", 900.0f, 0.0f, false},
        {"wrapped at the width", wrapped, 500.0f, 0.5f, true},
        {"wrapped at the log", wrapped, 0.0f, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.older) scene->RemoveActionFrame();
        Frames(20, 33);
        const Zov::ActionFrame look = Zov::CreateActionFrame(Vesk::String(c.text.c_str()), c.width, false, false, c.delay);
        scene->ShowActionStep(row.player, look, row);
        Duv::Area* frame = scene->GetActionStepFrame();
        ASSERT_NE(nullptr, frame);
        auto* label = dynamic_cast<Duv::BMLabel*>(uitest::FindByName(*frame, "text"));
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(6, frame->GetOwnDrawLayer());
        const Duv::Vec2f text = label->GetTextSize();
        EXPECT_NEAR(text.y, label->GetHeight(), 0.5f);
        EXPECT_NEAR(std::min(text.x, label->GetWidth()) + 10.0f, label->GetWidth(), 0.5f) << "text width + 10";
        EXPECT_NEAR(label->GetWidth() + 2 * look.padding, frame->GetWidth(), 0.5f);
        EXPECT_NEAR(label->GetHeight() + 2 * look.padding, frame->GetHeight(), 0.5f);
        const float room = c.width > 0 ? c.width + 10.0f + 2 * look.padding : scene->GetLog()->GetWidth();
        if (c.text == wrapped) {
            EXPECT_GT(text.y, 1.5f * look.fontSize) << "more than one line";
            EXPECT_LE(frame->GetWidth(), room + 0.5f);
            EXPECT_GT(frame->GetWidth(), room * 0.8f);
        } else {
            EXPECT_LT(frame->GetWidth(), room / 2) << "a short text takes a small frame";
        }
        Frame(33);
        EXPECT_EQ(255, frame->GetDisplayedColor().a) << "the frame stands at once";
        if (c.delay > 0) {
            EXPECT_EQ(0, label->GetDisplayedColor().a) << "the text waits for its delay";
            Frames(int((c.delay + look.fadeSeconds) * 1000 / 33) + 3, 33);
        }
        EXPECT_EQ(255, label->GetDisplayedColor().a);
    }
    Vesk::SetResourceManager(nullptr);
    scene->RemoveActionFrame();
}

TEST_F(GameSceneSessionTest, TheProductionCaptionAndAnOpponentsTurnSummaryComeAndGo)
{
    StartGame();
    bool caption = false;
    ASSERT_TRUE(PlayUntil([&] { return (caption = Find("Production") != nullptr); })) << "the person's upkeep";
    EXPECT_EQ(Person(), session->GetTurnPlayer());
    ASSERT_TRUE(PlayUntil([&] { return scene->GetTurnSummaryFrame() != nullptr; }))
        << "a computer player's upkeep in summary mode (setting 3)";
    RefPtr<Duv::Area> summary(scene->GetTurnSummaryFrame());
    EXPECT_NE(Person(), session->GetTurnPlayer());
    EXPECT_FALSE(TextOf(summary).empty());
    EXPECT_FLOAT_EQ(scene->GetCardRowExtent() + 100, summary->GetY()) << "below the card row";
    const float w = summary->GetWidth() * summary->GetScaleX();
    EXPECT_NEAR(scene->GetRoot()->GetWidth() / 2, summary->GetX() + w / 2, 1.0f) << "centred";
    Zov::Player* opponent = session->GetTurnPlayer();
    ASSERT_TRUE(PlayUntil([&] { return session->GetTurnPlayer() != opponent; }));
    EXPECT_EQ(nullptr, scene->GetTurnSummaryFrame()) << "gone at the hand-over";
    EXPECT_TRUE(!summary->GetParent() || summary->GetColor().a == 0) << "replaced by the next lines, the last fades out";
}

// Only settings 3 and 4 sum a computer player's upkeep up; with 4 the
// upkeep then waits, its summary shown, for the person's tap on the table.
class SummarySettingTest : public GameSceneSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(SummarySettingTest, OnlySettingsThreeAndFourSumTheUpkeepUpAndFourWaitsWithItForTheTap)
{
    const int setting = GetParam();
    host.settings["turn_replay_ai"] = setting;
    StartGame();
    const auto upkeep = [&] { return dynamic_cast<Zov::GameSession::EconomyAndUpdate*>(session->GetCurrentState()); };
    bool summed = false;
    ASSERT_TRUE(PlayUntil([&] {
        summed = summed || scene->GetTurnSummaryFrame() != nullptr;
        // A computer player's step waiting for the tap of setting 4.
        if (Turn() && Turn()->IsHoldingEvents() && session->GetCurrentState() == Turn()) ClickOnTheTable();
        return (upkeep() && upkeep()->IsWaitingForTap()) || session->GetTurnPlayer() == session->GetPlayerAt(2);
    }));
    EXPECT_EQ(setting >= 3, summed);
    if (setting != 4) return;
    ASSERT_NE(nullptr, upkeep());
    Zov::Player* opponent = session->GetTurnPlayer();
    EXPECT_NE(Person(), opponent);
    Frames(300, 33);
    session->DrainEvents(0);
    ASSERT_NE(nullptr, upkeep()) << "still waiting after ten seconds";
    ASSERT_NE(nullptr, scene->GetTurnSummaryFrame()) << "with the upkeep's lines shown";
    EXPECT_EQ(255, scene->GetTurnSummaryFrame()->GetDisplayedColor().a);
    ClickOnTheTable();
    EXPECT_TRUE(RunUntil([&] { return session->GetTurnPlayer() != opponent; }, 100)) << "the tap handed the turn on";
    EXPECT_EQ(nullptr, scene->GetTurnSummaryFrame());
}

INSTANTIATE_TEST_SUITE_P(Settings, SummarySettingTest, ::testing::Values(2, 3, 4));

TEST_F(GameSceneSessionTest, AnUnhappyPersonsUpkeepFliesInTheUprisingCaptionInsteadOfTheProduction)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    // No yellow tokens left and no idle worker: every face is unhappy.
    Zov::PlayerImage& board = *Person()->GetImage();
    Zov::TokenBanksModel& banks = Table().GetTokenBanks(0);
    banks.Add(Zov::BankYellow, -banks.GetYellowTokenCount());
    banks.Add(Zov::BankWorkers, -banks.GetWorkerCount());
    board.yellowBank = 0;
    board.freeWorkers = 0;
    ASSERT_GT(board.GetUprisingMargin(), 0);
    Post(new Zov::EventEndTurn(Person()));
    bool production = false;
    ASSERT_TRUE(RunUntil([&] {
        production = production || Find("Production");
        return Find("Uprising") != nullptr;
    })) << "the person's upkeep";
    EXPECT_FALSE(production);
    EXPECT_EQ(Person(), session->GetTurnPlayer());
    EXPECT_TRUE(Person()->HasFlag(Vesk::String("lastUprising")));
}

TEST_F(GameSceneSessionTest, TheDiscardClosesTheZoomOverTheDecidingPlayersBoardOnly)
{
    struct Case {
        const char* name;
        int shownSeat;
        bool stillOpen;
    };
    const Case cases[] = {
        {"the person's own board: his hand comes into view", 0, false},
        {"another player's board stays as the person left it", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartGame();
        Answers answers;
        ASSERT_TRUE(RunUntilPersonActs(answers));
        Zov::Player* shown = session->GetPlayerAt(c.shownSeat);
        scene->SwitchToPlayer(shown, true);
        scene->OpenZoom(shown, 1);
        Frames(10, 33);
        ASSERT_TRUE(scene->IsZoomOpen());
        Turn()->SetPhase(Zov::GameSession::PoliticsAndActions::Discard, true, false);
        EXPECT_EQ(c.stillOpen, scene->IsZoomOpen());
    }
}

// Marks left on a player's military hand from an earlier step are gone when his next turn starts.
TEST_F(GameSceneSessionTest, ATurnStartsWithNoHighlightLeftOnTheTurnPlayersMilitaryHand)
{
    host.boardViews = true;
    StartGame();
    Zov::Player* bob = session->GetPlayerAt(1);
    Zov::HandManager* hands = Zov::FindHandsOf(bob);
    ASSERT_NE(nullptr, hands);
    // Another player's turn while Bob holds military cards.
    ASSERT_TRUE(PlayUntil([&] {
        return Turn() && session->GetTurnPlayer() == session->GetPlayerAt(2) && hands->GetMilitaryCardCount() > 0;
    })) << "Bob draws military cards at the end of his first turn";
    std::vector<Zov::MyCard*> faces;
    for (int i = 0; i < hands->GetMilitaryCardCount(); ++i) {
        auto* face = dynamic_cast<Zov::MyCard*>(hands->GetMilitaryCard(i));
        ASSERT_NE(nullptr, face);
        face->SetHighlighted(true);
        faces.push_back(face);
    }
    ASSERT_TRUE(PlayUntil([&] { return Turn() && session->GetTurnPlayer() == bob; }));
    for (Zov::MyCard* face : faces) EXPECT_FALSE(face->IsHighlighted());
    EXPECT_TRUE(Zov::MarkedDiscards(hands).empty());
    EXPECT_EQ(0, session->GetInconsistency().GetCount());
}

// IRMESTA_OF_TULM's politics: the mark and the flag set once, and the avatar
// reads the leader from the board at once, without waiting for a refresh.
TEST_F(GameSceneSessionTest, IrmestasPoliticsMarkTheBoardAndTheAvatarShowsTheLeaderAtOnce)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    const Zov::CardDefinition* irmesta = database.FindCivilCard(Vesk::String("IRMESTA_OF_TULM"));
    ASSERT_NE(nullptr, irmesta);
    Zov::PlayerImage& board = *Person()->GetImage();
    board.AddCardToHand(irmesta, false, -1);
    Zov::PlayerTable& table = Zov::GetPlayerTable();
    table.InsertHandCard(0, false, table.GetHandCount(0, false), new Zov::CardInstance(irmesta));
    Person()->ElectLeaderFromHand(irmesta);
    ASSERT_NE(nullptr, table.GetLeaderCard(0)) << "the leader's face is on the table";
    Zov::PlayersOverview* overview = scene->GetViewOverview();
    ASSERT_NE(nullptr, overview);
    Zov::Avatar& avatar = *overview->GetAvatars()[0];
    ASSERT_EQ(std::string::npos, std::string(avatar.GetPictureName().CStr()).find("IRMESTA_OF_TULM"));

    Turn()->SetPhase(Zov::GameSession::PoliticsAndActions::Politics, true, false);
    EXPECT_TRUE(board.irmestaUsed);
    EXPECT_TRUE(Person()->HasFlag(Vesk::String("irmesta")));
    EXPECT_NE(std::string::npos, std::string(avatar.GetPictureName().CStr()).find("IRMESTA_OF_TULM"))
        << avatar.GetPictureName().CStr();
}

TEST_F(GameSceneSessionTest, ThePhaseNameShowsOnceToTheTurnPlayersViewAndABoardElsewhereSendsThePersonBack)
{
    host.boardViews = true;
    StartGame();
    int shown = 0;
    bool wasShown = false;
    Answers answers;
    ASSERT_TRUE(RunUntil([&] {
        const bool now = Find("FirstTurn") != nullptr;
        if (now && !wasShown) ++shown;
        wasShown = now;
        if (PersonToAct() && !scene->GetShownDialogView() && shown > 0) return true;
        Answer(answers, false);
        return false;
    }));
    Frames(90, 33);
    session->RefreshTable();
    Frames(10, 33);
    EXPECT_EQ(1, shown) << "once, however often the table refreshes";
    EXPECT_EQ(nullptr, Find("FirstTurn"));
    EXPECT_FALSE(Turn()->ShowsPhaseName());

    // Looking at another board: the hint sends the person back and his avatar pulses.
    Zov::Player* bob = session->GetPlayerAt(1);
    scene->SwitchToPlayer(bob, true);
    Frame(0);
    EXPECT_NE(std::string::npos, std::string(scene->GetTitleLabel()->GetText().CStr()).find("back"))
        << scene->GetTitleLabel()->GetText().CStr();
    Zov::PlayersOverview* overview = scene->GetViewOverview();
    ASSERT_NE(nullptr, overview);
    EXPECT_TRUE(overview->GetAvatars()[0]->HasEffect(Duv::kEffectPulsing)) << "the person's own avatar";
    scene->SwitchToPlayer(Person(), true);
    Frame(0);
    EXPECT_FALSE(overview->GetAvatars()[0]->HasEffect(Duv::kEffectPulsing));
    EXPECT_EQ(std::string::npos, std::string(scene->GetTitleLabel()->GetText().CStr()).find("back"));
}

TEST_F(GameSceneSessionTest, ThePoliticsAfterAPushedStateBringTheControlsBackAndTheEndPutsThemBelowItsDialog)
{
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    // An auction put the controls on layer 6; the state resumed under it brings them back.
    scene->SetControlAreaLayer(6);
    Turn()->OnResume();
    EXPECT_EQ(7, scene->GetControlArea()->GetOwnDrawLayer());
    EXPECT_EQ(7, scene->GetControlArea()->GetOwnAnimLayer());
}

TEST_F(GameSceneSessionTest, ThePersonLeavingAnOnlineGameOpensTheLobby)
{
    RecordingPauseHost pause;
    host.pauseHost = &pause;
    StartGame();
    session->OnLocalPlayerLeft();
    ASSERT_EQ(1u, pause.requests.size());
    EXPECT_EQ(Zov::PauseHost::OnlineLobby, pause.requests.front());
}

TEST_F(GameSceneSessionTest, TheLobbysTimerPanelFollowsTheFirstWaitedPlayer)
{
    StartGame();
    Frame(0);
    Duv::Area* panel = scene->GetTimerBackground();
    ASSERT_NE(nullptr, panel);
    EXPECT_FALSE(panel->IsVisible());
    const float fullWidth = scene->GetTitleLabel()->GetWidth();
    Zov::Player* bob = session->GetPlayerAt(1);
    auto* timer = dynamic_cast<Duv::CountDownTimer*>(&bob->GetTimer());
    scene->ShowLobbyTimer(bob, true, false);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(170, panel->GetColor().a) << "another player's time: faint";
    EXPECT_LT(scene->GetTitleLabel()->GetWidth(), fullWidth) << "the hint makes room";
    if (timer) EXPECT_EQ(1u, timer->GetLabelCount());
    scene->ShowLobbyTimer(Person(), true, true);
    EXPECT_EQ(255, panel->GetColor().a);
    if (timer) EXPECT_EQ(0u, timer->GetLabelCount()) << "bound to one timer at a time";
    scene->ShowLobbyTimer(nullptr, false, false);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FLOAT_EQ(fullWidth, scene->GetTitleLabel()->GetWidth());
}

// The event the rules reveal from the current events deck is that deck's own
// card: it comes off the deck and grows to the middle of the table, 800
// units high at the table's scale; its OK stands below it; closed, it
// shrinks and flies off the table's left edge (an event has no object on a
// board) and leaves the table.
TEST_F(GameSceneSessionTest, ARevealedEventComesOffItsDeckToTheMiddleAndFliesOnWhenClosed)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    Duv::CardDeck* deck = scene->GetDeckInSlot(2);
    ASSERT_TRUE(deck && deck->GetTopCard());
    Duv::Card* view = deck->GetTopCard();
    const Duv::Vec2f onDeck = view->GetWorldCenter();
    const float drawnHeight = view->GetHeight() * view->GetWorldScaleY();

    Zov::CardInstanceRef event = Table().GetEventBoard().RevealTopEvent();
    ASSERT_TRUE(event);
    scene->PresentEventCard(event.Get(), true);
    ASSERT_EQ(view, scene->GetPresentedEventCard()) << "the deck's own card, not a copy";
    EXPECT_EQ(scene->GetRoot(), view->GetParent());
    EXPECT_EQ(-1, deck->IndexOf(view)) << "off the deck";
    EXPECT_NEAR(onDeck.x, view->GetDisplayed().x, 1.0f) << "it starts where the deck showed it";
    EXPECT_NEAR(onDeck.y, view->GetDisplayed().y, 1.0f);
    EXPECT_NEAR(drawnHeight, view->GetHeight() * view->GetDisplayed().scaleY, 1.0f) << "as large as it was drawn";
    const float d = Zov::GetDampedUiScale(Zov::GetTableUiScale());
    const float H = scene->GetRoot()->GetHeight();
    EXPECT_FLOAT_EQ(800 * d, view->GetHeight() * view->GetScaleY()) << "it grows to 800 at the table's scale";
    EXPECT_FLOAT_EQ(scene->GetRoot()->GetWidth() / 2, view->GetX());
    EXPECT_FLOAT_EQ((0.25f + 0.2f * d) * H, view->GetY());
    Frames(40, 33);
    EXPECT_NEAR(view->GetY(), view->GetDisplayed().y, 0.5f) << "there after a second";
    scene->ShowEventOkButton(event.Get());
    Duv::Area* ok = scene->GetEventOkButton();
    EXPECT_NEAR(view->GetY() + 400 * d + 40 * d, ok->GetY(), 0.5f) << "the OK below the card";
    EXPECT_STREQ(Zov::CommonText("ok").CStr(), static_cast<Zov::Button*>(ok)->GetCaptionLabel()->GetText().CStr())
        << "the common table's OK";

    scene->DiscardEventCard(event.Get());
    EXPECT_FALSE(ok->IsVisible());
    EXPECT_FLOAT_EQ(-100, view->GetX()) << "off the left edge";
    EXPECT_FLOAT_EQ(200, view->GetY());
    EXPECT_FLOAT_EQ(100, view->GetHeight() * view->GetScaleY());
    EXPECT_EQ(0, view->GetColor().a);
    Frames(30, 33);
    EXPECT_EQ(nullptr, view->GetParent()) << "gone once there";
    EXPECT_EQ(nullptr, scene->GetPresentedEventCard());
}

// The arrow stands between the two event decks. When the person's event
// empties the current deck, the future events (ages III, I, II, I put there
// for the test) fly onto it one after another, 0.4 s apart, age I on top.
TEST_F(GameSceneSessionTest, TheFutureEventsFlyOntoTheEmptiedCurrentDeckOneAfterAnother)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    auto eventInHand = [&]() -> int {
        const auto& held = Table().GetHand(0).GetMilitaryCards();
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i]->GetMilitary() && held[i]->GetMilitary()->IsEvent()) return int(i);
        return -1;
    };
    ASSERT_TRUE(RunUntil([&] {
        if (PersonInPolitics() && eventInHand() >= 0 && !scene->GetShownDialogView()) return true;
        Answer(answers, true);
        return false;
    })) << "the person holds an event in his politics";
    Frames(20, 33);

    Zov::EventBoard* board = scene->GetEventBoard();
    ASSERT_NE(nullptr, board);
    Duv::CardDeck* future = board->GetFutureDeck();
    Duv::CardDeck* current = board->GetCurrentDeck();
    EXPECT_EQ(future, scene->GetDeckInSlot(Zov::GameScene::FutureEventsSlot)) << "the board's decks are the table's";
    EXPECT_EQ(current, scene->GetDeckInSlot(Zov::GameScene::CurrentEventsSlot));
    Duv::Area* arrow = board->GetArrow();
    EXPECT_EQ(scene->GetRoot(), arrow->GetParent());
    EXPECT_TRUE(arrow->IsVisible());
    EXPECT_EQ(2, arrow->GetOwnDrawLayer());
    const Duv::Vec2f a = future->LocalToWorld(future->GetWidth() / 2, future->GetHeight() / 2);
    const Duv::Vec2f b = current->LocalToWorld(current->GetWidth() / 2, current->GetHeight() / 2);
    EXPECT_NEAR((a.x + b.x) / 2, arrow->GetX(), 0.5f) << "between the decks";
    EXPECT_NEAR(b.y, arrow->GetY(), 0.5f) << "level with the current deck";
    EXPECT_LT(a.x, b.x) << "from the future deck to the current one";

    // One event left to reveal, and four future ones of known ages.
    Zov::EventBoardModel& events = Table().GetEventBoard();
    while (events.GetCurrentDeck().GetCardCount() > 1) events.GetFutureDeck().AddCardOnTop(events.RevealTopEvent().Get());
    std::vector<Zov::CardInstanceRef> kept;
    while (!events.GetFutureDeck().IsEmpty()) kept.push_back(events.GetFutureDeck().TakeTopCard());
    std::vector<const Zov::MilitaryCardDefinition*> placed;
    for (int age : {3, 1, 2, 1})
        for (const auto& card : database.GetMilitaryCards())
            if (card->IsEvent() && card->GetAge() == age &&
                std::find(placed.begin(), placed.end(), card.Get()) == placed.end()) {
                placed.push_back(card.Get());
                Zov::CardInstanceRef instance(new Zov::CardInstance(card.Get()));
                events.GetFutureDeck().AddCardOnTop(instance.Get());
                break;
            }
    ASSERT_EQ(4u, placed.size());
    Frames(4, 33);
    ASSERT_EQ(4, future->GetCardCount());

    const int index = eventInHand();
    Post(new Zov::EventPlayEvent(Person(), Table().GetHand(0).GetMilitaryCards()[size_t(index)]->GetMilitary(), index));
    // The played event goes onto the future deck too: five fly.
    ASSERT_TRUE(RunUntil([&] {
        if (events.GetFutureDeck().IsEmpty() && events.GetCurrentDeck().GetCardCount() == 5) return true;
        Answer(answers, false);
        return false;
    })) << "the future events became current";
    ASSERT_EQ(5, current->GetCardCount());
    EXPECT_EQ(0, future->GetCardCount());
    EXPECT_EQ(3, events.GetCurrentDeck().GetCards().front()->GetMilitary()->GetAge()) << "age III at the bottom";
    EXPECT_EQ(1, events.GetCurrentDeck().GetTopCard()->GetMilitary()->GetAge()) << "age I on top";

    // Bottom to top is the order they moved in: each starts 0.4 s (12 frames
    // of 33 ms) after the one below it and lands where the deck lays it.
    std::vector<Duv::Card*> cards;
    std::vector<float> from;
    std::vector<int> started(5, -1);
    for (int i = 0; i < 5; ++i) {
        cards.push_back(current->GetCard(i));
        from.push_back(cards.back()->GetDisplayed().x);
    }
    for (int frame = 0; frame < 90; ++frame) {
        Frame(33);
        for (size_t i = 0; i < 5; ++i)
            if (started[i] < 0 && std::fabs(cards[i]->GetDisplayed().x - from[i]) > 0.5f) started[i] = frame;
    }
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(started[i], 0) << "the card flew";
        if (i > 0) EXPECT_NEAR(12, started[i] - started[i - 1], 1) << "0.4 s after the one before";
        EXPECT_NEAR(cards[i]->GetX(), cards[i]->GetDisplayed().x, 0.5f) << "landed";
    }
}

// The next event lies face up only for a person who may know it: a card he
// placed or was shown that is the lone one of its age (the deck of an age is
// shuffled), or any card while IRMESTA_OF_TULM's look of this event lasts.
TEST_F(GameSceneSessionTest, TheNextEventShowsItsFaceOnlyToAPersonWhoMayKnowIt)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Zov::EventBoardModel& events = Table().GetEventBoard();
    std::vector<Zov::CardInstanceRef> kept;
    while (!events.GetCurrentDeck().IsEmpty()) kept.push_back(events.GetCurrentDeck().TakeTopCard());
    const auto eventOfAge = [&](int age, const Zov::MilitaryCardDefinition* other) -> const Zov::MilitaryCardDefinition* {
        for (const auto& card : database.GetMilitaryCards())
            if (card->IsEvent() && card->GetAge() == age && card.Get() != other) return card.Get();
        return nullptr;
    };
    const auto putOnTop = [&](const Zov::MilitaryCardDefinition* card) {
        Zov::CardInstanceRef instance(new Zov::CardInstance(card));
        events.GetCurrentDeck().AddCardOnTop(instance.Get());
        kept.push_back(instance);
        return instance.Get();
    };
    const auto topFacing = [&] {
        Frames(2, 33);
        Duv::Card* view = scene->GetCardViews().FindCardView(events.GetTopEvent());
        return view ? view->GetFacing() : -1;
    };
    Zov::PlayerImage& board = *Person()->GetImage();
    board.irmestaUsed = false;

    const Zov::MilitaryCardDefinition* first = eventOfAge(1, nullptr);
    const Zov::MilitaryCardDefinition* second = eventOfAge(1, first);
    ASSERT_TRUE(first && second);
    Zov::CardInstance* under = putOnTop(first);
    Zov::CardInstance* placed = putOnTop(second);
    EXPECT_EQ(Duv::kFacingDown, topFacing()) << "nothing known";
    Person()->AddPlacedEventCard(placed);
    EXPECT_EQ(Duv::kFacingDown, topFacing()) << "placed, but another card of its age lies in the deck";
    kept.push_back(events.GetCurrentDeck().RemoveCard(under));
    EXPECT_EQ(Duv::kFacingUp, topFacing()) << "placed and the lone card of its age";

    const Zov::MilitaryCardDefinition* later = eventOfAge(2, nullptr);
    ASSERT_NE(nullptr, later);
    Zov::CardInstance* shown = putOnTop(later);
    EXPECT_EQ(Duv::kFacingDown, topFacing()) << "a new top nobody showed him";
    Person()->AddRevealedCard(shown);
    EXPECT_EQ(Duv::kFacingUp, topFacing()) << "shown to him and the lone card of its age";

    putOnTop(eventOfAge(2, later));
    EXPECT_EQ(Duv::kFacingDown, topFacing());
    const Zov::CardDefinition* irmesta = database.FindCivilCard(Vesk::String("IRMESTA_OF_TULM"));
    ASSERT_NE(nullptr, irmesta);
    board.AddCardToHand(irmesta, false, -1);
    Zov::PlayerTable& table = Zov::GetPlayerTable();
    table.InsertHandCard(0, false, table.GetHandCount(0, false), new Zov::CardInstance(irmesta));
    Person()->ElectLeaderFromHand(irmesta);
    ASSERT_TRUE(board.HasLeader(Zov::CardKey::IRMESTA_OF_TULM));
    board.irmestaUsed = false;
    EXPECT_EQ(Duv::kFacingDown, topFacing()) << "the leader in play, his look not taken";
    board.irmestaUsed = true;
    EXPECT_EQ(Duv::kFacingUp, topFacing()) << "the leader's look at the deck";
}

// The tutorial's later parts come and go with their steps: the card detail's
// arrows, the overview's toggle and strength column, the zoom's side arrows
// and the raise-population button, which stands beside a shown bank.
TEST_F(GameSceneSessionTest, TheTutorialsLaterTablePartsComeAndGoWithTheirSteps)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    Zov::CardDetailArea* detail = scene->GetViewDetail();
    Zov::PlayersOverview* overview = scene->GetViewOverview();
    Zov::ZoomArea* zoom = scene->GetViewZoom();
    Zov::TokenBanks* banks = scene->GetViewBanks(Person());
    ASSERT_TRUE(detail && overview && zoom && banks && banks->GetRaisePopulationButton());
    Duv::Area* raise = banks->GetRaisePopulationButton();
    const struct {
        const char* what;
        std::function<void(bool)> step;
        std::function<bool()> shown;
    } parts[] = {
        {"the card detail's arrows", [&](bool on) { scene->SetCardDetailNavigationShown(on, false); },
         [&] { return detail->GetPreviousArrow()->IsVisible() && detail->GetNextArrow()->IsVisible(); }},
        {"the overview's toggle", [&](bool on) { scene->SetOverviewToggleShown(on, false); },
         [&] { return overview->GetSlot()->IsVisible(); }},
        {"the overview's strength column", [&](bool on) { scene->SetOverviewEntriesMode(on); },
         [&] { return overview->GetAvatars()[0]->IsStrengthVisible(); }},
        {"the zoom's side arrows", [&](bool on) { scene->SetZoomArrowsShown(on, false); },
         [&] { return zoom->GetLeftArrow()->IsVisible() && zoom->GetRightArrow()->IsVisible(); }},
        {"the raise-population button", [&](bool on) { scene->SetRaisePopulationButtonShown(on, false); },
         [&] { return raise->IsVisible(); }},
    };
    for (const auto& part : parts) {
        part.step(false);
        EXPECT_FALSE(part.shown()) << part.what;
        part.step(true);
        EXPECT_TRUE(part.shown()) << part.what;
    }
    scene->SetBlueBankShown(false, false);
    scene->SetYellowBankShown(false, false);
    scene->SetRaisePopulationButtonShown(true, false);
    EXPECT_FLOAT_EQ(50, raise->GetX()) << "alone at the left";
    scene->SetBlueBankShown(true, false);
    scene->SetRaisePopulationButtonShown(true, false);
    EXPECT_FLOAT_EQ(Zov::TokenBanks::kButtonHomeX, raise->GetX()) << "beside the bank";
}

TEST_F(GameSceneSessionTest, TheBoardViewsAnswerTheRulesRarerCalls)
{
    host.boardViews = true;
    StartGame();
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Frame(0);
    Zov::PlayerTableParts* parts = scene->GetViewParts(Person());
    ASSERT_NE(nullptr, parts);

    // The final round's night sky.
    EXPECT_FALSE(parts->GetBoard()->IsNightSkyShown());
    scene->SetNight(Person(), true);
    EXPECT_TRUE(parts->GetBoard()->IsNightSkyShown());

    // The event presented large wears its face; its explanation goes under it and the button below that.
    Zov::CardInstance* event = Table().GetEventBoard().GetTopEvent();
    ASSERT_NE(nullptr, event);
    scene->PresentEventCard(event, false);
    scene->PresentEventCard(event, true);
    EXPECT_NE(nullptr, dynamic_cast<Zov::MilitaryCard*>(scene->GetPresentedEventCard())) << "the card's own face";
    scene->ShowEventOkButton(event);
    const float okTop = scene->GetEventOkButton()->GetY();
    scene->ShowEventText(Zov::CreateActionFrame(Vesk::String("Every player gains 2 culture."), 950, false, false, 0), event);
    Duv::Area* text = scene->GetEventTextFrame();
    ASSERT_NE(nullptr, text);
    EXPECT_NEAR(okTop, text->GetY(), 1.0f) << "at the button's height";
    EXPECT_GT(scene->GetEventOkButton()->GetY(), text->GetY() + text->GetHeight() * text->GetScaleY())
        << "the button below the text";
    EXPECT_NEAR(scene->GetRoot()->GetWidth() / 2, text->GetX() + text->GetWidth() * text->GetScaleX() / 2, 1.0f);
    // Closed, the explanation goes; the next event's button stands at home again.
    scene->HideEventControls();
    EXPECT_EQ(nullptr, scene->GetEventTextFrame());
    scene->ShowEventOkButton(event);
    EXPECT_NEAR(okTop, scene->GetEventOkButton()->GetY(), 1.0f);

    // YORL_DRAVOK's reveal: Bob's military hand face up, then back.
    Zov::Player* bob = session->GetPlayerAt(1);
    Duv::PlayerHand* hand = scene->GetHand(bob, true);
    ASSERT_NE(nullptr, hand);
    scene->ShowMilitaryHandOpen(bob, true);
    EXPECT_EQ(Duv::kFacingUp, hand->GetFacing());
    scene->ShowMilitaryHandOpen(bob, false);
    EXPECT_EQ(Duv::kFacingLocalOnly, hand->GetFacing());

    // A resigning player's highlight, and the avatar set again.
    Zov::PlayersOverview* overview = scene->GetViewOverview();
    ASSERT_NE(nullptr, overview);
    scene->HighlightOverview(bob, true);
    EXPECT_TRUE(overview->GetAvatars()[1]->HasEffect(Duv::kEffectPulsing));
    scene->HighlightOverview(bob, false);
    EXPECT_FALSE(overview->GetAvatars()[1]->HasEffect(Duv::kEffectPulsing));
    scene->RefreshAvatar(bob);
    scene->RefreshCardTexts();

    // The hands' arrangement at the end of a turn.
    scene->SetHandLayout(Person(), 3);
    EXPECT_EQ(3, parts->GetHands()->GetArrangement());
}

}  // namespace
