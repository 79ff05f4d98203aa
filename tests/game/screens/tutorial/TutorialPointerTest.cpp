// The whole tutorial played by a person's hand through the real gesture
// router: from the main menu's tutorial entry to the end of chapter 10,
// each step's speech tapped through and the move its hint asks for made by
// taps and drags on what the table shows; at sample steps a wrong move
// comes first and is refused with the hint. Afterwards the main menu offers
// every chapter, and a chapter continued from its save resumes at its
// first step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "engine/core/File.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialContinueDialog.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/input/ControlArea.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/rules/cards/CardInstance.h"
#include "tests/game/app/PointerTableFixture.h"
#include "tests/support/PointerPlayer.h"

namespace {

using Zov::Tutorial;
using Zov::TutorialElements;

bool Trace() { return std::getenv("CIV_TUTORIAL_TRACE") != nullptr; }

bool IsShown(const Duv::Component* c)
{
    for (; c; c = c->GetParent())
        if (!c->IsVisible()) return false;
    return true;
}

// Every shown component under root that the predicate picks.
void Collect(Duv::Component* root, const std::function<bool(Duv::Component*)>& pick, std::vector<Duv::Component*>& out)
{
    if (!root || !root->IsVisible()) return;
    if (pick(root)) out.push_back(root);
    for (const auto& child : root->GetChildren()) Collect(child.Get(), pick, out);
}

class TutorialPointerTest : public gametest::PointerTableTest {
protected:
    void SetUp() override
    {
        PointerTableTest::SetUp();
        for (int i = 0; i < 5; ++i) Frame();
        hand = std::make_unique<civtest::PointerPlayer>(*game, 5, [this](float ms) { Frame(ms); });
    }
    void TearDown() override
    {
        // CIV_TUTORIAL_KEEP=<folder> keeps the played tutorial's profile and
        // saves there (the tutorial's pictures tool reads them as its data_ram).
        if (const char* keep = std::getenv("CIV_TUTORIAL_KEEP")) {
            std::error_code error;
            std::filesystem::copy(ram.Path(), keep,
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                                  error);
            if (error) std::printf("not kept in %s: %s\n", keep, error.message().c_str());
        }
        hand.reset();
        PointerTableTest::TearDown();
    }

    // --- what is shown -------------------------------------------------------------------------
    Zov::Tutorial* Tut() const
    {
        Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
        return session ? dynamic_cast<Zov::Tutorial*>(session->GetTutorial()) : nullptr;
    }
    Zov::GameScene* Table() const
    {
        Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
        return session ? dynamic_cast<Zov::GameScene*>(&session->GetPresenter()) : nullptr;
    }
    TutorialElements& E() const { return Tut()->GetElements(); }
    Zov::MenuScene1* Menu() const { return dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()); }
    Zov::PlayerImage* Image() const { return Tut()->GetCurrentPlayerImage(); }
    int MilitaryHandCount() const { return Image() ? int(Image()->militaryHand.size()) : 0; }
    Duv::Component* DefenceConcede() const
    {
        auto* dialog = dynamic_cast<Zov::PlayDefenseCardsDialog*>(E().LastDialog());
        return dialog ? dialog->GetConcedeButton() : nullptr;
    }

    // The shown action buttons of the table's menus with that command word.
    Zov::ActionButton* Button(const char* word, const Zov::CardDefinition* card = nullptr, bool enabledOnly = true)
    {
        std::vector<Duv::Component*> found;
        Collect(
            Table()->GetRoot(),
            [&](Duv::Component* c) {
                auto* b = dynamic_cast<Zov::ActionButton*>(c);
                return b && b->command == word && (!enabledOnly || !b->IsDisabled()) && (!card || b->card == card);
            },
            found);
        return found.empty() ? nullptr : static_cast<Zov::ActionButton*>(found.front());
    }
    Zov::ActionButton* LastButton(const char* word)
    {
        std::vector<Duv::Component*> found;
        Collect(
            Table()->GetRoot(),
            [&](Duv::Component* c) {
                auto* b = dynamic_cast<Zov::ActionButton*>(c);
                return b && b->command == word && !b->IsDisabled();
            },
            found);
        return found.empty() ? nullptr : static_cast<Zov::ActionButton*>(found.back());
    }
    Zov::ActionButton* DisabledButton()
    {
        std::vector<Duv::Component*> found;
        Collect(
            Table()->GetRoot(),
            [](Duv::Component* c) {
                auto* b = dynamic_cast<Zov::ActionButton*>(c);
                return b && b->IsDisabled();
            },
            found);
        return found.empty() ? nullptr : static_cast<Zov::ActionButton*>(found.front());
    }
    // The first entry of the shown choice menu that takes an option (a choice between ways of paying).
    Zov::ActionButton* FirstChoice()
    {
        std::vector<Duv::Component*> found;
        Collect(
            Table()->GetRoot(),
            [](Duv::Component* c) {
                auto* b = dynamic_cast<Zov::ActionButton*>(c);
                return b && !b->IsDisabled();
            },
            found);
        return found.empty() ? nullptr : static_cast<Zov::ActionButton*>(found.front());
    }
    // The zoom's face of a card the predicate picks.
    Duv::Component* ZoomFace(const std::function<bool(const Zov::CardDefinition*)>& pick)
    {
        Zov::ZoomArea* zoom = Table()->GetViewZoom();
        if (!zoom || !zoom->IsOpen()) return nullptr;
        for (const Zov::ZoomCard& card : zoom->GetCards())
            if (card.cardFace && card.civil && pick(card.civil) && IsShown(card.view.Get())) return card.view.Get();
        return nullptr;
    }
    Duv::Card* RowCardOf(const char* id)
    {
        for (int i = 0; i < 13; ++i)
            if (Zov::CardInstance* card = E().RowCardInstance(i); card && card->GetCivil() && card->GetCivil()->GetId() == id)
                return E().RowCard(i);
        return nullptr;
    }
    Duv::Component* Zoom() const
    {
        Zov::ZoomArea* zoom = Table()->GetViewZoom();
        return zoom && zoom->IsOpen() ? zoom : nullptr;
    }

