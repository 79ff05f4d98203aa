// The card list's window: the strip of deck tabs with their stacks and
// counts, the eye button, the selected tab's faces laid out in a grid, the
// tutorial hint, and the taps on tabs, faces and the eye.
#include "game/table/cardlist/CardListScene.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/render/Texture.h"
#include "engine/core/MissingNames.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Area.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/table/cardlist/CardShowScene.h"
#include "game/session/session/GameSession.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/widgets/Label.h"

namespace Zov {

const char kCardListSceneTypeName[] = "CardListScene";

namespace {

// With this card set the window gets an extra tab for wonders and leaders, and the events slot and
// the deck tabs move 50 to the left.
constexpr int kMixedCardSet = 3;
// Together these put the strip's lower edge at 30 + 230 = 260, the same height LayOutGrid takes
// off the window for its rows.
constexpr float kStripHeight = 230, kStripTop = 30;
constexpr float kTabWidth = 140, kTabHeight = 197;
constexpr float kBackWidth = 120, kBackHeight = 138;
constexpr float kCountSize = 80;

// Indexed by tab: three entries for the events, four military ages, four civil ages, then the
// wonders and leaders. The deck names are also parts of picture paths, so "ageMil2" leads to
// Cards/images/ageMil2_small.png and cannot be renamed freely.
const char* const kTabNames[] = {"events_board", "events_board", "events_board", "ageMilA", "ageMil1", "ageMil2",
                                 "ageMil3",      "ageA",         "age1",         "age2",    "age3",    ""};

// Positions refer to the middle of the picture unless centred is false, as it is for the events'
// arrows.
Duv::Area* Image(const char* name, float w, float h, bool centred = true)
{
    auto* area = new Duv::Area(name, Duv::kBackgroundImage);
    area->SetSize(w, h);
    area->SetByCenter(centred);
    SetLayers(area, 7);
    return area;
}

// A label is made for one count and not updated later. The refresh methods take the old one out
// and put a new one in its place.
Label* CountLabel(int count)
{
    auto* label = new Label(Vesk::String::Format("%d", count).CStr(), 0, 0, kStyleBasic, kCountSize, kCountSize);
    label->SetByCenter(true);
    label->SetName("count");
    SetLayers(label, 7);
    return label;
}

// The small back of a military card of that age, as the stacks show it.
Vesk::String MilitaryBack(int age)
{
    // Ages below 0 use the back of age A and ages above 3 that of age 3, so a picture name is
    // formed for any value.
    return age <= 0 ? Vesk::String("Cards/images/ageMilA_small.png")
                    : Vesk::String::Format("Cards/images/ageMil%d_small.png", std::min(age, 3));
}

}  // namespace

CardListScene::CardListScene(Vesk::BaseScene* owner, GameSession& session) : BaseScene(owner), m_session(&session) {}

CardListScene::~CardListScene()
{
    // The manager keeps its entries by scene, so they have to go before the scene does.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) hotkeys->RemoveScene(this);
}

Vesk::String CardListScene::Text(const char* table, const char* key) const
{
    Duv::Game* game = Duv::Game::Get();
    return Vesk::TextOrKey(game ? game->GetStringTable(table).Get() : nullptr, key);
}

bool CardListScene::IsMixedSet() const { return m_session->GetCardSet() == kMixedCardSet; }

// Kept within 0 to 3 so that it matches a deck tab even when the session's age has moved past the
// last deck: 4 gives 3.
int CardListScene::CurrentAge() const { return std::clamp(m_session->GetAge(), 0, 3); }

float CardListScene::StripBottom() const { return kStripTop + kStripHeight; }

// --- building ------------------------------------------------------------------------------------

void CardListScene::Build()
{
    BaseScene::Build();
    // The window must have its final size before W and H are read, as the strip, the eye button
    // and the hint are placed from them.
    FitOverlayWindowToScreen();
    Duv::Area* window = GetOverlayContent();
    if (!window) return;
    const float W = window->GetWidth(), H = window->GetHeight();

    m_strip = Image("CardList/ZOV_overview_slots.png", W - 100, kStripHeight);
    m_strip->SetName("cardListStrip");
    window->AddChildAt(m_strip, W / 2, kStripTop + kStripHeight / 2);

    PlaceCloseButtonTopRight();

    // The button's pressed state is the setting itself, read by AreLocationsShown. It starts out
    // normal, so the list opens without locations.
    m_eyeButton = new Button("Cards/icons/icon_hide_eye.png", "Cards/icons/icon_show_eye.png");
    m_eyeButton->SetName("eyeButton");
    m_eyeButton->SetSize(100, 100);
    m_eyeButton->SetByCenter(true);
    m_eyeButton->ShowNormal();
    m_eyeButton->AcceptGesture(Vesk::kTapGestureEvent);
    SetLayers(m_eyeButton, 7);
    m_strip->AddChildAt(m_eyeButton, m_strip->GetWidth() - 100, m_strip->GetHeight() - 50);

    const float shift = IsMixedSet() ? 50 : 0;
    // The first three places are kept for the events, which makes a tab's index its position in
    // both vectors. The deck tabs that follow are appended, so they have to be built in index
    // order.
    m_tabs.assign(3, nullptr);
    m_deckTabs.resize(3);
    // Writes into the three places just made in m_tabs, so it cannot come before them.
    BuildEventsSlot(shift);
    for (int index = kFirstMilitaryTab; index < kWondersAndLeadersTab; ++index) BuildDeckTab(index, shift);
    if (IsMixedSet()) BuildWondersTab();

    // The tutorial's word on the list, shown over the cards of the early ages.
    m_tutorialHint = new Duv::Area("common/frames/beige_middle.png", Duv::kBackgroundNinePatch);
    m_tutorialHint->SetName("tutorialHint");
    m_tutorialHint->SetAlpha(153);
    m_tutorialHint->SetSize(W * 2 / 3, H / 3);
    m_tutorialHint->SetByCenter(true);
    SetLayers(m_tutorialHint, 7);
    // Only a tutorial game has the tutorial's texts.
    Vesk::String hint;
    if (m_session->IsTutorialGame()) {
        hint = Text("tutorialStrings", "tut-card-list");
        Duv::Game* game = Duv::Game::Get();
        Player* local = m_session->GetLocalGamePlayer();
        // The player's name is filled in only when both the string table and a local player exist.
        // Otherwise the text stays as it was fetched.
        if (Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("tutorialStrings") : nullptr;
            strings && local) {
            Vesk::TextArgs args;
            args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(local));
            hint = strings->Expand(hint, args);
        }
    }
    auto* hintLabel = new Label(hint.CStr(), 0, 0, kStyleBasic, W * 2 / 3 - 40, H / 3 - 40);
    hintLabel->SetFontSize(50);
    hintLabel->SetByCenter(true);
    SetLayers(hintLabel, 7);
    m_tutorialHint->AddChildAt(hintLabel, W / 3, H / 6);
    // Stays hidden until ShowTutorialHintFor decides for the age being shown.
    m_tutorialHint->SetVisible(false);
    window->AddChildAt(m_tutorialHint, W / 2, H / 2);
}

