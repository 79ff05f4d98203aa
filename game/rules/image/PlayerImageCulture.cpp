// Culture and science per turn from the cards in play, with every leader,
// wonder, pact and scenario rule that changes the sum, and their "det-"
// explanation lines.
#include <algorithm>

#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageExplain.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/PlayerSession.h"

namespace Zov {

using namespace image_detail;

namespace {

// Rules versions of the culture and science rules
constexpr int kRulesCultureFloor = 244;      // a negative culture rate becomes 0
// Each threshold from here down is the first version under the changed rule: the code tests with <
// or >=, so a game at exactly that version already plays the new way. Moving a number changes the
// scores of games running under the versions in between.
constexpr int kRulesLouvreGeneric = 266;     // LOUVRE's culture per token from its card
constexpr int kRulesPradoletArenas = 272;    // PRADOLET: arena buildings instead of the highest age
constexpr int kRulesSpornalCompare = 273;    // OBRIMA_SPORNAL: highest theatre compared between players
constexpr int kRulesHormakNoCulture = 280;   // HORMAK's armies give no culture (until 286)
constexpr int kRulesPradoletDouble = 281;    // PRADOLET: two per arena building
constexpr int kRulesRework = 286;            // ROMAN_ROADS 2, HORMAK again, OBRIMA_SPORNAL own theatre

// Returns a card, not a colour: a lab card stands in for the shared colour in the explanation
// lines of labs, libraries, theatres and most arena terms.
const CardDefinition* UrbanColor() { return Env().FindCivilCardByKind(BuildingLab, 0); }

}  // namespace

int PlayerImageEnvironment::GetSessionAge() const { return GetPlayerSession().GetCurrentAge(); }

// Scenario bonus paid per full pair of completed wonders. Integer division drops an odd one: five
// wonders make two pairs, so an option value of 3 gives 6. ComputeWonderCulture and ComputeScience
// share it with different option names.
int image_detail::WonderPairsBonus(const PlayerImage& image, const char* option, const char* key, const Explain& x)
{
    const PlayerImageEnvironment& env = Env();
    const int pairs = (int)image.completedWonders.size() / 2;
    if (!env.HasOption(option) || pairs <= 0) return 0;
    const int value = env.GetOption(option) * pairs;
    // The pairs test above guarantees at least two entries, so reading the first wonder is in
    // range.
    x.AddColoredCountLine(value, key, pairs, image.completedWonders[0]);
    return value;
}

// Accepts null and matches either version of the card. The wonder loops use it to keep the
// basilica from raising its own happiness.
bool image_detail::IsBasilicaCard(const CardDefinition* w)
{
    return w && (w->GetBaseId() == CardIds::ST_PETERS_BASILICA || w->GetBaseId() == CardIds::ST_PETERS_BASILICA_2);
}

const CardDefinition* image_detail::BasilicaCard(const PlayerImage& image)
{
    const CardDefinition* w = image.FindCompletedWonder(CardKey::ST_PETERS_BASILICA);
    return w ? w : image.FindCompletedWonder(CardKey::ST_PETERS_BASILICA_2);
}

// Holding either version is enough, and the answer is a plain yes or no, so the happiness bonus it
// unlocks never counts twice.
bool PlayerImage::HasBasilica() const
{
    return HasWonder(CardKey::ST_PETERS_BASILICA) || HasWonder(CardKey::ST_PETERS_BASILICA_2);
}

// --- culture -------------------------------------------------------------------

int PlayerImage::ComputeTempleCulture(bool explain) const
{
    // The flag only decides whether lines are written. The sum takes the same path either way, so
    // the explanation cannot drift from the real rate.
    const Explain x(explain);
    const bool ormestil = HasLeader(CardKey::ORMESTIL);
    const bool basilica = HasBasilica();
    int sum = 0, extra = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(Area::Temple, age);
        if (!s.inPlay || !s.card) continue;
        sum += s.count * s.card->GetCulture();
        // ORMESTIL turns happiness into culture, with one more per building under the basilica.
        // Two temples with culture 1 and happiness 2 give sum 2 and extra 2 * (2 + 1) = 6, so 8 in
        // total.
        if (ormestil) extra += s.count * (s.card->GetHappiness() + (basilica ? 1 : 0));
    }
    int total = sum + extra;
    bool withLeader = false;
    // One point for having any temple at all, not one per temple. The same rule repeats for
    // libraries, theatres, labs and arenas.
    if (HasLeader(CardKey::SERRAVIN) && CountInArea(Area::Temple) > 0) {
        total += 1;
        withLeader = true;
    }
    if (x.On() && total > 0) {
        const CardDefinition* color = Env().FindCivilCardByKind(BuildingTemple, 0);
        if (withLeader)
            x.AddColoredCardLine(total, "det-cult-temples-with", leader, color);
        else
            x.AddColoredLine(total, "det-cult-temples", color);
        // Breaks out a share that the total above already contains; it is not a further addition.
        x.AddAdditionCardLine(extra, basilica);
    }
    return total;
}

