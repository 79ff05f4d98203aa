#include "game/table/dialogs/UnitSacrificingDialog.h"

#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/dialogs/SacrificeTrial.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr int kUnitAreas[] = {Area::Infantry, Area::Cavalry, Area::Artillery, Area::AirForce};
constexpr char kButton[] = "settings/button_full.png";
constexpr char kButtonDisabled[] = "settings/button_full_disabled.png";
constexpr char kButtonHighlight[] = "settings/button_full_highlight.png";
constexpr char kFrame[] = "GameScene/dialogs/colonization/frame.png";

Vesk::RefPtr<Duv::Area> MakeFrame(float width, float height)
{
    Vesk::RefPtr<Duv::Area> frame(new Duv::Area(kFrame, Duv::kBackgroundImage));
    frame->SetSize(width, height);
    return frame;
}

}  // namespace

// --- the bonus buttons ------------------------------------------------------------------------------

BaseUnitSacrificingDialog::KostrelaButton::KostrelaButton(int bonus, bool enabled)
    : Duv::Area(enabled ? kButton : kButtonDisabled, Duv::kBackgroundImage), m_enabled(enabled)
{
    SetName(Vesk::String::Format("kostrela_%d", bonus).CStr());
    SetSize(306, 80);
    const Vesk::String text = Vesk::String::Format(
        "%d<img src='GameScene/resources.png' h='f' pr='20'/><img src='GameScene/arrow_short.png' h='f'/> +%d"
        "<img src='Cards/img/colonization_bonus.png' h='f'/>",
        TriangularBonus(bonus), bonus);
    Vesk::RefPtr<Label> label(new Label(text.CStr(), 0, 0, kStyleBasic, 306, 80));
    label->SetFontSize(40);
    // Light on the dark settings button.
    label->SetTextColor(Duv::Color4{232, 220, 192, 255});
    if (!enabled) label->SetAlpha(64);
    AddChild(label);
}

void BaseUnitSacrificingDialog::KostrelaButton::SetSelected(bool selected)
{
    m_selected = selected;
    SetTexture(Duv::LoadImage(selected ? kButtonHighlight : kButton));
}

// --- the dialog ---------------------------------------------------------------------------------------

BaseUnitSacrificingDialog::BaseUnitSacrificingDialog(Duv::Scene* scene, Player* player)
    : DialogWithMilitaryHand(scene)
{
    SetPlayer(player);
}

BaseUnitSacrificingDialog::~BaseUnitSacrificingDialog() = default;

void BaseUnitSacrificingDialog::SetPlayer(Player* player)
{
    static const PlayerImage kNoBoard;
    m_player = player;
    const PlayerImage* image = player ? player->GetImage() : nullptr;
    m_trial = std::make_unique<SacrificeTrial>(image ? *image : kNoBoard);
}

float BaseUnitSacrificingDialog::ShowTerritoryCard(const MilitaryCardDefinition* territory)
{
    constexpr float kCardX = -100, kCardY = 80, kCardHeight = 720;
    Vesk::RefPtr<Duv::Card> face = territory ? MakeMilitaryCardFace(territory) : nullptr;
    if (!face) return kCardX;
    const float scale = face->GetHeight() > 0 ? kCardHeight / face->GetHeight() : 1;
    face->SetScale(scale, scale);
    face->SetName("territory");
    AddChildAt(face, kCardX, kCardY);
    return kCardX + face->GetWidth() * scale;
}

bool BaseUnitSacrificingDialog::CanSendToColony(const MilitaryCardDefinition* card) const
{
    if (!card || card->IsBonus()) return true;
    const PlayerImage& image = m_trial->GetTrialImage();
    if (!image.HasLeader(CardKey::TORBIS_FELNOR)) return false;
    int others = 0;
    for (int value : GetSelectedValues()) {
        const auto& hand = image.militaryHand;
        if (value >= 0 && value < int(hand.size()) && hand[size_t(value)].card && !hand[size_t(value)].card->IsBonus())
            ++others;
    }
    return others < 2;
}

