/*
 * Gathers the buttons and texts of an action panel, lays them out as stacked frames and keeps a
 * button's disabled reasons ready to show. Callers first add buttons and set the texts, then call
 * Build, which sizes everything from the button count and the measured text, and EnableInput,
 * which lets taps and hotkeys through. The list adapter hands the menu's own buttons to the scroll
 * list, so the row on screen is the same object that carries the command data. Listener, scene and
 * session are shared by all menus, and the listener counts only if installed before Build.
 */
#include "game/table/menus/ActionMenu.h"

#include <algorithm>

#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/lists/UIScrollList.h"
#include "game/table/input/ActionCommands.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/hands/HandManager.h"

namespace Zov {

namespace {

// Plain pointers that own nothing: whoever installs an object here has to install null before that
// object goes away.
Duv::UIListener* g_listener = nullptr;
Vesk::BaseScene* g_scene = nullptr;
GameSession* g_session = nullptr;

// One row is a button plus the gap, 135 + 6 = 141. Change the three together, since Build and
// ShowDisabledText both count on that sum.
constexpr float kRowHeight = 141;
constexpr float kButtonHeight = 135;
constexpr float kRowGap = 6;
constexpr float kDefaultAnimationSeconds = 0.4f;
const Duv::Color4 kTextColour{243, 229, 197, 255};

// Falls back to 1536 when there is no game, no virtual screen or no positive height, so Build can
// still limit its text.
float DesignHeight()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen && screen->GetDesignHeight() > 0 ? float(screen->GetDesignHeight()) : 1536.0f;
}

// The zero alpha is applied at once so that the animation has a transparent start; the part always
// ends fully opaque.
void FadeIn(Duv::Component* part)
{
    part->SetAlpha(0);
    part->ApplyChanges();
    part->SetAlpha(255);
    part->AnimateChanges(kDefaultAnimationSeconds, 0, false);
}

}  // namespace

// ---------------------------------------------------------------------------------

ActionButton::ActionButton(bool compact)
{
    if (compact) {
        SetSize(150, 80);
    } else {
        Duv::BackgroundDesc look;
        look.kind = Duv::kBackgroundThreePatch;
        look.color = Duv::Color4{255, 255, 255, 255};
        look.image = "common/ButtonAction1.png";
        look.u0 = 0.3333f;
        look.u1 = 0.6667f;
        SetBackground(look);
        SetSize(300, 150);
    }
}

ActionButton::~ActionButton() = default;

// The casts in this code rest on such name checks, so a subclass has to keep answering to its base
// names as well.
bool ActionButton::IsKindOf(const char* typeName) const
{
    return Vesk::String(typeName) == "ActionButton" || Duv::Area::IsKindOf(typeName);
}

// Reasons pile up in call order, and one is enough to disable the button. SetDisabled alone gives
// a disabled button for which ShowDisabledText has nothing to show.
void ActionButton::AddDisabledReason(const Vesk::String& text)
{
    reasons.push_back(text);
    SetDisabled();
}

void ActionButton::SetDisabled()
{
    disabled = true;
    // Holds only until Build, which sets the alpha of every button again.
    SetAlpha(96);
}

Vesk::String ActionButton::GetDisabledText() const
{
    Vesk::String text;
    for (size_t i = 0; i < reasons.size(); ++i) {
        // The separator goes between reasons only: A and B become A, a blank line, the "abdr-also"
        // text, then B.
        if (i > 0) text += Vesk::String("<br /><br />") + GameText("abdr-also") + " ";
        text += reasons[i];
    }
    return text;
}

const CardDefinition* ActionButton::GetCivilCardDefinition(HandManager* hands) const
{
    // A card object takes precedence over the hand index: if it is set but is no CivilCard, the
    // result is null and the hand is not tried.
    if (civilCard) {
        if (civilCard->IsKindOf("CivilCard")) return static_cast<CivilCard*>(civilCard)->GetDefinition();
        return nullptr;
    }
    // An index of -1 means unset. The upper bound is checked against the hand as it is now, which
    // may be shorter than when the button was made.
    if (civilHandIndex < 0 || !hands || civilHandIndex >= hands->GetCivilCardCount()) return nullptr;
    Duv::Card* inHand = hands->GetCivilCard(civilHandIndex);
    return inHand && inHand->IsKindOf("CivilCard") ? static_cast<CivilCard*>(inHand)->GetDefinition() : nullptr;
}

MyCard* ActionButton::GetMilitaryHandCard(HandManager* hands) const
{
    if (militaryHandIndex < 0 || !hands || militaryHandIndex >= hands->GetMilitaryCardCount()) return nullptr;
    Duv::Card* inHand = hands->GetMilitaryCard(militaryHandIndex);
    return inHand && inHand->IsKindOf(kMyCardTypeName) ? static_cast<MyCard*>(inHand) : nullptr;
}

