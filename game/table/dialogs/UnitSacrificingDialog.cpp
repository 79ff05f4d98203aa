/*
 * Lets a player choose units and military cards to give up, either as a force for a colony or as a
 * defence. A SacrificeTrial holds the choice, and the strip of units given up, the army below it
 * and the two card hands mirror it. BuildUnitsArea creates these views from the trial; later
 * drags, card picks and bonus taps change the trial or the buttons first and then go through
 * RefreshArmies, which redraws the armies and updates the totals. FillSacrificeEvent finally
 * writes the choice into an event. The free functions build the frames, landscapes and hand areas
 * used here.
 */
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
#include "game/rules/image/ArmyFormation.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/table/dialogs/SacrificeTrial.h"
#include "game/table/views/faces/TacticDisplays.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "framework/ui/display/MultiArea.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

// The areas FillDisplays reads, in the order in which their units are added to the displays.
constexpr int kUnitAreas[] = {Area::Infantry, Area::Cavalry, Area::Artillery, Area::AirForce};
constexpr char kButton[] = "settings/button_full.png";
constexpr char kButtonDisabled[] = "settings/button_full_disabled.png";
constexpr char kButtonHighlight[] = "settings/button_full_highlight.png";
constexpr char kFrame[] = "GameScene/dialogs/colonization/frame.png";

// A component's centre on the given point, at the given scale.
void CentreScaled(Duv::Component& parent, Duv::Component* c, float cx, float cy, float scale)
{
    // Children are placed by their top left corner, so half the scaled size is taken off: a
    // component 200 wide at scale 0.64 centred on 500 starts at 436. Its size must be set before
    // the call.
    c->SetScale(scale, scale);
    parent.AddChildAt(c, cx - c->GetWidth() * scale / 2, cy - c->GetHeight() * scale / 2);
}

}  // namespace

// The splits leave the middle 6 percent in both directions to stretch, so the corners keep their
// shape at any size. The caller sets the size and position.
Vesk::RefPtr<Duv::Area> MakeColonisationFrame()
{
    return Vesk::RefPtr<Duv::Area>(Duv::Area::CreateNinePatch(kFrame, 0.47f, 0.53f, 0.47f, 0.53f));
}

// Returns a clipped window onto a tall picture, set inside the container's border. The caller adds
// it, to the same parent as the container, because its position is worked out from the
// container's. bandTop and bandBottom are heights in the unscaled picture.
Vesk::RefPtr<Duv::Component> MakeArmyLandscape(const Duv::Component& container, const Player* player, float bandTop,
                                               float bandBottom, bool castle)
{
    Vesk::RefPtr<Duv::Component> clip(new Duv::Component());
    clip->SetName("landscape");
    clip->SetPosition(container.GetX() + 24, container.GetY() + 25);
    // The 48 is the border on both sides; the limit at zero keeps a very small container from
    // giving a negative size.
    clip->SetSize(std::max(0.0f, container.GetWidth() - 48), std::max(0.0f, container.GetHeight() - 48));
    clip->SetClipping(true, true);
    clip->SetTapIgnored(true);
    Vesk::RefPtr<Duv::Area> picture;
    if (castle) {
        picture = new Duv::Area("Cards/img/civil/small/HIMEJI_CASTLE.png", Duv::kBackgroundImage);
        picture->SetSize(325, 400);
    } else {
        // Without a player the red landscape is shown.
        const Vesk::String colour = player ? player->GetColorName() : Vesk::String("red");
        picture = new Duv::MultiArea(("GameScene/landscapes/" + colour + ".psd").CStr());
    }
    picture->SetTapIgnored(true);
    // The band between the two picture heights fills the clip.
    const float scale = bandBottom > bandTop ? container.GetHeight() / (bandBottom - bandTop) : 1;
    picture->SetScale(scale, scale);
    // Offsets are in scaled units. For the band from 390 to 585 in a frame 300 high, the scale is
    // about 1.54 and the top is -600, so the band's first line lies at the clip's upper edge. The
    // landscape is also moved 330 picture units to the left; the castle starts at its left edge.
    const float left = castle ? 0 : -330 * scale, top = -bandTop * scale;
    clip->AddChildAt(picture, left, top);
    // Only the band's part of each layer is drawn, so only it is decoded: a
    // bidder's landscape is a whole board's pictures, and the auction shows
    // every bidder's at once.
    if (auto* layers = dynamic_cast<Duv::MultiArea*>(picture.Get()))
        layers->ShowOnly(-left / scale, -top / scale, clip->GetWidth() / scale, clip->GetHeight() / scale);
    return clip;
}