// Printed culture per building plus leader terms of three shapes: FORNAVEL pays per library,
// SERRAVIN once if there is a library, and YORL_DRAVOK by the highest library age.
int PlayerImage::ComputeLibraryCulture(bool explain) const
{
    const Explain x(explain);
    const bool fornavel = HasLeader(CardKey::FORNAVEL);
    int total = 0;
    // Only selects the wording of the line, so that the leader is named when one of these rules
    // applied.
    bool withLeader = false;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(Area::Library, age);
        if (!s.inPlay || !s.card) continue;
        total += s.count * s.card->GetCulture();
        if (fornavel) {
            total += s.count;
            withLeader = true;
        }
    }
    if (HasLeader(CardKey::SERRAVIN) && CountInArea(Area::Library) > 0) {
        total += 1;
        withLeader = true;
    }
    if (HasLeader(CardKey::YORL_DRAVOK)) {
        total += GetHighestAge(Area::Library);
        withLeader = true;
    }
    if (x.On() && total > 0) {
        if (withLeader)
            x.AddColoredCardLine(total, "det-cult-libs-with", leader, UrbanColor());
        else
            x.AddColoredLine(total, "det-cult-libraries", UrbanColor());
    }
    return total;
}

// Adds up the printed culture of the theatres, then the leader terms, each of which has its own
// base: per building, best card, highest age or happiness. All of them end up in one explanation
// line, with the ORMESTIL and MERVIDO_SODREVAL shares repeated beneath it.
int PlayerImage::ComputeTheaterCulture(bool explain) const
{
    const Explain x(explain);
    const bool grompel = HasLodvanGrompel(*this);
    const bool ormestil = HasLeader(CardKey::ORMESTIL);
    const bool basilica = HasBasilica();
    int total = 0, extra = 0, best = 0;
    bool withLeader = false;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(Area::Theater, age);
        if (!s.inPlay || !s.card) continue;
        int c = s.card->GetCulture();
        // Taken before the per-theatre point below is added, so best holds the printed culture of
        // a card. The count test keeps a technology without buildings from setting it.
        if (s.count > 0) best = std::max(best, c);
        if (grompel) {
            c += 1;
            withLeader = true;
        }
        total += s.count * c;
        if (ormestil) extra += s.count * (s.card->GetHappiness() + (basilica ? 1 : 0));
    }
    total += extra;
    const bool mervido = HasLeader(CardKey::MERVIDO_SODREVAL);
    if (mervido) {
        // The best theatre's culture is added once more, however many copies of it stand. With two
        // theatres of culture 2 and one of culture 3, the printed 7 becomes 10.
        total += best;
        withLeader = true;
    }
    if (HasLeader(CardKey::SERRAVIN) && CountInArea(Area::Theater) > 0) {
        total += 1;
        withLeader = true;
    }
    if (HasLeader(CardKey::OBRIMA_SPORNAL)) {
        // The version rules for this leader live in GetSpornalCulture. A zero leaves the leader
        // out of the wording.
        const int spornal = GetSpornalCulture();
        if (spornal > 0) {
            total += spornal;
            withLeader = true;
        }
    }
    const int highest = GetHighestAge(Area::Theater);
    if (HasLeader(CardKey::FERNOT_PUVO) && highest > 0) {
        total += highest;
        withLeader = true;
    }
    if (HasLeader(CardKey::YORL_DRAVOK)) {
        total += highest;
        withLeader = true;
    }
    if (x.On() && total > 0) {
        if (withLeader)
            x.AddColoredCardLine(total, "det-cult-theatres-with", leader, UrbanColor());
        else
            x.AddColoredLine(total, "det-cult-theatres", UrbanColor());
        x.AddAdditionCardLine(extra, basilica);
        if (mervido) x.AddIndentedCountCardLine(best, "det-addition-card", leader);
    }
    return total;
}

