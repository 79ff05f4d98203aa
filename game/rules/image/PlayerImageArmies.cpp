// The armies a tactic forms from the units on the board, their strength,
// and the unit strength that colonisation and defence read.
#include <algorithm>

#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImageExplain.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

namespace {

// The second tactic value does double duty: some values mark the tactic as age-dependent, all
// others are the strength of an old army. The pointer is read unchecked, so callers rule out null
// first.
bool IsAgeDependent(const MilitaryCardDefinition* tactic)
{
    return IsAgeDependentTacticValue(tactic->GetTacticSecondValue());
}

// Clears the leader for an inner computation that must apply no leader rule;
// the leader is back on every return path.
class LeaderAside {
public:
    // Both members are set before the body runs, so the old leader is saved before the field is
    // cleared.
    explicit LeaderAside(PlayerImage& image) : m_image(image), m_leader(image.leader) { image.leader = nullptr; }
    ~LeaderAside() { m_image.leader = m_leader; }
    // A copy would write the leader back a second time, possibly after someone had set a new one.
    LeaderAside(const LeaderAside&) = delete;
    LeaderAside& operator=(const LeaderAside&) = delete;

private:
    PlayerImage& m_image;
    const CardDefinition* m_leader;
};

}  // namespace

// Fills one of two layouts. For an age-dependent tactic the columns are unit ages. Otherwise
// column 0 holds all units of a type and column 1 only the modern ones among them, so column 1
// never exceeds column 0; the later subtractions of modern from all rely on that.
void PlayerImage::BuildUnitTable(const MilitaryCardDefinition* t, int mode, UnitTable& table) const
{
    // Clearing first lets a caller reuse one table for several tactics, and leaves it empty for a
    // null tactic.
    table = UnitTable();
    if (!t) return;
    const bool byAge = IsAgeDependent(t);
    const int tacticAge = t->GetAge();
    for (int g = 0; g < kAgeCount; ++g) {
        for (int type = 0; type < 3; ++type) {
            const TechSlot& s = Slot(Area::Infantry + type, g);
            if (!s.inPlay) continue;
            const int u = s.GetCount(mode);
            if (byAge) {
                table.units[type][g] += u;
            } else {
                table.units[type][0] += u;
                // A unit is modern when it is at most one age behind the tactic. For a tactic of
                // age 2, units of age 1 give 1 and pass, units of age 0 give 2 and stay in column
                // 0 only.
                if (tacticAge - g < 2) table.units[type][1] += u;
            }
        }
    }
    // Air units are read from the age 3 slot alone and kept apart from the columns, because they
    // double armies instead of forming them.
    table.air = Slot(Area::AirForce, 3).GetCount(mode);
    // Row 3 holds the workers on farms, which may stand in for units under this leader. Only the
    // branch of FormArmiesPlain for tactics that are not age-dependent reads it.
    if (HasLeader(CardKey::HORMAK)) {
        const bool farmsAsAgeA = Rules() >= kRulesHeskuPlus;
        for (int g = 0; g < kAgeCount; ++g) {
            const TechSlot& s = Slot(Area::Farm, g);
            if (!s.inPlay) continue;
            const int u = s.GetCount(mode);
            table.units[3][0] += u;
            // From kRulesHeskuPlus on a farm counts as age 0 whatever its card. With a tactic of
            // age 2, a farm of age 2 then gives 2 and is old; under earlier rules it gives 0 and
            // is modern.
            const int d = farmsAsAgeA ? tacticAge : tacticAge - g;
            if (!byAge && d < 2) table.units[3][1] += u;
        }
    }
}

