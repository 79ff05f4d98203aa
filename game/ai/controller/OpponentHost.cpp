/*
 * Answers what the computer opponents' search and evaluation ask about the running game, and sends
 * their decisions back to it. Facts come from the image environment, the player session, the
 * player table and, through RunningTable, the current context's table. Questions asked by seat go
 * through PlayerOfSeat, apart from the kept tactics, which the table looks up itself. One slot
 * holds the installed host; SetOpponentHost fills it and gives the evaluation the same host, while
 * GetOpponentHost falls back to a default one. PostEvent turns a MoveEvent into a game event and
 * hands it to the current event session.
 */
#include "game/ai/controller/OpponentHost.h"

#include <cstdio>

#include "framework/session/EventSession.h"
#include "game/ai/controller/MoveEvent.h"
#include "game/rules/cards/CardIds.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/image/PlayerImagePool.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/player/PlayerTable.h"
#include "game/context/GameContext.h"
#include "game/tablemodel/TableModel.h"
#include "platform/s3eConfig.h"

namespace Zov {
namespace AI {

namespace {

// Not owned: whoever installs a host keeps it alive. Null means that the default host answers.
OpponentHost* s_host = nullptr;

// Callers must test the result, as there is no table without a current context.
TableModel* RunningTable()
{
    GameContext* context = GameContext::GetCurrent();
    return context ? context->GetTable() : nullptr;
}

// Top card first
std::vector<EventBoardCard> ListDeck(const DeckModel& deck)
{
    std::vector<EventBoardCard> cards;
    const std::vector<CardInstanceRef>& list = deck.GetCards();
    // The last card of the list is the top of the deck, so the walk runs backwards: a list A, B, C
    // gives C, B, A.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Empty references and cards without a military definition are left out, so the result can
        // be shorter than the deck.
        if (!*it || !(*it)->GetMilitary()) continue;
        cards.push_back({(*it)->GetMilitary(), (*it)->GetOwner()});
    }
    return cards;
}

// The definitions of an age's deck of the running table, top first
template <class Card>
void ListDeckOfAge(int age, DeckModel& (TableModel::*deck)(int), const Card* (CardInstance::*definition)() const,
                   std::vector<const Card*>& out)
{
    // Cleared before the checks, so a missing table or an age out of range leaves an empty list
    // and not the caller's old entries. The two member pointers choose the deck and the kind of
    // definition, which lets civil and military decks share this code.
    out.clear();
    TableModel* table = RunningTable();
    if (!table || age < 0 || age >= TableModel::kAges) return;
    const std::vector<CardInstanceRef>& cards = (table->*deck)(age).GetCards();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if (*it && ((*it).Get()->*definition)()) out.push_back(((*it).Get()->*definition)());
    }
}

}  // namespace

// The host owns its pool. Its own generator is drawn from only while there is no game context.
OpponentHost::OpponentHost() : m_pool(new PlayerImagePool()), m_random(1) {}

OpponentHost::~OpponentHost()
{
    // Clearing the slot also clears the evaluation's session; otherwise both would keep pointing
    // at a destroyed host.
    if (s_host == this) SetOpponentHost(nullptr);
    delete m_pool;
}

int OpponentHost::GetPlayerCount() const { return GetImageEnvironment().GetPlayerCount(); }

Player* OpponentHost::GetPlayerAt(int seat) const { return GetImageEnvironment().GetPlayerAt(seat); }

Player* OpponentHost::GetActivePlayer() const { return GetImageEnvironment().GetFirstPlayer(); }

// Finds the player by pointer and steps on with a wrap: with three players, the one at 2 is
// followed by (2 + 1) % 3 = 0. A player who is not in the game gives null.
Player* OpponentHost::GetNextPlayer(const Player* player) const
{
    const int n = GetPlayerCount();
    for (int i = 0; i < n; ++i) {
        if (GetPlayerAt(i) == player) return GetPlayerAt((i + 1) % n);
    }
    return nullptr;
}