    // --- gestures --------------------------------------------------------------------------------
    bool Tap(Duv::Component* c)
    {
        if (!c) return false;
        if (Trace()) std::printf("  tap %s\n", c->GetName().CStr());
        return hand->Tap(c);
    }
    bool DragBy(Duv::Component* c, float dx, float dy)
    {
        if (!c) return false;
        if (Trace()) std::printf("  drag %s by %.0f,%.0f\n", c->GetName().CStr(), dx, dy);
        return hand->Drag(c, dx, dy);
    }
    bool DragOnto(Duv::Component* from, Duv::Component* to)
    {
        if (!from || !to) return false;
        // The drag may take both views off the table: their names are read first.
        const std::string names = Trace() ? std::string(from->GetName().CStr()) + " onto " + to->GetName().CStr() : "";
        const bool dragged = hand->DragOnto(from, to);
        if (Trace()) std::printf("  drag %s: %d\n", names.c_str(), dragged);
        return dragged;
    }
    // The drag the tutorial's hand shows, from where it presses to where it lets go.
    bool DragAsTheHandShows()
    {
        if (!Tut()->IsDragCursorActive()) return false;
        float x, y, toX, toY;
        Tut()->GetDragPath(x, y, toX, toY);
        if (Trace()) std::printf("  drag as shown (%.0f,%.0f) to (%.0f,%.0f)\n", x, y, toX, toY);
        hand->DragPath(x, y, toX, toY);
        return true;
    }
    // A card taken from the row into the hand: dragged down onto the hand.
    bool TakeFromRow(Duv::Component* card)
    {
        Duv::PlayerHand* cards = Table()->GetHand(Table()->GetLocalPlayer(), false);
        return cards ? DragOnto(card, cards) : DragBy(card, 0, 700);
    }
    // The card looked at, then the menu's entry chosen.
    bool ChooseOnCard(Duv::Component* card, const char* word, const Zov::CardDefinition* which = nullptr)
    {
        if (!Button(word, which) && card) Tap(card);
        return Tap(Button(word, which));
    }
    void Frames(int n, float ms = 33)
    {
        for (int i = 0; i < n; ++i) Frame(ms);
    }

    // --- the hand that plays the tutorial ----------------------------------------------------------
    // The move a step's hint asks for; false when it found nothing to do.
    bool DoStep(int step);
    // A wrong move at a sample step: refused, the step stays and the hint shows.
    void TryWrongMove(int step);
    // Plays until the tutorial ends (back in the main menu) or the step passes until.
    void PlayUntil(int until, int frameLimit);
    // Out of the tutorial by the pause menu's main-menu entry.
    void LeaveToTheMenu();
    // The main menu's tutorial entry, then the continue dialog's chapter list.
    Zov::TutorialContinueDialog* OpenTheChapterList();

