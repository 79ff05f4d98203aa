// Food and resource production, happy faces, the stocks held as blue tokens
// and a few counts. The production figures are nominal: they never look at
// the blue bank (the production itself places only what the bank holds).
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageExplain.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

namespace {

// Derives food, resources and happiness from the cards and workers on the player image, and values
// the blue tokens lying on its cards. Each Compute method adds up its terms and, when explain is
// on, reports them in the same pass, so text and number share one calculation. ComputeResources
// and ComputeHappiness combine smaller parts, and the Explain methods rerun the top-level
// computations inside ExplainRun. Rule version limits switch single terms on or off. The
// population and Louvre methods also read the stored happiness and resources members, which must
// match the current state when they are called.
constexpr int kRulesUmbrevaSwap = 279;     // UMBREVA: two categories give a resource, three food
constexpr int kRulesSuezColoniesOnly = 272;  // SUEZ's rate no longer counts one resource of its own
constexpr int kRulesSpornalHappyOld = 274;   // OBRIMA_SPORNAL's flat theatre happiness ends
constexpr int kRulesSpornalHappyNew = 286;   // ... and returns per theatre of the highest age

// Returns the card itself instead of a yes or no, because callers also name it in their
// explanation lines; null means that the wonder is not completed.
const CardDefinition* Completed(const PlayerImage& image, CardKey key)
{
    for (const CardDefinition* w : image.completedWonders) {
        if (IdIs(w, key)) return w;
    }
    return nullptr;
}

// Food of a farm card, resources of a mine card, else 0
int FoodValue(const CardDefinition* card)
{
    if (!card) return 0;
    return card->IsFarm() ? card->GetFood() : card->IsMine() ? card->GetResources() : 0;
}

// For a card that is only a farm or only a mine this gives the same number as FoodValue; the two
// differ just in which type is tested first.
int ResourceValue(const CardDefinition* card)
{
    if (!card) return 0;
    return card->IsMine() ? card->GetResources() : card->IsFarm() ? card->GetFood() : 0;
}

// The comparison swaps the two limits at version 279. Under 278 food needs 2 categories and
// resources need 3; under 279 food needs 3 and resources need 2.
int HandCategoryThreshold(bool food) { return (Rules() < kRulesUmbrevaSwap) == food ? 2 : 3; }

}  // namespace

// --- food ----------------------------------------------------------------------

int PlayerImage::ComputeFood(bool explain) const
{
    const Explain x(explain);
    const CardDefinition* machu = Completed(*this, CardKey::MACHU_PICCHU);
    bool machuLeft = machu != nullptr;
    const CardDefinition* color = Slot(Area::Farm, 0).card;
    int food = 0;
    for (int age = kAgeCount - 1; age >= 0; --age) {
        const TechSlot& s = Slot(Area::Farm, age);
        // A farm card without workers is passed over before the bonus is considered, so it cannot
        // use up the extra farm.
        if (!s.inPlay || s.count == 0) continue;
        int n = s.count;
        bool bonus = false;
        if (machuLeft && age <= 1) {
            ++n;
            machuLeft = false;
            bonus = true;
        }
        const int term = FoodValue(s.card) * n;
        food += term;
        if (bonus)
            x.AddColoredCountAgeCardLine(term, "det-food-farms-age-wonder", s.count, age, machu, color);
        else
            x.AddColoredCountAgeLine(term, "det-food-farms-age", s.count, age, color);
    }
    if (HasLeader(CardKey::UMBREVA)) {
        const int c = CountHandCategories();
        if (c >= HandCategoryThreshold(true)) {
            food += 1;
            x.AddCardCountLine(1, "det-food-umbreva", leader, c);
        }
    }
    // Only side B of this pact gains food; side A gets its resource in ComputeResources.
    if (const Pact* p = FindPact(CardKey::INTERNATIONAL_TRADE_AGREEMENT); p && p->sideB == player) {
        food += 1;
        x.AddMilitaryCardLine(1, "det-food-pactB", p->card);
    }
    food += WonderPairsBonus(*this, "extraFoodFor2Wonders", "scenario-det-food-from-wonder-pairs", x);
    return food;
}

// --- resources -----------------------------------------------------------------