// Applies the two leaders that change how units combine, but not OBRIMA_SPORNAL, whom FormArmies
// handles by calling this on altered tables. For a tactic that is not age-dependent, count[1] is
// the modern part of count[0], not an addition to it.
void PlayerImage::FormArmiesPlain(const MilitaryCardDefinition* t, const UnitTable& table, Armies& armies) const
{
    armies = Armies();
    if (!t) return;
    const bool tarvush = HasLeader(CardKey::TARVUSH_UDRIM);
    if (IsAgeDependent(t)) {
        // Two units make an army, and an odd one drops to the next lower age. With 3 units of age
        // 3, 2 of age 2 and 1 of age 1, each of these ages gets one army and nothing is left. The
        // loop must run from the top, since a unit may only serve in an army of its own age or
        // below.
        int carry = 0;
        for (int age = 3; age >= 0; --age) {
            const int u = table.units[1][age] + (tarvush ? table.units[0][age] : 0) + carry;
            armies.count[age] = u / 2;
            carry = u % 2;
        }
        // Air units go to the highest ages first, where doubling an army is worth most.
        int airLeft = table.air;
        for (int age = 3; age >= 0; --age) {
            armies.air[age] = std::min(armies.count[age], airLeft);
            airLeft -= armies.air[age];
        }
        return;
    }
    const bool hormak = HasLeader(CardKey::HORMAK);
    const int req[3] = {t->GetTacticRequirement(0), t->GetTacticRequirement(1), t->GetTacticRequirement(2)};
    for (int col = 0; col < 2; ++col) {
        // A high start for the minimum, lowered by each type the tactic requires. Types without a
        // requirement are skipped, which also avoids dividing by zero.
        int n = 999;
        const int inf = table.units[0][col];
        const int cav = table.units[1][col];
        const int art = table.units[2][col];
        const int farm = table.units[3][col];
        for (int type = 0; type < 3; ++type) {
            if (req[type] <= 0) continue;
            int units = table.units[type][col];
            // Each type is first tested as if it could have all the farms; the joint limit after
            // the loop stops the same farm from serving twice.
            if (hormak && type != 1) units += farm;
            // Infantry may fill cavalry places but not the reverse, as infantry has already been
            // tested on its own. A tactic of 1 and 1 with 3 infantry and 1 cavalry gives min(3, 4
            // / 2) = 2 armies instead of 1.
            if (tarvush && type == 1 && req[0] + req[1] > 0) {
                n = std::min(n, (inf + cav) / (req[0] + req[1]));
                continue;
            }
            n = std::min(n, units / req[type]);
        }
        // With a requirement of 1 infantry and 1 artillery, and 1 infantry, 1 artillery and 2
        // farms, each type alone would allow 3 armies, but the 4 units together make only 2.
        if (hormak && req[0] + req[2] > 0) n = std::min(n, (inf + art + farm) / (req[0] + req[2]));
        armies.count[col] = n;
    }
    // Both entries draw on the same air units: air[1] is the part of air[0] that flies with modern
    // armies. With counts 3 and 1 and 2 air units they become 2 and 1, so one air unit is left for
    // an old army.
    armies.air[0] = std::min(armies.count[0], table.air);
    armies.air[1] = std::min(armies.count[1], table.air);
}

// An army with an air unit is worth double, which the sums express by adding the air count to the
// army count. The improvement raises every army's value, so it is doubled along with it.
int PlayerImage::ValueArmies(const MilitaryCardDefinition* t, int improved, const Armies& a) const
{
    if (!t) return 0;
    const int strengthA = t->GetTacticStrength() + improved;
    if (IsAgeDependent(t)) {
        int s = 0;
        for (int g = 0; g < kAgeCount; ++g) s += (a.count[g] + a.air[g]) * (strengthA + g);
        return s;
    }
    const int strengthB = t->GetTacticSecondValue() + improved;
    const int all = a.count[0], modern = a.count[1], airAll = a.air[0], airModern = a.air[1];
    // With 3 armies of which 1 is modern, air counts 2 and 1, and strengths 5 modern and 3 old,
    // this is (3 - 1 + 2 - 1) * 3 + (1 + 1) * 5 = 19.
    return (all - modern + airAll - airModern) * strengthB + (modern + airModern) * strengthA;
}

