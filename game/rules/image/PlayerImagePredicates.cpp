// Card-presence predicates, leader ages, the one-shot abilities that other
// players' boards decide, and the reasons a population increase is blocked.
#include <algorithm>

#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

// Without a leader the answer is false, so callers need no test of their own.
bool PlayerImage::HasLeader(const char* id) const { return leader && leader->IdRef() == id; }

bool PlayerImage::HasLeader(CardKey key) const { return IdIs(leader, key); }

// Looks at completed wonders only. A wonder under construction does not count, and the few rules
// that accept one, such as CanUseSilkRoad, look at unfinishedWonder themselves.
bool PlayerImage::HasWonder(CardKey key) const
{
    for (const CardDefinition* w : completedWonders) {
        if (IdIs(w, key)) return true;
    }
    return false;
}

bool PlayerImage::HasWonder(const char* id) const
{
    for (const CardDefinition* w : completedWonders) {
        if (w && w->IdRef() == id) return true;
    }
    return false;
}

// Compares the definition itself, not its identifier, so another definition with the same
// identifier would not match.
bool PlayerImage::IsCompletedWonder(const CardDefinition* card) const
{
    for (const CardDefinition* w : completedWonders) {
        if (w == card) return true;
    }
    return false;
}

bool PlayerImage::HasWonderInHand() const { return FindWonderInHand() != nullptr; }

bool PlayerImage::HasInHand(const char* id) const
{
    for (const CivilHandEntryRef& e : civilHand) {
        if (e->card && e->card->IdRef() == id) return true;
    }
    return false;
}

bool PlayerImage::HasInHand(CardKey key) const
{
    for (const CivilHandEntryRef& e : civilHand) {
        if (IdIs(e->card, key)) return true;
    }
    return false;
}

bool PlayerImage::HasCardInHand(const CardDefinition* card) const
{
    if (!card) return false;
    // A named card is compared by its key; any other by its identifier's
    // place in its card list, or by its text where the lists differ.
    const CardKey key = card->GetKey();
    // The key test covers the whole answer for a named card; the loop below is reached only by
    // cards without a key.
    if (key != CardKey::None) return HasInHand(key);
    const uint32_t ordering = card->GetIdOrdering();
    for (const CivilHandEntryRef& e : civilHand) {
        const CardDefinition* held = e->card;
        if (!held) continue;
        // Ranks can be compared only inside one ordering. With ordering 2 on both cards, equal
        // ranks mean the same card; with orderings 2 and 3, or with ordering 0, a rank says
        // nothing and the identifiers are compared instead.
        if (ordering != 0 && held->GetIdOrdering() == ordering ? held->GetIdRank() == card->GetIdRank()
                                                              : held->IdRef() == card->IdRef())
            return true;
    }
    return false;
}

// Stricter than HasCardInHand: the entry must hold this very definition and must be playable now,
// which shuts out most cards taken this turn.
bool PlayerImage::IsUsableInHand(const CardDefinition* card) const { return FindUsableHandIndex(card) >= 0; }

bool PlayerImage::HasTechnology(const CardDefinition* card) const
{
    if (!card) return false;
    switch (card->GetCategory()) {
    case CategoryProductionTech:
    case CategoryUrbanTech:
    case CategoryMilitaryUnitTech: {
        const TechSlot* slot = GetTechSlot(card);
        // The slot is found by building kind and age alone and its card is not compared, so the
        // answer is about that place in the grid. Special technologies and governments below are
        // compared by definition.
        return slot && slot->inPlay;
    }
    case CategorySpecialTech: {
        const int type = card->GetSpecialTechType();
        // The type is the index into specialTechs, so it is checked before the array is read.
        return type >= 0 && type < kSpecialTechCount && specialTechs[type] == card;
    }
    case CategoryGovernment:
        return government == card;
    default:
        // Leaders, wonders, action cards and the like are not technologies, even when the player
        // has them in play.
        return false;
    }
}

bool PlayerImage::HasCardInHandOrPlay(const CardDefinition* card) const
{
    return card && (HasCardInHand(card) || HasTechnology(card));
}

bool PlayerImage::HasStartSetting(const char* name) const { return Env().HasStartSetting(player, name); }

// --- pacts -----------------------------------------------------------------

bool PlayerImage::IsPactSideA(const char* pactId) const
{
    // No such pact means false for both sides, so a false answer does not make the player the
    // other side.
    const Pact* p = FindPact(pactId);
    return p && p->sideA == player;
}

bool PlayerImage::IsPactSideB(const char* pactId) const
{
    const Pact* p = FindPact(pactId);
    return p && p->sideB == player;
}