// Labs give culture through a leader only; their own culture value is not read here. The chain is
// exclusive, so the first matching leader decides the whole result.
int PlayerImage::ComputeLabCulture(bool explain) const
{
    const Explain x(explain);
    int total = 0;
    if (HasLeader(CardKey::OMBAR_TALKUNE)) {
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& s = Slot(Area::Lab, age);
            // Each lab is worth its card's age: two labs of age 3 give 6, while labs of age 0 give
            // nothing.
            if (s.inPlay && s.card) total += s.count * s.card->GetAge();
        }
    } else if (HasLeader(CardKey::FORNAVEL)) {
        total = std::max(CountInArea(Area::Lab), 0);
    } else if (HasLeader(CardKey::SERRAVIN)) {
        total = CountInArea(Area::Lab) > 0 ? 1 : 0;
    }
    if (total > 0) x.AddColoredCardLine(total, "det-cult-labs-with", leader, UrbanColor());
    return total;
}

// Like labs, arenas give culture only through leaders. PRADOLET's rule passes through three stages
// by version, and his middle stage has a second half in ComputeLeaderCulture.
int PlayerImage::ComputeArenaCulture(bool explain) const
{
    const Explain x(explain);
    const int rules = Rules();
    const int buildings = CountInArea(Area::Arena);
    int total = 0;
    if (HasLeader(CardKey::SERRAVIN) && buildings > 0) {
        total += 1;
        x.AddColoredCardLine(1, "det-cult-arenas-with", leader, UrbanColor());
    }
    const bool pradolet = HasLeader(CardKey::PRADOLET);
    // Worth the highest arena age, counted once whatever the number of buildings. PRADOLET shares
    // this rule only in the earliest versions.
    if (HasLeader(CardKey::FERNOT_PUVO) || (pradolet && rules < kRulesPradoletArenas)) {
        const int highest = GetHighestAge(Area::Arena);
        if (highest > 0) {
            total += highest;
            x.AddColoredCardAgeLine(total, "det-cult-arena-with", leader, highest, UrbanColor());
        }
    }
    // Middle stage: one per arena building, so three buildings give 3. The arena technologies in
    // play are added separately by ComputeLeaderCulture under the same version range.
    if (pradolet && rules >= kRulesPradoletArenas && rules < kRulesPradoletDouble && buildings > 0) {
        total += buildings;
        // The building count stands in the age place of this line.
        x.AddColoredCardAgeLine(total, "det-cult-arenas-with", leader, buildings, UrbanColor());
    }
    // Last stage: two per building, so three buildings give 6, and the separate technology term no
    // longer applies.
    if (pradolet && rules >= kRulesPradoletDouble && buildings > 0) {
        total += 2 * buildings;
        x.AddColoredCardLine(total, "det-cult-arenas-with", leader, UrbanColor());
    }
    if (HasLeader(CardKey::ORMESTIL_2)) {
        const bool basilica = HasBasilica();
        int term = 0;
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& s = Slot(Area::Arena, age);
            // Happiness of the arenas as culture, raised by one per building with the basilica:
            // two arenas of happiness 2 give 4 without it and 6 with it.
            if (s.inPlay && s.card) term += s.count * (s.card->GetHappiness() + (basilica ? 1 : 0));
        }
        total += term;
        if (x.On() && term > 0) {
            const CardDefinition* color = Env().FindCivilCardByKind(BuildingArena, 1);
            if (basilica)
                x.AddColoredTwoCardLine(term, "det-cult-arenas-with-and-wonder", leader, BasilicaCard(*this), color);
            else
                x.AddColoredCardLine(term, "det-cult-arenas-with", leader, color);
        }
    }
    return total;
}

