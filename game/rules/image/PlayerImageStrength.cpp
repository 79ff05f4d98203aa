// Military strength: the units, the current tactic's armies and every leader,
// wonder, colony, pact and scenario term, with their "det-" lines.
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageExplain.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

// Builds the total term by term and, with explain on, writes a line for a term right where it is
// added. The mode reaches only the unit counts and the unit table; cards, colonies and pacts count
// the same in every mode. The method is not const because the leader is taken out for a moment
// further down.
int PlayerImage::ComputeStrength(bool explain, int mode)
{
    const Explain x(explain);
    const PlayerImageEnvironment& env = Env();
    int total = 0;

    // Units, counted per kind (infantry, cavalry, artillery, air force)
    int units[4] = {};
    int unitSum = 0;
    for (int area = Area::Infantry; area <= Area::AirForce; ++area) {
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& s = Slot(area, age);
            // An age without a card, or one not in play, gives neither strength nor a unit count.
            // The leader and wonder terms below that read units therefore leave it out too.
            if (!s.card || !s.inPlay) continue;
            const int u = s.GetCount(mode);
            unitSum += u * s.card->GetStrength();
            units[area - Area::Infantry] += u;
        }
    }
    const int allUnits = units[0] + units[1] + units[2] + units[3];
    total += unitSum;
    // allUnits is only the count shown in the text; the value of the line is the sum of count
    // times card strength. Two units of strength 1 and one of strength 3 show 5 for 3 units.
    if (unitSum > 0) x.AddColoredCountLine(unitSum, "det-str-units", allUnits, Slot(Area::Infantry, 0).card);

    // The current tactic's armies
    UnitTable table;
    BuildUnitTable(tactic, mode, table);
    const int improved = tacticImproved ? 1 : 0;
    const int t = ComputeTacticStrength(tactic, improved, table, explain);
    total += t;
    // Finds the leader's share of the army strength by computing it again without him. This serves
    // the text alone, so it is skipped when no explanation is wanted, and the total keeps t. With
    // t = 10 and t0 = 6 the line names a share of 4.
    if (x.On() && HasLeader(CardKey::OBRIMA_SPORNAL)) {
        const CardDefinition* spornal = leader;
        leader = nullptr;
        // Explain is false here, or the army lines would be written a second time.
        const int t0 = ComputeTacticStrength(tactic, improved, table, false);
        // The leader must be back before the code goes on, as the name just below and the leader
        // terms further down read this field.
        leader = spornal;
        const Vesk::String name = spornal->GetColoredName();
        if (t0 == t)
            x.AddIndentedText(RateText("det-str-tactic-spornal-none", {}, {name}));
        else
            x.AddIndentedText(RateText("det-str-tactic-spornal-doubles", {spornalScratch, t - t0}, {name}));
    }

    // The wall gives one point for each infantry and artillery unit: 3 infantry, 2 cavalry and 1
    // artillery give 4. Any strength of the card itself comes in separately with the completed
    // wonders.
    if (const CardDefinition* wall = [this] {
            for (const CardDefinition* w : completedWonders)
                if (IdIs(w, CardKey::GREAT_WALL)) return w;
            return (const CardDefinition*)nullptr;
        }()) {
        const int v = units[0] + units[2];
        total += v;
        x.AddCardTwoCountLine(v, "det-str-wall", wall, units[0], units[2]);
    }
    if (HasLeader(CardKey::VORDANIK_THE_GREAT)) {
        total += allUnits;
        x.AddCardCountLine(allUnits, "det-str-vordanik", leader, allUnits);
    }
    // Counts the kinds present, not the units, at two points a kind: 3 infantry and 1 artillery
    // are two kinds and give 4, and the maximum is 8.
    if (HasLeader(CardKey::KEMBRALT_HORVANTE) || HasLeader(CardKey::KEMBRALT_HORVANTE_2)) {
        int kinds = 0;
        for (int k = 0; k < 4; ++k) kinds += units[k] > 0 ? 1 : 0;
        total += 2 * kinds;
        if (kinds != 0) x.AddCardCountLine(2 * kinds, "det-str-kembralt", leader, kinds);
    }
    if (HasLeader(CardKey::IRMESTA_OF_TULM)) total += ComputeIrmestaStrength(explain);
    // Having the leader is not enough; the two points count only while tovarikState is 1.
    if (HasLeader(CardKey::TOVARIK) && tovarikState == 1) {
        total += 2;
        x.AddCardLine(2, "det-str-tovarik", leader);
    }
    for (const CardDefinition* special : specialTechs) {
        if (!special) continue;
        const int v = special->GetStrength();
        total += v;
        // The value is added whatever its sign, but only a positive one gets a line. Colonies,
        // wonders and the government follow the same pattern.
        if (v > 0) x.AddCardLine(v, "det-str-card", special);
    }
    total += ComputeArenaStrength(explain);
    for (const MilitaryCardDefinition* colony : colonies) {
        if (!colony) continue;
        const int v = colony->GetStrength();
        total += v;
        if (v > 0) x.AddMilitaryCardLine(v, "det-str-colony", colony);
    }
    for (const CardDefinition* w : completedWonders) {
        if (!w) continue;
        const int v = w->GetStrength();
        total += v;
        if (v > 0) x.AddCardLine(v, "det-str-wonder", w);
    }
    if (leader) {
        // For this one leader the strength comes from the environment, which is asked by player,
        // and not from the card.
        const int s = IdIs(leader, CardKey::DICTATOR) ? env.GetDictatorStrength(player) : leader->GetStrength();
        total += s;
        if (s > 0)
            x.AddCardLine(s, "det-str-leader", leader);
        else if (IdIs(leader, CardKey::BELVAMOR))
            x.AddCardLine(leaderCounter, "det-str-leader", leader);  // shown, not added
    }
    if (government) {
        const int v = government->GetStrength();
        total += v;
        if (v > 0) x.AddCardLine(v, "det-str-card", government);
    }
    if (!pacts.empty()) {
        // This pact pays without a look at the sides, unlike the next one, which pays only when
        // this player is side B.
        if (const Pact* p = FindPact(CardKey::MILITARY_ALLIANCE)) {
            total += 3;
            x.AddPlayerMilitaryCardLine(3, "det-str-pact", p->card, p->GetPartner(player));
        }
        if (const Pact* p = FindPact(CardKey::PROMISE_OF_MILITARY_PROTECTION); p && p->sideB == player) {
            total += 4;
            x.AddPlayerMilitaryCardLine(4, "det-str-pactB", p->card, p->GetPartner(player));
        }
    }
    const int bonus = env.GetScenarioStrengthBonus(player);
    total += bonus;
    // A negative bonus gets its line as well, so the test is for nonzero and not for positive. The
    // start setting only picks the wording; the amount comes from the environment.
    if (bonus != 0) {
        x.AddLine(bonus, HasStartSetting("bonusStrength") ? "det-str-scenario" : "det-str-scenario-dynamic");
    }
    if (HasStartSetting("strengthPerUrban")) {
        int n = 0;
        // Walks the area numbers from Lab to Arena, both included, so the count depends on the
        // order of the Area values.
        for (int area = Area::Lab; area <= Area::Arena; ++area) n += CountInArea(area);
        total += n;
        x.AddColoredCountLine(n, "det-str-scenario-urban", n, Slot(Area::Lab, 0).card);
    }
    if (HasStartSetting("strengthPerUnit")) {
        int n = 0;
        for (int area = Area::Infantry; area <= Area::AirForce; ++area) {
            for (int age = 0; age < kAgeCount; ++age) n += Slot(area, age).GetCount(mode);
        }
        total += n;
        x.AddColoredCountLine(n, "det-str-scenario-units", n, Slot(Area::Infantry, 0).card);
    }
    // Only the final sum is held at zero. Units worth 2 with a bonus of -5 return 0, while the
    // lines still show 2 and -5.
    return std::max(total, 0);
}

