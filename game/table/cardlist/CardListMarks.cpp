// Where each card of the card list lies, as the local player may know it:
// the civil faces get one location code each, the military faces a set of
// marks. Every pass starts clean and reads the session, its players and its
// table model; a code or mark lands on the first face of the definition
// still free for it, so copies of one card are placed one by one.
#include <algorithm>
#include <string>

#include "framework/session/SessionPlayers.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/session/session/GameSession.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

namespace {

// Ages run from 0, which is age A, to 3. Both loaders check against this bound before they index
// their per-age loaded flags.
constexpr int kAges = 4;

// Compares the card instances themselves, not their definitions, so another copy of the same card
// lying in a different deck is no match.
bool Contains(const std::vector<CardInstanceRef>& cards, const CardInstance* card)
{
    return std::any_of(cards.begin(), cards.end(), [&](const CardInstanceRef& c) { return c.Get() == card; });
}

// Gives -1 when there is no table or no player, so callers test for a negative seat before they
// ask the table model for a hand or a board.
int SeatIndexOf(GameSession& session, const Player* player)
{
    TableModel* table = session.GetTable();
    return table && player ? table->SeatOf(player) : -1;
}

}  // namespace

// --- faces -------------------------------------------------------------------------------------

void CardListScene::LoadCivilCards(int age)
{
    // A second call for the same age does nothing until its flag is cleared, which
    // DropCivilFacesExcept and ReleaseFaces do when they drop the faces. Flag and faces must
    // change together: a flag left set over an emptied pool would leave the tab bare, and one
    // cleared too early would double the faces.
    if (age < 0 || age >= kAges || m_civilLoaded[age]) return;
    for (const Vesk::RefPtr<CardDefinition>& definition : m_session->GetCivilCards()) {
        // Starting cards read as age A but belong to no deck.
        if (!definition || definition->GetAge() != age || definition->IsStartingCard()) continue;
        // One face is made per entry of the session's list, so a definition listed twice gets two
        // faces, and its two copies can carry different location codes.
        Vesk::RefPtr<CivilCard> face(new CivilCard(definition.Get()));
        face->SetFacing(Duv::kFacingUp);
        m_civilPool.push_back(face);
    }
    m_civilLoaded[age] = true;
}

void CardListScene::LoadMilitaryCards(int age)
{
    // Works like the civil loader, with one flag per age. DropCivilFacesExcept leaves these faces
    // alone, so they stay loaded across tab changes until ReleaseFaces.
    if (age < 0 || age >= kAges || m_militaryLoaded[age]) return;
    for (const Vesk::RefPtr<MilitaryCardDefinition>& definition : m_session->GetMilitaryCards()) {
        if (!definition || definition->GetAge() != age) continue;
        Vesk::RefPtr<MilitaryCard> face(new MilitaryCard(definition.Get()));
        // Shown small here, its picture is decoded at that size, not the table's full one.
        face->SetPictureShownAt(FacePixelsPerUnit());
        // Faces start open here. ShowMilitaryTab later turns down those the local player must not
        // see.
        face->SetFacing(Duv::kFacingUp);
        m_militaryPool.push_back(face);
    }
    m_militaryLoaded[age] = true;
}

// --- civil codes -------------------------------------------------------------------------------

void CardListScene::SetCivilLocation(const CardDefinition* definition, int code)
{
    // A card whose age has no faces loaded simply finds no match below, so callers may pass cards
    // of any age.
    if (!definition) return;
    const std::string id(definition->GetId().CStr());
    // A ravaged wonder names every face whose identifier it contains: the
    // wonder's own card and the ravaged card's.
    const bool ravaged = definition->IsWonder() && id.find("_RAVAGED") != std::string::npos;
    for (const Vesk::RefPtr<CivilCard>& face : m_civilPool) {
        // A face that already has a code is never given another in the same pass. Whichever place
        // is read first therefore wins, which makes the order of calls in MarkCivilCards matter.
        if (face->GetNoteCode() != kUnplaced) continue;
        if (ravaged && id.find(face->GetIdentifier().CStr()) != std::string::npos) {
            face->SetShowBackdrop(true);
            // Ravaged faces use codes 8 higher than the plain ones. A wonder on the board of
            // colour 2 arrives with code 6, so its faces get 14.
            face->SetNoteCode(code + 8);
            // The search goes on, since one ravaged wonder may name several faces. The plain case
            // below stops at its first face instead, so that one card places one copy.
            continue;
        }
        if (face->GetDefinition() == definition) {
            face->SetShowBackdrop(true);
            face->SetNoteCode(code);
            return;
        }
    }
}

