/*
 * Brings the on-screen deck, hands, card row and token counts in line with the table model when a
 * notice concerns them. A notice is mainly a trigger: once its place or bank matches, the binding
 * reads the model afresh, drops the views that no longer belong and adds or reorders the rest.
 * Card views come from a shared store, so the same view can leave one component and join another.
 * Constructors subscribe first and then fill their component from the model. The notifier, the
 * models and the view store are held by reference and must outlive the bindings.
 */
#include "game/table/bind/TableBindings.h"

#include <algorithm>

#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/CardRowModel.h"
#include "game/tablemodel/DeckModel.h"
#include "game/tablemodel/HandModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

// Cubic in-out, as the table's other moves.
constexpr int32_t kMoveEasing = 2;

}  // namespace

// --- card views -----------------------------------------------------------------------------

CardViews::~CardViews() = default;

PlainCardViews::PlainCardViews(float width, float height) : m_width(width), m_height(height) {}

PlainCardViews::~PlainCardViews() = default;

Duv::Card* PlainCardViews::GetCardView(CardInstance* card)
{
    if (!card) return nullptr;
    // Indexing adds an empty entry for a new serial number, and the reference lets the view made
    // below be stored straight into it. Two instances with the same serial number would share one
    // view.
    Vesk::RefPtr<Duv::Card>& view = m_views[card->GetSerial()];
    if (!view) {
        view = new Duv::Card;
        view->SetSize(m_width, m_height);
        // A new view shows the instance's face without turning over.
        view->SetFacing(card->GetFacing());
        view->ApplyChanges();
    }
    return view;
}

Duv::Card* PlainCardViews::FindCardView(const CardInstance* card) const
{
    if (!card) return nullptr;
    // Uses find rather than indexing, so that a lookup adds no empty entry and GetCount stays the
    // number of views made.
    auto it = m_views.find(card->GetSerial());
    return it == m_views.end() ? nullptr : it->second.Get();
}

// --- common part ------------------------------------------------------------------------------

TableBinding::TableBinding(TableNotifier& notifier, CardViews& views) : m_notifier(notifier), m_views(views)
{
    // A virtual call from here would not reach a derived class's OnTableNotice, so the derived
    // constructors do the first fill themselves.
    m_notifier.Subscribe(this);
}

TableBinding::~TableBinding() { m_notifier.Unsubscribe(this); }

Duv::Card* TableBinding::ViewOf(CardInstance* card)
{
    // The store has to answer a null card with a null view, because the card is dereferenced below
    // once a view is returned.
    Duv::Card* view = m_views.GetCardView(card);
    if (!view) return nullptr;
    // Decks and hands place their cards by the centre; a card that keeps
    // that anchor in a slot too slides between them without a jump.
    view->SetByCenter(true);
    view->SetFacing(card->GetFacing());
    return view;
}

void TableBinding::Animate(Duv::Card& card)
{
    if (moveSeconds > 0) card.AnimateChanges(moveSeconds, kMoveEasing, false);
}

// --- deck ----------------------------------------------------------------------------------

DeckBinding::DeckBinding(TableNotifier& notifier, CardViews& views, DeckModel& model, Duv::CardDeck* deck)
    : TableBinding(notifier, views), m_model(model), m_deck(deck)
{
    // moveSeconds already holds its default of 0.4 here, so the first fill has to ask explicitly
    // for no animation.
    Follow(false);
}

void DeckBinding::OnTableNotice(const TableNotice& notice)
{
    if (notice.place.kind != TablePlace::Deck || notice.place.id != m_model.GetId()) return;
    // Whatever the notice, the component takes the model's state: a notice
    // of another deck with the same id changes nothing.
    Follow(true);
}

// Makes the deck hold exactly the model's cards, then orders them. With A, B, D shown and C, A, B
// in the model, C is added on top, D is removed and ArrangeCards receives C, A, B.
void DeckBinding::Follow(bool animate)
{
    if (!m_deck) return;
    m_deck->SetCardsFacing(m_model.GetCardsFacing());
    std::vector<Duv::Card*> order;
    for (const CardInstanceRef& card : m_model.GetCards()) {
        Duv::Card* view = ViewOf(card.Get());
        if (!view) continue;
        if (m_deck->IndexOf(view) < 0) m_deck->AddCardOnTop(view, false);
        order.push_back(view);
    }
    // A copy, because RemoveCard changes the deck's own list during the loop; its references also
    // keep the views alive meanwhile.
    const std::vector<Vesk::RefPtr<Duv::Card>> shown = m_deck->GetCards();
    for (const Vesk::RefPtr<Duv::Card>& view : shown)
        if (std::find(order.begin(), order.end(), view.Get()) == order.end()) m_deck->RemoveCard(view, false);
    m_deck->ArrangeCards(order);
    if (animate)
        for (Duv::Card* view : order) Animate(*view);
}