// Builds the one area that stands for all three events tabs, with the future stack on the left and
// the current stack on the right.
void CardListScene::BuildEventsSlot(float shift)
{
    const float w = 420, h = 197;
    m_eventsSlot = new Duv::Area(Duv::kBackgroundNone);
    m_eventsSlot->SetName("eventsSlot");
    m_eventsSlot->SetSize(w, h);
    m_eventsSlot->SetByCenter(true);
    m_eventsSlot->AcceptGesture(Vesk::kTapGestureEvent);
    SetLayers(m_eventsSlot, 7);
    m_eventsImage = Image("CardList/ZOV_overview_slot_events.png", 311, 190);
    m_eventsSlot->AddChildAt(m_eventsImage, w / 2, h / 2);
    m_futureStack = new Duv::Area(Duv::kBackgroundNone);
    m_futureStack->SetName("futureStack");
    m_currentStack = new Duv::Area(Duv::kBackgroundNone);
    m_currentStack->SetName("currentStack");
    for (Duv::Area* stack : {m_futureStack.Get(), m_currentStack.Get()}) {
        stack->SetSize(100, 115);
        stack->SetByCenter(true);
        SetLayers(stack, 7);
    }
    m_eventsSlot->AddChildAt(m_futureStack, w / 4, h / 2);
    m_eventsSlot->AddChildAt(m_currentStack, w * 3 / 4, h / 2);
    m_eventsNumbers = Image("CardList/ZOV_overview_slot_numbers_events.png", 224, 95);
    m_eventsSlot->AddChildAt(m_eventsNumbers, w / 2, h + 8);
    // The arrows are made once and start hidden, with no parent yet. TakeEventItemsOut takes them
    // off the window again whenever the view changes.
    for (auto& arrow : m_arrows) {
        arrow = Image("GameScene/arrow_events.png", 120, 69, false);
        arrow->SetName("eventsArrow");
        arrow->SetVisible(false);
    }
    m_strip->AddChildAt(m_eventsSlot, m_strip->GetWidth() * 2 / 13 - shift, m_strip->GetHeight() / 2);
    // Indices 0, 1 and 2 share one area. A tap searches m_tabs from the front, so tapping the
    // events selects index 0.
    for (int i = 0; i < 3; ++i) m_tabs[size_t(i)] = m_eventsSlot;
    RefreshEventsSlot();
}

// Makes the parts that deck tabs and the wonders tab have in common. The highlight goes in hidden,
// before the stack and the count that the callers add.
CardListScene::DeckTab CardListScene::MakeTab(const char* name)
{
    DeckTab tab;
    tab.container = new Duv::Area(Duv::kBackgroundNone);
    tab.container->SetName(name);
    tab.container->SetSize(kTabWidth, kTabHeight);
    tab.container->SetByCenter(true);
    tab.container->AcceptGesture(Vesk::kTapGestureEvent);
    SetLayers(tab.container, 7);
    tab.highlight = Image("CardList/ZOV_overview_highlight_deck.png", 130, 148);
    tab.highlight->SetVisible(false);
    tab.container->AddChildAt(tab.highlight, kTabWidth / 2, kTabHeight / 2);
    return tab;
}