// Places are read from the most particular to the most general: the medal, hands and boards, the
// card row, the discards, then the draw deck. What no place has claimed by the end is taken to lie
// in a later deck.
void CardListScene::MarkCivilCards()
{
    // SetCivilLocation fills only faces that are kUnplaced, so codes from the last pass have to go
    // first or nothing could move.
    for (const Vesk::RefPtr<CivilCard>& face : m_civilPool) face->SetNoteCode(kUnplaced);
    TableModel* table = m_session->GetTable();
    // Without a table the faces stay kUnplaced rather than being counted as later cards.
    if (!table) return;
    if (CardInstance* medal = table->GetKeptGolstav()) SetCivilLocation(medal->GetCivil(), kMedal);
    for (Player* player : m_session->GetSeatedPlayers()) {
        const int seat = SeatIndexOf(*m_session, player);
        const int colour = player->GetColorIndex();
        // Colours 1 to 4 are what the codes are built from. A player outside that range would
        // produce a code that belongs to another place, so such a player is skipped, as is one
        // without a seat.
        if (seat < 0 || colour < 1 || colour > 4) continue;
        // The colour itself is the code for a hand, 1 to 4, and colour plus 4 the code for a
        // board, 5 to 8. Colour 3 thus gives 3 in hand and 7 on the board.
        for (const CardInstanceRef& card : table->GetHand(seat).GetCivilCards())
            SetCivilLocation(card->GetCivil(), colour);
        for (const CardInstanceRef& card : table->GetBoard(seat).GetBoardCards())
            if (card->IsCivil()) SetCivilLocation(card->GetCivil(), colour + 4);
    }
    const CardRowModel& row = table->GetCardRow();
    // Slots 0 to 4 are the first part of the row, 5 to 8 the middle, and 9 onwards the last. A
    // slot without a card places nothing.
    for (int i = 0; i < CardRowModel::kSlotCount; ++i)
        if (const CardInstance* card = row.GetCardAt(i))
            SetCivilLocation(card->GetCivil(), i < 5 ? kRowFirst : i < 9 ? kRowMiddle : kRowLast);
    for (const CardInstanceRef& card : table->GetInvisibleDeck().GetCards())
        if (card->IsCivil()) SetCivilLocation(card->GetCivil(), kDiscarded);
    for (const CardInstanceRef& card : table->GetCivilDeck().GetCards())
        if (card->IsCivil()) SetCivilLocation(card->GetCivil(), kDrawDeck);
    // This must stay the last step, because it takes every face that is still free.
    for (const Vesk::RefPtr<CivilCard>& face : m_civilPool)
        if (face->GetNoteCode() == kUnplaced) {
            face->SetShowBackdrop(true);
            face->SetNoteCode(kLaterDeck);
        }
}

// --- military marks ------------------------------------------------------------------------------

int CardListScene::GetPlayerMark(const Player* player, int kind)
{
    // Marks pack colour and kind into one number: kind 0, the hand, gives 1 to 4; kind 1, the
    // table, 5 to 8; kind 2, events the player placed, 9 to 12. Colour 3 with kind 2 is 3 + 8 =
    // 11. A missing player or a colour out of range gives -1.
    if (!player) return -1;
    const int colour = player->GetColorIndex();
    if (colour < 1 || colour > 4) return -1;
    return colour + 4 * kind;
}