Player* OpponentHost::GetRoundStartPlayer() const { return GetPlayerAt(0); }

PlayerImagePool& OpponentHost::GetImagePool() { return *m_pool; }

int OpponentHost::GetCurrentAge() const { return GetPlayerSession().GetCurrentAge(); }

int OpponentHost::GetRoundNumber() const { return GetPlayerSession().GetRoundNumber(); }

int OpponentHost::GetRulesVersion() const { return GetImageEnvironment().GetRulesVersion(); }

bool OpponentHost::HasOption(const char* name) const { return GetImageEnvironment().HasOption(name); }

int OpponentHost::GetOption(const char* name) const { return GetImageEnvironment().GetOption(name); }

bool OpponentHost::IsGolstavFlagSet() const { return GetPlayerTable().GetKeptGolstav() != nullptr; }

CardRowImageRef OpponentHost::GetCardRowImage() const
{
    TableModel* table = RunningTable();
    if (!table) return CardRowImageRef(new CardRowImage());
    return CardRowImageRef(new CardRowImage(table->GetCardRow().GetImage()));
}

// Null stands for no table, a position outside the row, an empty position or a card without a
// civil definition.
const CardDefinition* OpponentHost::GetCardRowCard(int position) const
{
    TableModel* table = RunningTable();
    if (!table || position < 0 || position >= CardRowImage::kPositions) return nullptr;
    CardInstance* card = table->GetCardRow().GetCardAt(position);
    return card ? card->GetCivil() : nullptr;
}

std::vector<EventBoardCard> OpponentHost::GetCurrentEvents() const
{
    TableModel* table = RunningTable();
    return table ? ListDeck(table->GetEventBoard().GetCurrentDeck()) : std::vector<EventBoardCard>();
}

std::vector<EventBoardCard> OpponentHost::GetFutureEvents() const
{
    TableModel* table = RunningTable();
    return table ? ListDeck(table->GetEventBoard().GetFutureDeck()) : std::vector<EventBoardCard>();
}

// Any placement other than 0 counts as seen.
bool OpponentHost::HasSeenEvent(const Player* player, const MilitaryCardDefinition* card) const
{
    return player && card && player->GetCardPlacement(card) != 0;
}

Vesk::Random& OpponentHost::GetRandom()
{
    GameContext* context = GameContext::GetCurrent();
    return context ? context->GetOpponentRandom() : m_random;
}

void OpponentHost::PostEvent(Player* sender, const MoveEvent& event)
{
    Vesk::RefPtr<Duv::EventSession> session = Duv::EventSession::GetCurrent();
    Vesk::RefPtr<BaseGameEvent> made = MakeGameEvent(sender, event);
    // A record of kind None makes no event and ends here, so callers may pass on an empty
    // decision. The same happens without a session or a sender.
    if (!session || !made || !sender) return;
    // The raw pointer is wrapped a second time to get a reference to the base type, which relies
    // on the count being kept in the object itself.
    session->PostEvent(Vesk::RefPtr<Vesk::BaseEvent>(made.Get()), sender->GetId());
}

void OpponentHost::WriteDebugText(const char* text)
{
    // Hundreds of lines a game: only when asked for ("--OpponentDebugOutput=1").
    int32_t asked = 0;
    // A setting that is absent or cannot be read counts as off.
    if (s3eConfigGetInt("commandline", kOpponentDebugOutputSetting, &asked) != S3E_RESULT_SUCCESS || asked == 0)
        return;
    fputs(text, stdout);
    fflush(stdout);
}

// Compares the seat each player reports and does not use the number as a position in the
// environment's list, so the two orders need not agree.
Player* OpponentHost::PlayerOfSeat(int seat) const
{
    for (int i = 0; i < GetPlayerCount(); ++i) {
        Player* p = GetPlayerAt(i);
        if (p && p->GetSeatIndex() == seat) return p;
    }
    return nullptr;
}