// The entry point for all strength computations here. Under OBRIMA_SPORNAL it tries one extra unit
// per type and keeps the best formation; if the table has no unit to add to, the armies stay
// empty.
void PlayerImage::FormArmies(const MilitaryCardDefinition* t, int improved, const UnitTable& table, Armies& armies)
{
    if (!t || !HasLeader(CardKey::OBRIMA_SPORNAL)) {
        FormArmiesPlain(t, table, armies);
        return;
    }
    // OBRIMA_SPORNAL adds the one unit that helps most. The inner formation
    // applies no leader rule, which holds while he is the leader.
    armies = Armies();
    // Records the type that received the extra unit, -1 for none. Each call under this leader
    // overwrites it, so it describes the last tactic evaluated, which need not be the one in play.
    spornalScratch = -1;
    // Lower than a score of 0, so the first trial is accepted even if it forms no army.
    int best = -999;
    const bool byAge = IsAgeDependent(t);
    // Before kRulesBelvamorDefence the extra unit may also be an air unit, candidate 3.
    const int candidates = Rules() < kRulesBelvamorDefence ? 4 : 3;
    for (int type = 0; type < candidates; ++type) {
        UnitTable trial = table;
        if (type == 3) {
            if (table.air <= 0) continue;
            trial.air += 1;
        } else if (byAge) {
            // The extra unit joins the highest age at which this type already has one; a type
            // without units is no candidate.
            int age = 3;
            while (age >= 0 && table.units[type][age] == 0) --age;
            if (age < 0) continue;
            trial.units[type][age] += 1;
        } else if (table.units[type][1] > 0) {
            // A modern unit belongs to both columns. Raising column 1 alone could make modern
            // armies outnumber all armies.
            trial.units[type][1] += 1;
            trial.units[type][0] += 1;
        } else if (table.units[type][0] > 0) {
            trial.units[type][0] += 1;
        } else {
            continue;
        }
        Armies formed;
        FormArmiesPlain(t, trial, formed);
        const int score = ValueArmies(t, improved, formed);
        // On a tie the lower type stays chosen.
        if (score > best) {
            best = score;
            armies = formed;
            spornalScratch = type;
        }
    }
}

// Forms the armies once and uses them for both the explanation and the result, so the explained
// lines add up to the returned strength.
int PlayerImage::ComputeTacticStrength(const MilitaryCardDefinition* t, int improved, const UnitTable& table,
                                       bool explain)
{
    if (!t) return 0;
    Armies armies;
    FormArmies(t, improved, table, armies);
    const Explain x(explain);
    if (x.On()) ExplainArmies(t, improved, armies);
    return ValueArmies(t, improved, armies);
}