// Turns happiness into strength: that of the temples in play, times their count, plus that of the
// government. With the basilica, two temples of happiness 1 give 2 * (1 + 1) = 4 and a government
// of happiness 1 gives 2, so 6 in all.
int PlayerImage::ComputeIrmestaStrength(bool explain) const
{
    const bool basilica = HasBasilica();
    int temples = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(Area::Temple, age);
        if (s.inPlay && s.card) temples += s.count * (s.card->GetHappiness() + (basilica ? 1 : 0));
    }
    int gov = government ? government->GetHappiness() : 0;
    // The extra point needs a government that already has happiness; one with none stays at 0.
    // Temples get theirs without such a test.
    if (gov > 0 && basilica) gov += 1;
    const int result = temples + gov;
    const Explain x(explain);
    if (x.On() && result >= 1) {
        const CardDefinition* color = Slot(Area::Temple, 0).card;
        const CardDefinition* basilicaCard = BasilicaCard(*this);
        // The wording depends on which of the two sources gave something. The case order matters
        // only for the text, since result is already fixed.
        if (temples > 0 && gov <= 0) {
            if (basilica)
                x.AddColoredTwoCardLine(result, "det-str-irmesta-temples-basilica", leader, basilicaCard, color);
            else
                x.AddColoredCardLine(result, "det-str-irmesta-temples", leader, color);
        } else if (temples <= 0 && gov > 0) {
            if (basilica)
                x.AddThreeCardLine(result, "det-str-irmesta-gov", leader, government, basilicaCard);
            else
                x.AddTwoCardLine(result, "det-str-irmesta-gov", leader, government);
        } else if (temples > 0 && gov > 0) {
            if (basilica)
                x.AddColoredThreeCardLine(result, "det-str-irmesta-both-basilica", leader, government, basilicaCard,
                                          color);
            else
                x.AddColoredTwoCardLine(result, "det-str-irmesta-temples", leader, government, color);
        }
    }
    return result;
}

// Adds the arenas in play and the leader's bonus for labs. The caller adds the returned sum once,
// so the lines written here explain parts of that one amount.
int PlayerImage::ComputeArenaStrength(bool explain) const
{
    const Explain x(explain);
    int sum = 0;
    const CardDefinition* color = nullptr;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(Area::Arena, age);
        if (!s.inPlay || !s.card) continue;
        sum += s.count * s.card->GetStrength();
        // Ends as the card of the highest age in play. A positive sum must have come from a slot
        // that passed the test above, so color is set whenever the arena line is written.
        color = s.card;
    }
    if (sum > 0) x.AddColoredLine(sum, "det-str-arenas", color);
    if (HasLeader(CardKey::ESTRIVA_LOSKENDE)) {
        // The age itself is the bonus and is added once, however many labs there are: a highest
        // age of 2 adds 2.
        const int v = GetHighestAge(Area::Lab);
        sum += v;
        if (v > 0) x.AddColoredCardAgeLine(v, "det-str-labs-with", leader, v, Slot(Area::Mine, 0).card);
    }
    return sum;
}

// Runs the full computation for its lines and drops the number it returns. All units are selected,
// so the text matches a ComputeStrength call with that same mode.
Vesk::String PlayerImage::ExplainStrength()
{
    return ExplainRun(player, [this] { ComputeStrength(true, UnitSelection::All); }, "det-str-none");
}

}  // namespace Zov
