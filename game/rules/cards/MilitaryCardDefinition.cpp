/*
 * Turns one mapping node of card data into the fields of a card and derives names, colours and
 * icon markup from them. The constructor does all the parsing, and the other methods here only
 * read what it stored. Some of them decide by comparing the identifier or set with fixed values,
 * others by the type. The text methods build on each other, the coloured name on colour and name,
 * and ask the installed card text source at the time of the call, so a source installed later
 * still takes effect.
 */
#include "game/rules/cards/MilitaryCardDefinition.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardTexts.h"

namespace Zov {

namespace {

struct MilitaryTypeEntry {
    const char* text;
    int type;
};

// A text that matches no entry leaves m_type at MilitaryUnknown.
const MilitaryTypeEntry kMilitaryTypes[] = {
    {"E", MilitaryEvent},      {"N", MilitaryTerritory}, {"B", MilitaryBonus}, {"T", MilitaryTactic},
    {"A", MilitaryAggression}, {"W", MilitaryWar},       {"P", MilitaryPact},  {"X", MilitarySpecial},
};

// No card shows more icons in a row; a malformed card's huge count must not
// build a text of gigabytes.
constexpr int64_t kMostIconsInRow = 10;

// One icon of a row: every icon but the row's first is drawn a quarter over its neighbour.
void AppendIcons(Vesk::String& out, const char* opening, int64_t count)
{
    // A zero or negative count draws nothing, so callers pass their fields unchecked; a count of
    // 25 draws 10 icons.
    const int64_t shown = std::min(count, kMostIconsInRow);
    for (int64_t i = 0; i < shown; ++i) {
        out += opening;
        // The opening leaves its tag unclosed and ends in a space, so this attribute can follow
        // directly before the tag is closed.
        if (i > 0) out += "pl = '-25%'";
        out += "/>";
    }
}

}  // namespace

MilitaryCardDefinition::MilitaryCardDefinition(const Vesk::Config* node) : m_id(""), m_set("")
{
    // Without a mapping the card keeps an empty id and set, type MilitaryUnknown and a key of -1.
    if (!node || !node->IsMapping()) return;

    if (node->HasScalar("count")) {
        uint16_t base = 0, adjusted = 0;
        CardDefinition::ParseCountText(node->Get("count")->AsString(), base, adjusted);
        m_baseCount = base;
        m_adjustedCount = adjusted;
    }
    if (node->HasScalar("id")) m_id = node->Get("id")->AsString();
    if (node->HasScalar("statId")) m_statId = node->Get("statId")->AsInt();
    if (node->HasScalar("age")) m_age = node->Get("age")->AsInt();
    // The type comes before the effects: the by-type fields follow it.
    if (node->HasScalar("type")) {
        Vesk::String type = node->Get("type")->AsString();
        for (const auto& entry : kMilitaryTypes) {
            if (type == entry.text) {
                m_type = entry.type;
                break;
            }
        }
    }
    if (node->HasSequence("tacticReq")) {
        // The order counts, as entries 0, 1 and 2 are read back as infantry, cavalry and
        // artillery. The list is stored for any type, but GetTacticRequirement gives its entries
        // out only for a tactic.
        for (const auto& item : node->Get("tacticReq")->GetItems()) m_tacticRequirements.push_back(item->AsInt());
    }
    if (node->HasMapping("effect")) {
        const Vesk::Config* effect = node->Get("effect");
        struct Field {
            const char* key;
            int32_t MilitaryCardDefinition::*field;
        };
        // Pairs each key of the effect mapping with the member it fills, so another plain number
        // needs just one more row. A key that is absent leaves its member at 0.
        static const Field kFields[] = {
            {"x", &MilitaryCardDefinition::m_strength},
            {"D", &MilitaryCardDefinition::m_blueTokens},
            {"Y", &MilitaryCardDefinition::m_yellowTokens},
            {"H", &MilitaryCardDefinition::m_happiness},
            {"M", &MilitaryCardDefinition::m_militaryActions},
            {"I", &MilitaryCardDefinition::m_civilActions},
            {"IR", &MilitaryCardDefinition::m_colonyResources},
            {"IC", &MilitaryCardDefinition::m_colonyCulture},
            {"IS", &MilitaryCardDefinition::m_colonyScience},
            {"IF", &MilitaryCardDefinition::m_colonyFood},
            {"IW", &MilitaryCardDefinition::m_colonyPopulation},
            {"IMC", &MilitaryCardDefinition::m_colonyMilitaryCards},
            {"IY", &MilitaryCardDefinition::m_iyValue},
            {"DF", &MilitaryCardDefinition::m_defenceValue},
            {"PC", &MilitaryCardDefinition::m_pcValue},
        };
        for (const auto& f : kFields) {
            if (effect->HasScalar(f.key)) this->*f.field = effect->Get(f.key)->AsInt();
        }
        // The whole list is kept for every type, and for three types the leading entries also go
        // into named fields. A tactic with the list 5, -1 gets strength 5 and second value -1,
        // which IsAgeDependentTacticValue takes as armies formed by age; with the list 5 alone the
        // second value stays 0.
        if (effect->HasSequence("generic_effects")) {
            for (const auto& item : effect->Get("generic_effects")->GetItems())
                m_genericEffects.push_back(item->AsInt());
            if (!m_genericEffects.empty()) {
                if (m_type == MilitaryTactic) {
                    m_tacticStrength = m_genericEffects[0];
                    if (m_genericEffects.size() >= 2) m_tacticSecondValue = m_genericEffects[1];
                } else if (m_type == MilitaryAggression) {
                    m_aggressionValue = m_genericEffects[0];
                } else if (m_type == MilitaryPact) {
                    // Only a first entry of exactly 1 sets the flag.
                    m_pactFlag = m_genericEffects[0] == 1;
                }
            }
        }
    }
    if (node->Has("set")) m_set = node->Get("set")->AsString();
    // Must come after the id is read, because the key is looked up from m_id; GetKey then needs no
    // text comparison.
    m_key = KeyOfId(m_id.CStr());
}

MilitaryCardDefinition::~MilitaryCardDefinition() = default;

int MilitaryCardDefinition::GetTacticRequirement(int index) const
{
    // A list shorter than three entries is allowed, and the units it leaves out count as 0.
    if (m_type != MilitaryTactic || index < 0 || index >= int(m_tacticRequirements.size())) return 0;
    return m_tacticRequirements[index];
}

int MilitaryCardDefinition::GetGenericEffect(int index) const
{
    if (index < 0 || index >= int(m_genericEffects.size())) return 0;
    return m_genericEffects[index];
}

bool MilitaryCardDefinition::IsExpansionCard() const { return m_set == "E1"; }

bool MilitaryCardDefinition::IsStrengthEvent() const
{
    if (m_type != MilitaryEvent) return false;
    // Membership goes by identifier alone, not by any value on the card, so another event has to
    // be added here to be counted.
    static const char* const kIds[] = {
        CardIds::RAIDERS,           CardIds::BARBARIANS,
        CardIds::FORAY,             CardIds::REIGN_OF_TERROR,
        CardIds::UNCERTAIN_BORDERS, CardIds::BORDER_CONFLICT,
        CardIds::CRUSADES,          CardIds::CRIME_WAVE,
        CardIds::INDEPENDENCE_DECLARATION, CardIds::COLD_WAR,
        CardIds::REFUGEES,          CardIds::INTERNATIONAL_AGREEMENT,
        CardIds::POLITICS_OF_STRENGTH, CardIds::IMPACT_OF_STRENGTH,
        CardIds::CALL_TO_ARMS,      CardIds::INTERNATIONAL_NEGOTIATIONS,
    };
    for (const char* id : kIds) {
        if (m_id == id) return true;
    }
    return false;
}

bool MilitaryCardDefinition::IsMilitaryProtectionPact() const
{
    return m_id == CardIds::PROMISE_OF_MILITARY_PROTECTION || m_id == CardIds::MILITARY_ALLIANCE;
}

bool MilitaryCardDefinition::IsNonAggressionPact() const
{
    return m_id == CardIds::ACCEPTANCE_OF_SUPREMACY || m_id == CardIds::LOSS_OF_SOVEREIGNITY ||
           m_id == CardIds::PEACE_TREATY;
}

Vesk::String MilitaryCardDefinition::GetName() const
{
    CardTextSource* source = GetCardTextSource();
    // This fallback is the bare identifier, without an age numeral even for a territory.
    if (!source || !source->HasTable(kMilitaryNamesTable)) return m_id;
    Vesk::String name = source->Lookup(kMilitaryNamesTable, m_id);
    // The prefixes count only on an aggression; a card of another type whose identifier starts the
    // same way gets no numeral.
    bool withAge = m_type == MilitaryTerritory ||
                   (m_type == MilitaryAggression &&
                    (m_id.StartsWith(CardIds::kRaidPrefix) || m_id.StartsWith(CardIds::kPlunderPrefix)));
    if (withAge) name += Vesk::String(" ") + CardDefinition::GetAgeNumeral(m_age);
    return name;
}

Vesk::String MilitaryCardDefinition::GetColor() const
{
    // Events and territories share a colour, so the colour alone does not identify the type.
    switch (m_type) {
    case MilitaryEvent:
    case MilitaryTerritory: return Vesk::String("55aa00");
    case MilitaryBonus: return Vesk::String("009999");
    case MilitaryTactic: return Vesk::String("cc3366");
    case MilitaryAggression: return Vesk::String("996633");
    case MilitaryWar: return Vesk::String("666666");
    case MilitaryPact: return Vesk::String("3355ee");
    case MilitarySpecial: return Vesk::String("cc9900");
    default: return Vesk::String("ffffff");
    }
}

Vesk::String MilitaryCardDefinition::GetColoredName() const
{
    return Vesk::String("<div color='") + GetColor() + Vesk::String("'>") + GetName() + Vesk::String("</div>");
}

Vesk::String MilitaryCardDefinition::GetColonyEffectText(bool withGain) const
{
    if (m_type != MilitaryTerritory) return Vesk::String("");

    static const char kBlueIcon[] = "<img src='GameScene/TokenBlue.png' h='f' ";
    Vesk::String icons("");
    AppendIcons(icons, "<img src='Cards/img/token_yellow.png' h='f' ", m_yellowTokens);
    // A negative number of blue tokens draws nothing here; the loss is drawn further down, after
    // the action icons.
    AppendIcons(icons, kBlueIcon, m_blueTokens);
    AppendIcons(icons, "<img src='GameScene/action_ball_civil.png' h='f' ", m_civilActions);
    AppendIcons(icons, "<img src='GameScene/action_ball_military.png' h='f' ", m_militaryActions);
    if (m_blueTokens < 0) {
        CardTextSource* source = GetCardTextSource();
        if (withGain) {
            icons += ", ";
            if (source) icons += source->GetString(kGameStringsTable, Vesk::String("colony-effect-lose"));
            icons += " ";
        } else {
            icons += " -";
        }
        // Widened before the sign is turned, since negating the lowest int32_t would overflow. A
        // value of -2 draws two blue icons after the loss wording or the minus sign.
        AppendIcons(icons, kBlueIcon, -int64_t(m_blueTokens));
    }
    AppendIcons(icons, "<img src='GameScene/smile.png' h='f' ", m_happiness);
    // Strength is written as a number before a single icon instead of a row of icons, and a value
    // of 0 or less is left out.
    if (m_strength > 0) {
        icons += m_strength;
        icons += "<img src='GameScene/strength.png' h='f'/>";
    }
    if (!withGain) return icons;

    const char* suffix = "";
    int n = 0;
    // The first positive gain in this order wins, and later ones are not mentioned. With
    // population 0, food 3 and resources 2 the key becomes "colony-effect-food" with n = 3. The
    // choice suffix is reached only when all six gains are 0 or less, and n then stays 0.
    if (m_colonyPopulation > 0) suffix = "pop", n = m_colonyPopulation;
    else if (m_colonyFood > 0) suffix = "food", n = m_colonyFood;
    else if (m_colonyResources > 0) suffix = "res", n = m_colonyResources;
    else if (m_colonyScience > 0) suffix = "sci", n = m_colonyScience;
    else if (m_colonyCulture > 0) suffix = "culture", n = m_colonyCulture;
    else if (m_colonyMilitaryCards > 0) suffix = "cards", n = m_colonyMilitaryCards;
    else if (m_id == CardIds::AUTONOMOUS_TERRITORY_2) suffix = "choice";

    CardTextSource* source = GetCardTextSource();
    // The gain sentence exists only in the table, so without a source the icons gathered above are
    // dropped too, while a call without the gain still returns them.
    if (!source) return Vesk::String("");
    return source->GetString(kGameStringsTable, Vesk::String("colony-effect-") + Vesk::String(suffix), n, icons);
}

}  // namespace Zov
