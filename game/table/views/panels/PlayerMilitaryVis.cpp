/*
 * Shows a player's units by kind and age, with the armies to their right. PlayerMilitaryVis passes
 * the board to UnitsArea, which fills one UnitSlot per occupied tech slot and arranges the slots.
 * A UnitSlot counts its units as yellow tokens on a card of its own, so adding or taking units
 * here leaves the board's card alone. Layout sizes the slots, and a slot's SetSize refits its
 * picture and strength badges. A slot that loses its last unit asks its owner for a new layout, so
 * new slots are given their owner with SetOwner.
 */
#include "game/table/views/panels/PlayerMilitaryVis.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "framework/ui/display/MultiArea.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/TacticDisplays.h"

namespace Zov {

using namespace faceart;

namespace {

// Relative row heights, indexed by row from the bottom up, not by age.
constexpr float kRowFactor[4] = {1.2f, 1.0f, 0.75f, 0.6f};
// Slot width as a share of the area, indexed by age. At age 3 a quarter each leaves room for the
// four kinds side by side.
constexpr float kAgeWidth[4] = {0.667f, 0.5f, 0.333f, 0.25f};

const char* UnitPicture(int kind)
{
    switch (kind) {
    case 7: return "buildings/pictures/infantry.psd";
    case 8: return "buildings/pictures/cavalry.psd";
    case 9: return "buildings/pictures/artillery.psd";
    default: return "buildings/pictures/airforces.psd";
    }
}

}  // namespace

UnitSlot::UnitSlot(const CardDefinition* unit)
{
    // The parts come first, since Relayout does nothing until picture and badge holder exist. The
    // new card has no tokens, so the slot starts without units.
    BuildParts();
    m_card = new CivilCard(unit);
    Relayout();
}

UnitSlot::UnitSlot(MyCard* boardCard)
{
    BuildParts();
    SetCard(boardCard);
}

bool UnitSlot::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "UnitSlot")) || Duv::Area::IsKindOf(typeName);
}

void UnitSlot::BuildParts()
{
    SetName("unit_slot");
    m_picture = new Duv::MultiArea;
    m_picture->SetName("picture");
    AddChild(m_picture);
    m_holder = MakePanel("badges", 350, 250, true);
    AddChild(m_holder);
    // The base version sets the size without a relayout; the constructors set the card afterwards.
    Duv::Area::SetSize(200, 200);
}

void UnitSlot::SetSize(float width, float height)
{
    Duv::Area::SetSize(width, height);
    // The negative top margin takes the upper third out of the hit area: at height 210 the top 70
    // do not respond. Slots in neighbouring rows overlap there.
    SetExtensionMargins(GetExtensionLeft(), -height / 3, GetExtensionRight(), GetExtensionBottom());
    Relayout();
}

void UnitSlot::SetCard(MyCard* boardCard)
{
    auto* civil = dynamic_cast<CivilCard*>(boardCard);
    // A null card and a card of another type both empty the slot. The badges are dropped rather
    // than hidden because their numbers are drawn at creation and would be wrong for another card.
    if (!civil) {
        m_card.Reset();
        m_picture->SetVisible(false);
        m_holder->RemoveAllChildren();
        m_marks.clear();
        return;
    }
    m_picture->SetVisible(true);
    // The slot makes its own card from the definition and copies just the token count.
    m_card = new CivilCard(civil->GetDefinition());
    for (int i = 0; i < boardCard->GetYellowTokenCount(); ++i)
        m_card->AddYellowToken(Vesk::RefPtr<Duv::Token>(new Duv::Token(LoadTexture("GameScene/TokenYellow.png"))));
    Relayout();
}

void UnitSlot::AddUnit()
{
    if (!m_card) return;
    m_card->AddYellowToken(Vesk::RefPtr<Duv::Token>(new Duv::Token(LoadTexture("GameScene/TokenYellow.png"))));
    Relayout();
}

