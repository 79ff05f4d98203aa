/*
 * Moves cards and tokens between the table's decks, hands, boards and banks. Hands, boards and
 * banks are reached by seat number through accessors that throw for a seat the table does not
 * have. When a tactic, a session card or a supply changes, the change is made before the notice
 * goes out, so subscribers read the new state. The host hears of the players' side of a move, and
 * the recorder takes the log and trace lines. The current-deck pointers choose what is drawn from,
 * while the table age chooses the discard pile that refills it.
 */
#include "game/tablemodel/TableModel.h"

#include <stdexcept>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/context/GameContext.h"

namespace Zov {

// --- host defaults ------------------------------------------------------------

TableRulesHost::~TableRulesHost() = default;

int TableRulesHost::GetRulesVersion() const
{
    return GetImageEnvironment().GetRulesVersion();
}

bool TableRulesHost::HasOption(const char* name) const
{
    return GetImageEnvironment().HasOption(name);
}

int TableRulesHost::GetOption(const char* name) const
{
    return GetImageEnvironment().GetOption(name);
}

bool TableRulesHost::HasStartSetting(int seat, const char* key) const
{
    const PlayerImageEnvironment& environment = GetImageEnvironment();
    // Settings are kept per player, so the seat is resolved first; a seat without a player has no
    // settings.
    Player* player = environment.GetPlayerAt(seat);
    return player && environment.HasStartSetting(player, key);
}

// --- construction ---------------------------------------------------------------

TableModel::Seat::Seat(int seat, TableNotifier* notifier)
    : hand(new HandModel(seat, notifier)), board(new PlayerBoardModel(seat, notifier)), banks(seat, notifier)
{
}

// The recorder and host pointers start at the table's own objects and are never null, so the other
// methods use them unchecked.
TableModel::TableModel(GameContext& context, int players)
    : m_context(context),
      m_recorder(&m_ownRecorder),
      m_host(&m_defaultHost),
      m_invisible(TableDeckId::Invisible, &m_notifier),
      m_secondInvisible(TableDeckId::SecondInvisible, &m_notifier),
      m_spare(TableDeckId::Spare, &m_notifier),
      m_afterLastAge(TableDeckId::Loose, &m_notifier),
      m_eventBoard(&m_notifier),
      m_cardRow(&m_notifier)
{
    for (int age = 0; age < kAges; ++age) {
        m_civilDecks.emplace_back(new DeckModel(TableDeckId::Civil(age), &m_notifier));
        m_militaryDecks.emplace_back(new DeckModel(TableDeckId::Military(age), &m_notifier));
        m_discards.emplace_back(new DeckModel(TableDeckId::MilitaryDiscard(age), &m_notifier));
    }
    // Plain pointers into decks owned by the vectors; each deck is its own heap object, so the
    // pointers stay valid when a vector grows.
    m_currentCivil = m_civilDecks[0].get();
    m_currentMilitary = m_militaryDecks[0].get();
    for (int seat = 0; seat < players; ++seat) {
        m_seats.emplace_back(new Seat(seat, &m_notifier));
        m_seats.back()->board->SetDiscardDeck(&m_invisible);
    }
    m_cardRow.SetPlayerCount(players);
}

TableModel::~TableModel()
{
    // The context may already point at another table, which must stay registered.
    if (m_context.GetTable() == this) m_context.SetTable(nullptr);
}

void TableModel::SetRecorder(TableRecorder* recorder)
{
    m_recorder = recorder ? recorder : &m_ownRecorder;
}

void TableModel::SetHost(TableRulesHost* host)
{
    m_host = host ? host : &m_defaultHost;
}

int TableModel::SeatOf(const Player* player) const
{
    // Without this check a null player would match an image whose own player is null.
    if (!player) return -1;
    for (size_t i = 0; i < m_seats.size(); ++i) {
        if (m_seats[i]->image && m_seats[i]->image->player == player) return (int)i;
    }
    return -1;
}

DeckModel* TableModel::FindDeck(int id)
{
    // Each family of deck ids is one run of kAges consecutive numbers, so the offset from its
    // first id is the age: CivilA + 2 gives m_civilDecks[2]. m_afterLastAge is not reachable by
    // id.
    if (id >= TableDeckId::CivilA && id < TableDeckId::CivilA + kAges) return m_civilDecks[id - TableDeckId::CivilA].get();
    if (id >= TableDeckId::MilitaryA && id < TableDeckId::MilitaryA + kAges) {
        return m_militaryDecks[id - TableDeckId::MilitaryA].get();
    }
    if (id >= TableDeckId::MilitaryDiscardA && id < TableDeckId::MilitaryDiscardA + kAges) {
        return m_discards[id - TableDeckId::MilitaryDiscardA].get();
    }
    switch (id) {
    case TableDeckId::Invisible: return &m_invisible;
    case TableDeckId::SecondInvisible: return &m_secondInvisible;
    case TableDeckId::Spare: return &m_spare;
    case TableDeckId::CurrentEvents: return &m_eventBoard.GetCurrentDeck();
    case TableDeckId::FutureEvents: return &m_eventBoard.GetFutureDeck();
    case TableDeckId::Farrowgate: return m_farrowgate.get();
    default: return nullptr;
    }
}

void TableModel::FillCivilDeck(int age, const CivilDeckCards& cards)
{
    // Throws for an age outside 0 to 3. Each card goes on top of the one before, so the last card
    // of the list ends up uppermost.
    DeckModel& deck = GetCivilDeckOfAge(age);
    for (const CardDefinitionPtr& definition : cards) {
        CardInstanceRef card(new CardInstance(definition.Get()));
        card->SetLocation(LocationCivilUnplaced);
        deck.AddCardOnTop(card.Get());
    }
}

void TableModel::FillMilitaryDeck(int age, const MilitaryDeckCards& cards)
{
    DeckModel& deck = GetMilitaryDeckOfAge(age);
    for (const MilitaryCardDefinitionPtr& definition : cards) {
        CardInstanceRef card(new CardInstance(definition.Get()));
        card->SetLocation(LocationMilitaryUnplaced);
        deck.AddCardOnTop(card.Get());
    }
}

void TableModel::CreateFarrowgateDeck()
{
    // A deck that has run empty is replaced by a new object, so a pointer taken earlier from
    // GetFarrowgateDeck must not be kept across this call.
    if (m_farrowgate && !m_farrowgate->IsEmpty()) return;
    m_farrowgate.reset(new DeckModel(TableDeckId::Farrowgate, &m_notifier));
    // Backs only: twenty wonders, then twenty-eight leaders above them.
    for (int i = 0; i < 48; ++i) {
        // The cast selects the CardDefinition constructor, since a CardInstance can also be built
        // from a military definition. These cards carry no definition at all.
        CardInstanceRef back(new CardInstance(static_cast<const CardDefinition*>(nullptr)));
        m_farrowgate->AddCardOnTop(back.Get());
    }
}

std::vector<CardInstanceRef> TableModel::MakeFutureEventsCurrent()
{
    return m_eventBoard.PrepareCurrentEvents(m_context.GetRandom(), m_host->IsTutorial());
}

// --- supplies, tactics, session cards ----------------------------------------------

int TableModel::GetSupply(int bank) const
{
    return bank == BankBlue || bank == BankYellow ? m_supplies[bank] : 0;
}

void TableModel::AddToSupply(int bank, int n)
{
    // The bank is used as an index into a two-entry array, so other values must stop here. A zero
    // or negative n changes nothing and sends no notice.
    if ((bank != BankBlue && bank != BankYellow) || n <= 0) return;
    m_supplies[bank] += n;
    TableNotice notice;
    notice.kind = TableNotice::SupplyChanged;
    notice.bank = bank;
    notice.count = m_supplies[bank];
    m_notifier.Send(notice);
}

void TableModel::TakeFromSupply(int bank)
{
    if (bank != BankBlue && bank != BankYellow) return;
    // The count stops at 0 but the notice is still sent: a supply of 3 reports 2, a supply of 0
    // reports 0 again.
    if (m_supplies[bank] > 0) --m_supplies[bank];
    TableNotice notice;
    notice.kind = TableNotice::SupplyChanged;
    notice.bank = bank;
    notice.count = m_supplies[bank];
    m_notifier.Send(notice);
}

std::vector<CardInstanceRef>& TableModel::GetTactics(int seat)
{
    // Any negative seat means the common tactics; a seat past the last one throws.
    if (seat < 0) return m_commonTactics;
    return m_seats.at(seat)->tactics;
}

void TableModel::LayOutTactic(int seat, CardInstance* card)
{
    if (!card) return;
    card->SetFacing(FacingUp);
    // The card is added without being taken from where it lay before; that is up to the caller.
    GetTactics(seat).emplace_back(card);
    TableNotice notice;
    notice.kind = TableNotice::CardEntered;
    notice.card = card;
    notice.place = TablePlace::OfTactics(seat);
    m_notifier.Send(notice);
}

CardInstanceRef TableModel::RemoveTactic(int seat, CardInstance* card)
{
    std::vector<CardInstanceRef>& list = GetTactics(seat);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Get() != card) continue;
        // This reference keeps the card alive once the list gives up its own, because both the
        // notice and the caller still need it.
        CardInstanceRef kept = list[i];
        list.erase(list.begin() + i);
        TableNotice notice;
        notice.kind = TableNotice::CardLeft;
        notice.card = card;
        notice.place = TablePlace::OfTactics(seat);
        // The place the card had before the erase; by now the cards after it have moved down by
        // one.
        notice.place.index = (int)i;
        m_notifier.Send(notice);
        return kept;
    }
    return CardInstanceRef();
}

