// Who comes next and who ranks higher. Seat order is the order of the
// session's player list; turn order is seat order started at the turn
// player; of two players with equal values the one first in turn order
// counts as the higher. Every client of a game answers alike from the same
// boards, so nothing here depends on where objects lie in memory.
#include <algorithm>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

using Value = int (*)(const PlayerImage&);

// These small readers share one signature, so the ranking code below is written once and handed
// the value to rank by.
int Strength(const PlayerImage& board) { return board.strength; }
int StrengthWithBonus(const PlayerImage& board) { return board.strength + GameSession::GetLeaderEventBonus(board); }
int Culture(const PlayerImage& board) { return board.culture; }
int CultureRate(const PlayerImage& board) { return board.cultureRate; }
int ScienceRate(const PlayerImage& board) { return board.scienceRate; }

// A null player, or one without a board, counts as 0, so the comparisons below need no null tests
// of their own.
int ValueOf(const Player* player, Value value)
{
    const PlayerImage* board = player ? player->GetImage() : nullptr;
    return board ? value(*board) : 0;
}

}  // namespace

// The bonus is the leader card's generic effect 1, and 0 for a board without that leader. The test
// of the leader pointer guards the call that follows it.
int GameSession::GetLeaderEventBonus(const PlayerImage& board)
{
    return board.HasLeader(CardKey::BELVAMOR) && board.leader ? board.leader->GetGenericEffect(1) : 0;
}

// Walks the table from the turn player and returns whichever of the two it meets first. Null comes
// back when the walk ends without meeting either, for example when neither sits at the table.
Player* GameSession::PickByTurnOrder(Player* p, Player* q) const
{
    Player* turn = GetTurnPlayer();
    if (p == turn) return p;
    if (q == turn) return q;
    for (Player* s = GetNextPlayer(turn); s && s != turn; s = GetNextPlayer(s)) {
        if (s == p) return p;
        if (s == q) return q;
    }
    return nullptr;
}

namespace {

// With values 12 and 9 the 12 wins outright; with 9 and 9 turn order decides, so two different
// seated players never come out level.
Player* PickHigher(const GameSession& session, Player* p, Player* q, Value value)
{
    const int a = ValueOf(p, value);
    const int b = ValueOf(q, value);
    if (a != b) return a > b ? p : q;
    return session.PickByTurnOrder(p, q);
}

// Replaces whatever out held. With turn order A, B, C and values 5, 3, 5 the result is B, C, A: B
// is lowest, and A outranks C by coming earlier in turn order.
void SortBy(const GameSession& session, std::vector<Player*>& out, Value value)
{
    out = session.GetSeatedPlayers();
    // p before q when q is the higher of the two: lowest first, and among
    // equals the one later in turn order first.
    std::stable_sort(out.begin(), out.end(), [&](Player* p, Player* q) {
        // PickHigher of a player against himself returns that player, which would make him sort
        // before himself. The p != q test keeps the comparison strict, as std::stable_sort
        // demands.
        return p != q && PickHigher(session, p, q, value) == q;
    });
}

}  // namespace

Player* GameSession::PickStronger(Player* p, Player* q, bool withBonus) const
{
    return PickHigher(*this, p, q, withBonus ? StrengthWithBonus : Strength);
}

Player* GameSession::PickHigherCulture(Player* p, Player* q) const { return PickHigher(*this, p, q, Culture); }

Player* GameSession::PickHigherCultureRate(Player* p, Player* q) const
{
    return PickHigher(*this, p, q, CultureRate);
}

Player* GameSession::PickHigherScienceRate(Player* p, Player* q) const
{
    return PickHigher(*this, p, q, ScienceRate);
}

void GameSession::SortPlayersByStrength(std::vector<Player*>& out, bool withBonus) const
{
    SortBy(*this, out, withBonus ? StrengthWithBonus : Strength);
}

void GameSession::SortPlayersByCulture(std::vector<Player*>& out) const { SortBy(*this, out, Culture); }
void GameSession::SortPlayersByCultureRate(std::vector<Player*>& out) const { SortBy(*this, out, CultureRate); }
void GameSession::SortPlayersByScienceRate(std::vector<Player*>& out) const { SortBy(*this, out, ScienceRate); }

// Appends without clearing, unlike the sorts above; the caller passes an empty list if it wants
// only these players.
void GameSession::GetPlayersInSeatOrder(std::vector<Player*>& out) const
{
    for (Player* player : GetSeatedPlayers()) out.push_back(player);
}

void GameSession::GetPlayersInTurnOrder(std::vector<Player*>& out) const
{
    Player* turn = GetTurnPlayer();
    // Without a turn player there is no place to start from, and out stays as it was.
    if (!turn) return;
    out.push_back(turn);
    for (Player* s = GetNextPlayer(turn); s && s != turn; s = GetNextPlayer(s)) out.push_back(s);
}

// One pass keeps the best value so far and drops the collected players when a higher one turns up.
// Happiness 2, 4, 4 first collects the 2, then clears it and ends with both 4s. With nobody
// seated, out is left untouched.
void GameSession::GetHappiestPlayers(std::vector<Player*>& out) const
{
    int highest = 0;
    bool first = true;
    for (Player* player : GetSeatedPlayers()) {
        const int happiness = player->GetImage() ? player->GetImage()->happiness : 0;
        // The first player always sets the mark, so a table where all values are negative still
        // yields its highest.
        if (first || happiness > highest) {
            out.clear();
            highest = happiness;
            first = false;
        }
        if (happiness == highest) out.push_back(player);
    }
}

namespace {

// Only strictly greater values count, so a tie puts nobody ahead. The given board is recognised by
// its address, not by its contents: a copy of a seated player's board is compared with that
// player's own board as well.
int CountAhead(const GameSession& session, const PlayerImage& board, Value value)
{
    int n = 0;
    for (Player* player : session.GetSeatedPlayers())
        if (player->GetImage() && player->GetImage() != &board && value(*player->GetImage()) > value(board)) ++n;
    return n;
}

}  // namespace

int GameSession::CountPlayersAheadInCulture(const PlayerImage& board) const { return CountAhead(*this, board, Culture); }

int GameSession::CountPlayersAheadInStrength(const PlayerImage& board) const
{
    return CountAhead(*this, board, Strength);
}

Player* GameSession::GetLeaderHolder() const
{
    for (Player* player : GetSeatedPlayers())
        if (player->GetImage() && player->GetImage()->HasLeader(CardKey::BELVAMOR)) return player;
    return nullptr;
}

// The ranking runs from weakest to strongest without the leader bonus. With two players only the
// first entry qualifies; with three or more the second does too, so strengths 4, 6, 9 give true
// for 4 and 6. Ties follow turn order, the later player counting as weaker.
bool GameSession::IsAmongWeakest(const Player* player) const
{
    std::vector<Player*> ranking;
    SortPlayersByStrength(ranking, false);
    if (!player || ranking.empty()) return false;
    if (ranking[0] == player) return true;
    return GetPlayerCount() > 2 && ranking.size() > 1 && ranking[1] == player;
}

}  // namespace Zov