void UnitSlot::ClearUnits()
{
    // The tokens go but the card stays, so the slot keeps its definition and its place in the
    // layout by rows.
    if (m_card)
        while (m_card->GetYellowTokenCount() > 0) m_card->PopYellowToken()->RemoveFromParent();
    Relayout();
    // An emptied slot leaves a row that shows only slots with units, as a taken one does.
    if (m_owner) m_owner->GetUnitsArea()->Layout();
}

// Removes one unit and returns a new area with the shadow from the slot's picture, or null if the
// picture has no such part. The slot is laid out again before the search, and the unit is gone
// even when null is returned.
Vesk::RefPtr<Duv::Area> UnitSlot::TakeUnit()
{
    if (m_card && m_card->GetYellowTokenCount() > 0) m_card->PopYellowToken()->RemoveFromParent();
    Relayout();
    if (!HasUnits() && m_owner) m_owner->GetUnitsArea()->Layout();
    for (const auto& part : static_cast<Duv::MultiArea*>(m_picture.Get())->GetParts()) {
        const std::string name = part->GetName().CStr();
        const size_t underscore = name.find('_');
        std::string head = name.substr(0, 3);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // The part's name must begin with "sha" in upper or lower case and have the number 1 after
        // its first underscore: "Shadow_1" matches, "shadow_12" does not.
        if (underscore == std::string::npos || head != "sha" || std::atoi(name.c_str() + underscore + 1) != 1) continue;
        auto* source = static_cast<Duv::Area*>(part.Get());
        Vesk::RefPtr<Duv::Area> shadow(new Duv::Area(source->GetTexture(), Duv::kBackgroundImage));
        shadow->SetName("unit_shadow");
        shadow->SetSize(source->GetWidth(), source->GetHeight());
        return shadow;
    }
    return nullptr;
}

const CardDefinition* UnitSlot::GetDefinition() const { return m_card ? m_card->GetDefinition() : nullptr; }

int UnitSlot::GetUnitCount() const { return m_card ? m_card->GetYellowTokenCount() : 0; }

void UnitSlot::Relayout()
{
    if (!m_picture || !m_holder) return;
    auto* picture = static_cast<Duv::MultiArea*>(m_picture.Get());
    // The picture is loaded once and kept when the card changes. That works because a slot belongs
    // to one kind, and the kind alone decides the picture.
    if (m_card && picture->GetParts().empty()) {
        picture->Load(UnitPicture(m_card->GetDefinition()->GetBuildingKind()));
        picture->SetName("picture");
    }
    const float w = GetWidth(), h = GetHeight();
    float scale = 1;
    if (picture->GetWidth() > 0 && picture->GetHeight() > 0)
        scale = std::min(w / picture->GetWidth(), 1.24f * h / picture->GetHeight());
    picture->SetScale(scale, scale);
    const float pw = picture->GetWidth() * scale, ph = picture->GetHeight() * scale;
    // A picture taller than the slot keeps its foot on the lower edge and rises above the top,
    // here to -48; a smaller one is centred.
    const float py = ph > h ? h - ph : (h - ph) / 2;
    picture->SetPosition((w - pw) / 2, py);
    // The badges scale with the drawn picture, not with the slot, and sit close to its foot.
    const float b = 0.264f * ph;
    const float holderScale = m_holder->GetHeight() > 0 ? b / m_holder->GetHeight() : 1;
    m_holder->SetScale(holderScale, holderScale);
    m_holder->SetPosition(w / 2, py + ph - 0.4f * b);
    UpdateStrengthMarks();
}