void BaseUnitSacrificingDialog::BuildUnitsArea(Duv::Component& parent, float x, float y, float width, float height,
                                               bool withHand, bool bonusCardsOnly, bool withKostrela)
{
    m_upperFrame = MakeFrame(width - (withKostrela ? 326 : 0), 300);
    m_upperFrame->SetName("upper_frame");
    m_sacrificeDisplay = new PlayerMilitaryVis(width - (withKostrela ? 566 : 240), 220, 1);
    m_sacrificeDisplay->SetName("sacrifice_display");
    parent.AddChildAt(m_sacrificeDisplay, x + 60, y);
    parent.AddChildAt(m_upperFrame, x, y);
    for (auto& button : m_kostrela) button.Reset();
    if (withKostrela) {
        const PlayerImage& image = m_trial->GetTrialImage();
        for (int n = 0; n < 4; ++n) {
            m_kostrela[size_t(n)] = new KostrelaButton(n, image.resources >= TriangularBonus(n));
            parent.AddChildAt(m_kostrela[size_t(n)], x + m_upperFrame->GetWidth() + 17, y + 95.0f * float(n));
        }
    }
    // A choice begun anew: nothing is picked yet.
    for (const auto& card : std::vector<Vesk::RefPtr<Duv::Card>>(m_selection->GetCards())) m_selection->RemoveCard(card);
    float nextY = y + 330;
    if (withHand) {
        m_selection->SetSize(m_upperFrame->GetWidth() - 210, 200);
        m_selection->SetScale(0.64f, 0.64f);
        m_selection->RemoveFromParent();
        parent.AddChildAt(m_selection, x + 105, nextY);
        nextY += 200 * 0.64f + 30;
    }
    const float lowerHeight = height - nextY + y - (withHand ? 165 : 40);
    m_lowerFrame = MakeFrame(width, lowerHeight);
    m_lowerFrame->SetName("lower_frame");
    m_armyDisplay = new PlayerMilitaryVis(width, std::max(100.0f, lowerHeight - 125), 0);
    m_armyDisplay->SetName("army_display");
    parent.AddChildAt(m_armyDisplay, x, nextY);
    parent.AddChildAt(m_lowerFrame, x, nextY);
    if (withHand) {
        // The hand lies in the lower frame, not on the dialog.
        Vesk::RefPtr<Duv::PlayerHand> hand(new Duv::PlayerHand(Duv::kHandRow, Duv::kHandCentre));
        hand->SetName("hand");
        hand->SetSize(width - 210, 200);
        ReplaceHand(hand);
        parent.AddChildAt(hand, x + 105, nextY + lowerHeight - 100);
        FillHand(m_player, bonusCardsOnly);
        // Cards picked in an earlier step of the same choice come back picked.
        for (const auto& card : std::vector<Vesk::RefPtr<Duv::Card>>(m_hand->GetCards())) {
            const int index = m_values[card.Get()].value;
            const auto& hand = m_trial->GetTrialImage().militaryHand;
            if (index >= 0 && index < int(hand.size()) && hand[size_t(index)].takenThisTurn)
                MoveHandCard(card, m_selection, m_hand);
        }
    }
    FillDisplays();
    RefreshArmies();
}

void BaseUnitSacrificingDialog::FillDisplays()
{
    const PlayerImage& image = m_trial->GetTrialImage();
    for (int area : kUnitAreas)
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& slot = image.Slot(area, age);
            if (!slot.inPlay || !slot.card) continue;
            for (int i = slot.selected; i < slot.count; ++i) m_armyDisplay->AddUnit(slot.card);
            for (int i = 0; i < slot.selected; ++i) m_sacrificeDisplay->AddUnit(slot.card);
        }
}

void BaseUnitSacrificingDialog::AddUnitToSacrifice(const CardDefinition* unit)
{
    if (!m_trial->SacrificeUnit(unit)) return;
    if (Vesk::RefPtr<UnitSlot>& kept = m_armyDisplay->GetSlotCell(unit)) kept->TakeUnit();
    m_sacrificeDisplay->AddUnit(unit);
    RefreshArmies();
}

bool BaseUnitSacrificingDialog::TakeUnitFromSacrifice(const CardDefinition* unit)
{
    if (!m_trial->ReturnUnit(unit)) return false;
    if (Vesk::RefPtr<UnitSlot>& given = m_sacrificeDisplay->GetSlotCell(unit)) given->TakeUnit();
    m_armyDisplay->AddUnit(unit);
    RefreshArmies();
    return true;
}

void BaseUnitSacrificingDialog::RefreshArmies()
{
    // Cells made for a card given up or kept for the first time take drags too.
    for (PlayerMilitaryVis* display : {m_sacrificeDisplay.Get(), m_armyDisplay.Get()})
        if (display) display->SetInteractive(m_shown);
    if (!m_player) return;
    m_strength = m_trial->GetStrengthKept();
    UpdateTotals();
}

int BaseUnitSacrificingDialog::GetKostrelaBonus() const
{
    for (int n = 0; n < 4; ++n)
        if (m_kostrela[size_t(n)] && m_kostrela[size_t(n)]->IsSelected()) return n;
    return 0;
}

int BaseUnitSacrificingDialog::GetTrialColonisationForce() const
{
    const int force = m_trial->GetColonisationForce();
    return force > 0 && m_trial->GetTrialImage().HasLeader(CardKey::KOSTRELA) ? force + GetKostrelaBonus() : force;
}

void BaseUnitSacrificingDialog::ClearBonusSelection()
{
    for (const auto& button : m_kostrela)
        if (button && button->IsEnabled()) button->SetSelected(false);
}

void BaseUnitSacrificingDialog::ResetUnits()
{
    m_trial->Reset();
    for (PlayerMilitaryVis* display : {m_sacrificeDisplay.Get(), m_armyDisplay.Get()})
        if (display)
            for (auto& [kind, ages] : display->GetSlots())
                for (auto& [age, slot] : ages)
                    if (slot) slot->ClearUnits();
    if (m_armyDisplay) FillDisplays();
    for (const auto& card : std::vector<Vesk::RefPtr<Duv::Card>>(m_selection->GetCards()))
        MoveHandCard(card, m_hand, m_selection);
    ClearBonusSelection();
}

