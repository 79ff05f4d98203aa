// The player image's data model: construction, copy, reset, the turn reset,
// the image pool and the small companion records.
#include "game/rules/image/PlayerImage.h"

#include <algorithm>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/image/PlayerImagePool.h"

namespace Zov {

using namespace image_detail;

// --- environment -----------------------------------------------------------

namespace {
// Serves as the environment while none is installed, so GetImageEnvironment can return a reference
// and its callers need no null test.
PlayerImageEnvironment g_defaultEnvironment;
// Borrowed pointer: nothing here deletes the object, so whoever installs one must keep it alive
// until it is replaced. Null selects the default above.
PlayerImageEnvironment* g_environment = nullptr;
}  // namespace

PlayerImageEnvironment& GetImageEnvironment()
{
    return g_environment ? *g_environment : g_defaultEnvironment;
}

// Hands back the previous pointer so a caller can install an environment for a while and then
// restore the old one. A null result means the default was active, and passing that null back
// brings it into force again.
PlayerImageEnvironment* SetImageEnvironment(PlayerImageEnvironment* environment)
{
    PlayerImageEnvironment* old = g_environment;
    g_environment = environment;
    return old;
}

void PlayerImageEnvironment::SetUnitedNationsCulture(Player* player, int culture) const
{
    if (player) player->SetUnitedNationsCulture(culture);
}

// Without a card database the result is null, so callers must accept a missing card.
const CardDefinition* PlayerImageEnvironment::FindCivilCardByKind(int buildingKind, int age) const
{
    CardDatabase* db = GetCardDatabase();
    return db ? db->FindCivilCardByKind(buildingKind, age) : nullptr;
}

const CardDefinition* PlayerImageEnvironment::FindCivilCard(const char* id) const
{
    CardDatabase* db = GetCardDatabase();
    return db ? db->FindCivilCard(Vesk::String(id)) : nullptr;
}

const MilitaryCardDefinition* PlayerImageEnvironment::FindMilitaryCard(const char* id) const
{
    CardDatabase* db = GetCardDatabase();
    return db ? db->FindMilitaryCard(Vesk::String(id)) : nullptr;
}

// --- tech slot -------------------------------------------------------------

int TechSlot::GetCount(int which) const
{
    // With count 5 and selected 2, Selected gives 2, Unselected gives 3 and any other value gives
    // 5. The selection must stay within count, or the subtraction turns negative.
    if (!inPlay) return 0;
    if (which == UnitSelection::Selected) return selected;
    if (which == UnitSelection::Unselected) return count - selected;
    return count;
}

// Reads only the card and not inPlay, so a preset cell that is not in play still reports its
// value. A lab gives 0 even when it holds tokens.
int TechSlot::GetTokenValue() const
{
    if (!card) return 0;
    if (card->IsFarm()) return card->GetFood();
    if (card->IsMine()) return card->GetResources();
    return 0;
}

// The culture of one card, not multiplied by the slot's count.
int TechSlot::GetCulture() const { return card ? card->GetCulture() : 0; }

// --- pact ------------------------------------------------------------------

Pact::Pact(const MilitaryCardDefinition* c, Player* a, Player* b, Player* offerer)
    : sideA(a), sideB(b), card(c), offeredBy(offerer)
{
}

// Sides are matched by pointer; a player outside the pact gets null.
Player* Pact::GetPartner(const Player* p) const
{
    if (p == sideA) return sideB;
    if (p == sideB) return sideA;
    return nullptr;
}

Vesk::String Pact::GetCardId() const { return card ? card->GetId() : Vesk::String("NO_MILITARY"); }

bool Pact::IsMutual() const { return card && card->GetFirstGenericEffect() == 1; }

bool Pact::IsCard(const char* id) const { return IdIs(card, id); }

bool Pact::IsCard(CardKey key) const { return IdIs(card, key); }

// --- construction ----------------------------------------------------------

PlayerImage::PlayerImage() { Reset(); }

// The base is default-constructed because the reference count belongs to the object, not to the
// board it describes.
PlayerImage::PlayerImage(const PlayerImage& source) : Vesk::RefCount()
{
    // The grid's preset cards come with the slots (the source was reset in the
    // same game), so a copy needs no card look-ups.
    CopyFrom(source);
}

// The self test matters: CopyFrom clears the questions and wars before it reads the source's, so
// assigning an image to itself would lose them. The base is not assigned, so the target keeps its
// own reference count.
PlayerImage& PlayerImage::operator=(const PlayerImage& source)
{
    if (this != &source) CopyFrom(source);
    return *this;
}

PlayerImage::~PlayerImage() = default;

// Fields are listed by hand. A new member must be added here too, or a pooled image would keep the
// value from its previous use.
void PlayerImage::CopyFrom(const PlayerImage& s)
{
    civilHand = s.civilHand;  // entries shared
    militaryHand = s.militaryHand;  // entries duplicated
    // Copies whole cells, including the saved token scratch and the units selected for a
    // colonisation.
    std::copy(std::begin(s.techSlots), std::end(s.techSlots), std::begin(techSlots));
    extraUnitResources = s.extraUnitResources;
    extraMilitaryScience = s.extraMilitaryScience;
    extraUrbanResources = s.extraUrbanResources;
    militaryBoost = s.militaryBoost;
    player = s.player;
    std::copy(std::begin(s.specialTechs), std::end(s.specialTechs), std::begin(specialTechs));
    government = s.government;
    leader = s.leader;
    unfinishedWonder = s.unfinishedWonder;
    completedWonders = s.completedWonders;
    adornedWonder = s.adornedWonder;
    tactic = s.tactic;
    tacticImproved = s.tacticImproved;
    colonies = s.colonies;
    civilActions = s.civilActions;
    militaryActions = s.militaryActions;
    usedCivilActions = s.usedCivilActions;
    usedMilitaryActions = s.usedMilitaryActions;
    substituteCivilActions = s.substituteCivilActions;
    substituteActive = s.substituteActive;
    blueBank = s.blueBank;
    yellowBank = s.yellowBank;
    freeWorkers = s.freeWorkers;
    wonderStagesBuilt = s.wonderStagesBuilt;
    savedBlueBank = s.savedBlueBank;
    savedBlueBank2 = s.savedBlueBank2;
    scienceRate = s.scienceRate;
    cultureRate = s.cultureRate;
    strength = s.strength;
    happiness = s.happiness;
    // The leader counter feeds the strength ranking and the bonus flags the
    // leaders' turn bonuses: a copy (pooled or new) must carry its source's.
    leaderCounter = s.leaderCounter;
    resources = s.resources;
    food = s.food;
    foodRate = s.foodRate;
    resourceRate = s.resourceRate;
    science = s.science;
    culture = s.culture;
    recalcCount = s.recalcCount;
    leaderAgeUsed = s.leaderAgeUsed;
    leaderAgeBits = s.leaderAgeBits;
    corruptionPaidResources = s.corruptionPaidResources;
    corruptionPaidFood = s.corruptionPaidFood;
    foodShortage = s.foodShortage;
    colonizationBonus = s.colonizationBonus;
    pacts = s.pacts;  // shared
    tradeRouteUsed = s.tradeRouteUsed;
    tradeRouteAvailable = s.tradeRouteAvailable;
    militaryForCivilUsed = s.militaryForCivilUsed;
    secondPoliticalActionUsed = s.secondPoliticalActionUsed;
    crossUpgradeDone = s.crossUpgradeDone;
    mirvayneExpansionUsed = s.mirvayneExpansionUsed;
    olympicsDeclared = s.olympicsDeclared;
    olympicGames = s.olympicGames;
    linerUsed = s.linerUsed;
    halstrenOption = s.halstrenOption;
    irmestaUsed = s.irmestaUsed;
    followUpRaised = s.followUpRaised;
    silkRoadUsed = s.silkRoadUsed;
    pretolinDiscountUsed = s.pretolinDiscountUsed;
    harvardUsed = s.harvardUsed;
    buildDiscount = s.buildDiscount;
    tovarikState = s.tovarikState;
    specialTechCounter = s.specialTechCounter;
    sulkiroBonusGranted = s.sulkiroBonusGranted;
    sorivaneBonusGranted = s.sorivaneBonusGranted;
    gundrellFlag = s.gundrellFlag;
    gundrellResources = s.gundrellResources;
    leaderReplaced = s.leaderReplaced;
    tacticPlayed = s.tacticPlayed;
    louvreUsed = s.louvreUsed;
    redCrossUsed = s.redCrossUsed;
    redCrossUses = s.redCrossUses;
    // Questions and wars get copies of their own, in order.
    questions.clear();
    questions.reserve(s.questions.size());
    // Copying the handles instead would let a trial on one image change the questions of another.
    for (const UnresolvedActionRef& q : s.questions) questions.emplace_back(new UnresolvedAction(*q));
    wars.clear();
    wars.reserve(s.wars.size());
    for (const UnresolvedActionRef& w : s.wars) wars.emplace_back(new UnresolvedAction(*w));
    answers = s.answers;
    louvreTokens = s.louvreTokens;
    chosenOpponent = s.chosenOpponent;
    spornalScratch = s.spornalScratch;
    // A copy starts with no question being answered, no kidnapping mark and
    // no aggression scratch, whether it is new or taken from the pool.
    currentQuestion = 0;
    kidnappedCard = nullptr;
    aggressionMark = false;
}

// Only a partial reset: hands, workers, tokens, rates and turn flags stay as they are, and a new
// image gets those from the member initialisers. The constructor calls this, so the right
// environment must be installed before an image is created.
void PlayerImage::Reset()
{
    PlayerImageEnvironment& env = Env();
    for (int age = 0; age < kAgeCount; ++age) {
        for (int area = 0; area < kAreaCount; ++area) {
            // The area number doubles as the building kind of the look-up, so the order of Area
            // must match it. A lab of age 1 lands in slot 2 * 4 + 1 = 9.
            techSlots[SlotIndex(area, age)].card = env.FindCivilCardByKind(area, age);
        }
    }
    science = 0;
    culture = 0;
    const uint8_t bits = env.HasOption("leadersMixRule") ? 8 : 4;
    // The width only grows: 0 becomes 4, or 8 with the option, while an image already at 8 stays
    // at 8 without it.
    if (leaderAgeBits < bits) leaderAgeBits = bits;  // existing bits keep their value
    recalcCount = 0;
}

// Clears only what is listed. Fields such as redCrossUses, mirvayneExpansionUsed, irmestaUsed and
// the used action counts keep their values.
void PlayerImage::ResetTurn()
{
    // Entries are shared between copies, so clearing the mark here shows in every image that holds
    // the same entry.
    for (CivilHandEntryRef& entry : civilHand) entry->takenThisTurn = false;
    extraMilitaryScience = 0;
    militaryBoost = 0;
    // This flag and the next record the leader in play at this moment, so the leader must be
    // settled before the call.
    sulkiroBonusGranted = HasLeader(CardKey::SULKIRO);
    sorivaneBonusGranted = HasLeader(CardKey::SORIVANE);
    tradeRouteUsed = false;
    militaryForCivilUsed = false;
    crossUpgradeDone = false;
    linerUsed = false;
    louvreUsed = false;
    redCrossUsed = false;
    pretolinDiscountUsed = false;
    harvardUsed = false;
    silkRoadUsed = false;
    leaderReplaced = false;
    tacticPlayed = false;
    halstrenOption = 0;
    specialTechCounter = 0;
    // From that rules version on, the state carries over into the next turn.
    if (Rules() < kRulesTovarikKeepsState) tovarikState = 0;
}

// The source must not be null, since both branches dereference it.
Vesk::RefPtr<PlayerImage> PlayerImage::CopyFromPool(PlayerImagePool& pool, Vesk::RefPtr<PlayerImage> source)
{
    Vesk::RefPtr<PlayerImage> result;
    if (PlayerImage* image = pool.TakeFirst()) {
        // The order keeps the image alive: if the pool held the sole reference, the count goes 1,
        // 2, 1. Releasing first would take it to 0 before the handle holds it.
        result = image;          // adds the caller's reference ...
        Vesk::Release(image);    // ... and drops the pool's
        *image = *source;
    } else {
        result = new PlayerImage(*source);
    }
    // This is the handle's Reset, not PlayerImage::Reset. It must follow the copy, because it may
    // drop the last reference to the source.
    source.Reset();
    return result;
}

// --- small model operations used by trials --------------------------------

namespace {

// The slots that hold blue tokens: farms, mines and labs of every age
template <class Visit>
void ForEachTokenSlot(PlayerImage& image, Visit&& visit)
{
    // Visits 4 ages times 3 areas, 12 slots, whether or not they are in play.
    for (int age = 0; age < kAgeCount; ++age) {
        for (int area : {Area::Farm, Area::Mine, Area::Lab}) visit(image.Slot(area, age));
    }
}

}  // namespace

// There is one level of saving: a second call overwrites the first, so trials that use this pair
// must not nest. Workers, the yellow bank and the stored food and resource totals are not covered.
void PlayerImage::SaveTokenState()
{
    ForEachTokenSlot(*this, [](TechSlot& s) { s.savedTokens = s.tokens; });
    // The bank is saved with the slots because tokens move between them. With 10 in the bank and 2
    // on a mine, a trial moving 3 leaves 7 and 5; restoring both gives 10 and 2 again.
    savedBlueBank = blueBank;
}

// Needs an earlier SaveTokenState, as it writes back whatever the scratch holds. The scratch is
// left intact, so one save can serve several trials in a row.
void PlayerImage::RestoreTokenState()
{
    ForEachTokenSlot(*this, [](TechSlot& s) { s.tokens = s.savedTokens; });
    blueBank = savedBlueBank;
}

}  // namespace Zov