Vesk::RefPtr<Duv::PlayerHand> AddMilitaryHandArea(Duv::Component& parent, const Duv::Component& container, float scale)
{
    // The centre of the container's lower edge: the hand area straddles that edge, half of it
    // hanging below. BuildUnitsArea allows for this overhang when it places what comes next.
    const float cx = container.GetX() + container.GetWidth() / 2, cy = container.GetY() + container.GetHeight();
    Vesk::RefPtr<Duv::Area> panel(new Duv::Area(Duv::kBackgroundColor));
    panel->SetColor(48, 31, 23, 255);
    panel->SetName("hand_panel");
    panel->SetSize(container.GetWidth() - 210, 200);
    panel->SetTapIgnored(true);
    CentreScaled(parent, panel, cx, cy, scale);
    Vesk::RefPtr<Duv::Area> frame = MakeColonisationFrame();
    frame->SetName("hand_frame");
    // The frame is 50 wider and 50 higher than the panel, so it stands out by 25 on every side
    // before scaling.
    frame->SetSize(container.GetWidth() - 160, 250);
    frame->SetTapIgnored(true);
    CentreScaled(parent, frame, cx, cy, scale);
    Vesk::RefPtr<Duv::PlayerHand> hand(new Duv::PlayerHand(Duv::kHandSlopeDown, Duv::kHandCentre));
    // The hand takes the panel's size and is added last, after panel and frame.
    hand->SetSize(panel->GetWidth(), panel->GetHeight());
    CentreScaled(parent, hand, cx, cy, scale);
    return hand;
}

// --- the bonus buttons ------------------------------------------------------------------------------

BaseUnitSacrificingDialog::KostrelaButton::KostrelaButton(int bonus, bool enabled)
    : Duv::Area(enabled ? kButton : kButtonDisabled, Duv::kBackgroundImage), m_enabled(enabled)
{
    SetName(Vesk::String::Format("kostrela_%d", bonus).CStr());
    SetSize(306, 80);
    // The text shows the price first and the gain after the arrow: TriangularBonus(bonus)
    // resources for +bonus colonisation.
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

// Both pictures are those of an enabled button, so callers check IsEnabled first; otherwise a
// disabled button would lose its disabled look.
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
    // Static, so it outlives the trial built from it when there is no player or image. The trial
    // therefore exists in either case and the other methods use it without a null check.
    static const PlayerImage kNoBoard;
    m_player = player;
    const PlayerImage* image = player ? player->GetImage() : nullptr;
    // A new trial replaces the old one, and with it any units or cards already chosen.
    m_trial = std::make_unique<SacrificeTrial>(image ? *image : kNoBoard);
}

// Bonus cards, and no card, pass at once. Other cards need the leader TORBIS_FELNOR, and at most
// two of them may be picked: with one selected a second is accepted, with two a third is refused.
bool BaseUnitSacrificingDialog::CanSendToColony(const MilitaryCardDefinition* card) const
{
    if (!card || card->IsBonus()) return true;
    const PlayerImage& image = m_trial->GetTrialImage();
    if (!image.HasLeader(CardKey::TORBIS_FELNOR)) return false;
    int others = 0;
    for (int value : GetSelectedValues()) {
        const auto& hand = image.militaryHand;
        // The selected values are indices into the trial's military hand, checked before use.
        if (value >= 0 && value < int(hand.size()) && hand[size_t(value)].card && !hand[size_t(value)].card->IsBonus())
            ++others;
    }
    return others < 2;
}