    std::unique_ptr<civtest::PointerPlayer> hand;
    std::map<int, int> attempts;
    // Steps at which a wrong move comes first: what is pressed, and the
    // tutor's line that answers it (none: the hint flashes).
    struct WrongMove {
        std::function<Duv::Component*()> pressed;
        const char* line;
    };
    const std::map<int, WrongMove> kWrongMoves = {
        {12, {[this] { return E().EndTurnButton(); }, nullptr}},
        {29, {[this] { return E().EndTurnButton(); }, nullptr}},
        {47, {[this] { return E().EndTurnButton(); }, nullptr}},
        {60, {[this] { return E().EndTurnButton(); }, nullptr}},
        {137, {[this] { return DefenceConcede(); }, "tut-round9-error-concede"}},
        {145, {[this] { return E().BidAvatar(Table()->GetLocalPlayer()); }, nullptr}},
    };
    // The action that ends each step of the colonisation's that waits for one.
    const std::map<int, const char*> kColonisationActions = {
        {141, "col-unit-dragged"}, {142, "col-bid-down"}, {143, "col-bid-down"},     {144, "col-confirm"},
        {145, "col-zoom"},         {148, "col-confirm"},  {149, "close-dialog"},     {151, "dialog-card-dragged"},
        {152, "col-unit-dragged"}, {153, "colonize-confirm"},
    };
    // Moves tried at one step before the game gives up (a step may take a
    // card, develop it and then use it).
    static constexpr int kTries = 8;
    std::set<int> wrongMoveTried;
    bool slotFramesSeen = false;
    int highestStep = 0;
    // At the last step: the strengths the war was fought with and the
    // opponent's leader.
    int ownStrengthAtEnd = -1, otherStrengthAtEnd = -1, inconsistenciesAtEnd = -1;
    std::string otherLeaderAtEnd, inconsistencyTextAtEnd;
};

