// The impact events: culture for every player by a measure of his
// civilization, scored when such a card is revealed and once more for every
// age III event left at the end of the game.
#include <algorithm>
#include <cstring>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

using Measure = int (*)(const PlayerImage& board, const GameSession& session, const MilitaryCardDefinition& card);

bool Is(const MilitaryCardDefinition& card, const char* id) { return card.IdRef() == id; }

// Visits only slots that are in play and hold a card, so perSlot may use slot.card without a check
// of its own.
int SumOverGrid(const PlayerImage& board, int (*perSlot)(const TechSlot& slot))
{
    int sum = 0;
    for (const TechSlot& slot : board.techSlots)
        if (slot.inPlay && slot.card) sum += perSlot(slot);
    return sum;
}

int Industry(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    return b.ComputeMineResources(false);
}

int Agriculture(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    // The 4 extra need a rate strictly above consumption: rate 6 against consumption 6 gives 6,
    // against consumption 5 it gives 10.
    return b.foodRate + (b.foodRate > b.GetFoodConsumption() ? 4 : 0);
}

int Competition(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    return b.SumAgeWeightedCount(Area::Arena) + b.SumAgeWeightedUnits();
}

int Progress(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    // Without a government its age counts as 0. A government of age 2 with special technologies of
    // ages adding up to 3 gives 10.
    return 2 * ((b.government ? b.government->GetAge() : 0) + b.SumSpecialTechAges());
}

int Wonders(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    int sum = 0;
    // Older wonders are worth more: one of age 0 gives 5, one of age 3 gives 2.
    for (const CardDefinition* wonder : b.completedWonders)
        if (wonder) sum += 5 - wonder->GetAge();
    return sum;
}

int Population(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    const int population = b.GetEffectivePopulation();
    // Scoring starts above 10: 10 gives 0, 11 gives 2, 14 gives 8. The test keeps a small
    // population from scoring below zero.
    return population > 10 ? 2 * population - 20 : 0;
}

int Colonies(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    return 3 * int(b.colonies.size());
}

int Government(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    return 2 * b.GetCivilActionsTotal() + b.GetMilitaryActionsTotal();
}

int Architecture(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    return b.SumAgeWeightedUrban();
}

int Happiness(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    // Only the happiness part is capped. Unhappy workers are taken off afterwards, so the result
    // can be negative: happiness 1 with 3 unhappy workers gives 2 - 6 = -4.
    return std::min(2 * b.happiness, 16) - 2 * b.GetUnhappyWorkers();
}

int Technology(const PlayerImage& b, const GameSession& session, const MilitaryCardDefinition&)
{
    return 4 * b.CountTechnologiesOfAge(session.GetLastAge());
}

int Balance(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    // The lowest rate alone decides: 5, 3, 8 and 4 give 6, and raising any but the 3 changes
    // nothing.
    return 2 * std::min({b.scienceRate, b.cultureRate, b.foodRate, b.resourceRate});
}

int Variety(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    return 2 * (b.CountUrbanKinds() + b.CountSpecialTechs() + b.CountUnitKinds());
}

int Modernization(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition&)
{
    // Weighs each slot's count by its card's age: a count of 3 at age 2 and 2 at age 3 gives 3 + 4
    // = 7. Earlier ages add nothing.
    return SumOverGrid(b, [](const TechSlot& slot) {
        const int age = slot.card->GetAge();
        return age == 2 ? int(slot.count) : age == 3 ? 2 * int(slot.count) : 0;
    });
}

int Harmony(const PlayerImage& b, const GameSession&, const MilitaryCardDefinition& card)
{
    // The factor comes from the card definition, not from this code, which is why the measures are
    // handed the card at all.
    return std::min({b.CountUnits(), b.CountProductionWorkers(), b.CountUrbanBuildings()}) *
           card.GetFirstGenericEffect();
}

struct Formula {
    const char* id;
    Measure measure;
};

// Cards that score by a value of the player's own board. The ranked cards are left out and found
// by RankMeasure instead; a card known to neither gets no gains from ResolveImpactEvent. All
// entries share the Measure signature, whether or not they use the session or the card.
const Formula kFormulas[] = {
    {CardIds::IMPACT_OF_INDUSTRY, Industry},         {CardIds::IMPACT_OF_AGRICULTURE, Agriculture},
    {CardIds::IMPACT_OF_COMPETITION, Competition},   {CardIds::IMPACT_OF_PROGRESS, Progress},
    {CardIds::IMPACT_OF_WONDERS, Wonders},           {CardIds::IMPACT_OF_POPULATION, Population},
    {CardIds::IMPACT_OF_COLONIES, Colonies},         {CardIds::IMPACT_OF_GOVERNMENT, Government},
    {CardIds::IMPACT_OF_ARCHITECTURE, Architecture}, {CardIds::IMPACT_OF_HAPPINESS, Happiness},
    {CardIds::IMPACT_OF_TECHNOLOGY, Technology},     {CardIds::IMPACT_OF_BALANCE, Balance},
    {CardIds::IMPACT_OF_VARIETY, Variety},           {CardIds::IMPACT_OF_MODERNIZATION, Modernization},
    {CardIds::IMPACT_OF_HARMONY, Harmony},
};