CommandEntry ActionButton::ToCommandEntry() const
{
    CommandEntry entry;
    entry.command = command;
    entry.card = card;
    entry.secondCard = secondCard;
    entry.civilHandIndex = civilHandIndex;
    entry.militaryHandIndex = militaryHandIndex;
    entry.amount = option;
    entry.flag = flag;
    entry.otherPlayer = targetPlayer;
    entry.politicalCard = militaryCard;
    // The bonus card comes from the card object alone. A button that has just a hand index passes
    // on the index, and the card is not looked up here.
    if (civilCard && civilCard->IsKindOf("CivilCard")) entry.bonusCard = static_cast<CivilCard*>(civilCard)->GetDefinition();
    return entry;
}

// Needs the button's final size, as the label is cut from it. An empty cost leaves costLabel null,
// which Build tests before measuring.
void ActionButton::LayoutCost(bool compact)
{
    if (cost.IsEmpty()) return;
    costLabel = new Duv::BMLabel();
    costLabel->SetVAlign(Duv::BMLabel::kAlignMiddle);
    costLabel->SetHAlign(Duv::BMLabel::kAlignLeft);
    costLabel->SetFont("#roboto");
    costLabel->SetTextColor(kTextColour);
    if (compact) {
        costLabel->SetFontSize(fontSize / 2);
        costLabel->SetPosition(0, 0);
        costLabel->SetSize(GetWidth(), GetHeight());
    } else {
        costLabel->SetFontSize(fontSize);
        costLabel->SetPosition(25, 10);
        costLabel->SetSize(GetWidth() - 50, GetHeight() - 20);
    }
    AddChild(costLabel);
    costLabel->SetText(cost.CStr());
}

// Takes the widest cost of the whole menu, so that all labels start in one column. With a cost
// width of 100 and a button 930 wide, the cost spans 25 to 125 and the label 145 to 910.
void ActionButton::LayoutLabel(float costWidth)
{
    labelLabel = new Duv::BMLabel();
    labelLabel->SetVAlign(Duv::BMLabel::kAlignMiddle);
    labelLabel->SetHAlign(Duv::BMLabel::kAlignLeft);
    labelLabel->SetLineMode(1);
    labelLabel->SetFont("#roboto");
    labelLabel->SetFontSize(fontSize);
    labelLabel->SetTextColor(kTextColour);
    labelLabel->SetPosition(costWidth + 45, 10);
    labelLabel->SetSize(GetWidth() - costWidth - 65, GetHeight() - 20);
    AddChild(labelLabel);
    labelLabel->SetShrinkToFit(true);
    labelLabel->SetText(label.CStr());
    labelLabel->SetShrinkToFit(true);
}

// ---------------------------------------------------------------------------------

ActionButtonListAdapter::ActionButtonListAdapter(ActionMenu* menu) : m_menu(menu) { SetValid(true); }

int32_t ActionButtonListAdapter::GetCount() const { return m_menu ? int32_t(m_menu->GetButtons().size()) : 0; }

// Ignores the view offered for reuse: each row has its own button, which the menu keeps alive.
Vesk::RefPtr<Duv::Component> ActionButtonListAdapter::GetItemView(int32_t index, Duv::Component*, Duv::Component*,
                                                                  bool)
{
    if (!m_menu || index < 0 || index >= GetCount()) return nullptr;
    return Vesk::RefPtr<Duv::Component>(m_menu->GetButtons()[size_t(index)].Get());
}

// ---------------------------------------------------------------------------------

ActionMenu::ActionMenu() = default;
ActionMenu::~ActionMenu() = default;

bool ActionMenu::IsKindOf(const char* typeName) const
{
    return Vesk::String(typeName) == "ActionMenu" || Duv::Area::IsKindOf(typeName);
}

void ActionMenu::SetChoiceTarget(Duv::UIListener* listener, Vesk::BaseScene* scene)
{
    g_listener = listener;
    g_scene = scene;
}

void ActionMenu::SetSession(GameSession* session) { g_session = session; }
GameSession* ActionMenu::GetSession() { return g_session; }

void ActionMenu::AppendDescription(const Vesk::String& text) { description += Vesk::String(" ") + text; }
void ActionMenu::AppendNote(const Vesk::String& text) { note += Vesk::String(" ") + text; }