// Two culture per pair of one library and one theatre, whatever their ages. The smaller count
// limits the pairs: three libraries and two theatres give 4. There is no leader check here;
// ComputeBuildingCulture makes it before calling.
int PlayerImage::ComputeTraskellCulture(bool explain) const
{
    const int m = std::min(CountInArea(Area::Library), CountInArea(Area::Theater));
    Explain(explain).AddColoredCardCountLine(2 * m, "det-cult-traskell", leader, m,
                                             Env().FindCivilCard(CardIds::PHILOSOPHY));
    return 2 * m;
}

int PlayerImage::ComputeGovernmentCulture(bool explain) const
{
    // Without a government there is nothing to score, and the STATUE_OF_LIBERTY has no age to add.
    if (!government) return 0;
    const CardDefinition* statue = nullptr;
    for (const CardDefinition* w : completedWonders) {
        if (IdIs(w, CardKey::STATUE_OF_LIBERTY)) statue = w;
    }
    int c = government->GetCulture();
    // The wonder pays the government's age on top of its printed culture: a government of age 2
    // with culture 1 yields 3. The sum is booked here and not among the wonders.
    if (statue) c += government->GetAge();
    const Explain x(explain);
    if (statue)
        x.AddTwoCardLine(c, "det-cult-card-with-wonder", government, statue);
    else if (c != 0)
        x.AddCardLine(c, "det-cult-card", government);
    return c;
}

// Each completed wonder is scored on its own as printed culture, its special rule and ORMESTIL's
// happiness share, so that its line can show where the points came from. The pair bonus follows
// once, after the loop.
int PlayerImage::ComputeWonderCulture(bool explain) const
{
    const Explain x(explain);
    const int rules = Rules();
    const int age = Env().GetSessionAge();
    const bool ormestil = HasLeader(CardKey::ORMESTIL);
    const bool basilica = HasBasilica();
    int total = 0;
    for (const CardDefinition* w : completedWonders) {
        if (!w) continue;
        int c = w->GetCulture();
        const bool roads = IdIs(w, CardKey::ROMAN_ROADS);
        // The roads pay culture from age 3 on; in age 2 they pay science instead, through
        // ComputeScience.
        if (roads && age >= 3) c += rules >= kRulesRework ? 2 : 1;
        if (IdIs(w, CardKey::LOUVRE)) {
            // Older versions fix the value at 2 per token, so three tokens give 6; later ones take
            // the factor from the card.
            c += (rules < kRulesLouvreGeneric ? 2 : w->GetFirstGenericEffect()) * louvreTokens;
        }
        int h = 0;
        const bool basilicaBonus = basilica && !IsBasilicaCard(w);
        if (ormestil) {
            // The adornment counts as one happiness, even on a wonder that prints none.
            h = w->GetHappiness() + (w == adornedWonder ? 1 : 0);
            // The basilica lifts only wonders that already have happiness, so this must follow the
            // adornment. A wonder printing 0 but adorned reaches 1 and then 2; without the
            // adornment it stays at 0.
            if (basilicaBonus && h >= 1) h += 1;
            c += h;
        }
        total += c;
        // The total is already updated, so skipping here drops only the line. A negative value
        // still gets one.
        if (!x.On() || c == 0) continue;
        // The wording depends on the leader's share h: none of the culture, all of it, or a part,
        // where the part is listed below the wonder's own line.
        if (h == 0) {
            if (roads)
                x.AddCardAgeLine(c, "det-cult-wonder-age", w, age);
            else
                x.AddCardLine(c, "det-cult-wonder", w);
        } else if (h == c) {
            x.AddTwoCardLine(c, "det-cult-wonder-leader", w, leader);
        } else {
            x.AddCardLine(c, "det-cult-wonder", w);
            x.AddAdditionCardLine(h, basilicaBonus);
        }
    }
    total += WonderPairsBonus(*this, "extraCultureFor2Wonders", "scenario-det-cult-from-wonder-pairs", x);
    return total;
}

