// The actions phase's marks on the person's board: the yellow bank carries
// its tooltip and hot key while the population can grow and fades once it
// cannot, as the board model says after each move; another player's RED_CROSS in
// progress that the person may help build puts a cross beside his avatar.
#include <memory>

#include "platform/s3eFile.h"

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/HandModel.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/TokenBanksDetailDialog.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "tests/game/table/scene/GameSceneFixture.h"

namespace {

using scenetest::GameSceneTest;

class ActionMarksTest : public GameSceneTest {
protected:
    // The person's hand cards that are faded, and those that are not.
    std::pair<std::vector<Zov::CardInstance*>, std::vector<Zov::CardInstance*>> HandFades(bool military) const
    {
        std::pair<std::vector<Zov::CardInstance*>, std::vector<Zov::CardInstance*>> split;
        const auto& cards = military ? Table().GetHand(0).GetMilitaryCards() : Table().GetHand(0).GetCivilCards();
        for (const auto& card : cards) {
            Duv::Card* view = scene->GetCardViews().FindCardView(card.Get());
            if (!view) continue;
            (view->HasEffect("fade") ? split.first : split.second).push_back(card.Get());
        }
        return split;
    }
    // The person ends his turn; in his next politics (if any) only the
    // military cards the board can play now keep their looks; he passes and acts.
    bool EndTurnAndAct(Answers& answers)
    {
        Post(new Zov::EventEndTurn(Person()));
        const bool acting = RunUntil([&] {
            Answer(answers, false);
            if (scene->GetShownDialogView()) return false;
            if (PersonInPolitics()) {
                Step();
                const auto fades = HandFades(true);
                for (Zov::CardInstance* card : fades.first)
                    EXPECT_FALSE(Zov::GameSession::PoliticsAndActions::CanPlayInPolitics(*Person()->GetImage(), card->GetMilitary()));
                for (Zov::CardInstance* card : fades.second)
                    EXPECT_TRUE(Zov::GameSession::PoliticsAndActions::CanPlayInPolitics(*Person()->GetImage(), card->GetMilitary()));
                Post(new Zov::EventPassPolitic(Person()));
            }
            return PersonToAct();
        });
        Step();
        return acting;
    }
    Duv::Component* RaisePopTarget() const
    {
        Duv::HotkeyBinding* binding = shipped ? shipped->FindBinding(Vesk::String("raise_pop")) : nullptr;
        return binding ? binding->tapComponent.Get() : nullptr;
    }
};

TEST_F(ActionMarksTest, TheYellowBankOffersItsHotkeyWhileThePopulationCanGrowAndFadesAfter)
{
    host.boardViews = true;
    UseShippedHotkeys();
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Step();
    // The banks are found from the person's hand up through his board.
    Zov::TokenBanks* banks = nullptr;
    for (Duv::Component* c = scene->GetHand(Person(), false); c && !banks; c = c->GetParent())
        for (const auto& child : c->GetChildren())
            if ((banks = dynamic_cast<Zov::TokenBanks*>(child.Get()))) break;
    ASSERT_TRUE(banks && banks->GetYellowBank());
    Duv::Component* yellow = banks->GetYellowBank();
    // The first round only takes cards: the bank carries no mark.
    EXPECT_NE(yellow, RaisePopTarget());
    EXPECT_FALSE(yellow->HasEffect("fade"));
    EXPECT_TRUE(HandFades(false).first.empty() && HandFades(true).first.empty()) << "nothing fades in round 1";

    ASSERT_TRUE(EndTurnAndAct(answers));
    auto canGrow = [&] { return Person()->GetImage()->CanIncreasePopulation(false); };
    ASSERT_TRUE(canGrow()) << "the seeded second round starts with food and actions";
    EXPECT_EQ(yellow, RaisePopTarget()) << "the hot key taps the yellow bank";
    EXPECT_FALSE(yellow->HasEffect("fade"));

    // Growing until the board refuses: then the bank fades and its key is gone.
    const size_t events = session->GetSaver().GetEvents().size();
    for (int i = 0; i < 8 && canGrow(); ++i)
        Post(new Zov::EventIncreasePopulation(Person(), nullptr, -1, false));
    Step();
    ASSERT_FALSE(canGrow());
    EXPECT_TRUE(yellow->HasEffect("fade"));
    EXPECT_NE(yellow, RaisePopTarget());

    // Undone, the population can grow again: the mark follows the model.
    ASSERT_GT(session->GetSaver().GetEvents().size(), events);
    Post(new Zov::EventUndo(Person()));
    Step();
    ASSERT_TRUE(canGrow());
    EXPECT_FALSE(yellow->HasEffect("fade"));
    EXPECT_EQ(yellow, RaisePopTarget());

    // The next turn, with the military cards drawn at the end of this one: in
    // the actions only a tactic may come from the military hand, and only one
    // a turn for a military action; everything else there fades.
    ASSERT_TRUE(EndTurnAndAct(answers));
    const Zov::PlayerImage& image = *Person()->GetImage();
    const bool tacticOpen = !image.tacticPlayed && image.GetMilitaryActions() >= 1;
    const auto fades = HandFades(true);
    ASSERT_FALSE(fades.first.empty() && fades.second.empty()) << "the person holds military cards";
    for (Zov::CardInstance* card : fades.first) EXPECT_FALSE(card->GetMilitary()->IsTactic() && tacticOpen);
    for (Zov::CardInstance* card : fades.second) EXPECT_TRUE(card->GetMilitary()->IsTactic() && tacticOpen);
}

TEST_F(ActionMarksTest, ALeadersPoliticalSpecialIsACardOfTheMilitaryHandOnlyInItsPolitics)
{
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    // Turns until the person has a politics of his own.
    bool politics = false;
    for (int turn = 0; turn < 6 && !politics; ++turn) {
        ASSERT_TRUE(RunUntil([&] {
            Answer(answers, false);
            if (scene->GetShownDialogView()) return false;
            return PersonInPolitics() || PersonToAct();
        }));
        politics = PersonInPolitics();
        if (!politics) PlayPersonsTurn();
    }
    ASSERT_TRUE(politics);
    Zov::PlayerImage& image = *Person()->GetImage();
    const Zov::CardDefinition* vordanik = database.FindCivilCard(Zov::CardIds::VORDANIK_THE_GREAT);
    ASSERT_TRUE(vordanik);
    // The leader is in play for this politics only; the board is itself again before the test ends.
    const Zov::CardDefinition* leader = image.leader;
    image.leader = vordanik;
    struct Restore {
        Zov::PlayerImage& image;
        const Zov::CardDefinition* leader;
        ~Restore() { image.leader = leader; }
    } restore{image, leader};
    const size_t inModel = Table().GetHand(0).GetMilitaryCards().size();
    session->RefreshTable();
    // Time for it to grow out of the avatar into its place in the hand.
    Frames(16, 33);
    Duv::PlayerHand* hand = scene->GetHand(Person(), true);
    ASSERT_TRUE(hand);
    ASSERT_EQ(inModel + 1, hand->GetCards().size()) << "the reminder joins the shown hand";
    EXPECT_EQ(inModel, Table().GetHand(0).GetMilitaryCards().size()) << "but never the model's";
    Duv::Card* reminder = hand->GetCards().back();
    const size_t events = session->GetSaver().GetEvents().size();

    // A click opens its detail (with the leader's choice in its menu), like any hand card.
    ClickOn(reminder);
    Frames(12, 33);
    Zov::CardInstance* shown = scene->GetDetailCard();
    ASSERT_TRUE(shown && shown->GetMilitary());
    EXPECT_EQ(Vesk::String(Zov::CardIds::VORDANIKS_CONQUEST), shown->GetMilitary()->GetId());
    EXPECT_EQ(events, session->GetSaver().GetEvents().size());
    scene->ToggleCardDetail(shown);

    // Past the politics the reminder leaves the hand.
    Post(new Zov::EventPassPolitic(Person()));
    Frames(10, 33);
    ASSERT_FALSE(PersonInPolitics());
    EXPECT_EQ(Table().GetHand(0).GetMilitaryCards().size(), hand->GetCards().size());
}

}  // namespace