// One line per kind of army the strength counts; each line's count is the
// number of armies it values.
void PlayerImage::ExplainArmies(const MilitaryCardDefinition* t, int improved, const Armies& a) const
{
    const Explain x(true);
    const CardDefinition* airCard = Env().FindCivilCardByKind(BuildingAirForces, 3);
    const int strengthA = t->GetTacticStrength() + improved;
    if (IsAgeDependent(t)) {
        // Each age gives up to two lines, and their sum v * (2 * air + count - air) equals the v *
        // (count + air) of ValueArmies.
        for (int g = 3; g >= 0; --g) {
            const int v = strengthA + g;
            if (a.air[g] > 0)
                x.AddCountMilitaryCardCardAgeLine(v * a.air[g] * 2, "det-str-tactic-age-dependent-air", a.air[g], t,
                                                  airCard, g);
            if (a.count[g] > a.air[g])
                x.AddCountMilitaryCardAgeLine(v * (a.count[g] - a.air[g]), "det-str-tactic-age-dependent",
                                              a.count[g] - a.air[g], t, g);
        }
        return;
    }
    const int strengthB = t->GetTacticSecondValue() + improved;
    const CardDefinition* hesku = improved ? Env().FindCivilCard(CardIds::HESKU_VORLU) : nullptr;
    const int all = a.count[0], modern = a.count[1], airModern = a.air[1];
    if (airModern > 0) {
        if (improved)
            x.AddCountMilitaryCardTwoCardLine(strengthA * airModern * 2, "det-str-tactic-hesku-air", airModern, t,
                                              airCard, hesku);
        else
            x.AddCountMilitaryCardCardLine(strengthA * airModern * 2, "det-str-tactic-air", airModern, t, airCard);
    }
    if (modern > airModern) {
        const int n = modern - airModern;
        if (improved)
            x.AddCountMilitaryCardCardLine(strengthA * n, "det-str-tactic-hesku", n, t, hesku);
        else
            x.AddCountMilitaryCardLine(strengthA * n, "det-str-tactic", n, t);
    }
    // What remains after the modern armies took their air units. With 4 armies, 2 modern, and air
    // counts 3 and 2, one old army has air and one has none.
    const int oldAir = a.air[0] - airModern;
    const int old = all - modern - oldAir;
    if (oldAir > 0)
        x.AddCountMilitaryCardCardLine(strengthB * oldAir * 2, "det-str-tactic-old-air", oldAir, t, airCard);
    if (old > 0) x.AddCountMilitaryCardLine(strengthB * old, "det-str-tactic-old", old, t);
}

int PlayerImage::GetTacticStrength(int mode, bool explain)
{
    if (!tactic) return 0;
    UnitTable table;
    BuildUnitTable(tactic, mode, table);
    return ComputeTacticStrength(tactic, tacticImproved ? 1 : 0, table, explain);
}

// The strength without leader effects. Only the three leaders that alter the unit table or the
// formation need to be set aside; for others the ordinary result is already plain.
int PlayerImage::GetPlainTacticStrength(int mode)
{
    if (HasLeader(CardKey::TARVUSH_UDRIM) || HasLeader(CardKey::HORMAK) || HasLeader(CardKey::OBRIMA_SPORNAL)) {
        // It must be a named object: it lives until the strength has been computed, while a
        // temporary would restore the leader at once.
        LeaderAside aside(*this);
        return GetTacticStrength(mode, false);
    }
    return GetTacticStrength(mode, false);
}

// Values any tactic as if it were in play. The improvement comes from the caller, not from the
// player's own tactic state.
int PlayerImage::GetTacticStrengthOf(const MilitaryCardDefinition* t, int improved, int mode, bool explain)
{
    if (!t) return 0;
    UnitTable table;
    BuildUnitTable(t, mode, table);
    return ComputeTacticStrength(t, improved, table, explain);
}

std::vector<int> PlayerImage::GetUnitsMissingForArmy(const MilitaryCardDefinition* t, const UnitTable& table,
                                                     const Armies& armies) const
{
    if (!t) return {};
    const int columns = IsAgeDependent(t) ? 4 : 2;
    std::vector<int> missing(columns, 0);
    const bool tarvush = HasLeader(CardKey::TARVUSH_UDRIM);
    const int req[3] = {t->GetTacticRequirement(0), t->GetTacticRequirement(1), t->GetTacticRequirement(2)};
    for (int c = 0; c < columns; ++c) {
        const int next = armies.count[c] + 1;
        int infantryShort = 0;
        for (int type = 0; type < 3; ++type) {
            int need = req[type] * next;
            int have = table.units[type][c];
            if (tarvush && type == 1) {
                need = next * (req[0] + req[1]);
                have = table.units[1][c] + table.units[0][c] - infantryShort;
            }
            if (have < need) {
                missing[c] += need - have;
                if (type == 0) infantryShort = need - have;
            }
        }
    }
    return missing;
}

// Sums from the first infantry slot to the end of the array, so it depends on the unit areas being
// the last ones in the slot order.
int PlayerImage::ComputeUnitStrength(int mode) const
{
    int sum = 0;
    for (int i = SlotIndex(Area::Infantry, 0); i < kSlotCount; ++i) {
        const TechSlot& s = techSlots[i];
        if (s.card && s.inPlay) sum += s.GetCount(mode) * s.card->GetStrength();
    }
    return sum;
}