// Culture tied to the leader personally rather than to a building type, on top of the card's
// printed value. Building-based leader terms belong to the functions above, so a new rule should
// go in one place only.
int PlayerImage::ComputeLeaderCulture(bool explain) const
{
    const Explain x(explain);
    const int rules = Rules();
    int total = 0;
    const int c = leader ? leader->GetCulture() : 0;
    total += c;
    if (c != 0) x.AddCardLine(c, "det-cult-leader", leader);
    if (HasLeader(CardKey::TORBIS_FELNOR)) {
        // One per colony plus one, but nothing without colonies: three colonies give 4.
        const int f = GetFelnorCulture();
        total += f;
        x.AddCardLine(f, "det-cult-leader", leader);
    }
    // One culture per army formed with the current tactic, so no tactic means no term. The rule is
    // switched off from version 280 through 285.
    if (HasLeader(CardKey::HORMAK) && tactic && (rules < kRulesHormakNoCulture || rules >= kRulesRework)) {
        const int n = (int)GetTacticArmies(UnitSelection::All).size();
        total += n;
        x.AddCountMilitaryCardCardLine(n, "det-cult-hormak", n, tactic, leader);
    }
    if (HasLeader(CardKey::ESTRIVA_LOSKENDE)) {
        // The better of the two ages counts, not their sum. The mine age also earns science in
        // ComputeScience.
        const int v = std::max(GetHighestAge(Area::Lab), GetHighestAge(Area::Mine));
        total += v;
        if (v > 0) x.AddCardLine(v, "det-cult-leader", leader);
    }
    // Pays nothing at all while happiness is below the requirement, not even the fixed part.
    if (HasLeader(CardKey::OMBRIEL_VOLKARN) && GetRequiredHappiness() <= happiness) {
        const CardDefinition* card = Env().FindCivilCard(CardIds::OMBRIEL_VOLKARN);
        const int g1 = card ? card->GetGenericEffect(1) : 0;
        const int g2 = card ? card->GetGenericEffect(2) : 0;
        const int surplus = happiness - RequiredHappinessFor(yellowBank);
        // A fixed part plus a rate per surplus happiness. With effects 2 and 1, happiness 5 and a
        // need of 3, this is 2 + 1 * 2 = 4.
        const int v = g1 + (surplus > 0 ? g2 * surplus : 0);
        total += v;
        x.AddCardLine(v, "det-cult-leader", leader);
    }
    // Second half of PRADOLET's middle stage: one per arena technology of age 1 or higher in play,
    // with or without buildings on it. The version range must match the one in
    // ComputeArenaCulture.
    if (HasLeader(CardKey::PRADOLET) && rules >= kRulesPradoletArenas && rules < kRulesPradoletDouble) {
        int b = 0;
        for (int age = 1; age < kAgeCount; ++age) {
            if (Slot(Area::Arena, age).inPlay) ++b;
        }
        total += b;
        if (b != 0) x.AddColoredCardCountLine(b, "det-cult-pradolet-techs", leader, b, Slot(Area::Arena, 1).card);
    }
    return total;
}