bool TutorialPointerTest::DoStep(int step)
{
    using namespace Zov;
    GameScene& table = *Table();
    Tutorial& tut = *Tut();
    const Vesk::String hint = tut.GetQueue().empty() ? Vesk::String("") : tut.GetQueue().front()->hintKey;
    const std::string h = hint.CStr();
    if (Trace())
        std::printf("step %d hint %s (last action %s, refusals %d)\n", step, h.c_str(),
                    Zov::GetTutorialActionName(tut.GetLastAction()), tut.GetRefusalCount());
    auto farm = [](const CardDefinition* c) { return c->IsFarm(); };
    if (h == "tut-hint-zoom-military") return Tap(E().Picture(kInfantry, 0));
    if (h == "tut-hint-zoom-buildings" || h == "tut-hint-zoom-buildings2" || h == "tut-hint-zoom-opp-buildings") {
        if (Trace()) {
            Duv::Component* p = E().Picture(kFarm, 0, step == 72 ? E().Opponent() : nullptr);
            std::printf("  farm picture %p shown %d board %p\n", (void*)p, p ? IsShown(p) : 0, (void*)E().Board());
            if (p) {
                const Zov::ScreenBox b = TutorialElements::BoxOf(*p);
                std::printf("  at %.0f,%.0f size %.0f x %.0f\n", b.x, b.y, b.width, b.height);
            }
        }
        return Tap(E().Picture(kFarm, 0, step == 72 ? E().Opponent() : nullptr)) ||
               Tap(E().Picture(kMine, 0, step == 72 ? E().Opponent() : nullptr));
    }
    if (h == "tut-hint-unzoom-buildings") return hand->TapBackground(Zoom());
    if (h == "tut-hint-zoom-brenkoth") return Tap(RowCardOf("BRENKOTH"));
    if (h == "tut-hint-unzoom-card") return Tap(E().DetailCard());
    if (h == "tut-hint-zoom-oskvel" || h == "tut-hint-take-card") return TakeFromRow(RowCardOf("TUTOR_A"));
    if (h == "tut-hint-end-turn") {
        Tap(E().EndTurnButton());
        // Unused actions are confirmed.
        if (Button("confirm")) Tap(Button("confirm"));
        return true;
    }
    if (h == "tut-hint-play-leader") return ChooseOnCard(E().CivilHandCard(0), "play_leader");
    if (h == "tut-hint-zoom-agriculture") return Tap(ZoomFace(farm));
    if (h == "tut-hint-build-farm-button") return Tap(Button("build"));
    if (h == "tut-hint-undo" || h == "tut-hint-undo1" || h == "tut-hint-undo2" || h == "tut-hint-undo3")
        return Tap(E().UndoButton());
    if (h == "tut-hint-build-mine") {
        if (Trace())
            std::printf("  worker %p shown %d mine picture %p\n", (void*)E().LastWorker(),
                        E().LastWorker() ? IsShown(E().LastWorker()) : 0, (void*)E().Picture(kMine, 0));
        if (Trace())
            for (Duv::Component* c = E().LastWorker(); c; c = c->GetParent())
                std::printf("    %s visible %d\n", c->GetName().CStr(), c->IsVisible());
        return DragOnto(E().LastWorker(), E().Picture(kMine, 0));
    }
    if (h == "tut-hint-open-log" || h == "tut-hint-close-log") return Tap(E().LogButton());
    if (h == "tut-hint-swipe-urban-growth") return TakeFromRow(E().RowCard(0));
    if (h == "tut-hint-take-pyramids") return TakeFromRow(RowCardOf("PYRAMIDS"));
    if (h == "tut-hint-zoom-pyramids")
        return Tap(E().WonderInProgressPicture()) || Tap(E().PyramidsPicture()) || Tap(E().WondersPicture());
    if (h == "tut-hint-tap-urban-growth") return Tap(E().CivilHandCard(0));
    if (h == "tut-hint-disabled-buttons") return Tap(DisabledButton());
    if (h == "tut-hint-population-increase-first" || h == "tut-hint-population-increase" || h == "tut-hint-pop") {
        return Tap(E().RaisePopulationButton());
    }
    if (h == "tut-hint-build-lab") return DragOnto(E().LastWorker(), E().BoardCard(kLab, 0));
    if (h == "tut-hint-build-orange-farm") return DragOnto(E().LastWorker(), E().Picture(kFarm, 0));
    if (h == "tut-hint-build-orange-temple") return DragOnto(E().LastWorker(), E().Picture(kTemple, 0));
    if (h == "tut-hint-first-button") return Tap(FirstChoice());
    if (h == "tut-hint-one-step-pyramid") return ChooseOnCard(E().WonderInProgressPicture(), "wonder");
    if (h == "tut-hint-finish-pyramid") {
        // Every stage that is left, at once: the menu's last entry.
        if (Zov::ActionButton* all = LastButton("wonder")) return Tap(all);
        return DragOnto(E().BlueBank(), E().WonderInProgressPicture());
    }
    if (h == "tut-hint-drag-pyramids") {
        // The drag asks how many stages to build: one.
        if (Button("wonder")) return Tap(Button("wonder"));
        return DragOnto(E().BlueBank(), E().WonderInProgressPicture());
    }
    if (h == "tut-hint-develop-iron") return ChooseOnCard(E().HandCardOfKind(kMine, 1), "develop");
    if (h == "tut-hint-upgrade-mine-drag")
        return DragOnto(TutorialElements::Worker(E().BoardCard(kMine, 0), 0), E().BoardCard(kMine, 1));
    if (h == "tut-hint-upgrade-mine-drag2" || h == "tut-hint-upgrade-last-mine") {
        // The workers move between the buildings' cards, in the zoomed view of the board.
        if (!Zoom()) return Tap(E().Picture(kMine, 0));
        if (Trace() && Image())
            std::printf("  resources %d civil actions %d can upgrade %d (ignoring cost %d)\n", Image()->resources,
                        Image()->GetCivilActions(), Image()->CanUpgrade(E().CardOfKind(kMine, 0), E().CardOfKind(kMine, 1), false),
                        Image()->CanUpgrade(E().CardOfKind(kMine, 0), E().CardOfKind(kMine, 1), true));
        return DragOnto(TutorialElements::Worker(E().BoardCard(kMine, 0), 0), E().BoardCard(kMine, 1));
    }
    if (h == "tut-hint-play-actions-for-res") {
        // The cards that bring resources (the heritage is kept), resources chosen over food.
        PlayerImage* image = Image();
        for (size_t i = 0; image && i < image->civilHand.size(); ++i) {
            const CardDefinition* card = image->civilHand[i]->card;
            if (!card || !card->IsActionCard() || card->GetActionKind() == 13) continue;
            if (!Tap(E().CivilHandCard(int(i)))) continue;
            Zov::ActionButton* chosen = nullptr;
            std::vector<Duv::Component*> found;
            Collect(Table()->GetRoot(), [](Duv::Component* c) {
                auto* b = dynamic_cast<Zov::ActionButton*>(c);
                return b && b->command == "play_action" && !b->IsDisabled();
            }, found);
            for (Duv::Component* c : found)
                if (!chosen || static_cast<Zov::ActionButton*>(c)->option == 0) chosen = static_cast<Zov::ActionButton*>(c);
            return Tap(chosen);
        }
        return false;
    }
    if (h == "tut-hint-2-leftmost-actions" || h == "tut-hint-3-leftmost-actions" || h == "tut-hint-take-genius" ||
        h == "tut-hint-take-pulsing-cards" || h == "tut-hint-take-monarchy" || h == "tut-hint-take-tasmiro" ||
        h == "tut-hint-take-pulsing") {
        for (int position : tut.GetExpectedTakes())
            if (E().RowCard(position)) return TakeFromRow(E().RowCard(position));
        return false;
    }
    // Chapter 7: the opponent's board, warriors, a military technology, a government card.
    Player* opponent = E().Opponent();
    if (h == "tut-hint-tap-opp") return Tap(E().OpponentOverview());
    if (h == "tut-hint-return" || (h == "tut-hint-tap-new-leader" && !E().LeaderSlot())) return Tap(E().OwnOverview());
    if (h == "tut-hint-swipe-right-screen") return Tap(E().ZoomArrow());
    // Round the pages forwards, from the special technologies to the buildings.
    if (h == "tut-hint-swiping" || h == "tut-hint-find-buildings")
        return Tap(Table()->GetViewZoom() ? Table()->GetViewZoom()->GetRightArrow() : nullptr);
    if (h == "tut-hint-tap-theocracy") return Tap(E().GovernmentSlot(opponent));
    if (h == "tut-hint-tap-despotism") return Tap(E().GovernmentSlot());
    if (h == "tut-hint-build-warriors" || h == "tut-hint-warrior" || h == "tut-hint-pop-warrior" ||
        h == "tut-hint-pop-pop-warrior") {
        // Warriors need a free worker; without one the population grows first.
        PlayerImage* image = Image();
        if (image && image->freeWorkers == 0) return Tap(E().RaisePopulationButton());
        return DragOnto(E().FirstWorker(), E().Picture(kInfantry, 0));
    }
    if (h == "tut-hint-develop-warfare" || h == "tut-hint-take-and-play-cartography") {
        const char* id = h == "tut-hint-develop-warfare" ? "WARFARE" : "CARTOGRAPHY";
        if (Duv::Card* held = E().HandCard(id)) return ChooseOnCard(held, "develop");
        return TakeFromRow(RowCardOf(id));
    }
    if (h == "tut-hint-tap-statue") return Tap(E().PictureOf(E().SpecialTechOfKind(2, 1)));
    if (h == "tut-hint-zoom-blue") return Tap(E().PictureOf(E().SpecialTechOfKind(0, 1)));
    // Chapter 8: an event, a revolution undone, laboratories, a leader taken.
    if (h == "tut-hint-tap-any-event") return Tap(E().MilitaryHandCard(attempts[step] % std::max(1, MilitaryHandCount())));
    if (h == "tut-hint-play-any-event" || h == "tut-hint-play-event") {
        if (Button("event")) return Tap(Button("event"));
        for (int i = 0; i < MilitaryHandCount(); ++i) {
            // The card looked at before is put back first: its view covers the hand.
            if (E().DetailCard() && IsShown(E().DetailCard())) Tap(E().DetailCard());
            if (ChooseOnCard(E().MilitaryHandCard(i), "event")) return true;
        }
        return false;
    }
    if (h == "tut-hint-play-territory") return ChooseOnCard(E().MilitaryHandCard(1), "event");
    if (h == "tut-hint-confirm-event") return Tap(Table()->GetEventOkButton()) || Tap(Table()->GetShownDialogOk());
    if (h == "tut-hint-tap-monarchy") return Tap(E().HandCard("MONARCHY"));
    if (h == "tut-hint-do-revolution") return Tap(E().DetailButton(1));
    if (h == "tut-hint-upgrade-labs") {
        // The laboratory of age I is taken from the row and developed first.
        const CardDefinition* labI = E().CardOfKind(kLab, 1);
        PlayerImage* image = Image();
        if (labI && image && !image->Slot(kLab, 1).inPlay) {
            if (Duv::Card* held = E().HandCard(labI->GetId().CStr())) return ChooseOnCard(held, "develop");
            return TakeFromRow(RowCardOf(labI->GetId().CStr()));
        }
        if (Zov::ActionButton* upgrade = Button("upgrade")) return Tap(upgrade);
        if (!Zoom()) return Tap(E().Picture(kLab, 0));
        return DragOnto(TutorialElements::Worker(E().BoardCard(kLab, 0), 0), E().BoardCard(kLab, 1));
    }
    // Chapter 9: the event decks, the opponent's strength, a new leader, the end of the age, a defence.
    if (h == "tut-hint-tap-event-decks" || h == "tut-hint-tap-event-decks2") return Tap(E().EventDeck(0));
    if (h == "tut-hint-tap-opp-military") return Tap(E().Picture(kInfantry, 0, opponent));
    if (h == "tut-hint-tap-opp-tactic") return Tap(E().OpponentTacticCard());
    if (h == "tut-hint-enemy-str-detail") return Tap(E().StrengthMark(opponent));
    if (h == "tut-hint-play-tasmiro") return ChooseOnCard(E().HandCard("TASMIRO_DA_JOLBREK"), "play_leader");
    if (h == "tut-hint-tap-new-leader") return Tap(E().LeaderSlot());
    if (h == "tut-hint-confirm-eoa" || h == "tut-hint-confirm-war" || h == "tut-hint-tap-ok")
        return Tap(Table()->GetShownDialogOk()) || Tap(Table()->GetEventOkButton());
    if (h == "tut-hint-discard" || h == "tut-hint-discard-intermezzo") {
        // The least useful cards marked, as many as must go, then confirmed.
        if (Table()->IsDiscardComplete()) {
            Zov::InGameControlArea* controls = Table()->GetControlArea();
            return Tap(controls ? controls->GetButton(Zov::InGameControlArea::Confirm) : nullptr);
        }
        for (CardInstance* card : E().LeastUsefulMilitaryCards())
            if (!Table()->IsMarkedForDiscard(card)) return Tap(Table()->GetDiscardMark(card));
        return false;
    }
    if (h == "tut-hint-defense") {
        // Defence cards into the slots until the defence holds, then defend.
        auto* dialog = dynamic_cast<PlayDefenseCardsDialog*>(E().LastDialog());
        if (!dialog) return false;
        if (dialog->IsDefended()) return Tap(dialog->GetDefendButton());
        for (int i = 0; i < dialog->GetHand()->GetCardCount(); ++i) {
            Duv::Card* card = dialog->GetHand()->GetCard(i);
            const MilitaryCardDefinition* shown = dialog->DefinitionOf(card);
            if (shown && shown->IsBonus()) return DragOnto(card, dialog->GetSelection());
        }
        return false;
    }
    // Chapter 10: the auction and the sending.
    if (h == "tut-hint-drag-warrior" || h == "tut-hint-send-warrior")
        return DragOnto(E().TrialWarrior(false), E().SendingTarget());
    if (h == "tut-hint-lower-bid-twice" || h == "tut-hint-lower-bid-once") return Tap(E().BidDownArrow());
    if (h == "tut-hint-bid1") return Tap(E().BidConfirmButton());
    if (h == "tut-hint-colonization-opp") return Tap(E().BidAvatar(opponent));
    if (h == "tut-hint-bid4") {
        const int bid = E().CurrentBid();
        if (bid < 4) return Tap(E().BidUpArrow());
        if (bid > 4) return Tap(E().BidDownArrow());
        return Tap(E().BidConfirmButton());
    }
    if (h == "tut-hint-send-card") return DragOnto(E().DialogHandCard(0), E().SendingTarget());
    if (h == "tut-hint-colonize-confirm") return Tap(E().SendingConfirmButton());
    if (h == "tut-hint-final-war") return Tap(E().EndTurnButton());
    std::printf("step %d: no move known for the hint \"%s\"\n", step, h.c_str());
    (void)table;
    return false;
}