bool PlayerImage::IsPactSideA(CardKey pact) const
{
    const Pact* p = FindPact(pact);
    return p && p->sideA == player;
}

bool PlayerImage::IsPactSideB(CardKey pact) const
{
    const Pact* p = FindPact(pact);
    return p && p->sideB == player;
}

bool PlayerImage::HasOpenBordersWith(const Player* other) const
{
    const Pact* p = FindPact(CardKey::OPEN_BORDERS_AGREEMENT);
    // The test of other keeps a null player from matching whatever GetPartner returns for a pact
    // without a partner.
    return p && other && p->GetPartner(player) == other;
}

bool PlayerImage::IsTourismPartner(const Player* other) const
{
    const Pact* p = FindPact(CardKey::INTERNATIONAL_TOURISM);
    return p && other && p->GetPartner(player) == other;
}

// --- questions ---------------------------------------------------------------

bool PlayerImage::HasQuestion(const UnresolvedAction* action) const
{
    // Compares the object itself: another question of the same type and card is not a match.
    for (const UnresolvedActionRef& q : questions) {
        if (q.Get() == action) return true;
    }
    return false;
}

bool PlayerImage::HasWar(const UnresolvedAction* war) const
{
    for (const UnresolvedActionRef& w : wars) {
        if (w.Get() == war) return true;
    }
    return false;
}

// --- leader ages -------------------------------------------------------------

bool PlayerImage::HasLeaderOfAgeBeenPlayed(const CardDefinition* leaderCard) const
{
    if (!leaderCard) return false;
    int bit = leaderCard->GetAge();
    // leaderAgeUsed has one bit per age. Under the mix rule, expansion leaders have their own four
    // bits, so an expansion leader of age 2 tests bit 6 and a base leader of that age bit 2.
    // Without the option both share bit 2, and one blocks the other.
    if (Env().HasOption("leadersMixRule") && leaderCard->IsExpansionCard()) bit += 4;
    // Keeps the shift inside the eight bits in use; an age outside them counts as not played.
    if (bit < 0 || bit >= 8) return false;
    return (leaderAgeUsed >> bit) & 1;
}

// --- other predicates -------------------------------------------------------

bool PlayerImage::CanUseSilkRoad() const
{
    if (silkRoadUsed) return false;
    // By key: the costs ask this of every wonder stage the search weighs.
    for (const CardDefinition* w : completedWonders) {
        if (KeyIs(w, CardKey::SILK_ROAD)) return true;
    }
    // One built stage is enough; the wonder need not be complete.
    return KeyIs(unfinishedWonder, CardKey::SILK_ROAD) && wonderStagesBuilt >= 1;
}

namespace {

// Whether test holds for the board of any other player of the session
template <class Test>
bool AnyOtherImage(const Player* self, Test&& test)
{
    const PlayerImageEnvironment& env = Env();
    const int n = env.GetPlayerCount();
    for (int seat = 0; seat < n; ++seat) {
        Player* other = env.GetPlayerAt(seat);
        // Empty seats and the player's own board are skipped, and a player without an image counts
        // as not meeting the test. The walk ends at the first board that does.
        if (!other || other == self) continue;
        const PlayerImage* image = env.GetImageOf(other);
        if (image && test(*image)) return true;
    }
    return false;
}

}  // namespace

bool PlayerImage::CanUseRedCross() const
{
    // The cheap tests on the player's own image come first, so the other boards are searched only
    // when the ability could be paid with 3 food.
    if (redCrossUsed || food < 3) return false;
    return AnyOtherImage(player, [](const PlayerImage& o) { return IdIs(o.unfinishedWonder, CardKey::RED_CROSS); });
}

bool PlayerImage::CanTargetAnyPlayer(const MilitaryCardDefinition* card, bool ignoreCost) const
{
    // The lambda captures by reference, which holds because AnyOtherImage calls it before
    // returning and does not keep it.
    return AnyOtherImage(player, [&](const PlayerImage& o) { return CanPlayAggression(card, &o, ignoreCost); });
}

int PlayerImage::GetUprisingMargin() const
{
    const int h = happiness + freeWorkers;
    const int r = GetRequiredHappiness();
    if (Rules() < kRulesForbiddenCity) {
        // Under the older rules the wonder tolerates a shortfall of up to 3, but past that the
        // whole shortfall counts. With 8 required, 5 gives a margin of 0 and 4 gives 4, not 1.
        // From kRulesForbiddenCity on, this method no longer asks for the wonder.
        const int threshold = HasWonder(CardKey::FORBIDDEN_CITY) ? r - 3 : r;
        return h < threshold ? r - h : 0;
    }
    return h < r ? r - h : 0;
}