// Pacts not named in the chain give no culture and are passed over. For the two unequal pacts the
// sign depends on the side this player holds, so one player's gain is the other's loss.
int PlayerImage::ComputePactCulture(bool explain) const
{
    const Explain x(explain);
    int total = 0;
    for (const PactRef& p : pacts) {
        if (!p || !p->card) continue;
        const bool sideA = p->sideA == player;
        int term = 0;
        const char* key = "det-cult-pact";
        if (p->IsCard(CardKey::PROMISE_OF_MILITARY_PROTECTION)) {
            term = sideA ? 1 : -1;
            key = sideA ? "det-cult-pact-A" : "det-cult-pact-B";
        } else if (p->IsCard(CardKey::PEACE_TREATY)) {
            term = 1;
        } else if (p->IsCard(CardKey::LOSS_OF_SOVEREIGNITY)) {
            term = sideA ? 2 : -2;
            key = sideA ? "det-cult-pact-A" : "det-cult-pact-B";
        } else if (p->IsCard(CardKey::INTERNATIONAL_TOURISM)) {
            // Counts the partner's completed wonders, not this player's own, so this rate changes
            // when the other player finishes one. A partner without an image counts as 0.
            const PlayerImage* other = Env().GetImageOf(p->GetPartner(player));
            term = other ? (int)other->completedWonders.size() : 0;
        } else {
            continue;
        }
        total += term;
        if (term != 0) x.AddMilitaryCardLine(term, key, p->card);
    }
    return total;
}

// Sums the five building areas, plus the library and theatre pairs, which belong to neither area
// alone and are added only with the matching leader.
int PlayerImage::ComputeBuildingCulture(bool explain) const
{
    int total = ComputeTempleCulture(explain) + ComputeLibraryCulture(explain) + ComputeTheaterCulture(explain);
    if (HasOsperinTraskell(*this)) total += ComputeTraskellCulture(explain);
    return total + ComputeLabCulture(explain) + ComputeArenaCulture(explain);
}

int PlayerImage::ComputeCulture(bool explain) const
{
    const Explain x(explain);
    const PlayerImageEnvironment& env = Env();
    int t = ComputeBuildingCulture(explain) + ComputeGovernmentCulture(explain) + ComputeWonderCulture(explain) +
            ComputeLeaderCulture(explain) + ComputePactCulture(explain);
    const int bonus = env.GetScenarioCultureBonus(player);
    t += bonus;
    if (bonus != 0) x.AddLine(bonus, "det-cult-scenario");
    // The floor comes after the scenario bonus, so a bonus can offset negative pacts first: -3
    // with a bonus of 2 is -1 and becomes 0. Older versions keep the negative rate.
    if (Rules() >= kRulesCultureFloor && t < 0) t = 0;
    if (HasStartSetting("cultureThirded")) {
        const int v = env.GetStartSettingValue(player, "cultureThirded");
        x.AddKeyLine(Vesk::String::Format("det-cult-scenario-thirded%d", v));
        // Applied last, to the complete and already floored rate, so every source is reduced
        // alike.
        t = ThirdedCulture(t, v);
    }
    // The texts below describe leader effects outside this rate; they leave t untouched.
    if (x.On() && leader) {
        const Vesk::String name = leader->GetColoredName();
        if (HasLeader(CardKey::TARVUSH_UDRIM)) x.AddIndentedText(RateText("det-cultbonus-tarvush", {}, {name}));
        // The reminder is left out only when the option is positive and this player is the first
        // player.
        if (HasLeader(CardKey::DERVANT_HALSTREN) && (halstrenOption <= 0 || env.GetFirstPlayer() != player))
            x.AddIndentedText(RateText("det-cultbonus-halstren", {}, {name}));
        if (HasLeader(CardKey::ABRETH_KELOTRA)) {
            // Surplus happiness, held at 0 when the need is not met: happiness 5 against a need of
            // 3 shows 2.
            const int n = std::max(happiness - RequiredHappinessFor(yellowBank), 0);
            x.AddIndentedText(RateText("det-cultbonus-kelotra", {n}, {name}));
        }
    }
    return t;
}

// --- leader values ---------------------------------------------------------------

