#include "game/table/input/ControlArea.h"

#include "engine/core/String.h"
#include "framework/ui/core/Label.h"

namespace Zov {

namespace {

const char* const kButtonNames[InGameControlArea::kButtonCount] = {"undo",         "redo",   "endTurn", "confirm",
                                                                   "passPolitics", "cancel", "continue"};
// Where each button sits in the area: undo and redo on the left, the turn's
// buttons share the right-hand place (only one of them shows at a time).
const float kButtonX[InGameControlArea::kButtonCount] = {10, 130, 260, 260, 260, 260, 260};
const float kButtonWidth[InGameControlArea::kButtonCount] = {110, 110, 250, 250, 250, 250, 250};

}  // namespace

InGameControlArea::InGameControlArea() : Duv::Area(Duv::kBackgroundNone)
{
    SetName("controlArea");
    SetSize(kWidth, kHeight);
    for (int i = 0; i < kButtonCount; ++i) {
        Vesk::RefPtr<Duv::Area> button(new Duv::Area(96, 64, 40, 255));
        button->SetName(kButtonNames[i]);
        button->SetPosition(kButtonX[i], 10);
        button->SetSize(kButtonWidth[i], 100);
        button->SetVisible(false);
        // Gesture search matches a component's own layer, not an inherited one.
        button->SetDrawLayer(7);
        button->SetAnimLayer(7);
        AddChild(button);
        m_buttons.push_back(button);
        m_enabled.push_back(false);
    }
}

InGameControlArea::~InGameControlArea() = default;

Duv::Area* InGameControlArea::GetButton(int id) const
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
    Duv::Area* button = GetButton(id);
    if (!button) return;
    button->SetVisible(shown);
    button->SetTapIgnored(!shown);
}

void InGameControlArea::SetButtonEnabled(int id, bool enabled)
{
    Duv::Area* button = GetButton(id);
    if (!button) return;
    m_enabled[size_t(id)] = enabled;
    button->SetAlpha(enabled ? 255 : 110);
}

bool InGameControlArea::IsButtonEnabled(int id) const
{
    return id >= 0 && id < kButtonCount && m_enabled[size_t(id)] && m_buttons[size_t(id)]->IsVisible();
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