void UnitSlot::UpdateStrengthMarks()
{
    const int n = GetUnitCount();
    m_strength = n > 0 && m_card ? m_card->GetDefinition()->GetStrength() : 0;
    const float hw = m_holder->GetWidth(), hh = m_holder->GetHeight();
    for (int i = 0; i < n; ++i) {
        // Badges are created when the count first needs them; surplus ones are hidden below and
        // used again later.
        if (int(m_marks.size()) <= i) {
            Vesk::RefPtr<Duv::Area> badge(MakeImage("badge", "Cards/img/strength.png", 196, 206));
            MakeNumberImage(m_strength, badge, 98, 103, "Cards/img/big_", 1, false, false);
            m_holder->AddChild(badge);
            m_marks.push_back(badge);
        }
        // The badges spread along a diagonal. In a 350 by 250 holder three of them stand at (0,
        // 0), (77, 22) and (154, 44). One badge takes the middle, which also avoids dividing by
        // zero.
        const float t = n == 1 ? 0.5f : float(i) / float(n - 1);
        m_marks[size_t(i)]->SetPosition((hw - 196) * t, (hh - 206) * t);
        m_marks[size_t(i)]->SetVisible(true);
    }
    for (size_t i = size_t(n); i < m_marks.size(); ++i) m_marks[i]->SetVisible(false);
}

UnitsArea::UnitsArea(int layoutMode) : m_mode(layoutMode)
{
    SetName("units");
    SetSize(400, 350);
}

void UnitsArea::ShowPlayer(PlayerArea* board, PlayerMilitaryVis* owner)
{
    // Emptying the slots first clears those that the new board will not fill and makes refilled
    // ones draw fresh badges. With a null board they stay empty.
    for (auto& [kind, ages] : m_slots)
        for (auto& [age, slot] : ages)
            if (slot) slot->SetCard(nullptr);
    if (board)
        for (int index = 28; index <= 43; ++index) {
            MyCard* card = board->GetTechSlot(index);
            if (!card || card->GetYellowTokenCount() == 0) continue;
            // The index holds both keys: 34 / 4 = 8 is the kind and 34 % 4 = 2 the age, so 28 to
            // 43 cover kinds 7 to 10 and ages 0 to 3.
            Vesk::RefPtr<UnitSlot>& slot = m_slots[index / 4][index % 4];
            if (slot) slot->SetCard(card);
            else {
                slot = new UnitSlot(card);
                slot->SetOwner(owner);
            }
        }
    RemoveAllChildren();
    // Children go in from age 3 down to 0, so a lower row follows the row above that it overlaps.
    // The slots outlive the removal because m_slots holds them.
    for (int age = 3; age >= 0; --age)
        for (int kind = 7; kind <= 10; ++kind) {
            Vesk::RefPtr<UnitSlot>& slot = m_slots[kind][age];
            if (slot) AddChild(slot);
        }
    Layout();
}

void UnitsArea::Layout()
{
    const float W = GetWidth(), H = GetHeight();
    if (m_mode == 1) {
        std::vector<UnitSlot*> shown;
        for (auto& [kind, ages] : m_slots)
            for (auto& [age, slot] : ages)
                if (slot) {
                    slot->SetVisible(slot->HasUnits());
                    if (slot->HasUnits()) shown.push_back(slot);
                }
        const float n = float(shown.size());
        // Five slots in a width of 800 shrink from 200 to 160. With none shown the comparison
        // fails, so nothing is divided by zero.
        const float w = n * 200 > W ? W / n : 200;
        for (size_t i = 0; i < shown.size(); ++i) {
            shown[i]->SetByCenter(true);
            // The centre at 0.59 H and the height of 0.82 H put the slots between 0.18 H and the
            // bottom edge.
            shown[i]->SetPosition(w / 2 + float(i) * w, 0.59f * H);
            shown[i]->SetSize(w, 0.82f * H);
        }
        return;
    }
    bool present[4] = {false, false, false, false};
    for (auto& [kind, ages] : m_slots)
        for (auto& [age, slot] : ages)
            if (slot && slot->GetDefinition() && age >= 0 && age < 4) present[age] = true;
    int rowOf[4] = {-1, -1, -1, -1}, rows = 0;
    for (int age = 0; age < 4; ++age)
        if (present[age]) rowOf[age] = rows++;
    // Without this return L would be -1 and index outside the factors.
    if (rows == 0) return;
    const int L = rows - 1;
    float total = kRowFactor[L];
    // A row below the top one adds 0.6 of its height, since its upper 0.4 overlaps the row above.
    for (int r = 0; r < L; ++r) total += 0.6f * kRowFactor[r];
    float top[4] = {0, 0, 0, 0};
    // Works downwards from the newest row at 0. With two rows and H = 350 the total is 1.72: the
    // upper row is about 203 high, the lower starts near 106, is about 244 high and ends at 350.
    for (int r = L - 1; r >= 0; --r) top[r] = top[r + 1] + (kRowFactor[r + 1] - 0.4f * kRowFactor[r]) * H / total;
    for (auto& [kind, ages] : m_slots)
        for (auto& [age, slot] : ages) {
            if (!slot || !slot->GetDefinition() || rowOf[age] < 0) continue;
            const int r = rowOf[age];
            const float w = kAgeWidth[age] * W, h = kRowFactor[r] * H / total;
            slot->SetByCenter(true);
            // Kind 7 stands at the right edge and later kinds follow to the left: at age 1 and W =
            // 400 the centres are 300 and 100.
            slot->SetPosition(W - float(kind - 7) * w - w / 2, top[r] + h / 2);
            slot->SetSize(w, h);
        }
}