void TutorialPointerTest::TryWrongMove(int step)
{
    Tutorial& tut = *Tut();
    const int refusals = tut.GetRefusalCount();
    const WrongMove& wrong = kWrongMoves.at(step);
    EXPECT_TRUE(Tap(wrong.pressed())) << "step " << step;
    Frames(3);
    EXPECT_EQ(step, Tut()->GetStep()) << "a wrong move at step " << step << " was refused";
    EXPECT_GT(Tut()->GetRefusalCount(), refusals) << "step " << step;
    EXPECT_FALSE(Tut()->GetHintText().IsEmpty()) << "the hint shows at step " << step;
    if (wrong.line) {
        ASSERT_FALSE(Tut()->GetQueue().empty());
        EXPECT_STREQ(wrong.line, Tut()->GetQueue().front()->key.CStr()) << "step " << step;
    }
}

void TutorialPointerTest::PlayUntil(int until, int frameLimit)
{
    int lastStep = -1, framesOnStep = 0;
    for (int frame = 0; frame < frameLimit; ++frame) {
        Tutorial* tut = Tut();
        if (!tut) {
            if (Menu()) return;
            Frame();
            continue;
        }
        const int step = tut->GetStep();
        highestStep = std::max(highestStep, step);
        if (step >= until) return;
        if (step != lastStep && step == Tutorial::kLastStep && game->GetSession()->GetPlayerCount() > 1) {
            const Zov::PlayerImage* other = game->GetSession()->GetPlayerAt(1)->GetImage();
            ownStrengthAtEnd = Image() ? Image()->strength : -1;
            otherStrengthAtEnd = other ? other->strength : -1;
            otherLeaderAtEnd = other && other->leader ? other->leader->GetId().CStr() : "";
            inconsistenciesAtEnd = game->GetSession()->GetInconsistency().GetCount();
            inconsistencyTextAtEnd = game->GetSession()->GetInconsistency().GetText().CStr();
        }
        if (step != lastStep) {
            // Each step of the auction and the sending moves on by the action the script has.
            if (const auto it = kColonisationActions.find(lastStep); it != kColonisationActions.end()) {
                EXPECT_STREQ(it->second, Zov::GetTutorialActionName(tut->GetLastAction())) << "step " << lastStep;
            }
            // A chapter of a new round of the game played through brings the round's music
            // at once: rounds 3 to 6 have their own track, round 7 the age's.
            if (lastStep == 25) {
                EXPECT_EQ(3, game->GetCurrentMusicTrack()) << "round 3's music";
            }
            if (lastStep == 68) {
                const int age = game->GetSession()->GetAge();
                EXPECT_EQ(age == 1 ? 4 : 5, game->GetCurrentMusicTrack()) << "round 7's music";
            }
            // The new colony stands on the land: the tutor framed its island.
            if (step == 155) {
                EXPECT_TRUE(E().IslandPart()) << "the island of the colonies picture";
            }
            if (Trace()) {
                Zov::GameSession& session = *game->GetSession();
                const Zov::Player* other = session.GetPlayerCount() > 1 ? session.GetPlayerAt(1) : nullptr;
                std::printf("== step %d (%s) civil actions %d resources %d strength %d against %d\n", step,
                            Tutorial::GetStepName(step), Image() ? Image()->GetCivilActions() : -1,
                            Image() ? Image()->resources : -1, Image() ? Image()->strength : -1,
                            other && other->GetImage() ? other->GetImage()->strength : -1);
            }
            lastStep = step;
            framesOnStep = 0;
        }
        if (++framesOnStep > 3000) {
            ADD_FAILURE() << "stuck at step " << step << " (" << Tutorial::GetStepName(step) << "), queue first "
                          << (tut->GetQueue().empty() ? -1 : tut->GetQueue().front()->kind) << " (wait "
                          << tut->GetWaitTimer() << " ms, tap catcher "
                          << (tut->GetTapCatcher() && IsShown(tut->GetTapCatcher()) ? "shown" : "hidden") << ")\n"
                          << hand->DescribeShownWidgets();
            return;
        }
        // The defence's explanation frames its empty slots, one each.
        if (step == 137 && !slotFramesSeen && !tut->GetQueue().empty() &&
            tut->GetQueue().front()->key == Vesk::String("tut-round9-opp-defense2") && tut->GetEmphasisFrames().size() >= 6) {
            slotFramesSeen = true;
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                auto* defence = dynamic_cast<Zov::PlayDefenseCardsDialog*>(E().LastDialog());
                Duv::Component* slot = defence ? defence->GetDefenceSlot(i) : nullptr;
                ASSERT_TRUE(slot) << "the defence has a slot a military action";
                const Zov::ScreenBox box = TutorialElements::BoxOf(*slot);
                const auto& frame = tut->GetEmphasisFrames()[size_t(i)];
                EXPECT_TRUE(frame->IsVisible());
                EXPECT_NEAR(box.x, frame->GetX(), 1.0f) << "over the slot";
            }
        }
        // Lines are tapped away; a wait runs out by itself.
        const bool waiting = !tut->GetQueue().empty() && tut->GetQueue().front()->kind == Zov::TutorialCommand::Wait;
        if (!waiting && tut->IsWaitingForTap() && tut->GetTapCatcher() && tut->GetTapCatcher()->IsVisible()) {
            // In the auction the tutor speaks from the player's bid: the narrow bubble left of it.
            if (step == 141 && tut->GetSpeakingBubble()) {
                const Zov::TutorialTools::SpeakingBubble& bubble = *tut->GetSpeakingBubble();
                EXPECT_EQ(5, bubble.GetArrowKind()) << bubble.GetFullText().CStr();
                EXPECT_LE(bubble.GetPanel()->GetWidth(), 680.0f + 80.0f) << bubble.GetFullText().CStr();
            }
            // A dialog over the table covers the catcher: the click lands on the dialog.
            if (!Tap(tut->GetTapCatcher())) Tap(Table()->GetDialogs().GetLastQueuedDialog());
            continue;
        }
        // A result the game shows while the tutor waits for the game is confirmed.
        const bool waitingForGame =
            !tut->GetQueue().empty() && tut->GetQueue().front()->kind == Zov::TutorialCommand::WaitForTrigger;
        if (waitingForGame && framesOnStep % 60 == 30 && Table()->GetShownDialogOk()) {
            Tap(Table()->GetShownDialogOk());
            continue;
        }
        if (tut->IsWaitingForAction() && framesOnStep > 5 && kWrongMoves.count(step) && !wrongMoveTried.count(step)) {
            wrongMoveTried.insert(step);
            TryWrongMove(step);
            continue;
        }
        if (tut->IsWaitingForAction() && framesOnStep > 5) {
            int& tries = attempts[step];
            if (tries < kTries && framesOnStep % 60 == 6) {
                ++tries;
                if (!DoStep(step) && tries >= kTries) {
                    ADD_FAILURE() << "no move for step " << step << "\n" << hand->DescribeShownWidgets();
                    return;
                }
                continue;
            }
        }
        Frame();
    }
    ADD_FAILURE() << "the frame limit passed at step " << (Tut() ? Tut()->GetStep() : -1);
}