void BaseUnitSacrificingDialog::BuildUnitsArea(Duv::Component& parent, float x, float y, float width, float height,
                                               bool withHand, bool bonusCardsOnly, bool withKostrela)
{
    const bool defence = IsDefenceSacrifice();
    m_upperFrame = MakeColonisationFrame();
    m_upperFrame->SetName("upper_frame");
    Vesk::RefPtr<Duv::Component> upperPicture;
    if (defence) {
        // One unit given up to the castle, in a small frame over its picture.
        m_upperFrame->SetPosition(x + (withHand ? 0 : (width - 300) * 0.5f), y);
        m_upperFrame->SetSize(300, 300);
        // Shows the castle picture from 0 to 325, which in a frame 300 high gives a scale of about
        // 0.92.
        upperPicture = MakeArmyLandscape(*m_upperFrame, m_player, 0, 325, true);
        m_sacrificeDisplay = new PlayerMilitaryVis(500, 200, 1);
        m_sacrificeDisplay->SetPosition(m_upperFrame->GetX(), y - 50);
        m_sacrificeDisplay->SetScale(1.5f, 1.5f);
    } else {
        m_upperFrame->SetPosition(x, y);
        // The 326 kept free at the right holds the column of bonus buttons: they are 306 wide and
        // start 17 beyond the frame.
        m_upperFrame->SetSize(width - (withKostrela ? 326 : 0), 300);
        upperPicture = MakeArmyLandscape(*m_upperFrame, m_player, 390, 585, false);
        // The strip is 240 narrower than the frame: 60 is its offset at the left, and 180 is the
        // tactic cell's 150 plus its margin of 30. The strip thus ends where the cell begins.
        m_sacrificeDisplay = new PlayerMilitaryVis(width - (withKostrela ? 566 : 240), 300 - 80, 1);
        m_sacrificeDisplay->SetPosition(x + 60, y);
    }
    m_sacrificeDisplay->SetName("sacrifice_display");
    // The landscape goes in first, then the units, then the frame, so the frame's border lies over
    // the edges of both.
    parent.AddChild(upperPicture);
    parent.AddChild(m_sacrificeDisplay);
    parent.AddChild(m_upperFrame);
    // A card or unit let go just below the strip still counts as given up.
    m_sacrificeDisplay->SetExtensionMargins(0, 0, 0, 100);
    const float frameRight = m_upperFrame->GetX() + m_upperFrame->GetWidth();
    m_tacticCell = new MilitaryArmyVisSlot();
    m_tacticCell->SetName("tactic_cell");
    m_tacticCell->SetSize(150, m_upperFrame->GetHeight() - 100);
    parent.AddChildAt(m_tacticCell, frameRight - 30 - 150, m_sacrificeDisplay->GetY() + 50);
    // Drops buttons from an earlier build, so GetKostrelaBonus cannot read a selection that is no
    // longer on screen.
    for (auto& button : m_kostrela) button.Reset();
    if (withKostrela) {
        const PlayerImage& image = m_trial->GetTrialImage();
        for (int n = 0; n < 4; ++n) {
            // A bonus the player's resources do not cover gets a disabled button. The step of 95
            // leaves a gap of 15 between buttons 80 high.
            m_kostrela[size_t(n)] = new KostrelaButton(n, image.resources >= TriangularBonus(n));
            parent.AddChildAt(m_kostrela[size_t(n)], frameRight + 17, y + 95.0f * float(n));
        }
    }
    float nextY = m_upperFrame->GetY() + m_upperFrame->GetHeight() + 30;
    if (withHand) {
        Vesk::RefPtr<Duv::PlayerHand> selection;
        if (defence) {
            // Beside the castle's frame, half its height down.
            Vesk::RefPtr<Duv::Component> beside(new Duv::Component());
            // This component is only measured and never added to a parent. The hand frame centred
            // on its lower edge ends 275 below y, still within the castle frame's 300, so nextY
            // needs no change here.
            beside->SetPosition(frameRight, y);
            beside->SetSize(width - m_upperFrame->GetWidth(), m_upperFrame->GetHeight() * 0.5f);
            selection = AddMilitaryHandArea(parent, *beside, 1.0f);
        } else {
            selection = AddMilitaryHandArea(parent, *m_upperFrame, 0.64f);
            // Moves the next row below the overhanging hand. At scale 0.64 the hand is 128 high
            // and hangs 64 below the frame, so the lower frame starts 94 below the upper one.
            nextY = selection->GetY() + selection->GetHeight() * selection->GetScaleY() + 30;
        }
        selection->SetName("selection");
        ReplaceSelection(selection);
    }
    // The height left under nextY, less a margin of 40 and, with a hand, the 125 by which the
    // lower hand frame hangs out. With y 0, height 1000 and nextY 394, that leaves 441.
    const float lowerHeight = height - nextY + y - (withHand ? 165 : 40);
    m_lowerFrame = MakeColonisationFrame();
    m_lowerFrame->SetName("lower_frame");
    m_lowerFrame->SetPosition(x, nextY);
    m_lowerFrame->SetSize(width, lowerHeight);
    // The 125 kept free matches the upper half of the hand frame, which covers the bottom of this
    // area. The display is at least 100 high, however little room is left.
    m_armyDisplay = new PlayerMilitaryVis(width, std::max(100.0f, lowerHeight - 125), 0);
    m_armyDisplay->SetName("army_display");
    // This band starts at 585, where the upper frame's colony band ends, so the two frames show
    // successive parts of one landscape.
    parent.AddChild(MakeArmyLandscape(*m_lowerFrame, m_player, 585, 1050, false));
    parent.AddChildAt(m_armyDisplay, x, nextY);
    parent.AddChild(m_lowerFrame);
    m_lowerFrame->SetExtensionMargins(0, 0, 0, 100);
    // Cards are picked onto the strip of units given up and given back onto the army.
    SetDropAreas(m_sacrificeDisplay, m_lowerFrame);
    if (withHand) {
        Vesk::RefPtr<Duv::PlayerHand> hand = AddMilitaryHandArea(parent, *m_lowerFrame, 1.0f);
        hand->SetName("hand");
        ReplaceHand(hand);
        FillHand(m_player, bonusCardsOnly);
        // Cards picked in an earlier step of the same choice come back picked.
        for (const auto& card : std::vector<Vesk::RefPtr<Duv::Card>>(m_hand->GetCards())) {
            // m_values gives the card's index in the military hand, where takenThisTurn tells
            // whether it was already picked.
            const int index = m_values[card.Get()].value;
            const auto& hand = m_trial->GetTrialImage().militaryHand;
            if (index >= 0 && index < int(hand.size()) && hand[size_t(index)].takenThisTurn)
                MoveHandCard(card, m_selection, m_hand);
        }
    }
    FillDisplays();
    RefreshArmies();
}