void TableModel::GiveToSession(CardInstance* card)
{
    if (!card) return;
    card->SetLocation(LocationSession);
    m_sessionCards.emplace_back(card);
    TableNotice notice;
    notice.kind = TableNotice::CardEntered;
    notice.card = card;
    notice.place.kind = TablePlace::Session;
    m_notifier.Send(notice);
}

void TableModel::RegisterPlayed(int seat, CardInstance* card, bool shared)
{
    if (!card) return;
    PlayedCard entry;
    entry.card = card;
    entry.seat = seat;
    entry.shared = shared;
    m_played.push_back(entry);
}

void TableModel::ForgetPlayed(const CardInstance* card)
{
    // Removes one record only, the oldest for this card; a card registered twice keeps its later
    // record.
    for (size_t i = 0; i < m_played.size(); ++i) {
        if (m_played[i].card.Get() == card) {
            m_played.erase(m_played.begin() + i);
            return;
        }
    }
}

CardInstance* TableModel::FindPlayedCard(const MilitaryCardDefinition* definition, bool shared) const
{
    // Tests before it decrements, so the unsigned index visits 2, 1, 0 for three records and ends
    // without wrapping. Definitions are compared by address.
    for (size_t i = m_played.size(); i-- > 0;) {
        if (m_played[i].shared == shared && m_played[i].card->GetMilitary() == definition) return m_played[i].card.Get();
    }
    return nullptr;
}