// --- hand ----------------------------------------------------------------------------------

HandBinding::HandBinding(TableNotifier& notifier, CardViews& views, HandModel& model, bool military,
                         Duv::PlayerHand* hand, Vesk::Player* owner)
    : TableBinding(notifier, views), m_model(model), m_military(military), m_hand(hand)
{
    if (!m_hand) return;
    // Each card keeps the facing the model gives it (military cards only
    // for their owner).
    m_hand->SetKeepFacing(true);
    m_hand->SetPlayer(owner);
    // A made-up notice for this hand's own place passes the filter in OnTableNotice and so fills
    // the hand from the model.
    OnTableNotice({TableNotice::CardEntered, nullptr, TablePlace::OfHand(m_military, m_model.GetSeat(), -1)});
    // The fill has just asked for an animated move, since moveSeconds is at its default; the first
    // display takes its final state directly instead.
    for (const Vesk::RefPtr<Duv::Card>& card : m_hand->GetCards()) card->ApplyChanges();
}

void HandBinding::OnTableNotice(const TableNotice& notice)
{
    const int kind = m_military ? TablePlace::MilitaryHand : TablePlace::CivilHand;
    if (!m_hand || notice.place.kind != kind || notice.place.player != m_model.GetSeat()) return;
    const std::vector<CardInstanceRef>& cards = m_military ? m_model.GetMilitaryCards() : m_model.GetCivilCards();
    std::vector<Duv::Card*> views;
    // Cards without a view are skipped, so the positions below count views and not model cards.
    for (const CardInstanceRef& card : cards)
        if (Duv::Card* view = ViewOf(card.Get())) views.push_back(view);
    const std::vector<Vesk::RefPtr<Duv::Card>> shown = m_hand->GetCards();
    for (const Vesk::RefPtr<Duv::Card>& view : shown)
        if (std::find(views.begin(), views.end(), view.Get()) == views.end()) m_hand->RemoveCard(view);
    for (size_t i = 0; i < views.size(); ++i) {
        // Positions before i are already final, so inserting at i leaves them alone. With A, B, C
        // shown and C, A, B wanted, C is taken from position 2 and inserted at 0, after which A
        // and B already match and are not touched.
        if (m_hand->IndexOf(views[i]) == int(i)) continue;
        if (m_hand->HasCard(views[i])) m_hand->RemoveCard(views[i]);
        m_hand->InsertCard(views[i], int(i));
    }
    // The n-th card of a draw comes 0.25 s after the one before, with its sound.
    if (notice.kind == TableNotice::CardEntered && notice.sequence > 0) {
        // The third card of a draw, for example, waits 0.25 * 2 = 0.5 s.
        const float delay = DrawDelayOf(notice.sequence);
        if (Duv::Card* view = ViewOf(notice.card)) view->SetNextAnimationDelay(delay);
        if (Sounds* sounds = Sounds::Get()) sounds->PlayDealCardSound(delay);
    }
    // Comes after the delay is set, so that the delay applies to this animation.
    if (moveSeconds > 0) m_hand->AnimateCardChanges(moveSeconds, kMoveEasing);
}

// --- card row --------------------------------------------------------------------------------

CardRowBinding::CardRowBinding(TableNotifier& notifier, CardViews& views, CardRowModel& model,
                               std::vector<Duv::CardSlot*> slots)
    : TableBinding(notifier, views), m_model(model)
{
    // Null slots are kept in the list, so that an index here stays the same as the position in the
    // model's row.
    for (Duv::CardSlot* slot : slots) m_slots.emplace_back(slot);
    OnTableNotice({TableNotice::RowChanged, nullptr, TablePlace::OfRow(-1)});
    for (const Vesk::RefPtr<Duv::CardSlot>& slot : m_slots)
        if (slot && slot->GetCard()) slot->GetCard()->ApplyChanges();
}