namespace {

TEST_F(ActionMarksTest, ATapOnABankOrItsKeysOpensAndClosesTheBanksDetailAndPostsNothing)
{
    host.boardViews = true;
    UseShippedHotkeys();
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    ASSERT_TRUE(EndTurnAndAct(answers));
    ASSERT_TRUE(Person()->GetImage()->CanIncreasePopulation(false));
    Zov::TokenBanks* banks = nullptr;
    for (Duv::Component* c = scene->GetHand(Person(), false); c && !banks; c = c->GetParent())
        for (const auto& child : c->GetChildren())
            if ((banks = dynamic_cast<Zov::TokenBanks*>(child.Get()))) break;
    ASSERT_TRUE(banks && banks->GetYellowBank() && banks->GetBlueBank());
    const size_t events = session->GetSaver().GetEvents().size();
    auto detail = [&] { return scene->GetDialogs().GetTokenBanksDetail(); };
    auto shown = [&] { return detail() && detail()->IsShown(); };

    for (Duv::Component* bank : {static_cast<Duv::Component*>(banks->GetYellowBank()),
                                 static_cast<Duv::Component*>(banks->GetBlueBank())}) {
        ClickOn(bank);
        Frames(25, 33);
        ASSERT_TRUE(shown()) << "a tap on a bank shows the banks in detail";
        ClickOn(detail()->GetMinimiseButton());
        Frames(25, 33);
        EXPECT_FALSE(shown()) << "its close frame hides it";
    }
    // The yellow bank's key taps it: the detail comes; over the bank it
    // holds the key as it holds a click, and Back closes it.
    Duv::HotkeyBinding* key = shipped->FindBinding(Vesk::String("raise_pop"));
    ASSERT_TRUE(key && key->tapComponent.Get() == banks->GetYellowBank());
    shipped->TriggerHotkey(*key);
    Frames(25, 33);
    EXPECT_TRUE(shown());
    shipped->TriggerHotkey(*key);
    Frames(25, 33);
    EXPECT_TRUE(shown()) << "the detail covers the bank";
    scene->OnBackPressed();
    Frames(25, 33);
    EXPECT_FALSE(shown());
    // The banks' own key taps one bank, so one press opens the detail.
    Duv::HotkeyBinding* banksKey = shipped->FindBinding(Vesk::String("show_token_banks"));
    ASSERT_TRUE(banksKey);
    EXPECT_TRUE(banksKey->tapComponent.Get() == banks->GetYellowBank() ||
                banksKey->tapComponent.Get() == banks->GetBlueBank());
    shipped->TriggerHotkey(*banksKey);
    Frames(25, 33);
    EXPECT_TRUE(shown());
    scene->OnBackPressed();
    Frames(25, 33);
    EXPECT_FALSE(shown());
    EXPECT_EQ(events, session->GetSaver().GetEvents().size()) << "looking at the banks is no move";
}

}  // namespace