// The reverse of GetPlayerMark, with the kind dropped: mark 11 gives (11 - 1) % 4 + 1 = 3, the
// same colour as marks 3 and 7. Null means that the mark belongs to no player or that nobody has
// the colour.
Player* CardListScene::FindPlayerForMark(int mark) const
{
    if (mark < 1 || mark > 12) return nullptr;
    const int colour = (mark - 1) % 4 + 1;
    for (Player* player : m_session->GetPlayers())
        if (player && player->GetColorIndex() == colour) return player;
    return nullptr;
}

// Takes the first face of the definition that can still accept this mark, so repeated calls move
// on to further copies. With add false the face is only looked up, for a caller that has more to
// set before the mark goes on. Null means no face was free or loaded.
MilitaryCard* CardListScene::FindAndMark(const MilitaryCardDefinition* definition, int mark, bool add)
{
    if (!definition) return nullptr;
    for (const Vesk::RefPtr<MilitaryCard>& face : m_militaryPool) {
        if (face->GetDefinition() != definition || !face->CanAddNote(mark)) continue;
        if (add) face->AddNote(mark);
        return face.Get();
    }
    return nullptr;
}

// Marks the cards of one event place. The played-as-event mark is set whatever the card's age,
// while the place itself is marked, and the face put in the pool, for age A alone.
void CardListScene::MarkEventPlace(const std::vector<CardInstanceRef>& cards, int mark, MilitaryFaces* pool,
                                   bool* planning)
{
    for (const CardInstanceRef& card : cards) {
        const MilitaryCardDefinition* definition = card ? card->GetMilitary() : nullptr;
        if (!definition) continue;
        if (card->IsPlayedAsEvent()) FindAndMark(definition, kMarkPlayedAsEvent);
        // Only age A's events are known to everybody; later ones only to who played them.
        if (definition->GetAge() == 0)
            if (MilitaryCard* face = FindAndMark(definition, mark)) pool->emplace_back(face);
        // The flag is set here but never reset, so one variable can collect the answer from
        // several places. Callers pass null for decks whose cards have not yet happened.
        if (planning && definition->GetId() == "DEVELOPMENT_OF_PLANNING") *planning = true;
    }
}

// Adds what MarkEventPlace leaves out: events this player placed, each with the player's mark and
// the mark of the place where the card now lies.
void CardListScene::MarkEventsPlayedBy(Player* player)
{
    TableModel* table = m_session->GetTable();
    const int mark = GetPlayerMark(player, 2);
    if (!table || mark < 0) return;
    EventBoardModel& board = table->GetEventBoard();
    for (const CardInstanceRef& card : player->GetPlacedEventCards()) {
        if (!card || !card->GetMilitary()) continue;
        // The first place that holds this very instance decides both the mark and the pool.
        // Recent, moved and end-of-game cards share the past mark but keep separate pools, as they
        // end up in separate lists.
        int second = -1;
        MilitaryFaces* pool = nullptr;
        if (Contains(board.GetFutureDeck().GetCards(), card.Get())) second = kMarkFutureEvent, pool = &m_futurePool;
        else if (Contains(board.GetCurrentDeck().GetCards(), card.Get()))
            second = kMarkCurrentEvent, pool = &m_currentPool;
        else if (Contains(board.GetRecentCards(), card.Get())) second = kMarkPastEvent, pool = &m_pastPool;
        else if (Contains(board.GetMovedCards(), card.Get())) second = kMarkPastEvent, pool = &m_olderPastPool;
        else if (Contains(m_session->GetEndOfGameCards(), card.Get()))
            second = kMarkPastEvent, pool = &m_sessionPastPool;
        // A placed card that lies in none of these places gets no mark at all.
        if (!pool) continue;
        MilitaryCard* face = FindAndMark(card->GetMilitary(), mark);
        if (!face) continue;
        // The second mark goes directly on the face just found. A new search could land on another
        // copy and split the player from the place.
        face->AddNote(second);
        pool->emplace_back(face);
    }
}

