/*
 * Lays out two overlays of the table: the panel of undo, redo and turn buttons, and the two strips
 * that show how many civil and military actions are left. The panel builds its parts once in the
 * constructor and afterwards only shows, hides or enables them, with button ids serving as indexes
 * into m_buttons and m_enabled. The strips work the other way: each new count throws the cells
 * away and builds them again from the stored totals. Neither class decides what is allowed;
 * callers pass in counts and states.
 */
#include "game/table/input/ControlArea.h"

#include <algorithm>

#include "engine/core/NameTables.h"
#include "engine/core/String.h"
#include "framework/ui/core/Label.h"
#include "game/table/scene/TableButtons.h"

namespace Zov {

namespace {

Vesk::RefPtr<Duv::Area> Plate(const char* image, float w, float h, float x, float y)
{
    Vesk::RefPtr<Duv::Area> plate(new Duv::Area(image, Duv::kBackgroundImage));
    plate->SetSize(w, h);
    plate->SetPosition(x, y);
    return plate;
}

}  // namespace

InGameControlArea::InGameControlArea(bool wide, const TextLookup& text) : Duv::Area(Duv::kBackgroundNone)
{
    SetName("controlArea");
    const float W = wide ? kWideWidth : kWidth, H = wide ? kWideHeight : kHeight;
    SetSize(W, H);
    auto lookup = [&](const char* table, const char* key) { return text ? text(table, key) : Vesk::String(key); };

    Vesk::RefPtr<Duv::Area> undoRedo =
        wide ? Plate("GameScene/undoredo_slot2_wide.png", 320, 159, 0, 0)
             : Plate("GameScene/undoredo_slot2.png", 306, 159, W - 306, H - 159 - 110);
    AddPart(undoRedo, "undoredo_slot");
    const float px = undoRedo->GetX(), py = undoRedo->GetY();
    Vesk::RefPtr<Duv::Area> undoSlot = Plate("GameScene/undo_slot.png", 160, 132, px - 32, py + 6);
    AddPart(undoSlot, "undo_slot");
    Vesk::RefPtr<Button> undo(new Button("GameScene/undo.png", "GameScene/undo_pushed.png", "GameScene/undo_disabled.png"));
    undo->SetSize(110, 110);
    undo->SetByCenter(true);
    // Undo is placed by its centre, so half its size of 110 is added to the offset in the slot;
    // redo is placed by its corner and needs no such half. In the wide layout the slot starts at
    // (-32, 6) and this centre falls at (62, 72).
    undo->SetPosition(undoSlot->GetX() + 39 + 55, undoSlot->GetY() + 11 + 55);
    AddPart(undo, "undo");
    Vesk::RefPtr<Duv::Area> redoSlot = Plate("GameScene/redo_slot.png", 150, 147, px + 125, py - 9);
    AddPart(redoSlot, "redo_slot");
    Vesk::RefPtr<Button> redo(new Button("GameScene/redo.png", "GameScene/redo_pushed.png", "GameScene/redo_disabled.png"));
    redo->SetSize(108, 108);
    redo->SetPosition(redoSlot->GetX() + 13, redoSlot->GetY() + 26);
    AddPart(redo, "redo");
    AddPart(Plate("GameScene/endturn_slot.png", 350, 147, W - 350, H - 147), "endturn_slot");

    // One place for the turn's round buttons.
    const float cx = W - 332 + 148.5f, cy = H - 136 + 64;
    // The five buttons made here share one centre, (W - 183.5, H - 72): the left edge W - 332 plus
    // half of 297, and the top edge H - 136 plus half of 128. So only one of them should be on
    // view at a time.
    auto round = [&](const char* table, const char* key, const char* name) {
        Vesk::RefPtr<Button> button(new ButtonRound(lookup(table, key).CStr(), 297, 128, 0));
        button->SetByCenter(true);
        button->SetPosition(cx, cy);
        AddPart(button, name);
        return button;
    };
    Vesk::RefPtr<Button> cont = round("common", "continue", "continue");
    Vesk::RefPtr<Button> endTurn = round("gameStrings", "end_turn", "end_turn");
    Vesk::RefPtr<Button> confirm = round("gameStrings", "but-confirm", "confirm");
    Vesk::RefPtr<Button> pass = round("gameStrings", "but-skip-politics", "pass_politic");
    Vesk::RefPtr<Button> cancel = round("gameStrings", "but-cancel", "cancel");
    // The position in this list is the id that GetButton takes, so it must follow the order of the
    // button ids, not that of creation: cont is made before endTurn but stands last. The hide
    // calls below need the list filled.
    m_buttons = {undo, redo, endTurn, confirm, pass, cancel, cont};
    m_enabled.assign(kButtonCount, false);
    HideTurnButtons();
    HideUndoRedo();
}

InGameControlArea::~InGameControlArea() = default;

void InGameControlArea::AddPart(Duv::Component* part, const char* name)
{
    part->SetName(name);
    SetLayers(part, 7);
    AddChild(part);
    m_parts.emplace_back(part);
}

Duv::Component* InGameControlArea::FindPart(const char* name) const
{
    for (const auto& part : m_parts)
        if (part->GetName() == name) return part.Get();
    return nullptr;
}

Button* InGameControlArea::GetButton(int id) const
{
    return id >= 0 && id < kButtonCount ? m_buttons[size_t(id)].Get() : nullptr;
}

int InGameControlArea::FindButton(const Duv::Component* component) const
{
    for (int i = 0; i < kButtonCount; ++i)
        if (component && m_buttons[size_t(i)].Get() == component) return i;
    return -1;
}

void InGameControlArea::SetButtonShown(int id, bool shown)
{
    Button* button = GetButton(id);
    if (!button) return;
    button->SetVisible(shown);
    button->SetTapIgnored(!shown);
}

// Changes the look and the record but not the visibility: a hidden button may be enabled, and
// IsButtonEnabled reports it only once it is shown.
void InGameControlArea::SetButtonEnabled(int id, bool enabled)
{
    Button* button = GetButton(id);
    if (!button) return;
    m_enabled[size_t(id)] = enabled;
    if (enabled)
        button->ShowNormal();
    else
        button->ShowDisabled();
}

bool InGameControlArea::IsButtonShown(int id) const
{
    const Button* button = GetButton(id);
    return button && button->IsVisible();
}

bool InGameControlArea::IsButtonEnabled(int id) const { return IsButtonShown(id) && m_enabled[size_t(id)]; }

void InGameControlArea::HideTurnButtons()
{
    for (int id : {EndTurn, Confirm, PassPolitics, Cancel, Continue}) SetButtonShown(id, false);
}

// An unknown id returns before anything is hidden, so the present button stays. Otherwise the turn
// buttons are hidden first, because they share one place.
void InGameControlArea::ShowTurnButton(int id, bool enabled)
{
    Button* button = GetButton(id);
    if (!button) return;
    HideTurnButtons();
    // Hidden, it ignored taps: a disabled one goes on ignoring them.
    button->SetActive(enabled);
    m_enabled[size_t(id)] = enabled;
}

void InGameControlArea::HideUndoRedo()
{
    SetButtonShown(Undo, false);
    SetButtonShown(Redo, false);
}

// Rebuild fills this struct by position, so a field moved or inserted here shifts the numbers
// there. The first cell, the rightmost one, has its own frame, size and ball height. The step
// between neighbours is smaller than otherW, so the cells overlap: by 76 - 62 = 14 in the military
// strip.
struct InGameActionSlots::StripLook {
    const char* firstFrame;
    const char* otherFrame;
    const char* ball;
    float firstY, firstW, firstH, firstBallY;
    float otherY, otherW, otherH;
    float step;
};

namespace {

constexpr float kSlotsWidth = 200, kSlotsHeight = 150, kBallSize = 56, kBallX = 13;
constexpr float kWideOffset = 160;

float WideOffset() { return Vesk::IsWideScreen() ? kWideOffset : 0.0f; }

// The military strip keeps the margin of its first build for the program's life.
float MilitaryMargin()
{
    // This gives 160 + 40 = 200 on a wide screen and 40 otherwise. The civil strip asks WideOffset
    // at each Rebuild instead.
    static const float margin = WideOffset() + 40;
    return margin;
}

Vesk::RefPtr<Duv::Area> MakeStrip(const char* name)
{
    Vesk::RefPtr<Duv::Area> strip(new Duv::Area(Duv::kBackgroundNone));
    strip->SetName(name);
    strip->SetSize(kSlotsWidth, kSlotsHeight);
    return strip;
}

}  // namespace

InGameActionSlots::InGameActionSlots() : Duv::Area(Duv::kBackgroundNone)
{
    SetName("actionSlots");
    SetSize(kSlotsWidth, kSlotsHeight);
    // Both strips have the same size and are not moved apart here; the Y values of their looks
    // separate them, with civil cells starting at 0 or 8 and military ones at 75 or 76 - 1 = 75.
    m_military = MakeStrip("militaryActions");
    AddChild(m_military);
    m_civil = MakeStrip("civilActions");
    AddChild(m_civil);
    m_specialSlot = new Duv::Area("GameScene/tovarik_token.png", Duv::kBackgroundImage);
    m_specialSlot->SetName("specialSlot");
    m_specialSlot->SetByCenter(true);
    m_specialSlot->SetSize(70, 70);
    m_specialSlot->SetVisible(false);
    AddChild(m_specialSlot);
    Rebuild();
}

InGameActionSlots::~InGameActionSlots() = default;

Duv::Component* InGameActionSlots::GetPart(int part) const
{
    return part == 0 ? static_cast<Duv::Component*>(m_civil.Get())
                     : part == 1 ? static_cast<Duv::Component*>(m_military.Get()) : nullptr;
}

void InGameActionSlots::SetPartShown(int part, bool shown)
{
    if (part >= 0 && part < 2) m_partShown[part] = shown;
}

void InGameActionSlots::SetSpecialSlot(bool on)
{
    m_special = on;
    m_specialSlot->SetVisible(on);
}

void InGameActionSlots::SetCivilActions(int total, int available)
{
    m_civilTotal = total;
    m_civilAvailable = available;
    Rebuild();
}

void InGameActionSlots::SetMilitaryActions(int total, int available)
{
    m_militaryTotal = total;
    m_militaryAvailable = available;
    Rebuild();
}

void InGameActionSlots::Rebuild()
{
    static const StripLook military{"GameScene/action_slot_military_right.png",
                                    "GameScene/action_slot_military_left.png",
                                    "GameScene/action_ball_military.png",
                                    75, 83, 83, 13, 75, 76, 83, 62};
    static const StripLook civil{"GameScene/action_slot_civil_right.png",
                                 "GameScene/action_slot_civil_left.png",
                                 "GameScene/action_ball_civil.png",
                                 0, 94, 107, 22, 8, 72, 83, 61};
    static const StripLook civilWide{"GameScene/action_slot_civil_right_iphonex.png",
                                     "GameScene/action_slot_civil_left.png",
                                     "GameScene/action_ball_civil.png",
                                     8, 83, 83, 13, 8, 72, 83, 61};
    const float wide = WideOffset();
    BuildSlotStrip(*m_military, m_militaryTotal, m_militaryAvailable, MilitaryMargin(), military);
    BuildSlotStrip(*m_civil, m_civilTotal, m_civilAvailable, wide, wide > 0 ? civilWide : civil);
    if (!m_partShown[0]) m_civil->SetVisible(false);
    if (!m_partShown[1]) m_military->SetVisible(false);
    // The token stands at the civil strip's right end.
    m_specialSlot->SetPosition(m_civil->GetX() + m_civil->GetWidth() * m_civil->GetScaleX() - wide - 10, 10);
}

// Cells run from right to left, and the larger of total and left sets their number. With total 4
// and left 2, the two rightmost of four frames hold a ball; with total 4 and left 5, a fifth cell
// has a ball but no frame. Two counts of 0 leave the strip empty.
void InGameActionSlots::BuildSlotStrip(Duv::Area& strip, int total, int left, float rightMargin, const StripLook& look)
{
    // The earlier cells leave the strip here, so pointers from GetCells must not be kept across a
    // change of counts.
    strip.RemoveAllChildren();
    const int count = std::max(total, left);
    for (int i = 0; i < count; ++i) {
        const bool first = i == 0;
        Vesk::RefPtr<Duv::Area> cell(i < total ? new Duv::Area(first ? look.firstFrame : look.otherFrame, Duv::kBackgroundImage)
                                               : new Duv::Area(Duv::kBackgroundNone));
        cell->SetName("slot");
        cell->SetSize(first ? look.firstW : look.otherW, first ? look.firstH : look.otherH);
        // The width of the first cell is used for the others too, so the steps count from its left
        // edge: the military strip with a margin of 40 gets 200 - 83 - 40 = 77, then 15, then -47.
        cell->SetPosition(kSlotsWidth - look.firstW - rightMargin - float(i) * look.step, first ? look.firstY : look.otherY);
        if (i < left) {
            Vesk::RefPtr<Duv::Area> ball(new Duv::Area(look.ball, Duv::kBackgroundImage));
            ball->SetName("ball");
            ball->SetSize(kBallSize, kBallSize);
            ball->SetPosition(kBallX, first ? look.firstBallY : kBallX);
            cell->AddChild(ball);
        }
        strip.AddChild(cell);
    }
}

// Cells come in the order they were built, so index 0 is the rightmost one. An unknown part gives
// an empty list.
std::vector<Duv::Area*> InGameActionSlots::GetCells(int part) const
{
    std::vector<Duv::Area*> cells;
    const Duv::Area* strip = part == 0 ? m_civil.Get() : part == 1 ? m_military.Get() : nullptr;
    if (!strip) return cells;
    for (const auto& child : strip->GetChildren())
        if (auto* cell = dynamic_cast<Duv::Area*>(child.Get())) cells.push_back(cell);
    return cells;
}

// A ball is the only child BuildSlotStrip gives a cell, so having a child at all means an action
// is left there; null counts as no ball.
bool InGameActionSlots::HasBall(const Duv::Area* cell)
{
    return cell && !cell->GetChildren().empty();
}

}  // namespace Zov
