// The final ranking by culture and the game-over log: one line per place
// (players with equal culture share it), then the resigned players, the
// latest to resign first.
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/states/EndOfGame.h"

namespace Zov {

// Rebuilds m_finalOrder from the seated players, highest culture first, then reports it twice in
// step: as lines in the game log and as EOG_ORDER entries in the trace. Tied players wait in a
// group until the last of them is reached, so a tie gives one log line but one trace entry per
// member. Removed players are not part of m_finalOrder and are read from the session's own list at
// the end.
void GameSession::EndOfGame::ShowFinalResults()
{
    GameSession& session = GetGameSession();
    m_finalOrder.clear();
    for (Player* player : session.GetSeatedPlayers()) {
        // Passes everyone with equal or more culture, so of two equals the one seated earlier
        // stays ahead.
        auto at = m_finalOrder.begin();
        while (at != m_finalOrder.end() && CultureOf(*at) >= CultureOf(player)) ++at;
        m_finalOrder.insert(at, player);
    }

    GameLog& log = session.GetGameLog();
    GameTrace& trace = session.GetTrace();
    // The headline and the blank line stand one step further out than the results.
    log.DecreaseIndent();
    log.AddLine(WrapInColor(FormatGameText("log-game-over"), Vesk::String("ffffff")));
    log.AddLine(Vesk::String(""));
    log.IncreaseIndent();

    std::vector<Player*> group;
    const int count = int(m_finalOrder.size());
    for (int c = 0; c < count; ++c) {
        Player* player = m_finalOrder[size_t(c)];
        const int culture = CultureOf(player);
        // A player whose successor has the same culture only joins the group; the last of the tie
        // writes it out.
        if (c + 1 < count && CultureOf(m_finalOrder[size_t(c + 1)]) == culture) {
            group.push_back(player);
            continue;
        }
        if (group.empty()) {
            log.AddLine(FormatGameText("log-player-result", GameTextArgs().P(player).N(c + 1).N(culture)));
            trace.SetActorPlayer(player);
            trace.Add("EOG_ORDER", {c + 1, 0, 0, culture});
            continue;
        }
        group.push_back(player);
        const int n = int(group.size());
        // The place of the first in the tie. Tied at indexes 1 and 2, c is 2 and n is 2, giving
        // place 2; the next player gets place 4.
        const int place = c - n + 2;
        Vesk::String names;
        for (size_t i = 0; i < group.size(); ++i) {
            if (i) names += ", ";
            names += group[i]->GetName();
        }
        log.AddLine(FormatGameText("log-player-result-shared", GameTextArgs().N(place).N(culture).S(names)));
        for (Player* member : group) {
            trace.SetActorPlayer(member);
            trace.Add("EOG_ORDER", {place, n - 1, 0, culture});
        }
        group.clear();
    }

    const auto& removed = session.GetRemovedPlayers();
    // The signed index lets an empty list start at -1 and skip the loop.
    for (int i = int(removed.size()) - 1; i >= 0; --i) {
        auto* player = dynamic_cast<Player*>(removed[size_t(i)].Get());
        if (!player) continue;
        log.AddLine(FormatGameText("log-player-result-resigned",
                                   GameTextArgs().P(player).S(GetAgeText(player->GetAgeLeft()))));
        trace.SetActorPlayer(player);
        trace.Add("EOG_ORDER", {count + i, 0, player->GetAgeLeft(), 0});
    }
}

}  // namespace Zov