void CardListScene::MarkMilitaryCards()
{
    // Notes are cleared on every loaded face, but pact markers and note texts only on those in
    // m_noted, the faces that were given them last time.
    for (const Vesk::RefPtr<MilitaryCard>& face : m_militaryPool) face->ClearNotes();
    for (MilitaryCard* face : m_noted) {
        face->ClearPactMarkers();
        face->SetNote(Vesk::String(""));
    }
    m_noted.clear();
    TableModel* table = m_session->GetTable();
    Player* local = m_session->GetLocalGamePlayer();
    const int localHand = GetPlayerMark(local, 0);
    for (const CardInstanceRef& card : m_session->GetDiscardedCards())
        if (card) FindAndMark(card->GetMilitary(), kMarkRemoved);
    for (const CardInstanceRef& card : m_session->GetCommonTactics())
        if (card) FindAndMark(card->GetMilitary(), kMarkCommonTactic);
    const int localSeat = SeatIndexOf(*m_session, local);
    // Only the local player's own military hand is known here.
    if (table && localSeat >= 0 && localHand >= 0)
        for (const CardInstanceRef& card : table->GetHand(localSeat).GetMilitaryCards())
            FindAndMark(card->GetMilitary(), localHand);

    // The pools are appended to below and partly used up by RebuildEventLists, so leftovers from
    // the last pass would show up as extra events.
    for (MilitaryFaces* pool : {&m_futurePool, &m_currentPool, &m_pastPool, &m_olderPastPool, &m_sessionPastPool})
        pool->clear();
    bool planning = false;
    if (table) {
        EventBoardModel& board = table->GetEventBoard();
        MarkEventPlace(board.GetCurrentDeck().GetCards(), kMarkCurrentEvent, &m_currentPool, nullptr);
        MarkEventPlace(board.GetFutureDeck().GetCards(), kMarkFutureEvent, &m_futurePool, nullptr);
        MarkEventPlace(board.GetRecentCards(), kMarkPastEvent, &m_pastPool, &planning);
        MarkEventPlace(board.GetMovedCards(), kMarkPastEvent, &m_olderPastPool, &planning);
    }

    for (Player* player : m_session->GetSeatedPlayers()) {
        const int tableMark = GetPlayerMark(player, 1);
        // Done before the image is checked, so a player without an image still has placed events
        // marked.
        MarkEventsPlayedBy(player);
        PlayerImage* image = player->GetImage();
        if (!image) continue;
        for (const MilitaryCardDefinition* colony : image->colonies) FindAndMark(colony, tableMark);
        if (Pact* pact = image->FindOwnPact()) {
            // Looked up without marking, so that the partners are set on the face before the pact
            // mark is added.
            if (MilitaryCard* face = FindAndMark(pact->card, kMarkPact, false)) {
                face->SetPactPlayers(pact->offeredBy, pact->sideA, pact->sideB);
                face->AddNote(kMarkPact);
                m_noted.push_back(face);
                // What the pact does between its two partners, as on the table's face.
                Vesk::TextArgs args;
                if (pact->sideA) args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(pact->sideA));
                if (pact->sideB) args.p[1] = Vesk::TextPlayer(static_cast<Vesk::Player*>(pact->sideB));
                face->SetNote(faceart::TextWithArgs(faceart::kGameStrings,
                                                    Vesk::String("desc-play-pact-") + pact->GetCardId(), args));
            }
        }
        bool anyExclusive = false;
        // A waiting tactic gets two marks on one face, the exclusive mark and its owner's. If at
        // least one was marked, the player's own tactic card is not marked again below.
        for (const CardInstanceRef& card : m_session->GetWaitingTactics(player)) {
            if (!card) continue;
            if (MilitaryCard* face = FindAndMark(card->GetMilitary(), kMarkExclusiveTactic)) {
                face->AddNote(tableMark);
                anyExclusive = true;
            }
        }
        if (!anyExclusive)
            if (CardInstance* tactic = player->GetTacticCard()) FindAndMark(tactic->GetMilitary(), tableMark);
        if (UnresolvedAction* war = image->FindOwnWar()) {
            if (MilitaryCard* face = FindAndMark(war->card, kMarkWar)) {
                face->AddNote(tableMark);
                Vesk::TextArgs args;
                args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(player));
                // The target is filled in only when the war has one. The declaring player is
                // always the first argument, the order the text relies on.
                if (war->target) args.p[1] = Vesk::TextPlayer(static_cast<Vesk::Player*>(war->target));
                m_noted.push_back(face);
                face->SetNote(DarkenPlayerColors(
                    faceart::TextWithArgs(faceart::kGameStrings, Vesk::String("note-declared-war"), args)));
            }
        }
    }

    // A past DEVELOPMENT_OF_PLANNING showed the top three cards of age A's deck.
    if (planning && table) {
        const DeckModel& deck = table->GetMilitaryDeckOfAge(0);
        // A deck with fewer than three cards left marks just those it has.
        for (int i = 0; i < 3 && i < deck.GetCardCount(); ++i)
            if (CardInstance* card = deck.GetCard(i)) FindAndMark(card->GetMilitary(), kMarkPlanning);
    }
    if (local) {
        for (const CardInstanceRef& card : local->GetKnownDiscards())
            if (card) FindAndMark(card->GetMilitary(), kMarkDiscarded);
        for (const CardInstanceRef& card : local->GetRevealedCards())
            if (card) FindAndMark(card->GetMilitary(), kMarkKnown);
    }
    // Comes last because it sorts the pools filled above and reads the marks on their faces.
    RebuildEventLists();
}