// The value a ranked card ranks by; null for the other cards.
int (*RankMeasure(const MilitaryCardDefinition& card))(const PlayerImage&)
{
    // These lambdas capture nothing, so they convert to the plain function pointer that is
    // returned.
    if (Is(card, CardIds::IMPACT_OF_STRENGTH)) return [](const PlayerImage& b) { return b.strength; };
    if (Is(card, CardIds::IMPACT_OF_SCIENCE)) return [](const PlayerImage& b) { return b.scienceRate; };
    if (Is(card, CardIds::IMPACT_OF_CULTURE)) return [](const PlayerImage& b) { return b.cultureRate; };
    return nullptr;
}

// Highest first: the top value, then one step less per rank.
void RankScores(int players, int& top, int& step)
{
    // The last rank comes out at 0 in each case: 10, 0 for two players, 14, 7, 0 for three and 15,
    // 10, 5, 0 for four. Any other number of players scores nothing.
    switch (players) {
    case 2:
        top = 10, step = 10;
        break;
    case 3:
        top = 14, step = 7;
        break;
    case 4:
        top = 15, step = 5;
        break;
    default:
        top = 0, step = 0;
        break;
    }
}

}  // namespace

// Fills the caller's result with one gain per seated player, in the order of GetSeatedPlayers, and
// returns that same object. With apply false it stops once the gains are computed: nothing is
// logged, no points are given and no achievement or flag is set. A null card, or one without a
// measure or rank, leaves the result empty.
GameSession::ImpactGains& GameSession::ResolveImpactEvent(ImpactGains& result, const MilitaryCardDefinition* card,
                                                          bool apply)
{
    result.clear();
    if (!card) return result;
    const std::vector<Player*> players = GetSeatedPlayers();
    Measure measure = nullptr;
    for (const Formula& formula : kFormulas)
        if (Is(*card, formula.id)) measure = formula.measure;
    auto rank = RankMeasure(*card);
    if (!measure && !rank) return result;

    if (Is(*card, CardIds::IMPACT_OF_INDUSTRY) || Is(*card, CardIds::IMPACT_OF_AGRICULTURE) ||
        Is(*card, CardIds::IMPACT_OF_HAPPINESS)) {
        // Every view is refreshed before the first board is measured, also when apply is false.
        for (Player* player : players) player->RefreshView();
    }
    for (Player* player : players) {
        const PlayerImage* board = player->GetImage();
        // A player without a board still gets an entry, with 0. For a ranked card all entries
        // start at 0 and are filled in below.
        result.push_back({player, measure && board ? measure(*board, *this, *card) : 0});
    }
    if (rank) {
        // Lowest first; of two equal values the one first in turn order counts as the higher.
        std::vector<Player*> order = players;
        std::stable_sort(order.begin(), order.end(), [&](Player* p, Player* q) {
            const int a = p->GetImage() ? rank(*p->GetImage()) : 0;
            const int b = q->GetImage() ? rank(*q->GetImage()) : 0;
            if (a != b) return a < b;
            return PickByTurnOrder(p, q) == q;
        });
        int top = 0, step = 0;
        RankScores(int(order.size()), top, step);
        // The distance from the end of the order is the number of players ranked above. With four
        // players the last in the order gets 15 and the first gets 15 - 5 * 3 = 0. Looking up the
        // entry by player leaves result in its own order.
        for (size_t i = 0; i < order.size(); ++i)
            for (ImpactGain& gain : result)
                if (gain.player == order[i]) gain.culture = top - step * int(order.size() - 1 - i);
    }
    // Scaled before anything is booked, so the log, the points, the trace and the search for the
    // best gain all use the multiplied value. A negative gain is multiplied too.
    if (HasOption("impactMultiplier")) {
        const int multiplier = GetOption("impactMultiplier");
        for (ImpactGain& gain : result) gain.culture *= multiplier;
    }
    if (!apply) return result;

    for (const ImpactGain& gain : result) {
        Player* player = gain.player;
        GetGameLog().AddLine(FormatGameText("log-event-gain-culture", GameTextArgs().P(player).N(gain.culture)));
        player->AddCulturePoints(gain.culture);
        GetTrace().SetActorPlayer(player);
        GetTrace().Add("E3_IMP", {TraceArg(card), player->GetCardPlacement(card), gain.culture});
        // Culture from colonies is also tallied as a colony count; the rules revision of the game
        // decides which of the two counts takes it.
        if (Is(*card, CardIds::IMPACT_OF_COLONIES)) {
            TransactionRef tally(new Transaction());
            if (IsRulesRevisionAtLeast(GetRulesRevision(), kRevisionImpactColonyCultureCounted))
                tally->AddColonyCounts(0, gain.culture);
            else
                tally->AddColonyCounts(gain.culture, 0);
            player->ApplyItems(tally.Get());
        }
    }
    // Looks for a single highest gain. A new maximum clears the shared mark, so 5, 5, 9 has one
    // best and 9, 9, 5 has none.
    const ImpactGain* best = nullptr;
    bool shared = false;
    for (const ImpactGain& gain : result) {
        if (!best || gain.culture > best->culture) {
            best = &gain;
            shared = false;
        } else if (gain.culture == best->culture) {
            shared = true;
        }
    }
    if (!best || shared) return result;
    // A replay runs through the same events again and must not count the achievement a second
    // time.
    if (!IsTutorialGame() && !IsReplaying() && best->player == GetLocalGamePlayer() && GetGameKind() != kHotSeat)
        GetGameServices().IncrementAchievement("first_impact_won");
    // Set outside the test above, so a replay, a tutorial or a hot seat game marks the player as
    // well.
    if (Is(*card, CardIds::IMPACT_OF_POPULATION)) best->player->AddFlag(Vesk::String("populationMatters"));
    return result;
}

}  // namespace Zov