void CardListScene::BuildDeckTab(int index, float shift)
{
    DeckTab tab = MakeTab(kTabNames[index]);
    tab.nameKey = kTabNames[index];
    tab.stack = new Duv::Area(Duv::kBackgroundNone);
    tab.stack->SetName("stack");
    tab.stack->SetSize(kTabWidth, kTabHeight);
    SetLayers(tab.stack, 7);
    tab.container->AddChildAt(tab.stack, 0, 0);
    tab.numberSlot = Image("CardList/ZOV_overview_slot_numbers.png", 95, 95);
    tab.container->AddChildAt(tab.numberSlot, kTabWidth / 2, kTabHeight + 8);
    // The civil tabs stand 50 further right, which leaves a gap after the military ones. Without a
    // shift, index 6 lies at 1050 and index 7 at 1200 + 50 = 1250, while neighbours within a group
    // are 150 apart.
    const float civil = index >= kFirstCivilTab ? 50 : 0;
    GetOverlayContent()->AddChildAt(tab.container, 150 * float(index + 1) - shift + civil, kTabHeight / 2 + 50);
    m_tabs.push_back(tab.container);
    // The tab has to be stored before it is refreshed, because RefreshDeckTab works on the entry
    // in m_deckTabs and puts the count label there, not in this local copy.
    m_deckTabs.push_back(tab);
    RefreshDeckTab(index);
}

// This tab shows a wonder and a leader instead of a deck. Its count is fixed and it has no stack
// or name, which is why RefreshDeckTab passes over it.
void CardListScene::BuildWondersTab()
{
    DeckTab tab = MakeTab("wondersAndLeaders");
    Duv::Area* wonder = Image("Cards/img/card_general_wonder.png", kBackWidth, kBackHeight);
    wonder->SetName("Wonder");
    tab.container->AddChildAt(wonder, kTabWidth / 2, kTabHeight / 2 - 15);
    Duv::Area* leader = Image("Cards/img/card_general_leader.png", kBackWidth, kBackHeight);
    leader->SetName("Leader");
    // The leader lies 15 higher than the wonder, so that both backs can be seen.
    tab.container->AddChildAt(leader, kTabWidth / 2, kTabHeight / 2 - 30);
    tab.numberSlot = Image("CardList/ZOV_overview_slot_numbers.png", 95, 95);
    tab.container->AddChildAt(tab.numberSlot, kTabWidth / 2, kTabHeight + 8);
    tab.count = CountLabel(kWondersAndLeadersCount);
    tab.container->AddChildAt(tab.count, kTabWidth / 2, kTabHeight);
    GetOverlayContent()->AddChildAt(tab.container, 150 * 12 + 20, kTabHeight / 2 + 50);
    m_tabs.push_back(tab.container);
    m_deckTabs.push_back(tab);
}

// --- stacks and counts ------------------------------------------------------------------------------

int CardListScene::GetTabCardCount(int index) const
{
    // Without a table, or for an index outside the tabs, the count is 0.
    TableModel* table = m_session->GetTable();
    if (!table || index < 0 || index > kWondersAndLeadersTab) return 0;
    EventBoardModel& events = table->GetEventBoard();
    if (index == 0) return events.GetFutureDeck().GetCardCount();
    if (index == 1) return events.GetCurrentDeck().GetCardCount();
    // Past events lie in two places, those of the current age's board and those moved on from it,
    // and count together.
    if (index == 2) return int(events.GetRecentCards().size() + events.GetMovedCards().size());
    if (index == kWondersAndLeadersTab) return kWondersAndLeadersCount;
    const bool civil = index >= kFirstCivilTab;
    // The tab's distance from the first of its kind is its age: the third civil tab gives age 2.
    const int age = index - (civil ? kFirstCivilTab : kFirstMilitaryTab);
    // The current age's deck is the table's current one.
    if (age == table->GetTableAge()) return civil ? table->GetCivilDeck().GetCardCount()
                                                  : table->GetMilitaryDeck().GetCardCount();
    return civil ? table->GetCivilDeckOfAge(age).GetCardCount() : table->GetMilitaryDeckOfAge(age).GetCardCount();
}

// Rebuilds both stacks and both counts from the event board. The two decks show one back per card,
// unlike the deck tabs, which show one per five.
void CardListScene::RefreshEventsSlot()
{
    TableModel* table = m_session->GetTable();
    if (!m_eventsSlot || !table) return;
    EventBoardModel& events = table->GetEventBoard();
    const struct {
        Duv::Area* area;
        const DeckModel* deck;
        // The offsets bring the stacks towards the middle of the slot, the future one 30 to the
        // right and the current one 30 to the left.
        float dx;
    } stacks[] = {{m_futureStack.Get(), &events.GetFutureDeck(), 30}, {m_currentStack.Get(), &events.GetCurrentDeck(), -30}};
    for (const auto& s : stacks) {
        s.area->RemoveAllChildren();
        int k = 0;
        for (const CardInstanceRef& card : s.deck->GetCards()) {
            // Counted before use, and k / 2 drops the remainder, so the pile rises by one for
            // every second card: cards 1 to 5 lie 0, 1, 1, 2 and 2 higher.
            ++k;
            Duv::Area* back = Image(MilitaryBack(card->GetAge()).CStr(), 100, 115);
            s.area->AddChildAt(back, s.area->GetWidth() / 2 + s.dx, s.area->GetHeight() / 2 - float(k / 2) - 15);
        }
    }
    // The old labels are still children of the slot. Replacing the pointers alone would leave the
    // old numbers on screen beneath the new ones.
    for (Vesk::RefPtr<Label>* label : {&m_futureCount, &m_currentCount})
        if (*label) (*label)->RemoveFromParent();
    const float w = m_eventsSlot->GetWidth(), h = m_eventsSlot->GetHeight();
    m_futureCount = CountLabel(events.GetFutureDeck().GetCardCount());
    m_currentCount = CountLabel(events.GetCurrentDeck().GetCardCount());
    m_eventsSlot->AddChildAt(m_futureCount, w / 2 - 40, h);
    m_eventsSlot->AddChildAt(m_currentCount, w / 2 + 40, h);
}