int PlayerImage::NominalFoodProduction() const { return ComputeFood(false); }

int PlayerImage::ComputeFamine() const
{
    const int corruption = CorruptionFor(blueBank);
    const int uncovered = corruption > resources ? corruption - resources : 0;
    // Corruption eats resources first and only the uncovered part falls on food, at most the food
    // now held. With food 2, production 3, consumption 4, resources 1 and corruption 4, 3 stay
    // uncovered and take the 2 food; 2 + 3 - 4 - 2 = -1, a famine of 1.
    const int left =
        food + NominalFoodProduction() - FoodConsumptionFor(yellowBank) - std::min(food, uncovered);
    return left < 0 ? -left : 0;
}

// Free workers count as happy here. The tolerance that GetUprisingMargin grants for FORBIDDEN_CITY
// under older rules is not applied, so the two can differ.
bool PlayerImage::IsContent() const { return happiness + freeWorkers >= GetRequiredHappiness(); }

bool PlayerImage::HasUnusedOptions() const
{
    // Answers true for a threat as well as for something left to do: an uprising, famine or
    // corruption ahead counts like an unspent action. The tests are joined by "or", so their order
    // affects only the time taken, with the simple ones first and the tactic search later.
    if (GetUprisingMargin() >= 1) return true;
    const int actions = GetCivilActions();
    if (actions > 1) return true;
    // A single action left counts, except for TOVARIK under the older rules.
    if (actions == 1 && !(HasLeader(CardKey::TOVARIK) && Rules() < kRulesTovarikKeepsState)) return true;
    // With no civil action left, the military swap of SpendCivilActions can still provide one.
    if (actions == 0 && IsLeaderTolvarekAny() && militaryActions >= 1 && !militaryForCivilUsed) return true;
    // The tactic trial sets and restores scratch fields only.
    PlayerImage& self = const_cast<PlayerImage&>(*this);
    const MilitaryCardDefinition* best = nullptr;
    bool fromHand = false;
    if (self.FindBestTacticGain(&best, &fromHand) >= 1) return true;
    if (CanUseOceanLiner()) return true;
    if (CanUseVelmoraAnywhere(false)) return true;
    if (ComputeFamine() > 0) return true;
    if (CorruptionFor(blueBank) > 0) return true;
    return CanUseRedCross();
}

Vesk::String PlayerImage::GetRaisePopulationDisabledReason() const
{
    const PlayerImageEnvironment& env = Env();
    std::vector<Vesk::String> reasons;
    const int cost = GetPopulationCost();
    // Gives the missing amount: a cost of 5 with 2 food reports 3. A cost of 100 or more gets no
    // food line at all.
    if (food < cost && cost < 100) reasons.push_back(env.FormatText("abdr-food", cost - food));
    if (GetCivilActions() < 1) reasons.push_back(env.GetText("abdr-civil-action"));
    if (yellowBank < 1) reasons.push_back(env.GetText("abdr-no-yellow-tokens"));
    if ((HasWonder(CardKey::OCEAN_LINER_SERVICE) || HasWonder(CardKey::OCEAN_LINER_SERVICE_2)) && linerUsed) {
        reasons.push_back(env.GetText("abdr-used-liner"));
    }
    Vesk::String result("");
    for (const Vesk::String& reason : reasons) {
        // The separator goes in front of each reason but the first, so one reason stands alone and
        // none gives an empty text.
        if (!result.IsEmpty()) {
            result += "<br /><br />";
            result += env.GetText("abdr-also");
            result += " ";
        }
        result += reason;
    }
    return result;
}

// --- the opponents' leader tests ----------------------------------------------

bool PlayerImage::HasLodvanGrompel(const PlayerImage& image)
{
    return image.HasLeader(CardKey::LODVAN_KORMAVEL_GROMPEL) || image.HasLeader(CardKey::LODVAN_KORMAVEL_GROMPEL_2);
}

bool PlayerImage::HasOrmestil(const PlayerImage& image)
{
    return image.HasLeader(CardKey::ORMESTIL) || image.HasLeader(CardKey::ORMESTIL_2);
}

bool PlayerImage::HasOsperinTraskell(const PlayerImage& image)
{
    // Reads the key once for both comparisons; the two keys count as the same leader.
    const CardKey leader = KeyOf(image.leader);
    return leader == CardKey::OSPERIN_TRASKELL || leader == CardKey::OSPERIN_TRASKELL_2;
}

}  // namespace Zov