void TutorialPointerTest::LeaveToTheMenu()
{
    Zov::PauseScene* pause = Table() ? Table()->GetPauseScene() : nullptr;
    ASSERT_TRUE(pause);
    // A line the tutor is saying is tapped away first.
    for (int i = 0; i < 50 && Tut() && Tut()->IsWaitingForTap(); ++i) {
        Tap(Tut()->GetTapCatcher());
        Frames(2);
    }
    ASSERT_TRUE(Tap(pause->GetMenuButton()));
    Frames(10);
    ASSERT_TRUE(pause->IsMenuOpen());
    ASSERT_TRUE(Tap(pause->GetMenuOrLobbyButton().area.Get()));
    for (int i = 0; i < 300 && !(Menu() && !game->GetSession()); ++i) Frame();
    ASSERT_TRUE(Menu() && !game->GetSession()) << "back in the main menu";
    Frames(5);
}

Zov::TutorialContinueDialog* TutorialPointerTest::OpenTheChapterList()
{
    if (!Menu() || !Tap(Menu()->GetButton("tutorial"))) return nullptr;
    Frames(10);
    auto* dialog = dynamic_cast<Zov::TutorialContinueDialog*>(Menu()->GetTutorialDialog());
    if (!dialog || !Tap(dialog->GetSelectButton())) return nullptr;
    Frames(10);
    return dialog->IsShowingChapters() ? dialog : nullptr;
}

