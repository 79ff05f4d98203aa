#include "game/ai/controller/OpponentHost.h"

#include <cstdio>

#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/image/PlayerImagePool.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/player/PlayerTable.h"
#include "game/session/GameContext.h"
#include "game/table/model/TableModel.h"

namespace Zov {
namespace AI {

namespace {

OpponentHost* s_host = nullptr;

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
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!*it || !(*it)->GetMilitary()) continue;
        cards.push_back({(*it)->GetMilitary(), (*it)->GetOwner()});
    }
    return cards;
}

}  // namespace

OpponentHost::OpponentHost() : m_pool(new PlayerImagePool()), m_random(1) {}

OpponentHost::~OpponentHost()
{
    if (s_host == this) s_host = nullptr;
    delete m_pool;
}

int OpponentHost::GetPlayerCount() const { return GetImageEnvironment().GetPlayerCount(); }

Player* OpponentHost::GetPlayerAt(int seat) const { return GetImageEnvironment().GetPlayerAt(seat); }

Player* OpponentHost::GetActivePlayer() const { return GetImageEnvironment().GetFirstPlayer(); }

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

bool OpponentHost::HasSeenEvent(const Player* player, const MilitaryCardDefinition* card) const
{
    return player && card && player->GetCardPlacement(card) != 0;
}

Vesk::Random& OpponentHost::GetRandom()
{
    GameContext* context = GameContext::GetCurrent();
    return context ? context->GetOpponentRandom() : m_random;
}

void OpponentHost::WriteDebugText(const char* text)
{
    fputs(text, stdout);
    fflush(stdout);
}

OpponentHost& GetOpponentHost()
{
    static OpponentHost fallback;
    return s_host ? *s_host : fallback;
}

OpponentHost* SetOpponentHost(OpponentHost* host)
{
    OpponentHost* previous = s_host;
    s_host = host;
    return previous;
}

}  // namespace AI
}  // namespace Zov