// Only adds units, so both displays must be empty: BuildUnitsArea has just made them and
// ResetUnits clears them first.
void BaseUnitSacrificingDialog::FillDisplays()
{
    const PlayerImage& image = m_trial->GetTrialImage();
    for (int area : kUnitAreas)
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& slot = image.Slot(area, age);
            if (!slot.inPlay || !slot.card) continue;
            // The count includes the selected units: a slot with count 5 and 2 selected puts 3
            // into the army and 2 into the strip.
            for (int i = slot.selected; i < slot.count; ++i) m_armyDisplay->AddUnit(slot.card);
            for (int i = 0; i < slot.selected; ++i) m_sacrificeDisplay->AddUnit(slot.card);
        }
}

void BaseUnitSacrificingDialog::AddUnitToSacrifice(const CardDefinition* unit)
{
    // The trial decides first. If it refuses, the displays stay untouched and still agree with it;
    // otherwise one unit moves from the army's cell to the strip.
    if (!m_trial->SacrificeUnit(unit)) return;
    if (Vesk::RefPtr<UnitSlot>& kept = m_armyDisplay->GetSlotCell(unit)) kept->TakeUnit();
    m_sacrificeDisplay->AddUnit(unit);
    RefreshArmies();
}

// The reverse of AddUnitToSacrifice; the result tells whether the trial had such a unit to return.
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
    ShowTacticArmies();
    if (!m_player) return;
    // The strength is stored before UpdateTotals is called, so that the totals can use the value
    // that fits the current choice.
    m_strength = m_trial->GetStrengthKept();
    UpdateTotals();
}