void CardListScene::RefreshDeckTab(int index)
{
    // The events have their own refresh and the wonders tab has nothing to count, so both are
    // turned away here. Callers can loop over every deck tab without checking.
    if (index < kFirstMilitaryTab || index >= int(m_deckTabs.size()) || index == kWondersAndLeadersTab) return;
    DeckTab& tab = m_deckTabs[size_t(index)];
    // With 12 cards the loop below runs for k = 0, 5 and 10 and puts down three backs, raised by
    // 0, 2 and 5.
    const int count = GetTabCardCount(index);
    tab.stack->RemoveAllChildren();
    const Vesk::String back = Vesk::String("Cards/images/") + tab.nameKey + "_small.png";
    // One back per five cards, each a little higher: an empty deck still shows one.
    for (int k = 0; k <= count; k += 5)
        tab.stack->AddChildAt(Image(back.CStr(), kBackWidth, kBackHeight), kTabWidth / 2,
                              kTabHeight / 2 - float(k / 2) - 15);
    if (tab.count) tab.count->RemoveFromParent();
    tab.count = CountLabel(count);
    tab.container->AddChildAt(tab.count, kTabWidth / 2, kTabHeight);
}

void CardListScene::RefreshDeckCounts()
{
    RefreshEventsSlot();
    for (int index = kFirstMilitaryTab; index < int(m_deckTabs.size()); ++index) RefreshDeckTab(index);
}

// Indices 0 to 2 give the same area, the events slot. Any index without a tab gives null, as for
// the wonders tab when the card set has none.
Duv::Area* CardListScene::GetTab(int index) const
{
    return index >= 0 && index < int(m_tabs.size()) ? m_tabs[size_t(index)].Get() : nullptr;
}

Label* CardListScene::GetCountLabel(int index) const
{
    // The past events, index 2, have no label of their own and give null, although GetTabCardCount
    // can count them.
    if (index == 0) return m_futureCount.Get();
    if (index == 1) return m_currentCount.Get();
    if (index < kFirstMilitaryTab || index >= int(m_deckTabs.size())) return nullptr;
    return m_deckTabs[size_t(index)].count.Get();
}

// Null for the past events, which have no stack here, and for the wonders tab, which was built
// without one.
Duv::Area* CardListScene::GetStack(int index) const
{
    if (index == 0) return m_futureStack.Get();
    if (index == 1) return m_currentStack.Get();
    if (index < kFirstMilitaryTab || index >= int(m_deckTabs.size())) return nullptr;
    return m_deckTabs[size_t(index)].stack.Get();
}

Duv::Area* CardListScene::GetHighlight(int index) const
{
    // The events have no highlight area. SelectTab swaps their pictures instead.
    if (index < kFirstMilitaryTab || index >= int(m_deckTabs.size())) return nullptr;
    return m_deckTabs[size_t(index)].highlight.Get();
}

// --- selecting and laying out ------------------------------------------------------------------------

void CardListScene::SelectTab(int index)
{
    // Changes only the strip's look and the stored index. The faces below stay as they are until
    // Refresh is called, so callers that want the new tab shown call both.
    const bool events = index < kFirstMilitaryTab;
    for (int i = kFirstMilitaryTab; i < int(m_deckTabs.size()); ++i) {
        DeckTab& tab = m_deckTabs[size_t(i)];
        const bool selected = i == index;
        if (tab.numberSlot)
            tab.numberSlot->SetTexture(Duv::LoadImage(selected ? "CardList/ZOV_overview_slot_numbers_selected.png"
                                                               : "CardList/ZOV_overview_slot_numbers.png"));
        if (tab.highlight) tab.highlight->SetVisible(selected);
    }
    if (m_eventsImage)
        m_eventsImage->SetTexture(Duv::LoadImage(events ? "CardList/ZOV_overview_slot_events_selected.png"
                                                        : "CardList/ZOV_overview_slot_events.png"));
    if (m_eventsNumbers)
        m_eventsNumbers->SetTexture(Duv::LoadImage(events ? "CardList/ZOV_overview_slot_numbers_events_selected.png"
                                                          : "CardList/ZOV_overview_slot_numbers_events.png"));
    // Refresh reads this to choose the view, so it has to be set before that call.
    m_selectedTab = index;
}

// Tells whether a military face must lie face down for the local player. ShowMilitaryTab uses the
// answer for the facing as well as for the marks, so that neither gives the card away.
bool CardListScene::IsHiddenFromLocal(const MilitaryCard& face) const
{
    // Only a card in the current or future event deck can be secret.
    if (!face.HasNote(kMarkCurrentEvent) && !face.HasNote(kMarkFutureEvent)) return false;
    // A card that is already past, or otherwise known to the player, stays open even if it carries
    // a deck mark as well.
    if (!face.HasEventNote() || face.HasNote(kMarkPastEvent) || face.HasNote(kMarkKnown)) return false;
    const int own = GetPlayerMark(m_session->GetLocalGamePlayer(), 2);
    // The player's own events stay open: for colour 2 that is mark 10. Without a valid local
    // player nothing counts as own, and the card stays hidden.
    return !(own >= 0 && face.HasNote(own));
}

