// The evaluation of a revealed event card: the dispatch to the rule of its
// identifier, what every rule shares, and the session's selections of the
// weakest and the strongest players.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/events/EventCardRules.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

int GetLeaderEventBonus(const PlayerImage* board)
{
    // The leader pointer is tested too because the effect is read through it.
    if (!board || !board->leader || !board->HasLeader(CardKey::BELVAMOR)) return 0;
    return board->leader->GetGenericEffect(1);
}

// --- the context of one card ------------------------------------------------------------------------

EventCardContext::EventCardContext(GameSession& s, GameSession::EventEvaluation& e, CardInstance* c)
    : session(s), evaluation(e), instance(c), card(c ? c->GetMilitary() : nullptr)
{
    // The question is still empty at this point, and Ask does nothing until NewQuestion has filled
    // it.
    session.GetPlayersInTurnOrder(players);
}

Vesk::String EventCardContext::CardName() const { return card ? card->GetColoredName() : Vesk::String(""); }

void EventCardContext::Log(const char* key, const GameTextArgs& args) { LogText(FormatGameText(key, args)); }

void EventCardContext::LogText(const Vesk::String& text) { session.GetGameLog().AddLine(text); }

void EventCardContext::LogIndented(const char* key, const GameTextArgs& args)
{
    session.IncreaseLogIndent();
    Log(key, args);
    session.DecreaseLogIndent();
}

void EventCardContext::LogPrivateDraw(Player* player, int cards)
{
    if (!player || !player->HasPrivateLog()) return;
    player->AddLogLine(FormatGameText("log-draw-n-cards-dravok",
                                      GameTextArgs().P(player).N(cards).S(GetAgeText(session.GetAge())).S(CardName())));
}

void EventCardContext::AddInfo(const Vesk::String& line)
{
    if (!info.IsEmpty()) info += "\n";
    info += line;
}

void EventCardContext::AddSelectionInfo(const std::vector<Player*>& selected, const char* one, const char* two)
{
    // In a two-player game Weakest and Strongest give one player, which selects the one-player
    // key. An empty list adds no line.
    if (selected.size() >= 2)
        AddInfo(two, GameTextArgs().P(selected[0]).P(selected[1]));
    else if (!selected.empty())
        AddInfo(one, GameTextArgs().P(selected[0]));
}

void EventCardContext::AddStrongestAndWeakest(Player* strong, Player* weak)
{
    AddInfo("einfo-strongest", GameTextArgs().P(strong));
    AddInfo("einfo-weakest", GameTextArgs().P(weak));
}

void EventCardContext::Trace(Player* player, const char* key, std::vector<int> values)
{
    // The list is taken by value so the placement can go in front: {4} for a player whose
    // placement is 2 becomes {2, 4}. No player gives 0.
    values.insert(values.begin(), player ? player->GetCardPlacement(card) : 0);
    TracePlain(player, key, values);
}

void EventCardContext::TracePlain(Player* actor, const char* key, const std::vector<int>& values)
{
    GameTrace& trace = session.GetTrace();
    trace.SetActorPlayer(actor);
    Vesk::RefPtr<TraceLine> line = trace.MakeLine(key, values);
    trace.Append(line.Get());
}

void EventCardContext::Ask(Player* player)
{
    // Players asked in a row are handed the same question object, until NewQuestion replaces it.
    if (player && question) player->AddUnresolvedAction(question.Get(), false);
}

void EventCardContext::NewQuestion() { question = new UnresolvedAction(UnresolvedAction::Event, card); }

std::vector<Player*> EventCardContext::Weakest() const
{
    std::vector<Player*> list;
    // Ranks with the leader bonus, which Strongest leaves out, so the same player can stand
    // differently in the two selections.
    session.AppendWeakest(list, true);
    return list;
}

Player* EventCardContext::WeakestOne() const
{
    std::vector<Player*> list = Weakest();
    return list.empty() ? nullptr : list.front();
}

std::vector<Player*> EventCardContext::Strongest() const
{
    std::vector<Player*> list;
    session.AppendStrongest(list);
    return list;
}

Player* EventCardContext::StrongestOne() const
{
    std::vector<Player*> list = Strongest();
    return list.empty() ? nullptr : list.front();
}

Player* EventCardContext::LeastCulture() const
{
    std::vector<Player*> list;
    // The order is read as ascending: the front is the least, and MostCulture takes the back of
    // the same sort.
    session.SortPlayersByCulture(list);
    return list.empty() ? nullptr : list.front();
}

Player* EventCardContext::MostCulture() const
{
    std::vector<Player*> list;
    session.SortPlayersByCulture(list);
    return list.empty() ? nullptr : list.back();
}

void EventCardContext::LogBelvamorAvoidance(int count, const Player* player)
{
    session.LogBelvamorAvoidance(card, count, player);
}

void GainPointsOfRate(EventCardContext& c, EventPoints rate, EventPoints gain, const char* traceKey,
                      void (GameSession::*bonusTraces)(PlayerImage&))
{
    // The rate read and the points gained are chosen separately, so a card can pay culture for the
    // science rate. The amount is read once, before the gain, so the log, the explanation and the
    // trace all show the number that was added.
    for (Player* player : c.players) {
        PlayerImage* board = player->GetImage();
        const int amount = rate == EventPoints::Science ? board->scienceRate : board->cultureRate;
        if (gain == EventPoints::Science)
            player->AddSciencePoints(amount);
        else
            player->AddCulturePoints(amount);
        c.Log(gain == EventPoints::Science ? "log-event-gain-science" : "log-event-gain-culture",
              GameTextArgs().P(player).N(amount));
        c.AddInfo(rate == EventPoints::Science ? "einfo-science-rating" : "einfo-culture-rating",
                  GameTextArgs().P(player).N(amount));
        c.Trace(player, traceKey, {amount});
        // Called last so that its traces follow the player's own line.
        if (bonusTraces) (c.session.*bonusTraces)(*board);
    }
}