namespace {

TEST_F(ActionMarksTest, AnotherPlayersRedCrossInProgressPutsACrossBesideHisAvatarWhoseTapShowsTheWonder)
{
    host.boardViews = true;
    StartGame(3, 11);
    Answers answers;
    ASSERT_TRUE(RunUntilPersonActs(answers));
    Step();
    auto* overview = dynamic_cast<Zov::PlayersOverview*>(Find("players_overview"));
    ASSERT_TRUE(overview && overview->GetAvatars().size() == 3u);
    auto crossOf = [&](int seat) -> Duv::Area* {
        Duv::Area* cross = overview->GetAvatars()[size_t(seat)]->GetRedCross();
        return cross && cross->IsVisible() ? cross : nullptr;
    };
    Zov::CardInstanceRef redCross(new Zov::CardInstance(database.FindCivilCard(Vesk::String("RED_CROSS"))));
    ASSERT_TRUE(redCross->GetCivil());
    auto putInProgress = [&] {
        Table().GetBoard(1).ReplaceWonderInProgress(redCross.Get());
        session->RefreshTable();
        Step();
    };
    // Round 1 only takes cards: no cross.
    putInProgress();
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(nullptr, crossOf(seat)) << seat;

    ASSERT_TRUE(EndTurnAndAct(answers));
    putInProgress();
    ASSERT_NE(nullptr, crossOf(1)) << "the person may build a stage of Bob's wonder";
    EXPECT_EQ(nullptr, crossOf(0));
    EXPECT_EQ(nullptr, crossOf(2)) << "Cid builds no RED_CROSS";
    const size_t events = session->GetSaver().GetEvents().size();
    ClickOn(crossOf(1));
    Frames(12, 33);
    EXPECT_EQ(redCross.Get(), scene->GetDetailCard()) << "the cross shows the wonder";
    EXPECT_TRUE(scene->IsShownPlayer(Person())) << "not Bob's board";
    ClickOn(crossOf(1));
    Frames(12, 33);
    EXPECT_EQ(nullptr, scene->GetDetailCard()) << "and hides it again";
    EXPECT_EQ(events, session->GetSaver().GetEvents().size());

    // Once the person has helped, the cross goes.
    Person()->GetImage()->redCrossUsed = true;
    session->RefreshTable();
    Step();
    EXPECT_EQ(nullptr, crossOf(1));
    Person()->GetImage()->redCrossUsed = false;
    Table().GetBoard(1).ReplaceWonderInProgress(nullptr);
}

}  // namespace