bool CardListScene::AreLocationsShown() const
{
    return m_eyeButton && m_eyeButton->GetVisualState() == Button::Pressed;
}

void CardListScene::Refresh()
{
    if (m_topEventFace) m_topEventFace->SetVisible(false);
    if (m_topEventLabel) m_topEventLabel->SetVisible(false);
    // The last view's faces are taken off the hotkeys before the show methods empty these lists.
    // Afterwards there would be nothing left to tell which faces were registered.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        for (const auto& face : m_shownCivil) hotkeys->RemoveHotkeyComponent(face, this);
        for (const auto& face : m_shownMilitary) hotkeys->RemoveHotkeyComponent(face, this);
    }
    // The tab index is turned into an age by taking off the first index of its group, so the views
    // below deal in ages alone.
    if (m_selectedTab < kFirstMilitaryTab) ShowEventsView();
    else if (m_selectedTab < kFirstCivilTab) ShowMilitaryTab(m_selectedTab - kFirstMilitaryTab);
    else if (m_selectedTab < kWondersAndLeadersTab) ShowCivilTab(m_selectedTab - kFirstCivilTab);
    else ShowWondersAndLeadersTab();
}

float CardListScene::FacePixelsPerUnit() const
{
    // The grid has five columns at least; the events' rows are smaller still.
    const Duv::Area* window = GetOverlayContent();
    // LayOutGrid divides the same width by columns + 1, and five columns are its fewest, so
    // dividing by 6 gives the largest scale it can choose. Without a window the scale is taken as
    // 1.
    const float largest = window ? (window->GetWidth() - 20) / 6 / kFaceWidth : 1.0f;
    return largest * GetFaceEnvironment().GetPixelsPerUnitY();
}

// Drops every face and the picture memory behind it when the window closes. Faces leave their
// parents first, and the lists, the pools and the show scene all let go, because one remaining
// reference would keep a face and its picture alive.
void CardListScene::ReleaseFaces()
{
    TakeAllFacesOut();
    TakeEventItemsOut();
    if (m_showScene) m_showScene->ReleaseFaces();
    m_shownCivil.clear();
    m_shownMilitary.clear();
    m_planningShown.clear();
    m_noted.clear();
    for (MilitaryFaces* list : {&m_futureEvents, &m_currentEvents, &m_pastEvents, &m_olderPastEvents,
                                &m_sessionPastEvents, &m_futurePool, &m_currentPool, &m_pastPool, &m_olderPastPool,
                                &m_sessionPastPool})
        list->clear();
    m_pies.clear();
    m_notes.clear();
    m_topEventFace.Reset();
    m_civilPool.clear();
    m_militaryPool.clear();
    // With the flags cleared, the loaders make the faces again at the next opening. If they stayed
    // set, the tabs would come up empty.
    std::fill(std::begin(m_civilLoaded), std::end(m_civilLoaded), false);
    std::fill(std::begin(m_militaryLoaded), std::end(m_militaryLoaded), false);
    // What their pictures held goes back to the system now, not when the heap next shrinks.
    Vesk::Texture::ReturnFreedMemory();
}

void CardListScene::TakeAllFacesOut()
{
    for (const auto& face : m_civilPool) face->RemoveFromParent();
    for (const auto& face : m_militaryPool) face->RemoveFromParent();
}

// Clears away what the events view adds besides the faces. The items are kept for later use, and
// the eye button is made visible again for the other tabs.
void CardListScene::TakeEventItemsOut()
{
    for (auto& arrow : m_arrows)
        if (arrow) arrow->RemoveFromParent();
    for (const auto& pie : m_pies)
        if (pie) pie->RemoveFromParent();
    if (m_topEventFace) m_topEventFace->RemoveFromParent();
    if (m_topEventLabel) m_topEventLabel->RemoveFromParent();
    if (m_eyeButton) m_eyeButton->SetVisible(true);
}

void CardListScene::AddShownFace(Duv::Component* face, const Vesk::String& tooltip)
{
    // A face may come back from an earlier view hidden, so it is made visible again. It must have
    // left its former parent by now, which the views see to with TakeAllFacesOut.
    face->SetVisible(true);
    face->AcceptGesture(Vesk::kTapGestureEvent);
    SetLayers(face, 7);
    GetOverlayContent()->AddChild(face);
    RegisterFaceTooltip(face, tooltip);
}

void CardListScene::RegisterFaceTooltip(Duv::Component* face, const Vesk::String& text)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys) return;
    // Registered under this scene, so that Refresh can remove single faces and closing the window
    // can remove them all at once.
    hotkeys->AddHotkeyComponent(face, this);
    hotkeys->AddFocusTarget(text, face, this, kFocusDelayMs);
}

void CardListScene::ShowTutorialHintFor(int age)
{
    if (!m_tutorialHint) return;
    // The hint covers ages A to 2, so the age 3 tabs never show it, and neither does a game that
    // is not a tutorial.
    const bool shown = m_session->IsTutorialGame() && age <= 2;
    m_tutorialHint->SetVisible(shown);
    if (shown) {
        // Over the faces.
        m_tutorialHint->RemoveFromParent();
        GetOverlayContent()->AddChild(m_tutorialHint);
    }
}