// The order of calls is the order of the rows. The menu keeps a reference too, so the caller may
// drop the returned one.
Vesk::RefPtr<ActionButton> ActionMenu::AddButton(const Vesk::String& command, const Vesk::String& cost,
                                                 const Vesk::String& label, bool compact)
{
    Vesk::RefPtr<ActionButton> button(new ActionButton(compact));
    button->command = command;
    button->cost = cost;
    button->label = label;
    buttons.push_back(button);
    return button;
}

Vesk::RefPtr<ActionButton> ActionMenu::AddCancelButton()
{
    return AddButton("cancel", "", GameText("ab-decision-cancel"), false);
}

// A negative option matches any button with that command, and the first in row order wins.
ActionButton* ActionMenu::FindButton(const char* word, int option) const
{
    for (const auto& button : buttons)
        if (button->command == word && (option < 0 || button->option == option)) return button.Get();
    return nullptr;
}

// Detaches each part before letting go of it, because a parent would otherwise keep it on screen.
// Buttons are tested for a parent since they have none until the list takes them in.
void ActionMenu::Clear()
{
    description = "";
    note = "";
    if (textLabel) textLabel->RemoveFromParent();
    textLabel.Reset();
    if (disabledText) disabledText->RemoveFromParent();
    disabledText.Reset();
    for (const auto& button : buttons)
        if (button->GetParent()) button->RemoveFromParent();
    buttons.clear();
}

// The search starts with the component itself, so a menu finds itself; null gives null.
ActionMenu* ActionMenu::FindEnclosing(Duv::Component* component)
{
    for (Duv::Component* c = component; c; c = c->GetParent())
        if (c->IsKindOf("ActionMenu")) return static_cast<ActionMenu*>(c);
    return nullptr;
}

void ActionMenu::Build(bool animate)
{
    const float w = wide ? kWideTextWidth : kTextWidth;
    const int n = int(buttons.size());
    // Three buttons need 3 * 135 + 2 * 6 = 417. Five would need 699, so the list stops at 631.5
    // and scrolls. The test for zero avoids a height of -6.
    const float listH = n > 0 ? std::min(kMaxListHeight, kButtonHeight * n + kRowGap * (n - 1)) : 0.0f;
    const float centerH = listH + 140;

    topFrame = Duv::Area::CreateNinePatch("common/ActionFrame_top.png", 0.45f, 0.55f, 0.45f, 0.55f);
    topFrame->SetPosition(0, 0);
    topFrame->SetSize(w + 160, 160);

    Vesk::String text = description;
    // The note is shown only beneath a description; alone it produces no text.
    if (!description.IsEmpty() && !note.IsEmpty()) text += Vesk::String("<br /><br />") + note;
    if (!text.IsEmpty()) {
        textLabel = new Duv::BMLabel();
        textLabel->SetVAlign(Duv::BMLabel::kAlignTop);
        textLabel->SetHAlign(Duv::BMLabel::kAlignCentre);
        textLabel->SetLineMode(1);
        textLabel->SetFont("#roboto");
        textLabel->SetFontSize(40);
        textLabel->SetTextColor(kTextColour);
        textLabel->SetPosition(80, 80);
        textLabel->SetSize(w, 100);
        topFrame->AddChild(textLabel);
        textLabel->SetText(text.CStr());
        // The text may use what the other frames leave: with a design height of 1536 and three
        // buttons, 1536 - 55 - 557 - 160 = 764. Longer text is held to that height and shrunk to
        // fit.
        const float room = DesignHeight() - 55 - centerH - 160;
        const float height = std::min(textLabel->GetTextSize().y, room);
        textLabel->SetSize(w, height);
        textLabel->SetShrinkToFit(true);
        // Short text still gets a frame of 280 and is centred in it: a height of 60 puts the label
        // at y 110.
        topFrame->SetSize(w + 160, std::max(280.0f, height + 160));
        textLabel->SetPosition(80, (topFrame->GetHeight() - height) / 2);
    }
    const float topH = topFrame->GetHeight();
    // Already the final size for a menu without buttons; otherwise the bottom frame takes its
    // width from here.
    SetSize(topFrame->GetWidth(), topH);
    if (animate) FadeIn(topFrame);
    if (buttons.empty()) {
        AddChild(topFrame);
        return;
    }

    centerFrame = Duv::Area::CreateNinePatch("common/ActionFrame_center.png", 0.33f, 0.67f, 1.0f / 3, 2.0f / 3);
    AddChild(centerFrame);
    centerFrame->SetPosition(35, topH - 20);
    centerFrame->SetSize(w + 90, centerH);

    // The list receives the buttons at the full row height, and they shrink to 135 only after
    // SetAdapter, which leaves the 6 unit gap between rows. Keep this order.
    for (const auto& button : buttons) button->SetSize(w - 10, kRowHeight);
    adapter = new ActionButtonListAdapter(this);
    buttonList = new Duv::UIScrollList(Duv::UIScrollList::kEdgeSquash, true, false);
    buttonList->SetSelectedIndex(-1, false);
    centerFrame->AddChild(buttonList);
    buttonList->SetPosition(50, 55);
    buttonList->SetSize(w - 10, listH);
    if (g_listener) buttonList->AddListener(Duv::kUIOnSelectEvent, g_listener);
    buttonList->SetAdapter(adapter);

    bottomFrame = Duv::Area::CreateThreePatch("common/ActionFrame_bottom.png", 0.45f, 0.55f);
    AddChild(bottomFrame);
    bottomFrame->SetPosition(0, centerFrame->GetY() + centerH - 50);
    bottomFrame->SetSize(GetWidth(), 108);
    AddChild(topFrame);

    for (const auto& button : buttons) button->SetSize(w - 10, kButtonHeight);
    // Ends at the bottom frame's lower edge, counting the overlaps of 20 and 50. With a top of 360
    // and a centre of 557 that is 955.
    SetSize(GetWidth(), topH + centerH - 20 + 108 - 50);

    // Two passes are needed: every cost has to be measured before the first label can be placed.
    float costWidth = 0;
    for (const auto& button : buttons) {
        button->LayoutCost(false);
        if (button->costLabel) costWidth = std::max(costWidth, button->costLabel->GetTextSize().x);
    }
    for (const auto& button : buttons) button->LayoutLabel(costWidth);
    if (animate) {
        FadeIn(centerFrame);
        FadeIn(bottomFrame);
    }
    for (const auto& button : buttons) {
        if (button->disabled) {
            button->SetTexture(Duv::LoadImage("common/ButtonAction1Disabled.png"));
            button->SetAlpha(191);
        } else {
            button->SetAlpha(255);
        }
    }
}