void BaseUnitSacrificingDialog::ShowTacticArmies()
{
    // The armies the units given up form, and beside the army all of them.
    const PlayerImage& image = m_trial->GetTrialImage();
    // Without a tactic there are no armies to ask for, and both cells are shown with an empty
    // list.
    const std::vector<int> given = image.tactic ? image.GetTacticArmies(UnitSelection::Selected) : std::vector<int>();
    if (m_tacticCell) {
        m_tacticCell->Clear();
        m_tacticCell->SetTactic(image.tactic);
        m_tacticCell->SetArmies(given);
    }
    if (m_armyDisplay && m_armyDisplay->GetArmySlot()) {
        // Starts with the armies of the units given up and appends those of the units kept: one
        // given and two kept show one army in the strip's cell and three in the army's.
        std::vector<int> all = given;
        if (image.tactic)
            for (int army : image.GetTacticArmies(UnitSelection::Unselected)) all.push_back(army);
        MilitaryArmyVisSlot* cell = m_armyDisplay->GetArmySlot();
        cell->Clear();
        cell->SetTactic(image.tactic);
        cell->SetArmies(all);
    }
}

// Returns the selected button's bonus. At most one is selected, because a tap clears the others
// first; no selection counts as 0, the same as the button for 0.
int BaseUnitSacrificingDialog::GetKostrelaBonus() const
{
    for (int n = 0; n < 4; ++n)
        if (m_kostrela[size_t(n)] && m_kostrela[size_t(n)]->IsSelected()) return n;
    return 0;
}

// The bonus only adds to a force that already exists: 5 with a bonus of 2 gives 7, while 0 stays
// 0. It also needs the leader KOSTRELA in the trial.
int BaseUnitSacrificingDialog::GetTrialColonisationForce() const
{
    const int force = m_trial->GetColonisationForce();
    return force > 0 && m_trial->GetTrialImage().HasLeader(CardKey::KOSTRELA) ? force + GetKostrelaBonus() : force;
}

void BaseUnitSacrificingDialog::ClearBonusSelection()
{
    // Disabled buttons are skipped because SetSelected would give them the enabled picture.
    for (const auto& button : m_kostrela)
        if (button && button->IsEnabled()) button->SetSelected(false);
}

void BaseUnitSacrificingDialog::ResetUnits()
{
    // Reset before the displays are refilled, because FillDisplays takes its counts from the
    // trial. The cells are emptied in between; otherwise the units would be added on top of the
    // old ones.
    m_trial->Reset();
    for (PlayerMilitaryVis* display : {m_sacrificeDisplay.Get(), m_armyDisplay.Get()})
        if (display)
            for (auto& [kind, ages] : display->GetSlots())
                for (auto& [age, slot] : ages)
                    if (slot) slot->ClearUnits();
    if (m_armyDisplay) FillDisplays();
    // Runs over a copy of the list, since moving a card to the hand changes the selection's own
    // list during the loop.
    for (const auto& card : std::vector<Vesk::RefPtr<Duv::Card>>(m_selection->GetCards()))
        MoveHandCard(card, m_hand, m_selection);
    ShowTacticArmies();
    ClearBonusSelection();
}

