/*
 * Builds a card definition from one mapping of a card file and answers questions about it: costs,
 * rules categories, display texts and icon path. The constructor fills the fields in an order that
 * matters, because the action kind is found from the id, and the lookup keys need both id and set.
 * Costs are stored unscaled; the cost accessors apply the percentages held by CardDatabase at the
 * time of the call, so a change of percentage takes effect without reloading cards. Display names
 * and descriptions come from the current CardTextSource, and fall back to the id or an empty text
 * when there is none.
 */
#include "game/rules/cards/CardDefinition.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardTexts.h"

namespace Zov {

namespace {

// One row of the type table: the text of a card's "type" item and the three fields it decides
// together. Action cards ("A") have no row, since their kind depends on the id as well.
struct CivilTypeEntry {
    const char* text;
    int category;
    int buildingKind;
    int specialType;
};

// Compared in this order; the first equal text decides.
const CivilTypeEntry kCivilTypes[] = {
    {"mine", CategoryProductionTech, BuildingMine, SpecialNone},
    {"farm", CategoryProductionTech, BuildingFarm, SpecialNone},
    {"temple", CategoryUrbanTech, BuildingTemple, SpecialNone},
    {"lab", CategoryUrbanTech, BuildingLab, SpecialNone},
    {"library", CategoryUrbanTech, BuildingLibrary, SpecialNone},
    {"arena", CategoryUrbanTech, BuildingArena, SpecialNone},
    {"theater", CategoryUrbanTech, BuildingTheater, SpecialNone},
    {"expl", CategorySpecialTech, BuildingNone, SpecialColonization},
    {"milit", CategorySpecialTech, BuildingNone, SpecialMilitary},
    {"civil", CategorySpecialTech, BuildingNone, SpecialCivil},
    {"build", CategorySpecialTech, BuildingNone, SpecialConstruction},
    {"inf", CategoryMilitaryUnitTech, BuildingInfantry, SpecialNone},
    {"cav", CategoryMilitaryUnitTech, BuildingCavalry, SpecialNone},
    {"art", CategoryMilitaryUnitTech, BuildingArtillery, SpecialNone},
    {"air", CategoryMilitaryUnitTech, BuildingAirForces, SpecialNone},
    {"G", CategoryGovernment, BuildingNone, SpecialNone},
    {"P", CategoryLeader, BuildingNone, SpecialNone},
    {"W", CategoryWonder, BuildingNone, SpecialNone},
};

// Ties the start of an action card's id to its kind, so ids that differ only after the prefix
// share one kind. Two prefixes may also name the same kind, as both entries for
// ActionMilitaryBuildUp do.
struct ActionPrefix {
    const char* prefix;
    int kind;
};

// First matching prefix wins.
const ActionPrefix kActionPrefixes[] = {
    {"RICH_LAND", ActionRichLand},
    {"IDEAL_BUILDING_SITE", ActionIdealBuildingSite},
    {"ENGINEERING_GENIUS", ActionEngineeringGenius},
    {"WORK_OF_ART", ActionWorkOfArt},
    {"REVOLUTIONARY_IDEA", ActionRevolutionaryIdea},
    {"MINERAL_DEPOSITS", ActionMineralDeposits},
    {"BOUNTIFUL_HARVEST", ActionBountifulHarvest},
    {"PATRIOTISM", ActionPatriotism},
    {"FRUGALITY", ActionFrugality},
    {"BREAKTHROUGH", ActionBreakthrough},
    {"EFFICIENT_UPGRADE", ActionEfficientUpgrade},
    {"MILITARY_BUILD_UP", ActionMilitaryBuildUp},
    {"WAVE_OF_NATIONALISM", ActionMilitaryBuildUp},
    {"ENDOWMENT_FOR_THE_ARTS", ActionEndowmentForTheArts},
    {"CULTURAL_HERITAGE", ActionCulturalHeritage},
    {"URBAN_GROWTH", ActionUrbanGrowth},
    {"STOCK_PILE", ActionStockPile},
    {"RESERVES", ActionReserves},
};

// Leaves the element open; the caller must append the closing "</div>".
Vesk::String OpenColor(const Vesk::String& color)
{
    return Vesk::String("<div color='") + color + Vesk::String("'>");
}

// A text without "@" is coloured whole; otherwise the first "@" opens the
// colour and the next one closes it.
Vesk::String WrapTextInColor(const Vesk::String& text, const Vesk::String& color)
{
    int first = text.IndexOf('@');
    if (first < 0) return OpenColor(color) + text + Vesk::String("</div>");
    Vesk::String result = text.Substring(0, first) + OpenColor(color);
    Vesk::String rest = text.Substring(first + 1);
    // With colour "cc9955", "build @Iron@ now" becomes "build <div color='cc9955'>Iron</div> now".
    // With a single "@" the colour runs to the end of the text, and a third "@" stays in the text
    // as it is.
    int second = rest.IndexOf('@');
    if (second < 0) return result + rest + Vesk::String("</div>");
    return result + rest.Substring(0, second) + Vesk::String("</div>") + rest.Substring(second + 1);
}

// Looks the key up in the game strings table, with an optional number and text as arguments for
// the entry. Without a text source the result is empty, so callers need no check of their own.
Vesk::String GameText(const char* key, int n = CardTextSource::kNoNumber, const Vesk::String& s = Vesk::String(""))
{
    CardTextSource* source = GetCardTextSource();
    if (!source) return Vesk::String("");
    return source->GetString(kGameStringsTable, Vesk::String(key), n, s);
}

std::vector<int32_t> ReadIntList(const Vesk::Config& sequence)
{
    std::vector<int32_t> values;
    for (const auto& item : sequence.GetItems()) values.push_back(item->AsInt());
    return values;
}

// Costs from card data are bounded, so that sums and scaled costs of any
// card stay far from the integer limits.
int32_t BoundedCost(int64_t cost)
{
    // Both signs are limited: a value below -kMaxCardCost is raised to it, just as one above
    // kMaxCardCost is lowered.
    return int32_t(std::clamp<int64_t>(cost, -kMaxCardCost, kMaxCardCost));
}

std::vector<int32_t> ReadCostList(const Vesk::Config& sequence)
{
    std::vector<int32_t> costs = ReadIntList(sequence);
    for (int32_t& cost : costs) cost = BoundedCost(cost);
    return costs;
}

// Saturates at the int limits, where a plain narrowing cast would give an unrelated number. The
// scaled costs and wonder sums below pass through here after being computed in 64 bits.
int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// An absent item, or one of another shape than the check before it asks for, leaves its field at
// the default, so an incomplete mapping still gives a usable object. A null or non-mapping node
// returns at once: the id stays "No_Identifier" and neither key is computed.
CardDefinition::CardDefinition(const Vesk::Config* node) : m_id("No_Identifier"), m_set("")
{
    if (!node || !node->IsMapping()) return;

    if (node->HasScalar("id")) m_id = node->Get("id")->AsString();
    if (node->HasSequence("count")) {
        // Each entry adds one number to both lists, so an index means the same entry in
        // m_baseCounts and m_adjustedCounts.
        for (const auto& item : node->Get("count")->GetItems()) {
            uint16_t base = 0, adjusted = 0;
            ParseCountText(item->AsString(), base, adjusted);
            m_baseCounts.push_back(base);
            m_adjustedCounts.push_back(adjusted);
        }
    }
    if (node->HasScalar("statId")) m_statId = node->Get("statId")->AsInt();
    if (node->HasScalar("age")) {
        m_age = node->Get("age")->AsInt();
        // Age -1 in the data marks a starting card. It is stored as age 0, so age comparisons and
        // the numeral "A" treat it like the other cards of that age, and only m_isStartingCard
        // keeps the difference.
        if (m_age == -1) {
            m_age = 0;
            m_isStartingCard = true;
        }
    }
    // Must come after the id has been read: ReadType compares the action prefixes with m_id, and
    // would find no kind for an action card otherwise.
    if (node->HasScalar("type")) ReadType(node->Get("type")->AsString());
    if (node->HasScalar("build_limit")) m_buildLimit = node->Get("build_limit")->AsInt();
    if (node->HasSequence("technology_cost")) {
        std::vector<int32_t> costs = ReadCostList(*node->Get("technology_cost"));
        // Position decides the meaning: first the science cost, then the revolution cost. A list
        // of one leaves the revolution cost at its default, and entries past the second are
        // ignored.
        if (costs.size() > 0) m_scienceCost = costs[0];
        if (costs.size() > 1) m_revolutionCost = costs[1];
    }
    if (node->HasSequence("wonder_cost")) {
        m_wonderCosts = ReadCostList(*node->Get("wonder_cost"));
        m_wonderStageCount = int32_t(m_wonderCosts.size());
    }
    if (node->HasScalar("building_cost")) m_buildingCost = BoundedCost(node->Get("building_cost")->AsInt());
    if (node->HasMapping("effect")) ReadEffects(node->Get("effect"));
    if (node->Has("set")) m_set = node->Get("set")->AsString();
    if (node->Has("status") && node->Get("status")->AsString() == "p") m_isPreferred = true;
    // Computed last, because GetBaseId reads both m_id and m_set. The two keys come from the same
    // text except for cards of set "R1", whose base id is shorter.
    m_key = KeyOfId(m_id.CStr());
    m_baseKey = KeyOfId(GetBaseId().CStr());
}

CardDefinition::~CardDefinition() = default;

// Sets the category and the kind that goes with it. An action card whose id matches no prefix
// still gets its category but keeps the default kind; a type text found nowhere changes nothing.
void CardDefinition::ReadType(const Vesk::String& type)
{
    if (type == "A") {
        m_category = CategoryActionCard;
        for (const auto& entry : kActionPrefixes) {
            if (m_id.StartsWith(entry.prefix)) {
                m_actionKind = entry.kind;
                break;
            }
        }
        return;
    }
    for (const auto& entry : kCivilTypes) {
        if (type == entry.text) {
            m_category = entry.category;
            m_buildingKind = entry.buildingKind;
            m_specialTechType = entry.specialType;
            return;
        }
    }
}

// Copies the card's effects by table: each row pairs a one-letter key of the data with the member
// that receives its value. Keys that are absent leave their member alone, and a further simple
// effect needs just another row.
void CardDefinition::ReadEffects(const Vesk::Config* effect)
{
    struct Field {
        const char* key;
        int32_t CardDefinition::*field;
    };
    static const Field kFields[] = {
        {"R", &CardDefinition::m_resources},   {"x", &CardDefinition::m_strength},
        {"E", &CardDefinition::m_colonizationBonus}, {"M", &CardDefinition::m_militaryActions},
        {"I", &CardDefinition::m_civilActions}, {"D", &CardDefinition::m_blueTokens},
        {"Y", &CardDefinition::m_yellowTokens}, {"C", &CardDefinition::m_culture},
        {"H", &CardDefinition::m_happiness},   {"S", &CardDefinition::m_science},
        {"U", &CardDefinition::m_unhappiness}, {"F", &CardDefinition::m_food},
    };
    for (const auto& f : kFields) {
        if (effect->HasScalar(f.key)) this->*f.field = effect->Get(f.key)->AsInt();
    }
    if (effect->HasSequence("generic_effects")) m_genericEffects = ReadIntList(*effect->Get("generic_effects"));
}

// Splits a count entry into the plain number and the number after its adjustment. This relies on
// ToInt stopping at the sign: "2+1" then gives base 2 and adjusted 3, and "3-1" gives base 3 and
// adjusted 2. Without a sign both are equal.
void CardDefinition::ParseCountText(const Vesk::String& text, uint16_t& base, uint16_t& adjusted)
{
    int n = text.ToInt();
    // Wide enough that no adjustment of a malformed entry overflows.
    int64_t value = n;
    int plus = text.IndexOf('+');
    if (plus >= 0) value += text.Substring(plus + 1).ToInt();
    int minus = text.IndexOf('-');
    if (minus >= 0) value -= text.Substring(minus + 1).ToInt();
    base = uint16_t(n);
    adjusted = uint16_t(value);
}

// The percentage is a change, not a factor: 0 keeps the cost, 50 adds half, -50 halves it. Adding
// 50 before the division rounds a positive cost to the nearest whole number, halves upward: cost 5
// at 50 gives (150 * 5 + 50) / 100 = 8, and cost 3 at 10 gives 380 / 100 = 3. The product is
// formed in 64 bits so that it cannot overflow int.
int CardDefinition::ScaleCost(int cost, int percentage)
{
    if (percentage == 0) return cost;
    return ClampToInt(((int64_t(percentage) + 100) * cost + 50) / 100);
}

// Ids in set "R1" carry two extra characters at the end, which are cut off here so that such a
// card can be matched with the id it is based on. The length check keeps the substring length from
// going negative.
Vesk::String CardDefinition::GetBaseId() const
{
    if (m_set == "R1" && m_id.Length() >= 2) return m_id.Substring(0, m_id.Length() - 2);
    return m_id;
}

int CardDefinition::GetScienceCost() const
{
    return ScaleCost(m_scienceCost, CardDatabase::GetTechCostPercentage());
}

int CardDefinition::GetRevolutionCost() const
{
    return ScaleCost(m_revolutionCost, CardDatabase::GetTechCostPercentage());
}

// Building costs follow the resource percentage, as wonder stages do; science and revolution costs
// follow the technology percentage.
int CardDefinition::GetBuildingCost() const
{
    return ScaleCost(m_buildingCost, CardDatabase::GetResCostPercentage());
}

// Returns the stored stages when nothing is to be scaled, otherwise a list cached in the card. The
// result is a reference: a later call under another percentage rebuilds that same list in place,
// so copy it if it has to outlast such a change.
const std::vector<int32_t>& CardDefinition::GetWonderStageCosts() const
{
    int p = CardDatabase::GetResCostPercentage();
    if (p == 0) return m_wonderCosts;
    // The size comparison also forces the first build, when the cache is still empty, whatever
    // percentage it is tagged with.
    if (p != m_scaledForPercentage || m_scaledWonderCosts.size() != m_wonderCosts.size()) {
        // Scale the running totals, so the stages always add up to the scaled total.
        m_scaledWonderCosts.clear();
        int64_t sum = 0;
        int64_t previous = 0;
        for (int32_t stage : m_wonderCosts) {
            sum += stage;
            // Each stage is the difference between two scaled running totals. Stages 1, 1, 1 at 50
            // have totals 1, 2, 3, scaled to 2, 3, 5, which gives stages 2, 1, 2 with sum 5.
            // Scaling each stage alone would give 2, 2, 2 and charge 6.
            const int64_t scaled = ScaleCost(ClampToInt(sum), p);
            m_scaledWonderCosts.push_back(ClampToInt(scaled - previous));
            previous = scaled;
        }
        m_scaledForPercentage = p;
    }
    return m_scaledWonderCosts;
}

// Adds up the stages as they are charged, so the total always agrees with GetWonderStageCosts
// under the current percentage.
int CardDefinition::GetWonderTotalCost() const
{
    int64_t total = 0;
    for (int32_t stage : GetWonderStageCosts()) total += stage;
    return ClampToInt(total);
}

// An index outside the list yields 0, so callers can ask for an effect the card does not have
// without checking the length first.
int CardDefinition::GetGenericEffect(int index) const
{
    if (index < 0 || index >= int(m_genericEffects.size())) return 0;
    return m_genericEffects[index];
}

// The range test depends on the order of the category enum: the categories from production to
// special technologies must stay adjacent. Government lies outside that range and is therefore
// tested separately.
bool CardDefinition::IsTechnology() const
{
    return (m_category >= CategoryProductionTech && m_category <= CategorySpecialTech) ||
           m_category == CategoryGovernment;
}

// Stops at military units, so special technologies and governments are technologies but not
// buildable ones.
bool CardDefinition::IsBuildableTech() const
{
    return m_category >= CategoryProductionTech && m_category <= CategoryMilitaryUnitTech;
}

bool CardDefinition::IsProductionOrUrbanTech() const
{
    return m_category == CategoryProductionTech || m_category == CategoryUrbanTech;
}

// Whether this action card lowers the cost of building the target: ActionRichLand serves farms and
// mines, ActionUrbanGrowth serves urban buildings. Any other target, or null, gives false.
bool CardDefinition::IsBuildDiscountFor(const CardDefinition* target) const
{
    if (!IsActionCard() || !target) return false;
    if (target->IsProductionTech()) return m_actionKind == ActionRichLand;
    if (target->IsUrbanTech()) return m_actionKind == ActionUrbanGrowth;
    return false;
}

// Accepts what IsBuildDiscountFor accepts, plus ActionEfficientUpgrade, which covers production
// and urban targets alike.
bool CardDefinition::IsBuildOrUpgradeDiscountFor(const CardDefinition* target) const
{
    if (IsBuildDiscountFor(target)) return true;
    return IsActionCard() && target && target->IsProductionOrUrbanTech() && m_actionKind == ActionEfficientUpgrade;
}

bool CardDefinition::IsExpansionCard() const { return m_set == "E1"; }

bool CardDefinition::IsOneTimeWonder() const { return IsWonder() && m_age == 3; }

// Never true together with IsOneTimeWonder, as the age ranges do not overlap. The wonder excluded
// by id is neither of the two when its age is 0 to 2, so one test cannot stand for the negation of
// the other.
bool CardDefinition::IsPermanentWonder() const
{
    return IsWonder() && m_age >= 0 && m_age <= 2 && m_id != CardIds::OCEAN_LINER_SERVICE;
}

bool CardDefinition::IsPermanentLeader() const
{
    return IsLeader() && m_id != CardIds::ZORVENIK_PELDRAMO && m_id != CardIds::YOSTRAM_VELMORA;
}

// The marker may stand anywhere in the id, not just at the end.
bool CardDefinition::IsRavagedWonder() const
{
    return IsWonder() && std::strstr(m_id.CStr(), "_RAVAGED") != nullptr;
}

bool CardDefinition::IsRedCross() const { return m_id == CardIds::RED_CROSS; }

bool CardDefinition::IsOrmestil() const { return m_id == CardIds::ORMESTIL; }

bool CardDefinition::IsFemaleLeader() const
{
    if (!IsLeader()) return false;
    static const char* const kFemale[] = {
        CardIds::SORIVANE,         CardIds::TRENWYTH,         CardIds::IRMESTA_OF_TULM,
        CardIds::KOSTRELA,         CardIds::OSMINDRA,         CardIds::MIRVAYNE,
        CardIds::TOSELDA_GUNDRELL, CardIds::ESTRIVA_LOSKENDE, CardIds::OBRIMA_SPORNAL,
    };
    // The list holds base ids, so a leader from set "R1" is found through the id without its
    // two-character ending.
    Vesk::String base = GetBaseId();
    for (const char* id : kFemale) {
        if (base == id) return true;
    }
    return false;
}

Vesk::String CardDefinition::GetAgeNumeral(int age)
{
    switch (age) {
    case 0: return Vesk::String("A");
    case 1: return Vesk::String("I");
    case 2: return Vesk::String("II");
    case 3: return Vesk::String("III");
    default: return Vesk::String("????");
    }
}

// Without a text source or a table of names, the bare id is returned, with no age added. Action
// cards get their age numeral after the name, such as " II" for age 2, which tells cards of the
// same name apart.
Vesk::String CardDefinition::GetName() const
{
    CardTextSource* source = GetCardTextSource();
    if (!source || !source->HasTable(kCivilNamesTable)) return m_id;
    Vesk::String name = source->GetString(kCivilNamesTable, m_id);
    if (IsActionCard()) name += Vesk::String(" ") + GetAgeNumeral();
    return name;
}

Vesk::String CardDefinition::GetCategoryColor() const
{
    switch (m_category) {
    case CategoryProductionTech: return Vesk::String("cc9955");
    case CategoryUrbanTech: return Vesk::String("c0c0c0");
    case CategoryMilitaryUnitTech: return Vesk::String("ff3333");
    case CategorySpecialTech: return Vesk::String("33ccff");
    case CategoryWonder: return Vesk::String("cc66ff");
    case CategoryLeader: return Vesk::String("66ff00");
    case CategoryGovernment: return Vesk::String("ff9900");
    case CategoryActionCard: return Vesk::String("ffe060");
    default: return Vesk::String("ffffff");
    }
}

Vesk::String CardDefinition::GetColoredName() const
{
    return OpenColor(GetCategoryColor()) + GetName() + Vesk::String("</div>");
}

namespace {
// "gen-accusative-unit-" + kind + age, both single digits.
Vesk::String UnitKey(const char* prefix, int buildingKind, int age)
{
    // The kind is counted from BuildingInfantry, so infantry of age 2 gives the prefix followed by
    // "02". The unit kinds must stay adjacent in the enum for the numbers to match the text keys.
    return Vesk::String::Format("%s%d%d", prefix, buildingKind - BuildingInfantry, age);
}
}  // namespace

// Production and urban texts are chosen by a number and completed with the age numeral. Farms and
// mines pass their kind as it is, urban buildings count from BuildingLab, and units have a
// separate key per kind and age. Other categories use the coloured name instead.
Vesk::String CardDefinition::GetAccusativeName() const
{
    Vesk::String text;
    if (IsProductionTech())
        text = GameText("gen-accusative-with-age-a-prod", m_buildingKind, GetAgeNumeral());
    else if (IsUrbanTech())
        text = GameText("gen-accusative-with-age-a-urban", m_buildingKind - BuildingLab, GetAgeNumeral());
    else if (IsMilitaryUnitTech())
        text = GameText(UnitKey("gen-accusative-unit-", m_buildingKind, m_age).CStr());
    else
        return GetColoredName();
    return WrapTextInColor(text, GetCategoryColor());
}

// Units share their text with GetAccusativeName. For categories without a branch here the result
// is an empty coloured element, not an empty string, so testing it for emptiness does not detect
// them.
Vesk::String CardDefinition::GetNewAccusativeName() const
{
    Vesk::String text("");
    if (IsProductionTech())
        text = GameText("gen-accusative-with-age-a-new-prod", m_buildingKind, GetAgeNumeral());
    else if (IsUrbanTech())
        text = GameText("gen-accusative-with-age-a-new-urban", m_buildingKind - BuildingLab, GetAgeNumeral());
    else if (IsMilitaryUnitTech())
        text = GameText(UnitKey("gen-accusative-unit-", m_buildingKind, m_age).CStr());
    return WrapTextInColor(text, GetCategoryColor());
}

Vesk::String CardDefinition::GetAccusativePluralName() const
{
    Vesk::String text("");
    if (IsProductionTech())
        text = GameText("gen-accusative-plural-with-age-prod", m_buildingKind, GetAgeNumeral());
    else if (IsUrbanTech())
        text = GameText("gen-accusative-plural-with-age-urban", m_buildingKind - BuildingLab, GetAgeNumeral());
    else if (IsMilitaryUnitTech())
        text = GameText(UnitKey("gen-accusative-unit-", m_buildingKind, m_age).CStr());
    return OpenColor(GetCategoryColor()) + text + Vesk::String("</div>");
}

Vesk::String CardDefinition::GetGenitiveName() const
{
    Vesk::String text("");
    if (IsMilitaryUnitTech()) text = GameText(UnitKey("gen-genitive-unit-", m_buildingKind, m_age).CStr());
    return OpenColor(GetCategoryColor()) + text + Vesk::String("</div>");
}

Vesk::String CardDefinition::GetCardTypeText() const
{
    static const char* const kKeys[] = {
        "desc-cardtype-tech-production", "desc-cardtype-tech-urban", "desc-cardtype-tech-unit",
        "desc-cardtype-tech-spec",       "desc-cardtype-wonder",     "desc-cardtype-leader",
        "desc-cardtype-tech-government", "desc-cardtype-action",
    };
    // The category is the index into kKeys, so the keys must follow the order of the enum. The
    // check gives cards without a known category an empty text and keeps the index inside the
    // array; a category added up to this bound needs its key in the list too.
    if (m_category < 0 || m_category > CategoryActionCard) return Vesk::String("");
    return GameText(kKeys[m_category]);
}

Vesk::String CardDefinition::GetProductionKindName() const
{
    if (m_buildingKind == BuildingFarm) return Vesk::String("Farm");
    if (m_buildingKind == BuildingMine) return Vesk::String("Mine");
    return Vesk::String("");
}

Vesk::String CardDefinition::GetUrbanKindName() const
{
    switch (m_buildingKind) {
    case BuildingLab: return Vesk::String("Lab");
    case BuildingTemple: return Vesk::String("Temple");
    case BuildingLibrary: return Vesk::String("Library");
    case BuildingTheater: return Vesk::String("Theater");
    case BuildingArena: return Vesk::String("Arena");
    default: return Vesk::String("");
    }
}

// These words, like those of the other kind-name methods here, become part of the image file name
// in GetIconPath, so a changed spelling points to a different file.
Vesk::String CardDefinition::GetUnitKindName() const
{
    switch (m_buildingKind) {
    case BuildingInfantry: return Vesk::String("Infantry");
    case BuildingCavalry: return Vesk::String("Cavalry");
    case BuildingArtillery: return Vesk::String("Artilery");
    case BuildingAirForces: return Vesk::String("AirForces");
    default: return Vesk::String("");
    }
}

Vesk::String CardDefinition::GetSpecialTechName() const
{
    switch (m_specialTechType) {
    case SpecialColonization: return Vesk::String("ColonizationTechnology");
    case SpecialCivil: return Vesk::String("CivilTechnology");
    case SpecialMilitary: return Vesk::String("MilitaryTechnology");
    case SpecialConstruction: return Vesk::String("ConstructionTechnology");
    default: return Vesk::String("");
    }
}

// A farm gives "Cards/img/Farm_icon.png". Wonders, leaders, governments, action cards and cards
// without a category return an empty path, which callers must be ready for.
Vesk::String CardDefinition::GetIconPath() const
{
    Vesk::String kind;
    switch (m_category) {
    case CategoryProductionTech: kind = GetProductionKindName(); break;
    case CategoryUrbanTech: kind = GetUrbanKindName(); break;
    case CategoryMilitaryUnitTech: kind = GetUnitKindName(); break;
    case CategorySpecialTech: kind = GetSpecialTechName(); break;
    default: return Vesk::String("");
    }
    return Vesk::String("Cards/img/") + kind + Vesk::String("_icon.png");
}

}  // namespace Zov