int PlayerImage::ComputeMineResources(bool explain) const
{
    const Explain x(explain);
    const CardDefinition* rail = Completed(*this, CardKey::TRANSCONTINENTAL_RAILROAD);
    if (!rail) rail = Completed(*this, CardKey::TRANSCONTINENTAL_RAILROAD_2);
    const CardDefinition* machu = Completed(*this, CardKey::MACHU_PICCHU);
    bool railLeft = rail != nullptr, machuLeft = machu != nullptr;
    const CardDefinition* color = Slot(Area::Mine, 0).card;
    int total = 0;
    for (int age = kAgeCount - 1; age >= 0; --age) {
        const TechSlot& s = Slot(Area::Mine, age);
        if (!s.inPlay || s.count == 0) continue;
        int n = s.count;
        // The railroad's extra mine goes to the newest worked mine of any age, so the flag is
        // cleared at the first slot that gets this far.
        const bool railHere = railLeft;
        railLeft = false;
        const bool machuHere = machuLeft && age <= 1;
        if (machuHere) machuLeft = false;
        n += (railHere ? 1 : 0) + (machuHere ? 1 : 0);
        const int term = ResourceValue(s.card) * n;
        total += term;
        if (railHere && machuHere)
            x.AddColoredCountAgeTwoCardLine(term, "det-res-mines-age-wonders", s.count, age, rail, machu, color);
        else if (railHere || machuHere)
            x.AddColoredCountAgeCardLine(term, "det-res-mines-age-wonder", s.count, age, railHere ? rail : machu,
                                         color);
        else
            x.AddColoredCountAgeLine(term, "det-res-mines-age", s.count, age, color);
    }
    return total;
}

int PlayerImage::ComputeDombrelLabResources(bool explain) const
{
    if (!HasLeader(CardKey::TEVRO_DOMBREL)) return 0;
    int total = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(Area::Lab, age);
        // Each lab worker yields the age number of the card: two labs of age II give 4, and labs
        // of age A give nothing.
        if (s.inPlay && s.card) total += s.card->GetAge() * s.count;
    }
    Explain(explain).AddColoredCardLine(total, "det-res-labs-with", leader, Slot(Area::Lab, 0).card);
    return total;
}

int PlayerImage::ComputeResources(bool explain) const
{
    const Explain x(explain);
    const int rules = Rules();
    int sum = ComputeMineResources(explain) + ComputeDombrelLabResources(explain);
    const int age = Env().GetSessionAge();
    // The bonus depends on the session's age, not on the wonder's, and ends once age II begins.
    if (const CardDefinition* roads = Completed(*this, CardKey::ROMAN_ROADS); roads && age < 2) {
        sum += 1;
        x.AddCardAgeLine(1, "det-res-wonder-age", roads, age);
    }
    if (leader && leader->GetResources() != 0) {
        sum += leader->GetResources();
        x.AddCardLine(leader->GetResources(), "det-res-leader", leader);
    }
    if (government && government->GetResources() != 0) {
        sum += government->GetResources();
        x.AddCardLine(government->GetResources(), "det-res-card", government);
    }
    if (HasLeader(CardKey::UMBREVA)) {
        const int c = CountHandCategories();
        if (c >= HandCategoryThreshold(false)) {
            sum += 1;
            x.AddCardCountLine(1, "det-res-umbreva", leader, c);
        }
    }
    if (const CardDefinition* suez = Completed(*this, CardKey::SUEZ)) {
        // With two colonies this gives 3 before version 272 and 2 from then on. The older rule
        // yields 1 even without a colony, while the line still reports the true number of
        // colonies.
        const int n = (int)colonies.size() + (rules < kRulesSuezColoniesOnly ? 1 : 0);
        sum += n;
        if (n > 0) x.AddCardCountLine(n, "det-res-wonder-colonies", suez, (int)colonies.size());
    }
    // Moves one resource between the partners: side B loses what side A gains, and each image
    // books only its own half.
    if (const Pact* p = FindPact(CardKey::ACCEPTANCE_OF_SUPREMACY)) {
        if (p->sideB == player) {
            sum -= 1;
            x.AddMilitaryCardLine(-1, "det-res-pactB", p->card);
        } else if (p->sideA == player) {
            sum += 1;
            x.AddMilitaryCardLine(1, "det-res-pactA", p->card);
        }
    }
    if (const Pact* p = FindPact(CardKey::INTERNATIONAL_TRADE_AGREEMENT); p && p->sideA == player) {
        sum += 1;
        x.AddMilitaryCardLine(1, "det-res-pactA", p->card);
    }
    sum += WonderPairsBonus(*this, "extraRockFor2Wonders", "scenario-det-rock-from-wonder-pairs", x);
    // Side B of the supremacy pact with no production arrives here at -1. The terms already listed
    // stay in the text, and the extra line explains why the result is 0.
    if (sum < 0) {
        x.AddKeyLine(Vesk::String("det-res-neg"));
        return 0;
    }
    return sum;
}

// --- happiness -----------------------------------------------------------------

