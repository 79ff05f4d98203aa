// The table's parts shown and hidden one by one: a tutorial brings them in
// as its script goes on, and a rebuilt game puts them in the state they must have.
#include <utility>

#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/display/ProgressBar.h"
#include "framework/ui/tokens/Token.h"
#include "game/table/input/ControlArea.h"
#include "game/table/scene/GameScene.h"
#include "game/table/dialogs/EventBoard.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/widgets/ZoomArea.h"

namespace Zov {

using namespace tablescene;

namespace {

// One duration for the fades and slides here and for the zoom's arrows, so parts that a script
// starts together also come to rest together.
constexpr float kShowSeconds = 0.7f;
// The civil deck's place when shown, and off the right edge when hidden.
constexpr float kCivilDeckShownX = 1680.0f, kCivilDeckHiddenX = 2500.0f;
// It is also the extra distance above the top edge at which the hidden button waits.
constexpr float kLogButtonY = 41.5f;
// Without a bank beside them the free workers and the raise button move left.
constexpr float kPoolAloneX = 225.0f, kButtonAloneX = 50.0f;

void AnimateAll(Duv::Component& c) { c.AnimateAllProperties(kShowSeconds, 0, 0); }

}  // namespace

// A slot without a holder gives null, and the callers here pass that on to code that skips null.
// The lookup uses find, so asking for an unknown slot adds no entry to the map.
Duv::Area* GameScene::GetDeckHolder(int slot) const
{
    auto it = m_deckHolders.find(slot);
    return it == m_deckHolders.end() ? nullptr : it->second.Get();
}

// The change of state stands between ApplyChanges and AnimateAll, and the other animated methods
// here keep the same order: what was set earlier is applied first, so only the new change runs as
// an animation. Without animate the new state is simply set. A null component is skipped, so
// callers need not check theirs.
void GameScene::SetComponentShown(Duv::Component* component, bool shown, bool animate)
{
    if (!component) return;
    if (animate) component->ApplyChanges();
    component->SetVisible(shown);
    if (animate) AnimateAll(*component);
}

void GameScene::SlideComponent(Duv::Component* component, bool shown, bool animate)
{
    if (!component) return;
    // A part must be visible before it slides in, while one that leaves is hidden only after its
    // way out has been set.
    if (shown) component->SetVisible(true);
    const float y = shown ? 0.0f : component->GetWidth();
    if (animate) component->ApplyChanges();
    component->SetPosition(component->GetX(), y);
    if (animate) AnimateAll(*component);
    if (!shown) component->SetVisible(false);
}

// The flag is noted even when there is no deck yet, so the wanted state outlives a missing deck.
// The deck itself changes only its visibility; its counter and holder also move sideways, between
// 1680 and 2500. Without a deck they are left as they are.
void GameScene::SetCivilDeckShown(bool shown, bool animate)
{
    m_civilDeckShown = shown;
    SetComponentShown(m_currentCivil, shown, animate);
    if (!m_currentCivil) return;
    const float x = shown ? kCivilDeckShownX : kCivilDeckHiddenX;
    for (Duv::Component* part : {static_cast<Duv::Component*>(GetDeckCounter(CivilSlot)),
                                 static_cast<Duv::Component*>(GetDeckHolder(CivilSlot))}) {
        if (!part) continue;
        if (animate) part->ApplyChanges();
        part->SetPosition(x, part->GetY());
        part->SetVisible(shown);
        if (animate) AnimateAll(*part);
    }
}

// Unlike the civil deck nothing moves here: deck, counter and holder change only their visibility.
void GameScene::SetMilitaryDeckShown(bool shown, bool animate)
{
    m_militaryDeckShown = shown;
    SetComponentShown(m_currentMilitary, shown, animate);
    SetComponentShown(GetDeckCounter(MilitarySlot), shown, animate);
    SetComponentShown(GetDeckHolder(MilitarySlot), shown, animate);
}

void GameScene::SetEventDecksShown(bool shown, bool animate)
{
    m_eventDecksShown = shown;
    SetComponentShown(m_eventBoard, shown, animate);
    // The arrow is asked of the board, so the board needs its own check; the arrow itself may be
    // null.
    if (m_eventBoard) SetComponentShown(m_eventBoard->GetArrow(), shown, animate);
    for (int slot : {CurrentEventsSlot, FutureEventsSlot}) {
        SetComponentShown(GetDeckCounter(slot), shown, animate);
        SetComponentShown(GetDeckInSlot(slot), shown, animate);
        SetComponentShown(GetDeckHolder(slot), shown, animate);
    }
}


void GameScene::SetLogButtonShown(bool shown, bool animate)
{
    if (!m_logButton) return;
    if (shown) m_logButton->SetVisible(true);
    // A hidden button rests fully above the top edge: with a height of 60 its y is -60 - 41.5 =
    // -101.5.
    const float y = shown ? kLogButtonY : -m_logButton->GetHeight() - kLogButtonY;
    if (animate) m_logButton->ApplyChanges();
    m_logButton->SetPosition(m_logButton->GetX(), y);
    if (animate) AnimateAll(*m_logButton);
    if (!shown) m_logButton->SetVisible(false);
}

// Without a ratings panel the flag stays unchanged, unlike the flags of the decks above. The panel
// slides out from behind the lower edge of the card row, or of the top bar when there is no row.
void GameScene::SetNationRatingsShown(bool shown, bool animate)
{
    if (!m_nationRatings) return;
    m_nationRatingsShown = shown;
    m_nationRatings->SetVisible(shown);
    const float bottom = m_cardRow ? BottomEdge(*m_cardRow) : kTopBarHeight * Damped();
    // With a lower edge at 300 and a height of 200 the panel is tucked at 70, so it ends 30 above
    // that edge; shown it stands at 310.
    const float tucked = bottom - m_nationRatings->GetHeight() - 30;
    if (shown) {
        // A panel that comes in is first put at its tucked place and that is applied, so the slide
        // starts there wherever the panel was before. One that leaves starts from where it stands.
        m_nationRatings->SetPosition(m_nationRatings->GetX(), tucked);
        if (animate) m_nationRatings->ApplyChanges();
    } else if (animate) {
        m_nationRatings->ApplyChanges();
    }
    SetLayers(m_nationRatings, 3);
    m_nationRatings->SetPosition(m_nationRatings->GetX(), shown ? bottom + 10 : tucked);
    if (animate) AnimateAll(*m_nationRatings);
}

// The action slots are told which part is shown as well as the part being moved, so both must
// change together.
void GameScene::SetActionSlotsFirstPartShown(bool shown, bool animate)
{
    if (!m_actionSlots) return;
    m_actionSlots->SetPartShown(0, shown);
    SlideComponent(m_actionSlots->GetPart(0), shown, animate);
}

void GameScene::SetActionSlotsSecondPartShown(bool shown, bool animate)
{
    if (!m_actionSlots) return;
    m_actionSlots->SetPartShown(1, shown);
    SlideComponent(m_actionSlots->GetPart(1), shown, animate);
}

void GameScene::SetBlueBankShown(bool shown, bool animate)
{
    if (TokenBanks* banks = GetViewBanks(m_shownPlayer)) PlaceTokenBank(banks->GetBlueBank(), shown, animate);
}

void GameScene::SetYellowBankShown(bool shown, bool animate)
{
    if (TokenBanks* banks = GetViewBanks(m_shownPlayer)) PlaceTokenBank(banks->GetYellowBank(), shown, animate);
}

// Moves one bank of the shown player in or out at the left edge and shifts the free workers and
// the raise button to match. The bank must belong to that player's banks: it is compared with the
// blue one to choose its home.
void GameScene::PlaceTokenBank(Duv::TokenBank* bank, bool shown, bool animate)
{
    TokenBanks* banks = GetViewBanks(m_shownPlayer);
    if (!banks || !bank) return;
    Duv::Component* pool = banks->GetWorkerPool();
    Duv::Component* button = banks->GetRaisePopulationButton();
    float target = -bank->GetWidth(), poolX = kPoolAloneX, buttonX = kButtonAloneX;
    if (shown) {
        // The way in starts just left of the edge, at minus the bank's width, even if the bank
        // stood elsewhere before.
        bank->SetPosition(-bank->GetWidth(), bank->GetY());
        bank->SetVisible(true);
        target = bank == banks->GetBlueBank() ? TokenBanks::kBlueHomeX : TokenBanks::kYellowHomeX;
        if (pool && pool->IsVisible()) poolX = TokenBanks::kPoolHomeX;
        if (button && button->IsVisible()) buttonX = TokenBanks::kButtonHomeX;
    }
    if (animate) bank->ApplyChanges();
    bank->SetPosition(target, bank->GetY());
    if (animate) AnimateAll(*bank);
    // The pool and the button make room only while they are shown.
    for (auto [part, x] : {std::pair<Duv::Component*, float>{pool, poolX}, {button, buttonX}}) {
        // A part already in its place gets no second animation, as when the second bank comes in
        // after the first has made the pool move.
        if (!part || !part->IsVisible() || part->GetX() == x) continue;
        if (animate) part->ApplyChanges();
        part->SetPosition(x, part->GetY());
        if (animate) AnimateAll(*part);
    }
    if (!shown) bank->SetVisible(false);
}

namespace {

// The free workers or the raise button: at home beside a shown bank, moved
// left without one.
void PlaceBankPart(TokenBanks& banks, Duv::Component* part, float homeX, float aloneX)
{
    // One visible bank is enough to keep the part at home. Both banks must exist, since neither
    // pointer is checked.
    const bool bank = banks.GetBlueBank()->IsVisible() || banks.GetYellowBank()->IsVisible();
    part->SetPosition(bank ? homeX : aloneX, part->GetY());
}

}  // namespace

void GameScene::SetWorkerPoolShown(bool shown, bool animate)
{
    TokenBanks* banks = GetViewBanks(m_shownPlayer);
    if (!banks || !banks->GetWorkerPool()) return;
    // The place is set before SetComponentShown applies what is pending, so the pool appears in
    // its place and does not slide there.
    PlaceBankPart(*banks, banks->GetWorkerPool(), TokenBanks::kPoolHomeX, kPoolAloneX);
    SetComponentShown(banks->GetWorkerPool(), shown, animate);
}

void GameScene::SetRaisePopulationButtonShown(bool shown, bool animate)
{
    TokenBanks* banks = GetViewBanks(m_shownPlayer);
    if (!banks || !banks->GetRaisePopulationButton()) return;
    PlaceBankPart(*banks, banks->GetRaisePopulationButton(), TokenBanks::kButtonHomeX, kButtonAloneX);
    SetComponentShown(banks->GetRaisePopulationButton(), shown, animate);
}

void GameScene::SetOverviewToggleShown(bool shown, bool animate)
{
    if (auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get())) overview->ShowSlot(shown, animate);
}

void GameScene::SetOverviewEntriesMode(bool strengthShown)
{
    if (auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get()))
        overview->SetStrengthVisible(strengthShown);
}

void GameScene::SetZoomArrowsShown(bool shown, bool animate)
{
    // The zoom animates its arrows itself, so it is handed the duration used for the other parts.
    if (ZoomArea* zoom = GetViewZoom()) zoom->SetArrowsVisible(shown, animate, kShowSeconds);
}

}  // namespace Zov