// Turns the pools into the ordered lists, emptying matched faces from four of them as it goes. It
// therefore needs freshly filled pools and cannot be run twice on the same ones.
void CardListScene::RebuildEventLists()
{
    for (MilitaryFaces* list :
         {&m_futureEvents, &m_currentEvents, &m_pastEvents, &m_olderPastEvents, &m_sessionPastEvents})
        list->clear();
    const int own = GetPlayerMark(m_session->GetLocalGamePlayer(), 2);
    auto listed = [&](const MilitaryCard* face) {
        return std::any_of(m_currentEvents.begin(), m_currentEvents.end(),
                           [&](const Vesk::RefPtr<MilitaryCard>& f) { return f.Get() == face; });
    };
    // The current events by age, those the local player put there first.
    for (int age = 0; age < kAges; ++age) {
        // The first pass takes the local player's own events, the second the rest of that age.
        // From a (age 0), b (age 1) and c (age 1, own) the list becomes a, c, b. Without a local
        // player the first pass takes nothing.
        for (int pass = 0; pass < 2; ++pass)
            for (const Vesk::RefPtr<MilitaryCard>& face : m_currentPool) {
                // The test for listed faces keeps the second pass from repeating the first, and
                // drops a face that reached the pool more than once.
                if (face->GetAge() != age || !face->HasNote(kMarkCurrentEvent) || listed(face.Get())) continue;
                if (pass == 0 && !(own >= 0 && face->HasNote(own))) continue;
                m_currentEvents.push_back(face);
            }
    }
    // The other lists follow the order of their places on the table.
    auto match = [](const std::vector<CardInstanceRef>& cards, MilitaryFaces& pool, MilitaryFaces& out) {
        for (const CardInstanceRef& card : cards) {
            if (!card) continue;
            // Faces are matched by definition. A card with no face in the pool, such as an event
            // the local player may not know, is left out of the list.
            auto it = std::find_if(pool.begin(), pool.end(), [&](const Vesk::RefPtr<MilitaryCard>& f) {
                return f->GetDefinition() == card->GetMilitary();
            });
            if (it == pool.end()) continue;
            out.push_back(*it);
            // Removing the face lets a second card of the same definition take the next copy. It
            // is copied to the list first, since erasing makes the iterator invalid.
            pool.erase(it);
        }
    };
    TableModel* table = m_session->GetTable();
    if (!table) return;
    EventBoardModel& board = table->GetEventBoard();
    match(board.GetFutureDeck().GetCards(), m_futurePool, m_futureEvents);
    match(board.GetRecentCards(), m_pastPool, m_pastEvents);
    match(board.GetMovedCards(), m_olderPastPool, m_olderPastEvents);
    match(m_session->GetEndOfGameCards(), m_sessionPastPool, m_sessionPastEvents);
}

}  // namespace Zov