// Lists one value per army, doubled for an army with air, so the list sums to what ValueArmies
// returns. With the counts 3 and 1, air 2 and 1, strengths 5 and 3, it is 10, 6, 3. The
// age-dependent list runs by rising age and is not sorted by value.
std::vector<int> PlayerImage::GetTacticArmies(int mode) const
{
    std::vector<int> values;
    if (!tactic) return values;
    // The formation only touches the OBRIMA_SPORNAL scratch.
    PlayerImage& self = const_cast<PlayerImage&>(*this);
    UnitTable table;
    BuildUnitTable(tactic, mode, table);
    const int improved = tacticImproved ? 1 : 0;
    Armies a;
    self.FormArmies(tactic, improved, table, a);
    const int strengthA = tactic->GetTacticStrength() + improved;
    if (IsAgeDependent(tactic)) {
        for (int g = 0; g < kAgeCount; ++g) {
            for (int i = 0; i < a.air[g]; ++i) values.push_back(2 * (strengthA + g));
            for (int i = 0; i < a.count[g] - a.air[g]; ++i) values.push_back(strengthA + g);
        }
        return values;
    }
    const int strengthB = tactic->GetTacticSecondValue() + improved;
    const int all = a.count[0], modern = a.count[1], airAll = a.air[0], airModern = a.air[1];
    for (int i = 0; i < airModern; ++i) values.push_back(2 * strengthA);
    for (int i = 0; i < airAll - airModern; ++i) values.push_back(2 * strengthB);
    for (int i = 0; i < modern - airModern; ++i) values.push_back(strengthA);
    for (int i = 0; i < all - modern - (airAll - airModern); ++i) values.push_back(strengthB);
    return values;
}

// Returns how much strength the best available tactic would add to the current one. The gain is 0
// and the card null if a tactic was already played or nothing is strictly stronger.
int PlayerImage::FindBestTacticGain(const MilitaryCardDefinition** card, bool* fromHand)
{
    const MilitaryCardDefinition* bestCard = nullptr;
    bool bestFromHand = false;
    int gain = 0;
    if (!tacticPlayed) {
        const int base = tactic ? GetTacticStrength(UnitSelection::All, false) : 0;
        int best = base;
        UnitTable table;
        // A tactic from the hand takes one military action, a common one two, so with a single
        // action only the hand is searched.
        if (militaryActions >= 1) {
            for (const MilitaryHandEntry& e : militaryHand) {
                if (!e.card || e.card->GetType() != MilitaryTactic) continue;
                BuildUnitTable(e.card, UnitSelection::All, table);
                const int s = ComputeTacticStrength(e.card, 0, table, false);
                // Only a strict gain counts. From a base of 4, a hand card worth 6 is chosen, and
                // a common tactic also worth 6 does not displace it.
                if (s > best) {
                    best = s;
                    bestCard = e.card;
                    bestFromHand = true;
                }
            }
        }
        if (militaryActions >= 2) {
            const PlayerImageEnvironment& env = Env();
            const int n = env.GetCommonTacticCount();
            for (int i = 0; i < n; ++i) {
                bool improved = false;
                const MilitaryCardDefinition* common = env.GetCommonTactic(i, &improved);
                if (!common) continue;
                BuildUnitTable(common, UnitSelection::All, table);
                const int s = ComputeTacticStrength(common, improved ? 1 : 0, table, false);
                if (s > best) {
                    best = s;
                    bestCard = common;
                    bestFromHand = false;
                }
            }
        }
        gain = best - base;
    }
    // Both outputs are optional, and are written even without a gain, so the caller never reads a
    // stale card.
    if (card) *card = bestCard;
    if (fromHand) *fromHand = bestFromHand;
    return gain;
}

}  // namespace Zov