CardInstanceRef TableModel::TakeLastSharedPlayed()
{
    for (size_t i = m_played.size(); i-- > 0;) {
        if (!m_played[i].shared) continue;
        // Copied before the erase, which destroys the record and the reference in it.
        CardInstanceRef card = m_played[i].card;
        m_played.erase(m_played.begin() + i);
        return card;
    }
    return CardInstanceRef();
}

CardInstanceRef TableModel::ReleaseGolstav()
{
    // The copy takes over the reference before the member is cleared; a second call answers an
    // empty reference.
    CardInstanceRef card = m_golstav;
    m_golstav.Reset();
    return card;
}

// --- log and trace ----------------------------------------------------------------

void TableModel::Trace(const char* key, std::vector<int> values, int actor)
{
    TableTraceLine line;
    line.key = Vesk::String(key);
    line.values = std::move(values);
    line.actor = actor;
    m_recorder->AddTraceLine(line);
}

void TableModel::Log(const char* key, std::vector<TableText> values)
{
    m_recorder->AddLogLine(TableText::MakeKey(Vesk::String(key), std::move(values)));
}

void TableModel::LogIndented(const char* key, std::vector<TableText> values)
{
    // The indent belongs to the recorder and is shared by all its lines, so each increase needs
    // its matching decrease.
    m_recorder->IncreaseIndent();
    Log(key, std::move(values));
    m_recorder->DecreaseIndent();
}

// --- military cards ----------------------------------------------------------------