// Finds the fewest columns, from five up, whose rows fit under the strip, then sets scale and
// position of every face. It reads only the number of faces, so civil and military tabs share it.
void CardListScene::LayOutGrid(const std::vector<Duv::Component*>& faces)
{
    const Duv::Area* window = GetOverlayContent();
    const float W = window->GetWidth() - 20, H = window->GetHeight() - 260;
    const int n = int(faces.size());
    int columns = 5;
    auto rowsHeight = [&](int c) {
        // The number of rows is rounded up: 12 faces in 5 columns give (12 + 4) / 5 = 3 rows. More
        // columns make the faces narrower and so lower, until the rows fit.
        return float((n + c - 1) / c) * (W / float(c) / kFaceWidth * kFaceHeight);
    };
    while (rowsHeight(columns) > H) ++columns;
    // Dividing by one column more than is used leaves half a face's width free at either side. It
    // also makes the faces a little smaller than the height test assumed.
    const float scale = W / float(columns + 1) / kFaceWidth;
    for (int i = 0; i < n; ++i) {
        // Both count from 1: with five columns, face 7 lies in column 3 of row 2.
        const int column = 1 + i % columns, row = 1 + i / columns;
        Duv::Component* face = faces[size_t(i)];
        face->SetByCenter(true);
        face->SetScale(scale, scale);
        // Positions are of the face's middle. Row 1 lies half a face below StripBottom() + 100, so
        // its upper edge is at 360.
        face->SetPosition(kFaceWidth * float(column) * scale + 10,
                          StripBottom() + 100 - kFaceHeight * scale / 2 + kFaceHeight * float(row) * scale);
    }
}

// Keeps the faces of one age and drops the others. An age that matches none, such as -1, empties
// the civil pool.
void CardListScene::DropCivilFacesExcept(int age)
{
    // Each age's faces hold their pictures: a person looking through every
    // tab would otherwise keep all of them until the list closes.
    std::erase_if(m_civilPool, [age](const Vesk::RefPtr<CivilCard>& face) {
        if (face->GetDefinition()->GetAge() == age) return false;
        // The window would otherwise still hold the face as its child, and its picture would not
        // be freed.
        face->RemoveFromParent();
        return true;
    });
    for (int a = 0; a < int(std::size(m_civilLoaded)); ++a)
        if (a != age) m_civilLoaded[a] = false;
    Vesk::Texture::ReturnFreedMemory();
}

void CardListScene::ShowCivilTab(int age)
{
    // The order matters: old faces leave the window, other ages are dropped, this age is loaded,
    // and only then are the codes set, since MarkCivilCards reaches nothing but faces in the pool.
    TakeAllFacesOut();
    TakeEventItemsOut();
    DropCivilFacesExcept(age);
    LoadCivilCards(age);
    MarkCivilCards();
    m_shownCivil.clear();
    m_shownMilitary.clear();
    std::vector<Duv::Component*> faces;
    for (const auto& face : m_civilPool)
        if (face->GetDefinition()->GetAge() == age) {
            m_shownCivil.push_back(face);
            faces.push_back(face.Get());
        }
    // Laid out before the loop below, which reads the scale set here to choose the size of each
    // picture.
    LayOutGrid(faces);
    const bool notes = AreLocationsShown();
    const float pixelsPerUnit = GetFaceEnvironment().GetPixelsPerUnitY();
    for (const auto& face : m_shownCivil) {
        // Its picture is decoded at the grid's size (also back from the large strip).
        face->SetPictureShownAt(face->GetScaleX() * pixelsPerUnit);
        face->SetShowNoteWhenSmall(notes);
        face->ShowSmall();
        AddShownFace(face.Get(), face->GetTooltip());
    }
    // Called after the faces are added, because the hint is put back in last to lie over them.
    ShowTutorialHintFor(age);
}

void CardListScene::ShowMilitaryTab(int age)
{
    TakeAllFacesOut();
    TakeEventItemsOut();
    // No civil face is shown on this tab, so -1 drops them all and frees their pictures.
    DropCivilFacesExcept(-1);
    // The ages before this one are loaded and marked as well, but only faces of the chosen age are
    // laid out.
    for (int a = 0; a <= age; ++a) LoadMilitaryCards(a);
    MarkMilitaryCards();
    m_shownCivil.clear();
    m_shownMilitary.clear();
    std::vector<Duv::Component*> faces;
    for (const auto& face : m_militaryPool)
        if (face->GetAge() == age) {
            m_shownMilitary.push_back(face);
            faces.push_back(face.Get());
        }
    LayOutGrid(faces);
    const bool notes = AreLocationsShown();
    const float pixelsPerUnit = GetFaceEnvironment().GetPixelsPerUnitY();
    for (const auto& face : m_shownMilitary) {
        // A card played as an event that is not yet past has its portrait flag turned off.
        if (face->HasNote(kMarkPlayedAsEvent) && !face->HasNote(kMarkPastEvent)) face->SetPortraitFlag(false);
        // Its picture is decoded at the grid's size (also back from the large strip).
        face->SetPictureShownAt(face->GetScaleX() * pixelsPerUnit);
        face->ShowSmall();
        // The marks' icons and note show only with the eye on, and never on a hidden event.
        const bool hidden = IsHiddenFromLocal(*face);
        if (notes && !hidden) face->BuildPie(true);
        // Set on every refresh, because the same face can change sides: an event hidden before
        // lies open once it is past.
        face->SetFacing(hidden ? Duv::kFacingDown : Duv::kFacingUp);
        // Needed even if no pie was built this time, since the face may still carry one from when
        // the eye was on.
        if (!notes || hidden) face->HideNoteAndPie();
        AddShownFace(face.Get(), face->GetTooltip());
    }
    ShowTutorialHintFor(age);
}