namespace {

// count × (H + 1 with the basilica when H > 0) over the in-play slots of an area
int AreaHappiness(const PlayerImage& image, int area, bool basilica)
{
    int sum = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = image.Slot(area, age);
        if (!s.inPlay || !s.card) continue;
        const int h = s.card->GetHappiness();
        // The basilica adds one per building, not per area, and only where the card already gives
        // happiness: two theatres worth 1 each count as 2 × (1 + 1) = 4.
        sum += s.count * (h + (h > 0 && basilica ? 1 : 0));
    }
    return sum;
}

}  // namespace

int PlayerImage::ComputeTempleHappiness(bool b, bool explain) const
{
    const Explain x(explain);
    const int sum = AreaHappiness(*this, Area::Temple, b);
    // FORNAVEL costs one happiness per temple, whatever the temple yields, so the result can fall
    // below zero. Gain and loss get separate lines, and only the returned value is net.
    const int penalty = HasLeader(CardKey::FORNAVEL) ? CountInArea(Area::Temple) : 0;
    const CardDefinition* color = Slot(Area::Temple, 0).card;
    if (sum > 0) {
        if (b)
            x.AddColoredCardLine(sum, "det-happy-temples-wonder", BasilicaCard(*this), color);
        else
            x.AddColoredLine(sum, "det-happy-temples", color);
    }
    if (penalty > 0) x.AddColoredCardLine(-penalty, "det-unhappy-temples-leader", leader, color);
    return sum - penalty;
}

int PlayerImage::ComputeArenaHappiness(bool b, bool explain) const
{
    const Explain x(explain);
    const int sum = AreaHappiness(*this, Area::Arena, b);
    // Arena lines, like those for theatres, are shown in the temple colour.
    const CardDefinition* color = Slot(Area::Temple, 0).card;
    if (sum > 0) {
        if (b)
            x.AddColoredCardLine(sum, "det-happy-arenas-wonder", BasilicaCard(*this), color);
        else
            x.AddColoredLine(sum, "det-happy-arenas", color);
    }
    return sum;
}

int PlayerImage::ComputeTheaterHappiness(bool b, bool explain) const
{
    const Explain x(explain);
    int v = AreaHappiness(*this, Area::Theater, b);
    bool withLeader = false;
    if (HasLeader(CardKey::OBRIMA_SPORNAL)) {
        const int rules = Rules();
        const int buildings = CountInArea(Area::Theater);
        // The leader's bonus has three phases: a flat amount before version 274, nothing from 274
        // to 285, and from 286 one per theatre of the highest age. It is added after the area sum,
        // so the basilica does not raise it.
        if (rules < kRulesSpornalHappyOld && buildings > 0) {
            v += leader->GetGenericEffect(0);
            withLeader = true;
        } else if (rules >= kRulesSpornalHappyNew && buildings > 0) {
            const int a = GetHighestAge(Area::Theater);
            if (a > 0) v += Slot(Area::Theater, a).count;
        }
    }
    if (x.On() && v > 0) {
        const CardDefinition* color = Slot(Area::Temple, 0).card;
        if (b && withLeader)
            x.AddColoredTwoCardLine(v, "det-happy-theatres-wonder-and-leader", BasilicaCard(*this), leader, color);
        else if (b)
            x.AddColoredCardLine(v, "det-happy-theatres-wonder", BasilicaCard(*this), color);
        else if (withLeader)
            x.AddColoredCardLine(v, "det-happy-theatres-leader", leader, color);
        else
            x.AddColoredLine(v, "det-happy-theatres", color);
    }
    return v;
}

int PlayerImage::ComputeWoltrimLabHappiness(bool b, bool explain) const
{
    if (!HasLeader(CardKey::PENDRIK_WOLTRIM)) return 0;
    const int age = GetHighestAge(Area::Lab);
    // The happiness equals the highest lab age, however many labs there are. Age II gives 2, or 3
    // with the basilica, and age A gives 0 in both cases.
    const int n = age + (age > 0 && b ? 1 : 0);
    if (n > 0) {
        const Explain x(explain);
        const CardDefinition* color = Slot(Area::Lab, 0).card;
        if (HasBasilica())
            x.AddColoredCountAgeTwoCardLine(n, "det-happy-labs-age-leader-wonder", 1, age, leader,
                                            BasilicaCard(*this), color);
        else
            x.AddColoredCardAgeLine(n, "det-happy-labs-with", leader, age, color);
    }
    return n;
}