CardInstanceRef TableModel::DrawMilitaryCard(int seat)
{
    DeckModel& deck = GetMilitaryDeck();
    // Does not refill the deck; DrawMilitaryCards does that before calling here. A direct call on
    // an empty deck answers an empty reference and notifies nobody.
    if (deck.IsEmpty()) return CardInstanceRef();
    CardInstanceRef card = deck.TakeTopCard();
    // The hand receives the card before the host is told, so the host finds it there.
    GetHand(seat).AddMilitaryCard(card.Get());
    m_host->OnMilitaryCardDrawn(seat, card.Get());
    Trace("DRAW", {card->GetStatId()}, seat);
    return card;
}

MilitaryDrawResult TableModel::DrawMilitaryCards(int seat, int n)
{
    MilitaryDrawResult result;
    // After the last age there is no discard pile to draw from.
    DeckModel& pile = m_tableAge >= 0 && m_tableAge < kAges ? GetDeck(m_tableAge) : m_afterLastAge;
    // Counted once, before drawing, because a refill only moves cards between these two places.
    // With 2 cards in the deck, 3 in the discards and 7 asked for, available is 5, the shortage 2
    // and n becomes 5.
    const int available = pile.GetCardCount() + GetMilitaryDeck().GetCardCount();
    if (available < n) {
        result.shortage = n - available;
        n = available;
    }
    for (int i = 0; i < n; ++i) {
        // Refilled only when another card is really due, so a draw that just empties the deck does
        // not reshuffle. In the example above the third card triggers the refill. When the table
        // age has no discard pile, n is capped at the deck itself and this branch is not reached.
        if (GetMilitaryDeck().IsEmpty()) {
            RefillMilitaryDeck();
            ++result.reshuffles;
            LogIndented("log-upkeep-cards-reshuffled");
            Trace("SHUFFLE", {GetMilitaryDeck().GetCardCount()});
        }
        // The hands deal the cards of one draw one after another.
        GetHand(seat).SetDrawSequence(int(result.drawn.size()) + 1);
        CardInstanceRef card = DrawMilitaryCard(seat);
        // Back to 0, so that a later single draw does not carry a number from this series.
        GetHand(seat).SetDrawSequence(0);
        if (card) result.drawn.push_back(card);
    }
    if (result.shortage > 0) {
        // n is now the number of cards that could be drawn, not the number asked for. With 3 asked
        // for and 1 available, the log text gets 1 and the trace line below gets 2.
        TableText text = n > 0 ? TableText::MakeKey(Vesk::String("log-upkeep-cards-shortage-n"), {TableText::MakeNumber(n)})
                               : TableText::MakeKey(Vesk::String("log-upkeep-cards-shortage-0"));
        m_recorder->IncreaseIndent();
        m_recorder->AddLogLine(text);
        m_recorder->DecreaseIndent();
        if (m_host->HasPersonalLog(seat)) m_recorder->AddPersonalLogLine(seat, text, Vesk::String(""), 1);
        Trace("DRAW_SHORT", {result.shortage}, seat);
    }
    return result;
}

void TableModel::RefillMilitaryDeck()
{
    // The explicit check is needed because operator[] does not test its index.
    if (m_tableAge < 0 || m_tableAge >= (int)m_discards.size()) throw std::out_of_range("invalid vector<T> subscript");
    DeckModel& pile = *m_discards[m_tableAge];
    DeckModel& deck = GetMilitaryDeck();
    // The pile is moved first and shuffled together with whatever the deck still holds; the host
    // is called last, when the order is final.
    deck.TakeAllFrom(pile);
    deck.Shuffle(m_context.GetRandom());
    m_host->OnMilitaryDeckRefilled(m_tableAge, deck);
}

void TableModel::DiscardMilitaryHandCard(int seat, CardInstance* card, bool faceUp)
{
    HandModel& hand = GetHand(seat);
    // Taken before the removal because the host needs the place the card had in the hand. A card
    // that is not in this hand is ignored.
    const int index = hand.GetCardIndex(card);
    if (index < 0) return;
    // Holds the card while it belongs to neither hand nor pile; the raw pointer is still used
    // below.
    CardInstanceRef kept = hand.RemoveCard(card);
    m_host->OnMilitaryCardDiscarded(seat, index, card, faceUp);
    if (m_host->HasOption("specialKidnapping") && card->GetId() == CardIds::KIDNAPPING) {
        m_secondInvisible.AddCardOnTop(card);
        return;
    }
    const int age = card->GetAge();
    // A card whose age has no pile leaves the hand without entering one.
    if (age >= 0 && age < kAges) {
        GetDeck(age).AddCardOnTop(card);
    }
}