int PlayerImage::GetFelnorCulture() const { return colonies.empty() ? 0 : (int)colonies.size() + 1; }

// Happiness of temples, theatres and completed wonders as one number. The wonder part repeats the
// rule in ComputeWonderCulture, so a change to the adornment or basilica bonus has to be made in
// both.
int PlayerImage::GetOrmestilCulture() const
{
    const bool b = HasBasilica();
    int total = ComputeTempleHappiness(b, false) + ComputeTheaterHappiness(b, false);
    for (const CardDefinition* w : completedWonders) {
        if (!w) continue;
        int v = w->GetHappiness() + (w == adornedWonder ? 1 : 0);
        if (b && v >= 1 && !IsBasilicaCard(w)) v += 1;
        total += v;
    }
    return total;
}

// Counts sources, not happiness points: a wonder with happiness 2 adds one. Theatres, temples and
// arenas count per building without a look at their cards, while leader, government and colonies
// must show positive happiness. The fixed 1 applies even with nothing in play.
int PlayerImage::CountHappinessSources() const
{
    int n = CountInArea(Area::Theater) + CountInArea(Area::Temple) + 1 + CountInArea(Area::Arena);
    if (leader && leader->GetHappiness() > 0) ++n;
    if (government && government->GetHappiness() > 0) ++n;
    for (const MilitaryCardDefinition* c : colonies) {
        if (c && c->GetHappiness() > 0) ++n;
    }
    for (const CardDefinition* w : completedWonders) {
        // The adorned wonder qualifies without printed happiness, and the single test keeps it
        // from counting twice when it has both.
        if (w && (w->GetHappiness() > 0 || w == adornedWonder)) ++n;
    }
    return n;
}

// Three rules by version: a fixed card effect for at least two theatres, then the count of top-age
// theatres if no player is ahead, then that count without any comparison.
int PlayerImage::GetSpornalCulture() const
{
    // This test has to come first, because the oldest rule below reads through the leader pointer.
    if (!HasLeader(CardKey::OBRIMA_SPORNAL)) return 0;
    const int rules = Rules();
    if (rules < kRulesSpornalCompare) return CountInArea(Area::Theater) >= 2 ? leader->GetGenericEffect(1) : 0;
    const int a = GetHighestAge(Area::Theater);
    if (rules < kRulesRework) {
        if (a <= 0) return 0;
        const PlayerImageEnvironment& env = Env();
        for (int seat = 0; seat < env.GetPlayerCount(); ++seat) {
            const PlayerImage* other = env.GetImageOf(env.GetPlayerAt(seat));
            // Strictly greater, so a tie still pays, and the player's own seat cannot cancel the
            // bonus. With two theatres at a highest age of 2, a rival at age 3 makes this 0, while
            // a rival at age 2 leaves it at 2.
            if (other && other->GetHighestAge(Area::Theater) > a) return 0;
        }
        return Slot(Area::Theater, a).count;
    }
    // Age 0 theatres earn nothing, as in the compared version.
    return a > 0 && Slot(Area::Theater, a).inPlay ? Slot(Area::Theater, a).count : 0;
}

// --- science -----------------------------------------------------------------------