// Replaces any earlier text, so null or a button without reasons simply hides it.
void ActionMenu::ShowDisabledText(const ActionButton* button)
{
    if (disabledText) disabledText->RemoveFromParent();
    disabledText.Reset();
    const Vesk::String text = button ? button->GetDisabledText() : Vesk::String();
    if (text.IsEmpty()) return;
    constexpr float kWidth = 700, kMargin = 40;
    Vesk::RefPtr<Duv::BMLabel> label(new Duv::BMLabel());
    label->SetName("disabledTextLabel");
    label->SetVAlign(Duv::BMLabel::kAlignTop);
    label->SetHAlign(Duv::BMLabel::kAlignLeft);
    label->SetLineMode(1);
    label->SetFont("#roboto");
    label->SetFontSize(36);
    label->SetTextColor(kTextColour);
    label->SetPosition(kMargin, kMargin);
    label->SetSize(kWidth, 100);
    label->SetText(text.CStr());
    const float height = std::max(label->GetTextSize().y, 1.0f);
    label->SetSize(kWidth, height);
    disabledText = Duv::Area::CreateNinePatch("common/ActionFrame_center.png", 0.33f, 0.67f, 1.0f / 3, 2.0f / 3);
    disabledText->SetName("disabledText");
    disabledText->SetSize(kWidth + 2 * kMargin, height + 2 * kMargin);
    disabledText->AddChild(label);
    // Over the menu, just under the button's row, so it stays on the screen
    // wherever the menu stands.
    int row = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].Get() == button) row = int(i);
    // With the centre frame at 340, the second row gives 340 + 55 + 2 * 141 = 677. The next line
    // pulls the panel up if it would pass the menu's lower edge, but never above its top.
    const float below = centerFrame ? centerFrame->GetY() + 55 + (row + 1) * kRowHeight : 0;
    const float y = std::max(0.0f, std::min(below, GetHeight() - disabledText->GetHeight()));
    disabledText->SetPosition((GetWidth() - disabledText->GetWidth()) / 2, y);
    AddChild(disabledText);
    // Done after AddChild and for the whole subtree, so that frame and label share the menu's own
    // layer.
    const int32_t layer = GetOwnDrawLayer();
    disabledText->SetLayersRecursive(layer);
}

// Disabled buttons accept taps as well, since choosing one is how its reasons come up. Call it
// once all buttons are added; without a scene or hotkey manager, only taps work.
void ActionMenu::EnableInput()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    for (const auto& button : buttons) {
        button->SetTapIgnored(false);
        if (hotkeys && g_scene) hotkeys->AddHotkeyComponent(button, g_scene);
    }
    SetTapIgnored(false);
    SetDragIgnored(false);
}

}  // namespace Zov