// How far the hand plays the tutorial: to its end (CIV_TUTORIAL_UNTIL plays
// to another step).
constexpr int kPlayedTo = Tutorial::kLastStep + 1;

TEST_F(TutorialPointerTest, TheTutorialFromTheMainMenuThroughItsChapters)
{
    const int until = std::getenv("CIV_TUTORIAL_UNTIL") ? std::atoi(std::getenv("CIV_TUTORIAL_UNTIL")) : kPlayedTo;
    ASSERT_TRUE(Menu());
    ASSERT_TRUE(Tap(Menu()->GetButton("tutorial")));
    Frames(5);
    ASSERT_TRUE(Tut()) << "the tutorial's entry starts a tutorial game";
    // Under today's rules, through all three ages: round 10 is no last round.
    EXPECT_EQ(3, game->GetSession()->GetLastAge());
    EXPECT_FALSE(game->GetSession()->IsRulesVersionBelow(Zov::kNewestRulesVersion));
    PlayUntil(until, 400000);
    int reached = Tutorial::kLastStep;
    if (until <= Tutorial::kLastStep) {
        ASSERT_TRUE(Tut());
        reached = Tut()->GetStep();
        EXPECT_GE(reached, until);
        ASSERT_NO_FATAL_FAILURE(LeaveToTheMenu());
    } else {
        EXPECT_EQ(Tutorial::kLastStep, highestStep) << "the last step was played";
        EXPECT_GT(ownStrengthAtEnd, otherStrengthAtEnd) << "the last war was the player's";
        EXPECT_EQ("LODVAN_KORMAVEL_GROMPEL", otherLeaderAtEnd) << "the opponent's new leader";
        EXPECT_EQ(0, inconsistenciesAtEnd) << "every scripted move is one the rules allow: " << inconsistencyTextAtEnd;
        EXPECT_TRUE(slotFramesSeen) << "the defence's explanation with its frames";
        EXPECT_TRUE(Menu() && !game->GetSession()) << "the tutorial ends in the main menu";
    }
    EXPECT_EQ(wrongMoveTried.size(), kWrongMoves.size()) << "a wrong move was tried at each sample step";

    // Every chapter begun is offered, and each one continued from its save
    // begins again at its first step.
    struct Chapter {
        int number, firstStep;
    };
    const Chapter chapters[] = {{1, 1}, {2, 10}, {3, 25}, {4, 38},  {5, 50},
                                {6, 58}, {7, 68}, {8, 91}, {9, 108}, {10, 139}};
    for (const Chapter& chapter : chapters) {
        // The first chapter is a new game.
        if (chapter.number == 1 || chapter.firstStep > reached) continue;
        SCOPED_TRACE(chapter.number);
        Zov::TutorialContinueDialog* dialog = OpenTheChapterList();
        ASSERT_TRUE(dialog);
        const Zov::TutorialChaptersAdapter& adapter = *dialog->GetAdapter();
        ASSERT_EQ(10, adapter.GetCount());
        for (const Chapter& listed : chapters)
            EXPECT_EQ(listed.firstStep <= reached, adapter.IsSelectable(listed.number - 1)) << "chapter " << listed.number;
        Duv::UIScrollList* list = dialog->GetChaptersList();
        list->ScrollToItem(chapter.number - 1);
        Frames(5);
        ASSERT_TRUE(Tap(list->GetActiveView(chapter.number - 1)));
        Frames(3);
        EXPECT_EQ(chapter.number - 1, list->GetSelectedIndex());
        ASSERT_TRUE(Tap(dialog->GetLoadButton()));
        for (int i = 0; i < 300 && !(Tut() && Tut()->GetStep() >= chapter.firstStep); ++i) Frame();
        ASSERT_TRUE(Tut()) << "the chapter's save was continued";
        EXPECT_EQ(chapter.firstStep, Tut()->GetStep());
        // The chapter's first step, resumed: the tutor welcomes the player back.
        bool welcomed = false;
        for (const auto& command : Tut()->GetQueue())
            welcomed = welcomed || std::string(command->key.CStr()).rfind("tut-afterload", 0) == 0;
        EXPECT_TRUE(welcomed);
        ASSERT_NO_FATAL_FAILURE(LeaveToTheMenu());
    }
}

}  // namespace