void BaseUnitSacrificingDialog::FillSacrificeEvent(EventSacrificeUnits* event) const
{
    if (!event) return;
    m_trial->FillEvent(*event);
    for (int i = 0; i < GetKostrelaBonus(); ++i) event->unitCardIds.emplace_back(CardIds::KOSTRELA);
}

void BaseUnitSacrificingDialog::OnHandCardSelected(const MilitaryCardDefinition*, int value)
{
    m_trial->SelectHandCard(value, true);
    RefreshArmies();
}

void BaseUnitSacrificingDialog::OnHandCardDeselected(const MilitaryCardDefinition*, int value)
{
    m_trial->SelectHandCard(value, false);
    RefreshArmies();
}

void BaseUnitSacrificingDialog::RefreshControls()
{
    for (PlayerMilitaryVis* display : {m_sacrificeDisplay.Get(), m_armyDisplay.Get()})
        if (display) display->SetInteractive(true);
    EnableCardDragging();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    for (const auto& button : m_kostrela) {
        if (!button) continue;
        button->SetTapIgnored(false);
        if (hotkeys) hotkeys->AddHotkeyComponent(button, Duv::GetCurrentScene());
    }
    Dialog::RefreshControls();
}

UnitSlot* BaseUnitSacrificingDialog::SlotOf(Duv::Component* sender) const
{
    for (Duv::Component* c = sender; c && c != this; c = c->GetParent())
        if (auto* slot = dynamic_cast<UnitSlot*>(c)) return slot;
    return nullptr;
}

bool BaseUnitSacrificingDialog::InDisplay(UnitSlot* slot, PlayerMilitaryVis* display) const
{
    for (Duv::Component* c = slot; c; c = c->GetParent())
        if (c == display) return true;
    return false;
}

bool BaseUnitSacrificingDialog::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event ? event->GetTypeName() : "";
    auto* drag = event && event->GetFamily() == Vesk::kDragGestureEvent ? static_cast<Vesk::DragGestureEvent*>(event)
                                                                       : nullptr;
    DialogHost& host = GetDialogHost();
    // A unit being dragged: its moves and its drop, wherever they are reported.
    if (drag && m_draggedCard && type == Vesk::kDragMoveGestureEvent) {
        if (m_scene && m_scene->IsDragActive()) m_scene->DragTo(drag->x, drag->y);
        return true;
    }
    if (drag && m_draggedCard && type == Vesk::kDragEndGestureEvent) {
        const CardDefinition* card = m_draggedCard;
        m_draggedCard = nullptr;
        if (m_scene && m_scene->IsDragActive()) m_scene->EndDrag(nullptr);
        if (m_draggedToken) m_draggedToken->RemoveFromParent();
        m_draggedToken.Reset();
        const bool given = m_trial->GetSacrificed(card) > 0 && m_dragFromSacrifice;
        const bool onSacrifice = m_sacrificeDisplay->HitTest(drag->x, drag->y) || drag->y < m_dragStartY;
        if (onSacrifice && !given) {
            if (!host.SendTutorialTrigger(TutorialAction::ColUnitDragged)) AddUnitToSacrifice(card);
        } else if (!onSacrifice && given) {
            if (!host.SendTutorialTrigger(TutorialAction::ColUnitReturned)) TakeUnitFromSacrifice(card);
        }
        return true;
    }
    UnitSlot* slot = SlotOf(sender);
    if (!slot) {
        auto* button = dynamic_cast<KostrelaButton*>(sender);
        if (button && type == Vesk::kTapGestureEvent && button->IsEnabled()) {
            ClearBonusSelection();
            button->SetSelected(true);
            PlayButtonSound();
            RefreshArmies();
            return true;
        }
        return DialogWithMilitaryHand::OnGesture(sender, event);
    }
    if (drag && type == Vesk::kDragStartGestureEvent && slot->HasUnits()) {
        const bool fromSacrifice = InDisplay(slot, m_sacrificeDisplay);
        if (host.SendTutorialTrigger(fromSacrifice ? TutorialAction::ColUnitDragBackStart : TutorialAction::ColUnitDragStart)) return true;
        m_draggedCard = slot->GetDefinition();
        m_dragFromSacrifice = fromSacrifice;
        m_dragStartY = drag->y;
        // The token follows the pointer; the counts change on the drop.
        Duv::Area* root = m_scene ? m_scene->GetRoot() : nullptr;
        if (root) {
            m_draggedToken = new Duv::Area("GameScene/TokenYellow.png", Duv::kBackgroundImage);
            m_draggedToken->SetSize(60, 60);
            m_draggedToken->SetDrawLayer(7);
            m_draggedToken->SetAnimLayer(7);
            root->AddChildAt(m_draggedToken, drag->x - 30, drag->y - 30);
            m_scene->RequestDrag(m_draggedToken, drag->x, drag->y);
        }
    }
    return true;
}

}  // namespace Zov