int PlayerImage::ComputeBuildingScience(bool explain) const
{
    const Explain x(explain);
    const bool ombar = HasLeader(CardKey::OMBAR_TALKUNE);
    int labs = 0, libraries = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& lab = Slot(Area::Lab, age);
        // OMBAR_TALKUNE costs one science per lab: two labs of science 3 give 6 - 2 = 4. The same
        // leader earns culture by lab age in ComputeLabCulture.
        if (lab.inPlay && lab.card) labs += lab.count * lab.card->GetScience() - (ombar ? lab.count : 0);
        const TechSlot& lib = Slot(Area::Library, age);
        if (lib.inPlay && lib.card) libraries += lib.count * lib.card->GetScience();
    }
    int boost = 0;
    const int labAge = GetHighestAge(Area::Lab);
    const int libraryAge = GetHighestAge(Area::Library);
    if (HasLeader(CardKey::TASMIRO_DA_JOLBREK) || HasLeader(CardKey::OLTRIS_KADVORN) ||
        HasLeader(CardKey::DOVRIN_PASKUVEN)) {
        // The higher of the two ages, added once and not per building: labs at age 1 and libraries
        // at age 3 give 3.
        boost = std::max(labAge, libraryAge);
    }
    if (x.On()) {
        const CardDefinition* color = UrbanColor();
        // With this leader the line appears even when the reduced science is 0, so the player can
        // see why the labs give nothing.
        if (ombar && CountInArea(Area::Lab) > 0)
            x.AddColoredCardLine(labs, "det-sci-labs-with", leader, color);
        else if (labs > 0)
            x.AddColoredLine(labs, "det-sci-labs", color);
        if (libraries > 0) x.AddColoredLine(libraries, "det-sci-libraries", color);
        if (boost > 0) {
            // Names the area that set the boost, or both on a tie, since max hides which one it
            // was.
            const char* key = labAge > libraryAge   ? "det-sci-boost-lab"
                              : libraryAge > labAge ? "det-sci-boost-library"
                                                    : "det-sci-boost-both";
            x.AddColoredCardAgeLine(boost, key, leader, boost, color);
        }
    }
    return labs + libraries + boost;
}

// Adds wonders, leader, government, scenario bonuses and mines to the building science, and clamps
// only at the end, so negative parts can be offset by any other source.
int PlayerImage::ComputeScience(bool explain) const
{
    const Explain x(explain);
    const PlayerImageEnvironment& env = Env();
    int sum = ComputeBuildingScience(explain);
    const int age = env.GetSessionAge();
    for (const CardDefinition* w : completedWonders) {
        if (!w) continue;
        // Exactly age 2, not from age 2 on: the science point ends when the culture of the later
        // ages begins.
        if (IdIs(w, CardKey::ROMAN_ROADS) && age == 2) {
            sum += 1;
            x.AddCardAgeLine(1, "det-sci-wonder-age", w, age);
        }
        const int s = w->GetScience();
        sum += s;
        if (s != 0) x.AddCardLine(s, "det-sci-wonder", w);
    }
    if (leader) {
        const int s = leader->GetScience();
        sum += s;
        if (s != 0) x.AddCardLine(s, "det-sci-leader", leader);
    }
    if (government) {
        const int s = government->GetScience();
        sum += s;
        if (s != 0) x.AddCardLine(s, "det-sci-card", government);
    }
    const int bonus = env.GetScenarioScienceBonus(player);
    sum += bonus;
    if (bonus > 0) x.AddLine(bonus, "det-sci-scenario");
    if (HasLeader(CardKey::ESTRIVA_LOSKENDE)) {
        // Mines count by their highest age, once, regardless of how many stand.
        const int v = GetHighestAge(Area::Mine);
        sum += v;
        if (v > 0) x.AddColoredCardAgeLine(v, "det-sci-mines-with", leader, v, Slot(Area::Mine, 0).card);
    }
    sum += WonderPairsBonus(*this, "extraScienceFor2Wonders", "scenario-det-sci-from-wonder-pairs", x);
    // Unlike the culture floor, this one holds under all rules versions, and a line tells the
    // player that the rate was cut to 0.
    if (sum < 0) {
        x.AddKeyLine(Vesk::String("det-sci-neg"));
        return 0;
    }
    return sum;
}

// --- explanations ------------------------------------------------------------------

Vesk::String PlayerImage::ExplainCulture() const
{
    // The returned rate is dropped; the run is made for the lines it writes along the way. The
    // last argument names the text for having no culture.
    return ExplainRun(player, [this] { ComputeCulture(true); }, "det-cult-none");
}

Vesk::String PlayerImage::ExplainScience() const
{
    // Same scheme as ExplainCulture, run over the science sum.
    return ExplainRun(player, [this] { ComputeScience(true); }, "det-sci-none");
}

}  // namespace Zov