void CardListScene::ShowWondersAndLeadersTab()
{
    TakeAllFacesOut();
    TakeEventItemsOut();
    // All four ages are needed at once here, so nothing is dropped, and the faces stay until
    // another tab or the closing of the window lets them go.
    for (int age = 0; age < 4; ++age) LoadCivilCards(age);
    MarkCivilCards();
    m_shownCivil.clear();
    m_shownMilitary.clear();
    // The number of wonders and leaders in age A sets the row length for every age. As the faces
    // are gathered age by age, a new row begins with each age as long as the ages have equally
    // many.
    int columns = 0;
    for (int age = 0; age < 4; ++age)
        for (const auto& face : m_civilPool) {
            const CardDefinition* d = face->GetDefinition();
            if (d->GetAge() != age || !(d->IsWonder() || d->IsLeader())) continue;
            m_shownCivil.push_back(face);
            if (age == 0) ++columns;
        }
    // With none in age A this would be 0, and the divisions below would fail.
    columns = std::max(columns, 1);
    const Duv::Area* window = GetOverlayContent();
    // The smaller scale wins: one lets six face heights fit in the window, the other one column
    // more than is used.
    const float scale = std::min((window->GetHeight() - 20) / 6 / kFaceHeight,
                                 (window->GetWidth() - 20) / float(columns + 1) / kFaceWidth);
    const bool notes = AreLocationsShown();
    for (size_t i = 0; i < m_shownCivil.size(); ++i) {
        CivilCard* face = m_shownCivil[i].Get();
        // With 10 columns, index 13 gives column 4 of row 2, counted from 1 as in LayOutGrid.
        const int column = 1 + int(i) % columns, row = 1 + int(i) / columns;
        face->SetShowNoteWhenSmall(notes);
        face->ShowSmall();
        face->SetByCenter(true);
        face->SetScale(scale, scale);
        face->SetPictureShownAt(scale * GetFaceEnvironment().GetPixelsPerUnitY());
        face->SetPosition(kFaceWidth * float(column) * scale + 10,
                          StripBottom() + 100 - kFaceHeight * scale / 2 + kFaceHeight * float(row) * scale);
        AddShownFace(face, face->GetTooltip());
    }
    if (m_tutorialHint) m_tutorialHint->SetVisible(false);
}

// --- showing, hiding, taps ---------------------------------------------------------------------------

bool CardListScene::Update(float dtMs)
{
    // Checked before anything else on each update, so the list does not stay open in front of a
    // different player.
    CloseIfHandedOver();
    return BaseScene::Update(dtMs);
}

bool CardListScene::CloseIfHandedOver()
{
    // The marks show what one player knows, such as the own military hand and the events placed.
    // When the local player is no longer the one the window was opened for, it is closed.
    if (!IsOverlayShown() || m_session->GetLocalGamePlayer() == m_shownFor) return false;
    // The large view shows the same faces, so it is closed first, before closing this window
    // releases them.
    if (m_showScene && m_showScene->IsOverlayShown()) m_showScene->ShowOverlayWindow(false);
    ShowOverlayWindow(false);
    return true;
}

void CardListScene::Activate()
{
    Vesk::BaseScene::Activate();
    // Decks may have changed while the scene was not active, so the counts and then the faces are
    // read anew.
    RefreshDeckCounts();
    Refresh();
}

