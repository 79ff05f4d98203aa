// The potential gains: the projection's entry, the cards a player can expect
// to hold or take (the availability map) and the worth of its leaders.
#include <algorithm>
#include <cmath>

#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/PotentialGainsWork.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/tablemodel/CardRowModel.h"

namespace Zov::AI {

using namespace SummaryField;
using image_detail::IdIs;

// --- small operations ----------------------------------------------------------

void AddAvailability(AvailabilityMap& map, const CardDefinition* card, float weight)
{
    if (weight <= 0.0f || !card) return;
    auto [it, added] = map.emplace(card, weight);
    // The first weight is stored as given. The cap applies when a further copy adds to it: 0.7 and
    // 0.6 make 1 for a leader but 1.3 for an action card.
    if (added) return;
    it->second += weight;
    if (!card->IsActionCard()) it->second = std::min(it->second, 1.0f);
}

float ClampToRange(float value, float high)
{
    if (value > high) return high;
    if (value < 0.0f) return 0.0f;
    return value;
}

bool IsMilitaryRelevant(const CardDefinition* card)
{
    if (!card) return false;
    // Printed strength is not enough for leaders: some, such as one giving 2 strength per kind of
    // unit, get it from the board in LeaderPhase, so they are listed by key below.
    if (card->IsActionCard() || card->GetStrength() > 0 || KeyIs(card, CardKey::GREAT_WALL)) return true;
    if (!card->IsLeader()) return false;
    static constexpr CardKey kLeaders[] = {CardKey::VORDANIK_THE_GREAT, CardKey::SULKIRO,
                                           CardKey::TARVUSH_UDRIM,      CardKey::YOSTRAM_VELMORA,
                                           CardKey::IRMESTA_OF_TULM,    CardKey::DERVANT_HALSTREN,
                                           CardKey::ESTRIVA_LOSKENDE,   CardKey::OBRIMA_SPORNAL};
    for (const CardKey key : kLeaders) {
        if (KeyIs(card, key)) return true;
    }
    return card->GetBaseKey() == CardKey::KEMBRALT_HORVANTE;
}

bool CountsInFinalRound(const CardDefinition* card)
{
    if (!card) return false;
    if (card->IsActionCard() || card->GetCulture() > 0) return true;
    return (card->IsWonder() || card->IsLeader()) && card->GetAge() == 3;
}

// Decides in two steps. For the current age, a card is left out if it is developed or in hand, or
// if a government of the same or a later age is. In any age, it is left out if its direct
// predecessor is in play. A null card counts as unwanted.
bool IsUnwantedTechnology(bool laterAge, const PlayerImage& image, const CardDefinition* card)
{
    if (!card) return true;
    if (!laterAge) {
        if (card->IsGovernment()) {
            if (image.government && image.government->GetAge() >= card->GetAge()) return true;
            for (const CivilHandEntryRef& e : image.civilHand) {
                if (e->card && e->card->IsGovernment() && e->card->GetAge() >= card->GetAge()) return true;
            }
        }
        if (image.HasTechnology(card) || image.HasCardInHand(card)) return true;
    }
    const int age = card->GetAge();
    if (age <= 1) return false;
    if (card->IsBuildableTech()) {
        const int kind = card->GetBuildingKind();
        // An age 2 building is left out while the age 1 building of the same kind is in play. The
        // return for ages 0 and 1 above also keeps age - 1 from becoming negative.
        if (kind >= 0 && kind < kAreaCount && image.Slot(kind, age - 1).inPlay) return true;
    }
    if (card->IsSpecialTech()) {
        const int type = card->GetSpecialTechType();
        if (type >= 0 && type < kSpecialTechCount) {
            const CardDefinition* own = image.specialTechs[type];
            if (own && own->GetAge() == age - 1) return true;
        }
    }
    return false;
}

// Starts from six slots and gives one up for each opponent who has already played a leader of this
// age; the others compete for the card. Three opponents who have not give (1 - 3/6) * 1/6 * 0.8 =
// 0.067; if they all have, it is 1 * 1/3 * 0.8 = 0.267. With at most three opponents, slots stays
// at 3 or more and the divisions are defined.
float LeaderRowValue(const EvaluationNode& node, const CardDefinition* card, const PlayerImage& image)
{
    float slots = 6.0f;
    float open = 0.0f;
    for (const PlayerImage* other : node.images) {
        if (!other || other == &image) continue;
        if (other->HasLeaderOfAgeBeenPlayed(card)) {
            slots -= 1.0f;
        } else {
            open += 1.0f;
        }
    }
    return (1.0f - open / slots) * (1.0f / slots) * 0.8f;
}

float WonderRowValue(const EvaluationNode& node, const CardDefinition* card, const PlayerImage& image, float rounds,
                     bool laterAge)
{
    // The exponent falls with each opponent free to start a wonder, a little less if that opponent
    // has completed some. One free opponent without wonders gives e = 3; with b = 3 for a player
    // who has none either, the value is (1 - 1/27) * 0.25 = 0.24.
    float e = 4.0f;
    for (const PlayerImage* other : node.images) {
        if (!other || other == &image || other->unfinishedWonder) continue;
        e -= 1.0f - 0.1f * (float)other->completedWonders.size();
    }
    const float b = 3.0f - 0.333f * (float)image.completedWonders.size();
    if (b <= 0.0f) return 0.0f;
    // From seven completed wonders on, b is below 1, so the power term exceeds 1 and the value
    // turns negative. CardsPhase reads a negative value as no candidate.
    float value = (1.0f - 1.0f / std::pow(b, e)) * 0.25f;
    if (image.unfinishedWonder) {
        if (laterAge) {
            value *= 0.9f;
        } else {
            // The player's own unfinished wonder is in the way, so 2.5 rounds are taken off: 5
            // rounds halve the value, and 2.5 or fewer leave nothing. Testing rounds first avoids
            // a division by zero.
            value *= rounds > 0.0f ? std::clamp((rounds - 2.5f) / rounds, 0.0f, 1.0f) : 0.0f;
        }
    }
    return value;
}

// --- the working state ------------------------------------------------------------

GainsWork::GainsWork(const EvaluationNode& evaluated, const PlayerSummary& s, PlayerImage& im,
                     const CardRowImage* row, float r, int a, bool later, bool skipFirst, bool military)
    : node(evaluated),
      session(GetEvaluationSession()),
      summary(s),
      image(im),
      cardRow(row),
      rounds(r),
      age(a),
      laterAge(later),
      skipFirstCorruption(skipFirst),
      militaryOnly(military)
{
    level = std::clamp(node.level, 0, 2);
    seat = node.SeatOfPlayer(image.player);
    // When the player lookup finds no seat, the seat is found by comparing image addresses. It can
    // still end up negative, so later uses check it.
    if (seat < 0) {
        for (int i = 0; i < kMaxSeats; ++i) {
            if (node.images[i] == &image) seat = i;
        }
    }
    acting = &image == node.images[node.searchingSeat] || (seat >= 0 && seat == node.searchingSeat);
    // A military projection is never treated as the final round, so the two filters in
    // PassesFilters cannot both apply.
    finalRound = age == 4 && !militaryOnly;
    // Within the current age up to one round is taken off: 3.5 rounds leave 2.5 and 0.6 leaves 0.
    // A later age counts in full.
    roundsAhead = laterAge ? rounds : rounds - std::min(1.0f, rounds);
    playerCount = std::max(session.GetPlayerCount(), 1);
    // The chance of getting an ordinary card shrinks with more players: 0.21 for two, 0.15 for
    // four.
    defaultCardValue = (float)(9 - playerCount) * 0.03f;
    result.Clear();
    // The result starts from the action demand the caller already has, so what the phases add
    // comes on top of it. Its other fields hold gains and start at zero.
    result[CivilActionDemand] = summary[CivilActionDemand];
    result[MilitaryActionDemand] = summary[MilitaryActionDemand];
    for (PlayerSummary& g : groups) g.Clear();
}

float GainsWork::ActionValue(const CardDefinition* card, int index) const
{
    return (float)image.GetActionCardEffect(card, index);
}

bool GainsWork::PassesFilters(const CardDefinition* card) const
{
    if (!card) return false;
    if (card->IsActionCard()) return true;
    return (!militaryOnly || IsMilitaryRelevant(card)) && (!finalRound || CountsInFinalRound(card));
}

const PlayerImage* GainsWork::ImageAt(int s) const { return s >= 0 && s < kMaxSeats ? node.images[s] : nullptr; }

// --- phase "cards" ------------------------------------------------------------------

float GainsWork::OfferValue(const CardDefinition* c, bool later) const
{
    // A negative answer means that the card is no candidate. Zero is a valid value, for instance
    // for a wonder that comes too late behind an unfinished one.
    if (c->IsLeader() && image.HasLeaderOfAgeBeenPlayed(c)) return -1.0f;
    // This needs a test of its own, because PassesFilters lets action cards through in every case.
    if (c->IsActionCard() && age == 4) return -1.0f;
    if (!PassesFilters(c)) return -1.0f;
    if (c->IsTechnology() && IsUnwantedTechnology(later, image, c)) return -1.0f;
    if (c->IsWonder()) return WonderRowValue(node, c, image, rounds, later);
    if (c->IsLeader()) return LeaderRowValue(node, c, image);
    return defaultCardValue;
}

// Fills availability, which LeaderPhase then walks. Hand cards and the leader in play get their
// weights directly. Row and deck cards are gathered in a map of their own, because taking them
// costs civil actions and their weights may have to be scaled down together before they are
// merged.
void GainsWork::CardsPhase()
{
    ProfileScope timing(node.profiler, ProfileCategory::Cards);
    // A later age uses the whole deck, while the current age uses the cards this seat has not
    // seen. At age 4 neither call is made.
    if (laterAge && age < 4) {
        session.GetMilitaryDeck(age, militaryList);
    } else if (!laterAge && age < 4) {
        militaryList = session.GetUnseenMilitaryCards(std::max(seat, 0), age);
    }
    session.GetCivilDeck(std::min(age, 3), civilList);
    const int governmentAge = image.government ? image.government->GetAge() : -1;
    for (const CivilHandEntryRef& e : image.civilHand) {
        const CardDefinition* c = e->card;
        if (!c) continue;
        if (c->IsGovernment() && c->GetAge() > governmentAge) newerGovernments.push_back(c);
        const int type = c->GetSpecialTechType();
        if (c->IsSpecialTech() && type >= 0 && type < 4) ++handSpecialTechs[type];
    }
    const float military = summary[MilitaryActions];
    const float spare = std::clamp(military - summary[MilitaryActionDemand], 0.0f, 3.0f);
    // Counts at most three cards for each round ahead, plus up to three military actions left over
    // now. With 4 actions, a demand of 2 and 3 rounds ahead, that is 3 * 3 + 2 = 11.
    expectedMilitaryCards = std::max(0, (int)std::lround(std::min(military, 3.0f) * roundsAhead + spare));
    if (laterAge && (age == 2 || age == 3) && HasWonderKey(image, CardKey::COLOSSUS_2)) expectedMilitaryCards += 3;

    // 1. The civil hand
    const bool oneLeader = image.HasStartSetting("oneLeader");
    for (const CivilHandEntryRef& e : image.civilHand) {
        const CardDefinition* c = e->card;
        if (!PassesFilters(c)) continue;
        // Above level 0, hand cards more than one age behind are ignored.
        if (c->GetAge() < age - 1 && level > 0) continue;
        float q = 1.0f;
        if (laterAge) {
            if (c->IsLeader() && !oneLeader) continue;
            // In a later age a hand card loses weight by the summary's factors. With an affordable
            // share of 0.8 and an action factor of 0.5, a technology keeps 1 - 0.4 = 0.6 and other
            // cards keep 0.5.
            q = c->IsTechnology() ? 1.0f - summary[AffordableShare] * summary[CivilActionFactor]
                                  : 1.0f - summary[CivilActionFactor];
            if (q <= 0.0f) continue;
        }
        float weight = q;
        if (std::find(newerGovernments.begin(), newerGovernments.end(), c) != newerGovernments.end()) {
            // The board has one place for a government and one for each type of special
            // technology, so rivals in hand share the weight: two newer governments count half
            // each.
            weight = q / (float)newerGovernments.size();
        } else if (c->IsSpecialTech()) {
            const int type = c->GetSpecialTechType();
            weight = q / (float)std::max(1, type >= 0 && type < 4 ? handSpecialTechs[type] : 1);
        } else if (c->IsLeader()) {
            // A leader in hand gets a flat 0.8 in place of q.
            weight = 0.8f;
        }
        // Assigned, not added, so a second copy in hand does not raise the weight. Row and deck
        // offers are added later, through AddAvailability.
        availability[c] = weight;
    }

    // 2. The leader in play
    if (const CardDefinition* leader = image.leader) {
        // A leader more than one age behind is taken to leave. At level 0 this holds for just the
        // two leaders named here, and the oneLeader setting turns it off.
        const bool leaves = leader->GetAge() < age - 1 &&
                            (level > 0 || KeyIs(leader, CardKey::SULKIRO) || KeyIs(leader, CardKey::VORDANIK_THE_GREAT)) &&
                            !oneLeader;
        float weight = 0.0f;
        if (!leaves) weight = (1.0f - summary[LeaderLost]) * (laterAge ? 0.8f : 1.0f);
        // Stored even when the weight is 0. LeaderPhase has to meet the leader in play to take its
        // effects out again, and a missing entry would leave them counted in full.
        availability[leader] = weight;
    }

    AvailabilityMap rowAndDeck;
    float cost = 0.0f;
    // 3. The card row
    if (!laterAge && cardRow) {
        const int removed = std::max(5 - playerCount, 0);
        const int active = session.GetActiveSeat();
        int turns = playerCount;
        // Counts the turns before this seat acts, wrapping round the table; the acting seat itself
        // waits a full round. With three players, seat 0 and active seat 1, there are 2 turns. At
        // two cards removed per turn the threshold is 4, so cards numbered 2 and 3 are taken as
        // gone.
        if (seat >= 0 && active >= 0 && seat != active) turns = ((seat - active) % playerCount + playerCount) % playerCount;
        const float threshold = (float)(removed * turns);
        int number = removed;
        for (int position = removed; position < CardRowImage::kPositions; ++position) {
            const CardDefinition* c = cardRow->GetCard(position);
            if (!c) continue;
            // Advances for cards that are present, not for empty positions, so n is the card's
            // place once the gaps have closed.
            const int n = number++;
            if ((float)n < threshold) continue;
            const float v = OfferValue(c, false);
            if (v < 0.0f) continue;
            // Cards further along the row get a higher weight; one near the front has less chance
            // of lasting.
            const float y = (float)n / 13.0f * v;
            AddAvailability(rowAndDeck, c, y);
            const float span = 13.0f - threshold;
            // The expected price in civil actions rises from 1 at the threshold towards 2 at
            // number 13, multiplied by the chance of taking the card.
            cost += ((span > 0.0f ? ((float)n - threshold) / span : 0.0f) + 1.0f) * y;
        }
    }
    // 4. The civil deck
    for (const CardDefinition* c : civilList) {
        const float v = c ? OfferValue(c, laterAge) : -1.0f;
        if (v < 0.0f) continue;
        AddAvailability(rowAndDeck, c, v);
        // The place a deck card will have in the row is unknown, so it is charged 1.5 actions, the
        // middle of the row's range of 1 to 2.
        cost += 1.5f * v;
    }
    // 5. What the civil actions can take
    const float cap = summary[CivilActions] * rounds * 0.32f;
    if (cost > cap) {
        const float k = cost > 0.0f ? cap / cost : 0.0f;
        for (auto& entry : rowAndDeck) entry.second *= k;
        cost = cap;
    }
    result[CivilActionDemand] += cost;
    for (const auto& [card, weight] : rowAndDeck) AddAvailability(availability, card, weight);
}

// --- phase "leader" -----------------------------------------------------------------

namespace {

// Swaps the leader in play for the length of a few strength queries
class LeaderSwap {
public:
    LeaderSwap(PlayerImage& image, const CardDefinition* leader)
        : m_image(image), m_leader(image.leader), m_counter(image.leaderCounter)
    {
        // The initialiser list has already saved the old leader and counter; SetLeader must not
        // run before that.
        image.SetLeader(leader);
    }
    ~LeaderSwap()
    {
        // Both fields are put back as they were read, however the scope is left.
        m_image.leader = m_leader;
        m_image.leaderCounter = m_counter;
    }
    // A copy would restore the leader a second time, possibly over a newer swap, so copying is
    // ruled out.
    LeaderSwap(const LeaderSwap&) = delete;
    LeaderSwap& operator=(const LeaderSwap&) = delete;

private:
    PlayerImage& m_image;
    const CardDefinition* m_leader;
    int m_counter;
};

int TacticStrengthWith(PlayerImage& image, const CardDefinition* leader)
{
    // The result is computed before the swap is undone. A null leader gives the strength without
    // any leader, so the difference of two calls is what the leader contributes.
    LeaderSwap swap(image, leader);
    return image.GetTacticStrength(UnitSelection::All, false);
}

float HighestLabOrLibraryAge(const PlayerImage& image)
{
    return (float)std::max(image.GetHighestAge(Area::Lab), image.GetHighestAge(Area::Library));
}

// The strengths of the other seats' boards
void OtherStrengths(const GainsWork& w, std::vector<int>& out)
{
    out.clear();
    for (const PlayerImage* other : w.node.images) {
        if (other && other != &w.image) out.push_back(other->strength);
    }
}

}  // namespace

// Walks the leaders in availability, each with its chance p, and sorts their effects into two
// summaries. g1 holds gains still to come and counts with p. g2 holds effects that the caller's
// summary already contains if the leader is in play, so just the change in chance counts.
// Discounts and shares that concern other cards are left in members of the working state.
void GainsWork::LeaderPhase()
{
    ProfileScope timing(node.profiler, ProfileCategory::Leader);
    const int rules = GetImageEnvironment().GetRulesVersion();
    std::vector<int> others;
    for (const auto& [c, p] : availability) {
        if (!c || !c->IsLeader()) continue;
        PlayerSummary g1;
        PlayerSummary g2;
        g1.Clear();
        g2.Clear();
        const bool inPlay = image.leader == c;
        const CardKey id = KeyOf(c);
        if (id == CardKey::TOLVAREK || id == CardKey::TOLVAREK_2) {
            g1[MilitaryActions] = -1.0f;
            g1[CivilActions] = 1.0f;
        } else if (id == CardKey::VAUDREL_QUENDRAS) {
            if (!image.secondPoliticalActionUsed) {
                g1[StoredResources] = 1.0f;
                g1[StoredFood] = 0.5f;
            }
        } else if (id == CardKey::VAUDREL_QUENDRAS_2) {
            g1[StoredResources] = 1.0f;
            g1[StoredFood] = 0.5f;
        } else if (id == CardKey::VORDANIK_THE_GREAT) {
            g1[YellowBank] = 1.0f;
            g2[OtherStrength] = (float)image.CountUnits();
        } else if (id == CardKey::BRENKOTH) {
            g1[SciencePoints] = 1.0f;
            g1[ScienceRate] = 1.0f;
        } else if (id == CardKey::ZUMELDO) {
            populationCostDiscount += p;
        } else if (id == CardKey::SULKIRO) {
            unitResourceDiscount += p;
            if (inPlay) {
                if (!image.completedWonders.empty()) {
                    // 1 - p is the chance that the leader in play goes. That much happiness is
                    // booked at once if a wonder is completed, and is otherwise kept in
                    // wonderHappinessBonus.
                    result[Happiness] = 1.0f - p;
                } else {
                    wonderHappinessBonus = 1.0f - p;
                }
            }
        } else if (id == CardKey::TARVUSH_UDRIM) {
            g2[TacticStrength] = (float)(TacticStrengthWith(image, c) - TacticStrengthWith(image, nullptr));
        } else if (id == CardKey::YOSTRAM_VELMORA) {
            unitResourceDiscount += p;
            unitActionShare = p;
        } else if (id == CardKey::ZORVENIK_PELDRAMO) {
            ColonisationGains(node, g1, image, militaryList, expectedMilitaryCards);
        } else if (id == CardKey::TASMIRO_DA_JOLBREK) {
            g1[ResourceProduction] = 1.0f;
            g2[ScienceRate] = HighestLabOrLibraryAge(image);
        } else if (id == CardKey::ORMESTIL) {
            g2[CultureRate] = (float)image.GetOrmestilCulture();
            happinessCultureShare = p;
        } else if (id == CardKey::ORMESTIL_2) {
            g2[CultureRate] =
                (float)(image.GetOrmestilCulture() + image.ComputeArenaHappiness(image.HasBasilica(), false));
            happinessCultureShare = p;
            wonderResourceBonus = p;
        } else if (id == CardKey::IRMESTA_OF_TULM) {
            g2[OtherStrength] = (float)image.ComputeIrmestaStrength(false);
        } else if (id == CardKey::KEMBRALT_HORVANTE || id == CardKey::KEMBRALT_HORVANTE_2) {
            g2[OtherStrength] += 2.0f * (float)image.CountUnitKinds();
        } else if (id == CardKey::OSPERIN_TRASKELL || id == CardKey::OSPERIN_TRASKELL_2) {
            float theaters = 0.0f;
            float libraries = 0.0f;
            for (int i = 0; i < kAgeCount; ++i) {
                theaters += summary[Theaters + i];
                libraries += summary[Libraries + i];
            }
            // Theaters and libraries count in pairs over all ages: 3 theaters and 2 libraries give
            // 4 culture.
            g2[CultureRate] = 2.0f * std::min(theaters, libraries);
        } else if (id == CardKey::OLTRIS_KADVORN) {
            g2[ScienceRate] = HighestLabOrLibraryAge(image);
            g1[CivilActions] = 1.0f;
        } else if (id == CardKey::DEBRANIL_SELMARDO) {
            revolutionShare = p;
        } else if (id == CardKey::TORBIS_FELNOR) {
            // One extra is added once the player has a colony: two colonies give 3 culture, none
            // gives 0.
            g2[CultureRate] = summary[Colonies] + (image.colonies.empty() ? 0.0f : 1.0f);
        } else if (id == CardKey::LODVAN_KORMAVEL_GROMPEL || id == CardKey::LODVAN_KORMAVEL_GROMPEL_2) {
            g2[CultureRate] = (float)image.CountInArea(Area::Theater);
        } else if (id == CardKey::TIRAKUN_OSTREFO || id == CardKey::TIRAKUN_OSTREFO_2) {
            if (acting) {
                OtherStrengths(*this, others);
                float d = 0.0f;
                for (int s : others) d += (float)(image.strength - s);
                if (d > 0.0f && playerCount > 1) {
                    const float k = 3.0f - node.InterpolateByLevel(0.0f, 2.0f);
                    // This is a deduction that grows with the average lead over the others: a lead
                    // of 4 with k = 2 gives 8 * 2 * -0.25 = -4. The test on d keeps the square
                    // root defined.
                    g1[CultureRate] = k * k * k * std::sqrt(d / (float)(playerCount - 1)) * -0.25f;
                }
            }
        } else if (id == CardKey::TEVRO_DOMBREL) {
            const float x = (float)image.SumAgeWeightedCount(Area::Lab);
            g2[ResourceProduction] = x;
            g1[CulturePoints] = x;
        } else if (id == CardKey::OMBAR_TALKUNE) {
            g2[CultureRate] = (float)image.SumAgeWeightedCount(Area::Lab);
            g2[ScienceRate] = -(float)image.CountInArea(Area::Lab);
        } else if (id == CardKey::DERVANT_HALSTREN) {
            g1[CultureRate] = 1.5f;
            g1[ScienceRate] = 1.5f;
            unitResourceDiscount = 1.5f;
        } else if (id == CardKey::DOVRIN_PASKUVEN) {
            g2[ScienceRate] = HighestLabOrLibraryAge(image);
            techCultureShare3 = p;
        } else if (id == CardKey::MERVIDO_SODREVAL) {
            const int newest = image.GetHighestDevelopedAge(Area::Theater);
            // With no theater developed the age is negative, so the slot must not be read.
            const CardDefinition* theater = newest >= 0 ? image.Slot(Area::Theater, newest).card : nullptr;
            g2[CultureRate] = theater ? (float)theater->GetCulture() : 0.0f;
        } else if (id == CardKey::TRENWYTH) {
            OtherStrengths(*this, others);
            float sum = 0.0f;
            for (int s : others) sum += (float)s;
            const float d = (float)image.strength - (playerCount > 1 ? sum / (float)(playerCount - 1) : 0.0f);
            // Turns the lead over the opponents' average into a share: 0 at two behind or worse,
            // 0.6 when level, 1 at two ahead or better. When level, the three rates get 0.2 each
            // and the unit discount is 0.4 * 2 * p; a stronger lead shifts the worth from the
            // discount to the rates.
            const float w = std::clamp((d + 2.0f) * 0.8f * 0.25f + (d >= 0.0f ? 0.2f : 0.0f), 0.0f, 1.0f);
            g1[ResourceProduction] = g1[FoodProduction] = g1[ScienceRate] = w / 3.0f;
            unitResourceDiscount = (1.0f - w) * 2.0f * p;
        } else if (id == CardKey::QUELMARO) {
            g1[ScienceRate] = 0.8f;
            g1[CultureRate] = 0.4f;
        } else if (id == CardKey::HESKU_VORLU) {
            expectedMilitaryCards = (int)(roundsAhead * 2.0f + (float)expectedMilitaryCards);
            if (inPlay && image.tactic) result[OtherStrength] += 1.0f - p;
        } else if (id == CardKey::SORIVANE) {
            buildingResourceDiscount += p * rounds;
        } else if (id == CardKey::UMBREVA) {
            const int k = image.CountHandCategories();
            const float m = std::sqrt((float)k) * 0.2f + 0.5f;
            if (k < 3) g1[CivilActionDemand] += (float)(3 - k) * p * m;
            // Two hand categories earn the resource and three the food. What is reached goes into
            // g2 as a board effect; what is not goes into g1 with the estimate m, for example 0.7
            // with one category.
            g2[FoodProduction] = k >= 3 ? 1.0f : 0.0f;
            g2[ResourceProduction] = k >= 2 ? 1.0f : 0.0f;
            g1[FoodProduction] = k >= 3 ? 0.0f : m;
            g1[ResourceProduction] = k >= 2 ? 0.0f : m;
        } else if (id == CardKey::HORMAK) {
            g2[TacticStrength] = (float)(TacticStrengthWith(image, c) - TacticStrengthWith(image, nullptr));
            // The swap has to last until the armies are counted, as they are to be formed with
            // this leader in play.
            LeaderSwap swap(image, c);
            g2[CultureRate] = (float)image.GetTacticArmies(UnitSelection::All).size();
        } else if (id == CardKey::BELVAMOR) {
            g1[CultureRate] = 1.5f;
            g1[StoredResources] = 1.0f;
            g1[StoredFood] = 0.5f;
        } else if (id == CardKey::KOSTRELA) {
            g2[ResourceProduction] = 1.0f;
        } else if (id == CardKey::OSMINDRA) {
            g1[CultureRate] = 2.0f;
            if (age == 2 && inPlay) {
                summary[CivilActionDemand] -= 2.0f * p;
            } else {
                g1[CivilActionDemand] = -2.0f;
            }
        } else if (id == CardKey::PRETOLIN) {
            labLibraryDiscount = p;
        } else if (id == CardKey::TOVARIK) {
            if (rules > 265) {
                if (inPlay) {
                    // In play, the state decides which of the two effects is on the board.
                    // Otherwise the choice is open and both count in part.
                    if (image.tovarikState == 1) g2[OtherStrength] = 2.0f;
                    if (image.tovarikState == 2) g2[CivilActions] = 1.0f;
                } else {
                    g1[CivilActions] += 0.75f;
                    g1[OtherStrength] += 0.5f;
                }
            }
        } else if (id == CardKey::BRESKO) {
            // Worked out on the board without a change record
            if (!laterAge) g1[CulturePoints] = (float)image.ScoreBreskoLeave(nullptr, false);
        } else if (id == CardKey::MIRVAYNE) {
            if (!laterAge && !(inPlay && image.mirvayneExpansionUsed)) {
                OtherStrengths(*this, others);
                std::sort(others.begin(), others.end(), std::greater<int>());
                if (!others.empty()) {
                    // With three or more players the second strongest opponent is the measure,
                    // with two the only one. Six behind gives 0, level gives 0.5 and six ahead
                    // gives 1.
                    const int ref = playerCount == 2 || others.size() < 2 ? others[0] : others[1];
                    g1[YellowBank] += std::clamp((float)(image.strength - ref + 6) / 12.0f, 0.0f, 1.0f);
                }
            }
        } else if (id == CardKey::TOSELDA_GUNDRELL) {
            unitResourceDiscount += 2.0f * p;
            growthPointsShare = p;
        } else if (id == CardKey::SERRAVIN) {
            g2[CultureRate] += (float)image.CountUrbanKinds();
        } else if (id == CardKey::FORNAVEL) {
            g1[CivilActions] = 0.5f;
            g2[CultureRate] = (float)(image.CountInArea(Area::Lab) + image.CountInArea(Area::Library));
            // The loss of happiness is counted from a weight of 0.8, which is what a leader in
            // hand has.
            if (p >= 0.8f) g2[Happiness] -= (float)image.CountInArea(Area::Temple);
        } else if (id == CardKey::ESTRIVA_LOSKENDE) {
            const float a = (float)image.GetHighestAge(Area::Mine);
            const float b = (float)image.GetHighestAge(Area::Lab);
            g2[ScienceRate] = a;
            g2[OtherStrength] = b;
            g2[CultureRate] = std::max(a, b);
        } else if (id == CardKey::PENDRIK_WOLTRIM) {
            g2[Happiness] = (float)image.GetHighestAge(Area::Lab);
            techCultureShare4 = p;
        } else if (id == CardKey::ABRETH_KELOTRA) {
            if (image.GetUnhappyWorkers() == 0) g2[CultureRate] = (float)image.GetHappinessSurplus();
        } else if (id == CardKey::PRADOLET) {
            g2[CultureRate] = 2.0f * (float)image.CountInArea(Area::Arena);
            // These points come once, so they are left out after the declaration and in a later
            // age.
            if (!laterAge && !(inPlay && image.olympicsDeclared)) {
                float f = 1.0f;
                if (age == 4) {
                    f = rounds != 0.0f ? 0.9f : 0.0f;
                } else if (age == 3 && rounds < 5.0f) {
                    f = rounds * 0.2f + 0.9f;
                }
                g1[CulturePoints] = 8.0f * f;
            }
        } else if (id == CardKey::OBRIMA_SPORNAL) {
            const float x = (float)image.GetSpornalCulture();
            g2[CultureRate] = x;
            g2[Happiness] = x;
        } else if (id == CardKey::YORL_DRAVOK) {
            g2[CultureRate] = (float)(image.GetHighestAge(Area::Theater) + image.GetHighestAge(Area::Library));
        }

        // The printed effects go into g2, because a leader in play already has them in the
        // summary.
        g2[CultureRate] += (float)c->GetCulture();
        g2[ScienceRate] += (float)c->GetScience();
        g2[Happiness] += (float)c->GetHappiness();
        g2[BlueBank] += (float)c->GetBlueTokens();
        g2[CivilActions] += (float)c->GetCivilActions();
        g2[MilitaryActions] += (float)c->GetMilitaryActions();
        g2[OtherStrength] += (float)c->GetStrength();
        // Taking a new leader costs an action, weighted with p like the rest of g1.
        if (!inPlay) g1[CivilActionDemand] += 1.0f;
        result.AddScaled(g1, p);
        // For a leader in play the factor is the loss: with p = 0.8 a culture of 3 changes the
        // result by -0.6. A leader not yet in play with p = 0.1 adds 0.3.
        result.AddScaled(g2, inPlay ? p - 1.0f : p);
    }
}

// --- the projection ------------------------------------------------------------------

PlayerSummary EstimatePotentialGains(const EvaluationNode& node, PlayerSummary summary, PlayerImage& image,
                                     const CardRowImage* cardRow, float rounds, int age, bool laterAge,
                                     bool skipFirstCorruption, bool militaryOnly)
{
    // The phases share this state and depend on their order: LeaderPhase needs the map that
    // CardsPhase fills, and the discounts and shares it sets are not ready before it has run. The
    // image is not const because LeaderPhase swaps its leader for some queries and puts it back.
    GainsWork work(node, summary, image, cardRow, rounds, age, laterAge, skipFirstCorruption, militaryOnly);
    work.CardsPhase();
    work.LeaderPhase();
    work.FoodPhase();
    work.SciencePhase();
    work.BuildingPhase();
    work.AllocationPhase();
    work.CultureCardsAndCivilLimit();
    work.TacticsPhase();
    work.MilitaryLimit();
    work.LapsingPacts();
    return work.result;
}

}  // namespace Zov::AI