void BaseUnitSacrificingDialog::FillSacrificeEvent(EventSacrificeUnits* event) const
{
    if (!event) return;
    m_trial->FillEvent(*event);
    // The bonus is sent as repeated card ids: a bonus of 2 appends KOSTRELA twice after what the
    // trial has written, and a bonus of 0 appends nothing.
    for (int i = 0; i < GetKostrelaBonus(); ++i) event->unitCardIds.emplace_back(CardIds::KOSTRELA);
}

void BaseUnitSacrificingDialog::OnHandCardSelected(const MilitaryCardDefinition*, int value)
{
    // The value is the card's index in the hand. The trial is changed before the refresh, because
    // the armies and strength are read from it.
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
        // Disabled buttons take taps too; OnGesture checks IsEnabled before it selects one.
        button->SetTapIgnored(false);
        if (hotkeys) hotkeys->AddHotkeyComponent(button, Duv::GetCurrentScene());
    }
    Dialog::RefreshControls();
}

// Walks up from the touched component to the unit slot that contains it, stopping at the dialog.
// Null means the gesture was not on a unit.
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

// Handles a unit's drag from start to drop, taps on the bonus buttons, and passes other gestures
// outside the unit slots to the base class. Moves and drops come before the slot lookup, because a
// running drag belongs to m_draggedCard and not to the component under the pointer.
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
        // The drag state is cleared before the drop is judged, so the drag is over whatever the
        // outcome; the local card keeps the unit for the calls below.
        m_draggedCard = nullptr;
        if (m_scene && m_scene->IsDragActive()) m_scene->EndDrag(nullptr);
        if (m_draggedToken) m_draggedToken->RemoveFromParent();
        m_draggedToken.Reset();
        const bool given = m_trial->GetSacrificed(card) > 0 && m_dragFromSacrifice;
        // Besides a hit on the strip, any drop higher than the start counts as giving up, since y
        // grows downwards. A unit picked up at 700 in the army and dropped at 650 is given up; one
        // taken from the strip goes back only when dropped lower and off the strip.
        const bool onSacrifice = m_sacrificeDisplay->HitTest(drag->x, drag->y) || drag->y < m_dragStartY;
        if (onSacrifice && !given) {
            // When SendTutorialTrigger returns true, the dialog leaves the unit where it was.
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
            // Cleared first so that one bonus at most is selected. Tapping the selected button
            // again leaves it selected; the button for 0 takes the bonus back.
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
        // Asked before any drag state is set, so a true result leaves no drag behind for the move
        // and drop branches.
        if (host.SendTutorialTrigger(fromSacrifice ? TutorialAction::ColUnitDragBackStart : TutorialAction::ColUnitDragStart)) return true;
        // Setting this starts the drag: the move and drop branches above act only while it is not
        // null. The origin and starting height are kept for judging the drop.
        m_draggedCard = slot->GetDefinition();
        m_dragFromSacrifice = fromSacrifice;
        m_dragStartY = drag->y;
        // The token follows the pointer; the counts change on the drop.
        Duv::Area* root = m_scene ? m_scene->GetRoot() : nullptr;
        // Without a scene or root no token is drawn, but the drop still works, as it depends on
        // the stored card and position. The offset of 30 centres the 60 wide token on the pointer.
        if (root) {
            m_draggedToken = new Duv::Area("GameScene/TokenYellow.png", Duv::kBackgroundImage);
            m_draggedToken->SetSize(60, 60);
            m_draggedToken->SetDrawLayer(7);
            m_draggedToken->SetAnimLayer(7);
            root->AddChildAt(m_draggedToken, drag->x - 30, drag->y - 30);
            m_scene->RequestDrag(m_draggedToken, drag->x, drag->y);
        }
    }
    // Other gestures on a unit slot, such as taps or a drag from an empty one, end here and do not
    // reach the base class.
    return true;
}

}  // namespace Zov