// Seat 0 is also the answer when there is no active player, so it does not prove that one exists.
int OpponentHost::GetActiveSeat() const
{
    const Player* p = GetActivePlayer();
    return p ? p->GetSeatIndex() : 0;
}

int OpponentHost::GetRoundStartSeat() const
{
    const Player* p = GetRoundStartPlayer();
    return p ? p->GetSeatIndex() : 0;
}

// Without the option the caller's value is left untouched, and the false result is the only sign
// of it.
bool OpponentHost::GetImpactMultiplier(int& value) const
{
    if (!HasOption("impactMultiplier")) return false;
    value = GetOption("impactMultiplier");
    return true;
}

void OpponentHost::GetCivilDeck(int age, std::vector<const CardDefinition*>& out) const
{
    ListDeckOfAge(age, &TableModel::GetCivilDeckOfAge, &CardInstance::GetCivil, out);
}

void OpponentHost::GetMilitaryDeck(int age, std::vector<const MilitaryCardDefinition*>& out) const
{
    ListDeckOfAge(age, &TableModel::GetMilitaryDeckOfAge, &CardInstance::GetMilitary, out);
}

void OpponentHost::GetAdoptableTactics(std::vector<TacticOffer>& out) const
{
    out.clear();
    const PlayerImageEnvironment& env = GetImageEnvironment();
    for (int i = 0; i < env.GetCommonTacticCount(); ++i) {
        TacticOffer offer;
        offer.card = env.GetCommonTactic(i, &offer.improved);
        // Entries without a card are skipped, so a place in this list can differ from the
        // environment's index, which is what MakeEvent uses for ADOPT_TACTIC.
        if (offer.card) out.push_back(offer);
    }
}

void OpponentHost::GetKeptTactics(int seat, std::vector<TacticOffer>& out) const
{
    out.clear();
    TableModel* table = RunningTable();
    // The table looks tactics up by seat, so the seat is checked against the table's own player
    // count first.
    if (!table || seat < 0 || seat >= table->GetPlayerCount()) return;
    for (const CardInstanceRef& card : table->GetTactics(seat)) {
        if (card && card->GetMilitary()) out.push_back({card->GetMilitary(), card->IsImproved()});
    }
}

// A seat without a player also gives false, so false does not mean that a computer plays there.
bool OpponentHost::IsPerson(int seat) const
{
    const Player* p = PlayerOfSeat(seat);
    return p && !p->HasAI();
}

int OpponentHost::GetFendroskTokens(int seat) const
{
    const Player* p = PlayerOfSeat(seat);
    return p ? p->GetFendroskTokens() : 0;
}

const std::vector<const MilitaryCardDefinition*>& OpponentHost::GetUnseenMilitaryCards(int seat, int age) const
{
    const Player* p = PlayerOfSeat(seat);
    // Only ages 0 to 3 have a list with the player. GetCurrentAge reports 4 once the last age is
    // over, and that goes to the base class, as does an unknown seat.
    if (p && age >= 0 && age < 4) return p->GetUnseenMilitaryCards(age);
    return EvaluationSession::GetUnseenMilitaryCards(seat, age);
}

const PlayerImage* OpponentHost::GetLiveImage(int seat) const
{
    const Player* p = PlayerOfSeat(seat);
    return p ? p->GetImage() : nullptr;
}

void OpponentHost::WriteDebug(const Vesk::String& text) const
{
    // The evaluation's interface is const but WriteDebugText is not. Going through the virtual
    // method keeps a derived host's own output in use.
    const_cast<OpponentHost*>(this)->WriteDebugText(text.CStr());
}

OpponentHost& GetOpponentHost()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid when no host is installed.
    static OpponentHost fallback;
    return s_host ? *s_host : fallback;
}

// The slot and the evaluation's session change together, so both read the same game. The previous
// host is returned so that a caller can put it back later.
OpponentHost* SetOpponentHost(OpponentHost* host)
{
    OpponentHost* previous = s_host;
    s_host = host;
    SetEvaluationSession(host);
    return previous;
}

}  // namespace AI
}  // namespace Zov