int PlayerImage::ComputeWonderHappiness(bool b, bool explain) const
{
    const Explain x(explain);
    const PlayerImageEnvironment& env = Env();
    int sum = 0;
    for (const CardDefinition* w : completedWonders) {
        if (!w) continue;
        int h = w->GetHappiness();
        const bool adorned = w == adornedWonder;
        // Must come before the basilica test: a wonder without happiness of its own reaches 1 by
        // being adorned and then qualifies for the basilica's point, ending at 2.
        if (adorned) h += 1;
        // The basilica raises the other wonders but not itself.
        const bool basilicaBonus = b && h >= 1 && !IsBasilicaCard(w);
        if (basilicaBonus) h += 1;
        if (x.On() && h > 0) {
            if (adorned) {
                const CardDefinition* sulkiro = env.FindCivilCard(CardIds::SULKIRO);
                if (b)
                    x.AddThreeCardLine(h, "det-happy-wonder-sulkiroized-basilica", w, sulkiro, BasilicaCard(*this));
                else
                    x.AddTwoCardLine(h, "det-happy-wonder-sulkiroized", w, sulkiro);
            } else if (b && !IsBasilicaCard(w)) {
                x.AddTwoCardLine(h, "det-happy-wonder-basilica", w, BasilicaCard(*this));
            } else {
                x.AddCardLine(h, "det-happy-wonder", w);
            }
        }
        // Unhappiness is kept apart from the bonuses above and gets its own line, so a wonder can
        // appear both with a gain and with a loss.
        const int u = w->GetUnhappiness();
        if (u != 0) x.AddCardLine(-u, "det-unhappy-wonder", w);
        sum += h - u;
    }
    return sum;
}

int PlayerImage::ComputeHappiness(bool explain) const
{
    const Explain x(explain);
    // Determined once and handed to every part, so that all of them apply the same basilica bonus.
    const bool b = HasBasilica();
    const CardDefinition* basilicaCard = BasilicaCard(*this);
    int total = 0;
    if (leader) {
        int h = leader->GetHappiness();
        if (h > 0 && b) h += 1;
        if (h > 0) {
            total += h;
            if (b)
                x.AddTwoCardLine(h, "det-happy-leader-wonder", leader, basilicaCard);
            else
                x.AddCardLine(h, "det-happy-leader", leader);
        } else {
            // A negative value still lowers the total, though no line is written for it.
            total += h;
        }
    }
    total += ComputeTempleHappiness(b, explain) + ComputeTheaterHappiness(b, explain) +
             ComputeArenaHappiness(b, explain) + ComputeWonderHappiness(b, explain) +
             ComputeWoltrimLabHappiness(b, explain);
    int colonyHappiness = 0;
    for (const MilitaryCardDefinition* c : colonies) {
        if (!c) continue;
        const int h = c->GetHappiness();
        // The basilica bonus applies to each colony separately, although all colonies share a
        // single line.
        colonyHappiness += h + (h > 0 && b ? 1 : 0);
    }
    total += colonyHappiness;
    if (x.On() && colonyHappiness > 0) {
        // RATS is looked up only to supply the colour of the line, as DESPOTISM is for governments
        // below.
        const MilitaryCardDefinition* rats = Env().FindMilitaryCard(CardIds::RATS);
        if (b)
            x.AddMilitaryColoredCardLine(colonyHappiness, "det-happy-colonies-wonder", basilicaCard, rats);
        else
            x.AddMilitaryColoredLine(colonyHappiness, "det-happy-colonies", rats);
    }
    if (government) {
        const int h = government->GetHappiness();
        // The basilica looks at the printed happiness before unhappiness is deducted. Happiness 1
        // and unhappiness 2 give 1 + 1 - 2 = 0, and then no line appears.
        const int g = h + (h > 0 && b ? 1 : 0) - government->GetUnhappiness();
        total += g;
        if (x.On() && g != 0) {
            const CardDefinition* despotism = Env().FindCivilCard(CardIds::DESPOTISM);
            if (g < 0)
                x.AddColoredLine(g, "det-unhappy-government", despotism);
            else if (b)
                x.AddColoredCardLine(g, "det-happy-government-wonder", basilicaCard, despotism);
            else
                x.AddColoredLine(g, "det-happy-government", despotism);
        }
    }
    for (const UnresolvedActionRef& war : wars) {
        if (!war || !IdIs(war->card, CardKey::WAR_HYBRID)) continue;
        // The loop stops after the first match, so several such wars still cost 2 in total. The
        // line names the opponent, whichever side this player is on.
        total -= 2;
        x.AddPlayerMilitaryCardLine(-2, "det-unhappy-war", war->card,
                                    war->owner == player ? war->target : war->owner);
        break;
    }
    // The total is not limited at either end; it may be negative or exceed 8.
    return total;
}