void CardListScene::ShowOverlayWindow(bool show)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (show) {
        if (hotkeys) {
            // The owner's hotkeys are taken away while the list is open, so that keys do not act
            // on the table beneath it.
            if (Vesk::BaseScene* owner = GetParentScene()) hotkeys->RemoveScene(owner);
            if (GetCloseButton()) hotkeys->AddHotkeyComponent(GetCloseButton(), this);
            if (m_eyeButton) {
                hotkeys->AddHotkeyComponent(m_eyeButton, this);
                hotkeys->AddFocusTarget(Text("tooltips", "tooltip_show_icons"), m_eyeButton, this, kFocusDelayMs);
                hotkeys->BindHotkeyTap(Vesk::String("show_icons"), m_eyeButton, this);
            }
            if (m_eventsSlot) {
                hotkeys->AddHotkeyComponent(m_eventsSlot, this);
                hotkeys->AddFocusTarget(Text("gameStrings", "event_decks"), m_eventsSlot, this, kFocusDelayMs);
                hotkeys->BindHotkeyTap(Vesk::String("evt_deck"), m_eventsSlot, this);
            }
            // The second bound guards against tabs that were not built. The wonders tab lies past
            // the first bound and gets neither a tooltip nor a hotkey here.
            for (int index = kFirstMilitaryTab; index < kWondersAndLeadersTab && index < int(m_deckTabs.size());
                 ++index) {
                const bool civil = index >= kFirstCivilTab;
                const int age = index - (civil ? kFirstCivilTab : kFirstMilitaryTab);
                Duv::Area* tab = m_deckTabs[size_t(index)].container.Get();
                hotkeys->AddHotkeyComponent(tab, this);
                const Vesk::String ageText = Text("gameStrings", Vesk::String::Format("age%d", age).CStr());
                // The plain text serves as a fallback. With a string table at hand it is replaced
                // below by the one that has the age filled in.
                Vesk::String text = Text("gameStrings", civil ? "list_of_civil" : "list_of_military");
                if (Duv::Game* game = Duv::Game::Get())
                    if (Vesk::RefPtr<Duv::StringManager> strings = game->GetStringTable("gameStrings"))
                        text = strings->GetString(Vesk::String(civil ? "list_of_civil" : "list_of_military"), ageText);
                hotkeys->AddFocusTarget(text, tab, this, kFocusDelayMs);
                // One key serves each kind of deck, so only the tabs of the current age are bound:
                // in age 2 the third military and the third civil tab.
                if (age == CurrentAge()) hotkeys->BindHotkeyTap(Vesk::String(civil ? "civ_deck" : "mil_deck"), tab, this);
            }
        }
        // Set before the window is shown, because CloseIfHandedOver compares against it as soon as
        // the overlay is up and would close the window at once if it were stale.
        m_shownFor = m_session->GetLocalGamePlayer();
        BaseScene::ShowOverlayWindow(true);
        return;
    }
    if (hotkeys) hotkeys->RemoveScene(this);
    BaseScene::ShowOverlayWindow(false);
    // Runs after the window is hidden, so no face vanishes in view. The next opening has to load
    // and mark them again.
    ReleaseFaces();
    m_session->RefreshTable();
}

bool CardListScene::OnBackPressed()
{
    // False leaves the back press to others when the list is not open.
    if (!IsOverlayShown()) return false;
    ShowOverlayWindow(false);
    return true;
}

bool CardListScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Duv::Component*>(sender);
    // A tutorial that waits for a tap takes every gesture here.
    if (SessionTutorial* tutorial = m_session->IsTutorialGame() ? m_session->GetTutorial() : nullptr)
        if (tutorial->IsWaitingForTap()) {
            // Only a tap moves the tutorial on, but other gestures are used up as well, so tabs,
            // faces and the eye do not answer while it waits.
            if (event && event->IsKindOf(Vesk::kTapGestureEvent)) tutorial->OnTap();
            return true;
        }
    if (event && component && event->IsKindOf(Vesk::kTapGestureEvent)) {
        // Finds the first entry holding the tapped area, which for the shared events slot is index
        // 0.
        auto tab = std::find_if(m_tabs.begin(), m_tabs.end(),
                                [&](const Vesk::RefPtr<Duv::Area>& t) { return t.Get() == component; });
        if (tab != m_tabs.end()) {
            const int index = int(tab - m_tabs.begin());
            // The table's deck lies beneath the window: its tab stands for it,
            // and a second tap on the deck shown closes the overview.
            if (index == m_selectedTab && IsOverlayShown()) {
                ShowOverlayWindow(false);
                return true;
            }
            SelectTab(index);
            Refresh();
            return true;
        }
        if (component == m_eyeButton.Get()) {
            // The state is switched first, because Refresh reads it through AreLocationsShown when
            // it builds the faces again.
            if (AreLocationsShown()) m_eyeButton->ShowNormal();
            else m_eyeButton->ShowPressed();
            Refresh();
            return true;
        }
        if (dynamic_cast<MilitaryCard*>(component) || dynamic_cast<CivilCard*>(component)) {
            OnCardTap(component);
            return true;
        }
    }
    return BaseScene::OnEvent(sender, event);
}

void CardListScene::OnCardTap(Duv::Component* component)
{
    Vesk::BaseGame* game = Vesk::GetGame();
    // Made at the first tap on a face and kept for later ones. With a game running it is pushed as
    // a scene; without one it has to be built by hand before it can take cards.
    if (!m_showScene) {
        m_showScene = new CardShowScene(*this);
        if (game) game->PushScene(m_showScene);
        else m_showScene->Build();
    }
    if (auto* military = dynamic_cast<MilitaryCard*>(component)) {
        m_showScene->SetAge(military->GetAge());
        // The large view receives the whole row of shown faces along with the tapped one, in the
        // order of the tab.
        m_showScene->SetMilitaryCards(military, m_shownMilitary);
        // The events layout is used for tabs 0 and 1 while no event has been set aside for the end
        // of the game. Its notes are handed over before the cards are shown.
        const bool events = m_selectedTab <= 1 && m_sessionPastEvents.empty();
        if (events) m_showScene->SetEventNotes(m_pies, int(m_pastEvents.size()), m_notes);
        m_showScene->ShowMilitaryCards(events);
    } else if (auto* civil = dynamic_cast<CivilCard*>(component)) {
        m_showScene->SetAge(civil->GetDefinition()->GetAge());
        m_showScene->SetCivilCards(civil, m_shownCivil);
        m_showScene->ShowCivilCards();
    }
    // Opened last, once its age and cards are set, so it never appears with those of an earlier
    // tap.
    m_showScene->ShowOverlayWindow(true);
}

}  // namespace Zov