std::vector<TableText> TableModel::DiscardOldCivilCards(int seat, int newAge)
{
    std::vector<TableText> names;
    HandModel& hand = GetHand(seat);
    // Runs from the end because removing a card shifts those after it; the names therefore come
    // back in reverse hand order.
    for (int i = hand.GetCivilCardCount() - 1; i >= 0; --i) {
        CardInstance* card = hand.GetCivilCard(i);
        // With newAge 3, a card of age 2 stays (2 + 1 >= 3) and a card of age 1 goes (2 < 3).
        if (card->GetAge() + 1 >= newAge) continue;
        Trace("EOA_CC", {newAge - 1, card->GetStatId()}, seat);
        names.push_back(TableText::MakeLiteral(card->GetCivil() ? card->GetCivil()->GetColoredName() : Vesk::String("")));
        CardInstanceRef kept = hand.RemoveCard(card);
        m_invisible.AddCardOnTop(kept.Get());
        m_host->OnCivilCardDiscarded(seat, i, kept.Get());
    }
    return names;
}

int TableModel::DiscardOldMilitaryCards(int seat, int newAge)
{
    HandModel& hand = GetHand(seat);
    int discarded = 0;
    if (m_host->GetRulesVersion() >= 222) {
        // Walking backwards visits each card exactly once, even though DiscardMilitaryHandCard
        // removes cards on the way.
        for (int i = hand.GetMilitaryCardCount() - 1; i >= 0; --i) {
            CardInstance* card = hand.GetMilitaryCard(i);
            if (card->GetAge() + 1 >= newAge) continue;
            Trace("EOA_MC", {newAge - 1, card->GetStatId()}, seat);
            DiscardMilitaryHandCard(seat, card, false);
            ++discarded;
        }
    } else {
        // Games recorded before version 222 skip the card that slides into a
        // discarded card's place; their replays depend on it.
        for (int i = 0; i < hand.GetMilitaryCardCount(); ++i) {
            // With two old cards followed by a new one, index 0 discards the first, the second
            // slides to 0, and index 1 looks at the new card: one discard, one old card kept. This
            // branch also writes no EOA_MC trace lines.
            CardInstance* card = hand.GetMilitaryCard(i);
            if (card->GetAge() + 1 >= newAge) continue;
            DiscardMilitaryHandCard(seat, card, false);
            ++discarded;
        }
    }
    return discarded;
}

CardInstanceRef TableModel::RemovePact(int seat, const MilitaryCardDefinition* definition, bool ownOffer, int otherSeat)
{
    CardInstanceRef card = GetBoard(seat).RemovePact(definition, ownOffer, otherSeat);
    // Only the offerer's side files the card away; for the other side it merely leaves this board.
    if (card && ownOffer) {
        const int age = card->GetAge();
        if (age >= 0 && age < kAges) GetDeck(age).AddCardOnTop(card.Get());
        // Comes after the pile, so the card ends with LocationSession as its location.
        GiveToSession(card.Get());
    }
    return card;
}

void TableModel::DiscardWonderInProgress(int seat)
{
    PlayerBoardModel& board = GetBoard(seat);
    // An owning reference, since the board drops the wonder below before the invisible deck
    // receives it.
    CardInstanceRef wonder(board.GetWonderInProgress());
    if (!wonder) return;
    const int tokens = wonder->GetBlueTokens();
    // Read first, then moved: a wonder with 2 tokens goes to 0 and the bank gains 2, so the
    // player's total is unchanged and the supply is not involved.
    wonder->AddBlueTokens(-tokens);
    GetTokenBanks(seat).AddBlueTokens(tokens);
    board.RemoveCard(wonder.Get());
    m_invisible.AddCardOnTop(wonder.Get());
    m_host->OnWonderInProgressDiscarded(seat, wonder.Get(), tokens);
}

}  // namespace Zov