// --- the evaluation -------------------------------------------------------------------------------------

void EvaluateEventCard(GameSession& session, GameSession::EventEvaluation& evaluation, CardInstance* instance)
{
    EventCardContext c(session, evaluation, instance);
    const MilitaryCardDefinition* card = c.card;
    // Written for every evaluation, with 0 when there is no card.
    c.TracePlain(nullptr, "EVENT", {card ? card->GetStatId() : 0});
    // A card that QUELMARO played as an event although it is none.
    const bool playedAsEvent = instance && instance->IsPlayedAsEvent() && card && !card->IsEvent() &&
                               !card->IsTerritory();
    // An age 3 card is scored at once and leaves here: no question, no held hands and no revealed
    // card entry. One played as an event skips this and gives the science below.
    if (card && card->GetAge() == 3 && !playedAsEvent) {
        GameSession::ImpactGains results;
        session.ResolveImpactEvent(results, card, true);
        evaluation.ShowImpactScoring(results);
        return;
    }

    // Must exist before any rule runs, since Ask hands it out.
    c.NewQuestion();
    evaluation.ShowOkButton(instance);
    // Set before the rules, so cards that Politics draws arrive while the layout is held.
    for (Player* player : c.players) player->SetHandLayoutHeld(true);

    // The first branch replaces the card's own rule with one science point for each player. In the
    // other the groups are tried in turn, and the || chain stops at the first that knows the
    // identifier. RunRuleOf reads through the card, hence the null test.
    if (playedAsEvent) {
        for (Player* player : c.players) player->AddSciencePoints(1);
        c.Log("log-event-quelmaro-science", GameTextArgs().N(int(c.players.size())));
    } else if (card && !c.players.empty()) {
        // An identifier no rule knows changes nothing.
        RunDevelopmentEvent(c) || RunFirstGroupEvent(c) || RunPeopleEvent(c) || RunPoliticsEvent(c);
    }

    if (instance)
        for (Player* player : session.GetSeatedPlayers()) player->AddRevealedCard(instance);
    // Rules only collect lines through AddInfo; they are shown here once, together.
    if (!c.info.IsEmpty()) evaluation.ShowEventText(c.info, instance);
}

// --- the session's selections and the cards' knowledge ----------------------------------------------------

void GameSession::AppendWeakest(std::vector<Player*>& list, bool withBonus) const
{
    std::vector<Player*> sorted;
    SortPlayersByStrength(sorted, withBonus);
    // Appends without clearing the list. With strengths 4, 7 and 9 it adds 4 and then 7; with two
    // players only the weaker.
    if (!sorted.empty()) list.push_back(sorted[0]);
    if (GetPlayerCount() >= 3 && sorted.size() >= 2) list.push_back(sorted[1]);
}

void GameSession::AppendStrongest(std::vector<Player*>& list) const
{
    std::vector<Player*> sorted;
    SortPlayersByStrength(sorted, false);
    if (!sorted.empty()) list.push_back(sorted.back());
    // The mirror case: 4, 7 and 9 give 9 and then 7.
    if (GetPlayerCount() >= 3 && sorted.size() >= 2) list.push_back(sorted[sorted.size() - 2]);
}

void GameSession::LogBelvamorAvoidance(const MilitaryCardDefinition* card, int count, const Player* player)
{
    Player* holder = GetLeaderHolder();
    // Without a holder, or when asked about somebody else, there is nothing to tell.
    if (!holder || (player && player != holder)) return;
    // Matches AppendWeakest, which picks a single player when fewer than three play.
    if (GetPlayerCount() < 3 && count == 2) count = 1;
    auto amongFirst = [&](bool withBonus) {
        std::vector<Player*> sorted;
        SortPlayersByStrength(sorted, withBonus);
        for (int i = 0; i < count && i < (int)sorted.size(); ++i)
            if (sorted[size_t(i)] == holder) return true;
        return false;
    };
    // Logged only when the bonus made the difference. A holder at 5 with a bonus of 3, against 6
    // and 9, is weakest without it and second with it: count 1 is logged, count 2 is not, as he is
    // still among the first two.
    if (amongFirst(true) || !amongFirst(false)) return;
    const PlayerImage* board = holder->GetImage();
    IncreaseLogIndent();
    m_gameLog.AddLine(FormatGameText(count == 1 ? "log-belvamor-not-weakest" : "log-belvamor-not-2weakest",
                                     GameTextArgs().P(holder).S(board && board->leader ? board->leader->GetColoredName()
                                                                                        : Vesk::String(""))));
    DecreaseLogIndent();
    m_trace->SetActorPlayer(holder);
    m_trace->Add("BELVI_AVOID", {card});
}

void GameSession::ForgetCardForOthers(const Player* player, const MilitaryCardDefinition* card)
{
    if (!card) return;
    for (Player* other : GetSeatedPlayers())
        if (other != player) other->RemoveUnseenMilitaryCard(card);
}

DeckModel* GameSession::GetMilitaryDeck() const { return m_table ? &m_table->GetMilitaryDeck() : nullptr; }

// The comparison is strict: during the last age itself this is still false.
bool GameSession::IsPastLastAge() const { return m_lastAge < m_age; }

}  // namespace Zov
