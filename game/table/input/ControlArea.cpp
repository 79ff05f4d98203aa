#include "game/table/input/ControlArea.h"

#include "engine/core/String.h"
#include "framework/ui/core/Label.h"
#include "game/table/scene/TableButtons.h"

namespace Zov {

namespace {

void SetLayers(Duv::Component* c, int32_t layer)
{
    // Gesture search matches a component's own layer, not an inherited one.
    c->SetDrawLayer(layer);
    c->SetAnimLayer(layer);
}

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

void InGameControlArea::HideUndoRedo()
{
    SetButtonShown(Undo, false);
    SetButtonShown(Redo, false);
}

InGameActionSlots::InGameActionSlots() : Duv::Area(Duv::kBackgroundNone)
{
    SetName("actionSlots");
    SetSize(200, 150);
    m_civil = new Duv::BMLabel();
    m_civil->SetName("civilActions");
    m_civil->SetPosition(0, 0);
    m_civil->SetSize(200, 60);
    AddChild(m_civil);
    m_military = new Duv::BMLabel();
    m_military->SetName("militaryActions");
    m_military->SetPosition(0, 70);
    m_military->SetSize(200, 60);
    AddChild(m_military);
    m_specialSlot = new Duv::Area("GameScene/action_ball_civil.png", Duv::kBackgroundImage);
    m_specialSlot->SetName("specialSlot");
    m_specialSlot->SetPosition(-60, 0);
    m_specialSlot->SetSize(50, 50);
    m_specialSlot->SetVisible(false);
    AddChild(m_specialSlot);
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
    m_civil->SetRawText(Vesk::String::Format("%d/%d", available, total).CStr());
}

void InGameActionSlots::SetMilitaryActions(int total, int available)
{
    m_militaryTotal = total;
    m_militaryAvailable = available;
    m_military->SetRawText(Vesk::String::Format("%d/%d", available, total).CStr());
}

}  // namespace Zov