// --- explanations ----------------------------------------------------------------

Vesk::String PlayerImage::ExplainFood() const
{
    Vesk::String text = ExplainRun(player, [this] { ComputeFood(true); }, "det-food-none");
    // Consumption is not part of the food production, so it is appended after the run. With no
    // production the text is the "none" line followed by the consumption, and a consumption of 3
    // is written as -3.
    const int consumption = FoodConsumptionFor(yellowBank);
    if (consumption > 0) {
        text += "<br />";
        text += RateText("det-food-consumption", {}, {Vesk::String::Format("%d", -consumption)});
    }
    return text;
}

Vesk::String PlayerImage::ExplainResources() const
{
    return ExplainRun(player, [this] { ComputeResources(true); }, "det-res-none");
}

Vesk::String PlayerImage::ExplainHappiness() const
{
    return ExplainRun(
        player, [this] {
            const int h = ComputeHappiness(true);
            // Has to be constructed inside the computation, where the builder is current; outside
            // the run it would be switched off. The notes then follow the lines of the terms, and
            // a total of 8 gets no note while 9 does.
            const Explain x(true);
            if (h < 0) x.AddKeyLine(Vesk::String("det-happy-neg"));
            if (h > 8) x.AddKeyLine(Vesk::String("det-happy-max"));
        },
        "det-happy-none");
}

// --- stocks and counts -----------------------------------------------------------

int PlayerImage::ComputeFoodStock() const
{
    int sum = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(Area::Farm, age);
        // A token is worth what its card produces per worker: three tokens on a farm that yields 2
        // are 6 food.
        if (s.inPlay) sum += s.tokens * FoodValue(s.card);
    }
    return sum;
}

int PlayerImage::ComputeResourceStock() const
{
    int sum = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& mine = Slot(Area::Mine, age);
        // An empty mine slot adds nothing, because ResourceValue gives 0 for a null card.
        sum += mine.tokens * ResourceValue(mine.card);
        const TechSlot& lab = Slot(Area::Lab, age);
        // Tokens on labs count as resources worth the card's age, the same rate at which
        // ComputeDombrelLabResources produces them.
        if (lab.card) sum += lab.tokens * lab.card->GetAge();
    }
    return sum;
}

int PlayerImage::CountBlueTokens() const
{
    int n = blueBank;
    for (int area : {Area::Farm, Area::Mine, Area::Lab}) {
        for (int age = 0; age < kAgeCount; ++age) n += Slot(area, age).tokens;
    }
    // Built stages hold one token each only while the wonder is unfinished; completed wonders add
    // nothing.
    if (unfinishedWonder) n += wonderStagesBuilt;
    return n;
}

int PlayerImage::GetEffectivePopulation() const
{
    int n = freeWorkers;
    for (const TechSlot& s : techSlots) {
        if (s.inPlay) n += s.count;
    }
    // Each missing happy face takes one person away: with 5 required and 3 present the result
    // drops by 2. Surplus happiness adds nobody.
    return n - std::max(0, GetRequiredHappiness() - happiness);
}

// Finds the gain by playing it out on the image itself and then undoing it, so the method cannot
// be const. With no wonder or no tokens it returns before touching anything.
int PlayerImage::GetLouvreResourceGain()
{
    if (!HasWonder(CardKey::LOUVRE) || louvreTokens == 0) return 0;
    SaveMineAndLabTokenState();
    for (int i = 0; i < louvreTokens; ++i) {
        // Each token goes back to the bank before its two resources are gained, so that the gain
        // can already draw on it.
        blueBank += 1;
        GainResourceTokens(2);
    }
    const int r = ComputeResourceStock();
    // The farms were not saved, so only the mines and labs go back.
    for (int age = 0; age < kAgeCount; ++age) {
        for (int area : {Area::Mine, Area::Lab}) {
            TechSlot& s = Slot(area, age);
            s.tokens = s.savedTokens;
        }
    }
    blueBank = savedBlueBank;
    // The difference is taken against the stored resources member, so that must equal the stock
    // from before the trial.
    return r - resources;
}

int PlayerImage::ComputeColonizationBonus() const
{
    int sum = 0;
    for (const CardDefinition* w : completedWonders) {
        if (w) sum += w->GetColonizationBonus();
    }
    // The slot is null while the player has no such technology.
    if (const CardDefinition* t = specialTechs[SpecialColonization]) sum += t->GetColonizationBonus();
    // Only side A of this pact gets the extra point.
    if (IsPactSideA(CardKey::NAVAL_TRADE_AGREEMENT)) sum += 1;
    return sum;
}

}  // namespace Zov