PlayerMilitaryVis::PlayerMilitaryVis(float width, float height, int layoutMode)
{
    SetName("military_vis");
    SetSize(width, height);
    m_armies = new MilitaryArmyVisSlot;
    if (m_armies->GetHeight() > height) m_armies->SetSize(m_armies->GetWidth(), height);
    AddChildAt(m_armies, width - m_armies->GetWidth() - 40, 0);
    m_units = new UnitsArea(layoutMode);
    // The units get the width left of the armies, so the armies have to be placed first. With
    // width 1000 and armies 300 wide, that is 660.
    m_units->SetSize(m_armies->GetX(), height);
    AddChild(m_units);
}

bool PlayerMilitaryVis::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "PlayerMilitaryVis")) || Duv::Component::IsKindOf(typeName);
}

void PlayerMilitaryVis::SetPlayer(PlayerArea* board, Player* player)
{
    m_units->ShowPlayer(board, this);
    m_armies->ShowPlayerArmies(player);
}

// Returns the cell itself, possibly still null, so that AddUnit can store a new slot through the
// reference. The unit must not be null.
Vesk::RefPtr<UnitSlot>& PlayerMilitaryVis::GetSlotCell(const CardDefinition* unit)
{
    return m_units->GetSlots()[unit->GetBuildingKind()][unit->GetAge()];
}

void PlayerMilitaryVis::AddUnit(const CardDefinition* unit)
{
    if (!unit) return;
    Vesk::RefPtr<UnitSlot>& slot = GetSlotCell(unit);
    if (slot) {
        slot->AddUnit();
    } else {
        // A slot made from a definition has no units, so the first one is added separately. The
        // slot also has to become a child here, as ShowPlayer adds just those it finds.
        slot = new UnitSlot(unit);
        slot->SetOwner(this);
        slot->AddUnit();
        m_units->AddChild(slot);
    }
    m_units->Layout();
}

bool PlayerMilitaryVis::HasAnyUnits()
{
    for (auto& [kind, ages] : GetSlots())
        for (auto& [age, slot] : ages)
            if (slot && slot->HasUnits()) return true;
    return false;
}

// Skips slots that hold a card but no units, and returns null when no slot has units.
const CardDefinition* PlayerMilitaryVis::GetFirstUnitDefinition()
{
    for (auto& [kind, ages] : GetSlots())
        for (auto& [age, slot] : ages)
            if (slot && slot->HasUnits()) return slot->GetDefinition();
    return nullptr;
}

// Reaches the slots that exist at the time of the call; a slot created later by AddUnit is not set
// up here.
void PlayerMilitaryVis::SetInteractive(bool interactive)
{
    for (auto& [kind, ages] : GetSlots())
        for (auto& [age, slot] : ages)
            if (slot) {
                slot->SetDragIgnored(!interactive);
                slot->SetTapIgnored(!interactive);
            }
}

}  // namespace Zov
