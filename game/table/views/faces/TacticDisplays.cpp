/*
 * Builds the tactic pictures shown beside the cards. The slot makes one MilitaryArmyVis per
 * strength value from its current tactic, holds references to them and spreads them over its own
 * size. An army turns its definition into unit icons on a banner and draws its strength with
 * MakeNumberImage. The token simply swaps its texture to suit its owner's colour.
 */
#include "game/table/views/faces/TacticDisplays.h"

#include <algorithm>
#include <cstring>

#include "engine/core/NameTables.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/views/faces/FaceArt.h"

namespace Zov {

using namespace faceart;

TacticToken::TacticToken() : Duv::Area(Duv::kBackgroundImage)
{
    SetName("tactic_token");
    SetSize(160, 336);
    SetExtensionMargins(20, 20, 20, 20);
}

bool TacticToken::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "TacticToken")) || Duv::Area::IsKindOf(typeName);
}

void TacticToken::SetOwner(Player* player)
{
    if (!player) return;
    LoadImage(static_cast<Duv::Player*>(player)->GetColorIndex());
    m_owner = player;
}

void TacticToken::LoadImage(int colourIndex)
{
    const Vesk::String name = Vesk::String("GameScene/tactic_token_") + Vesk::GetColorName(colourIndex) + ".png";
    // The colour name is part of the picture's path, so a picture must exist for each colour a
    // player can have.
    SetTexture(faceart::LoadTexture(name.CStr()));
    SetKind(Duv::kBackgroundImage);
}

MilitaryArmyVis::MilitaryArmyVis(const MilitaryCardDefinition* definition) : Duv::Area(Duv::kBackgroundNone)
{
    SetName("army");
    SetSize(100, 400);
    m_banner = MakeImage("banner", "GameScene/tactic_yellow.png", 100, 300);
    AddChildAt(m_banner, 0, 0);
    m_strengthIcon = MakeImage("strength", "Cards/img/strength.png", 100, 105);
    AddChildAt(m_strengthIcon, 0, 300);
    // Must come last: it fills the banner and, through SetStrength, the strength icon, so both
    // have to exist by then.
    SetDefinition(definition);
}

// Rebuilds the icons from scratch and resets the strength to 0, so a strength has to be set after
// the definition, as AddArmy does.
void MilitaryArmyVis::SetDefinition(const MilitaryCardDefinition* definition)
{
    m_definition = const_cast<MilitaryCardDefinition*>(definition);
    if (!m_banner) return;
    m_banner->RemoveAllChildren();
    BuildUnitIcons();
}

void MilitaryArmyVis::BuildUnitIcons()
{
    m_unitIcons.clear();
    if (m_definition) {
        const std::pair<int, const char*> units[] = {
            {m_definition->GetTacticInfantry(), "Cards/img/Infantry_icon.png"},
            {m_definition->GetTacticCavalry(), "Cards/img/Cavalry_icon.png"},
            {m_definition->GetTacticArtillery(), "Cards/img/Artilery_icon.png"}};
        // One icon per required unit: two infantry and one cavalry give three icons in that order,
        // and a count of zero adds none.
        for (const auto& [count, image] : units)
            for (int i = 0; i < count; ++i) m_unitIcons.emplace_back(MakeImage("unit", image, 70, 70, true));
    }
    SetStrength(0);
    LayoutUnitIcons();
}

void MilitaryArmyVis::LayoutUnitIcons()
{
    const float H = m_banner->GetHeight();
    // Spreads the icons evenly down the banner. With height 300 and two icons, d is 219 / 3 = 73,
    // so they sit at y = 103 and 176. The + 1 also keeps the divisor above zero when there are
    // none.
    const float d = 0.73f * H / float(m_unitIcons.size() + 1);
    for (size_t i = 0; i < m_unitIcons.size(); ++i)
        m_banner->AddChildAt(m_unitIcons[i], m_banner->GetWidth() * 0.5f, 0.1f * H + float(i + 1) * d);
}

void MilitaryArmyVis::SetStrength(int value)
{
    m_strength = value;
    // MakeNumberImage just adds sprites, so without this the old digits would stay under the new
    // ones.
    m_strengthIcon->RemoveAllChildren();
    MakeNumberImage(value, m_strengthIcon, m_strengthIcon->GetWidth() / 2, m_strengthIcon->GetHeight() / 2,
                    "Cards/img/big_", 0.5f, false, false);
}

MilitaryArmyVisSlot::MilitaryArmyVisSlot() : Duv::Area(Duv::kBackgroundNone)
{
    SetName("armies");
    SetSize(120, 450);
}

// Affects armies added afterwards; those already in the slot keep the tactic they were built with.
void MilitaryArmyVisSlot::SetTactic(const MilitaryCardDefinition* tactic)
{
    m_tactic = const_cast<MilitaryCardDefinition*>(tactic);
}

void MilitaryArmyVisSlot::AddArmy(int strength)
{
    if (!m_tactic) return;
    Vesk::RefPtr<MilitaryArmyVis> army(new MilitaryArmyVis(m_tactic));
    army->SetStrength(strength);
    m_armies.push_back(army);
    LayoutArmies();
}

void MilitaryArmyVisSlot::SetArmies(const std::vector<int>& strengths)
{
    Clear();
    for (int s : strengths) AddArmy(s);
}

void MilitaryArmyVisSlot::Clear()
{
    // The armies are children of the slot as well, so emptying the list alone would leave them on
    // screen.
    for (auto& army : m_armies) army->RemoveFromParent();
    m_armies.clear();
    LayoutArmies();
}

void MilitaryArmyVisSlot::ShowPlayerArmies(Player* player)
{
    if (!player) return;
    // Cleared before the tactic is checked, so a player without one shows an empty slot instead of
    // the previous armies.
    Clear();
    PlayerImage* image = player->GetImage();
    if (!image || !image->tactic) return;
    SetTactic(image->tactic);
    m_tacticFlag = image->tacticImproved ? 1 : 0;
    SetArmies(image->GetTacticArmies(2));
}

void MilitaryArmyVisSlot::LayoutArmies()
{
    const float n = float(m_armies.size());
    // Shrinks armies, 400 high, to fit a lower slot but does not enlarge them: height 300 gives
    // 0.75, height 450 gives 1.
    const float c = std::min(GetHeight() / 400, 1.0f);
    for (size_t i = 0; i < m_armies.size(); ++i) {
        MilitaryArmyVis* army = m_armies[i];
        army->RemoveFromParent();
        army->SetByCenter(true);
        army->SetScale(c, c);
        // Two armies in a slot 120 x 450 are centred at x = 40 and 80, and y = 230 and 235, a
        // slight downward step.
        AddChildAt(army, float(i + 1) * GetWidth() / (n + 1), GetHeight() * 0.5f + 5 * float(i + 1));
    }
}

}  // namespace Zov