void CardRowBinding::OnTableNotice(const TableNotice& notice)
{
    // RowChanged passes whatever its place says; other kinds must name the card row.
    if (notice.place.kind != TablePlace::CardRow && notice.kind != TableNotice::RowChanged) return;
    // A refill's cards come one after another: the removed ones 0.15 s apart
    // (the last position first), each dealt one 0.25 s after the one before,
    // with its sound.
    if (notice.place.kind == TablePlace::CardRow && notice.sequence > 0) {
        // Looks up without creating: a leaving card that was never shown has nothing to delay.
        Duv::Card* view = m_views.FindCardView(notice.card);
        if (notice.kind == TableNotice::CardLeft && view) {
            // Sequence 1 leaves at once and sequence 3 after 0.15 * 2 = 0.3 s. The delay is set
            // before the slots below are changed.
            view->SetNextAnimationDelay(kRemovalStepSeconds * float(notice.sequence - 1));
        } else if (notice.kind == TableNotice::CardEntered) {
            const float delay = DrawDelayOf(notice.sequence);
            if ((view = ViewOf(notice.card))) view->SetNextAnimationDelay(delay);
            if (Sounds* sounds = Sounds::Get()) sounds->PlayDealCardSound(delay);
        }
    }
    const int count = std::min(int(m_slots.size()), m_model.GetSlotCount());
    // Cards that left go first, so that a card moving along the row is free
    // to enter its new slot.
    for (int i = 0; i < count; ++i) {
        Duv::CardSlot* slot = m_slots[size_t(i)];
        CardInstance* card = m_model.GetCardAt(i);
        // A card without a view yet cannot be the one in the slot, so wanted stays null and
        // whatever lies there is taken out. A card moving from position 5 to 2 leaves slot 5 in
        // this pass and enters slot 2 in the next.
        Duv::Card* wanted = card ? m_views.FindCardView(card) : nullptr;
        if (slot && slot->GetCard() && slot->GetCard() != wanted) slot->TakeCard();
    }
    for (int i = 0; i < count; ++i) {
        Duv::CardSlot* slot = m_slots[size_t(i)];
        CardInstance* card = m_model.GetCardAt(i);
        if (!slot || !card) continue;
        // Called even for a card that stays in its slot, as this also passes on a changed facing;
        // the check below then spares it a new move.
        Duv::Card* view = ViewOf(card);
        if (!view || slot->GetCard() == view) continue;
        slot->SetCard(view);
        Animate(*view);
    }
}

// --- token bank -----------------------------------------------------------------------------

BankBinding::BankBinding(TableNotifier& notifier, TokenBanksModel& model, int bank, Duv::TokenBank* view)
    : m_notifier(notifier), m_model(model), m_bank(bank), m_view(view)
{
    m_notifier.Subscribe(this);
    // The count is read from the model, here and on notices, so the view cannot drift through
    // missed or repeated changes.
    if (m_view) m_view->SetTokenCount(m_model.GetCount(m_bank));
}

BankBinding::~BankBinding() { m_notifier.Unsubscribe(this); }

void BankBinding::OnTableNotice(const TableNotice& notice)
{
    // All three must match, since the notifier also reports other players' banks and this player's
    // other banks.
    if (notice.kind != TableNotice::BankChanged || notice.player != m_model.GetSeat() || notice.bank != m_bank) return;
    if (m_view) m_view->SetTokenCount(m_model.GetCount(m_bank));
}

// --- token supply ---------------------------------------------------------------------------

SupplyBinding::SupplyBinding(TableNotifier& notifier, const TableModel& model, int bank, Duv::TokenBank* view)
    : m_notifier(notifier), m_model(model), m_bank(bank), m_view(view)
{
    m_notifier.Subscribe(this);
    if (m_view) m_view->SetTokenCount(m_model.GetSupply(m_bank));
}

SupplyBinding::~SupplyBinding() { m_notifier.Unsubscribe(this); }

void SupplyBinding::OnTableNotice(const TableNotice& notice)
{
    // A supply belongs to the table, so no player is compared here.
    if (notice.kind != TableNotice::SupplyChanged || notice.bank != m_bank) return;
    if (m_view) m_view->SetTokenCount(m_model.GetSupply(m_bank));
}

}  // namespace Zov
