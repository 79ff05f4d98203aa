/*
 * Lets a person change one seat of the setup and hands the result back only on confirmation. Build
 * makes the widgets once; after that, OpenForSeat copies the seat into the chooser and the name
 * box, and ShowOverlayWindow lays the window out for the mode set before. While it is open, Update
 * polls the name box and the chooser, and SelectChoice keeps buttons, panels and level tip in
 * step. Confirm writes to the setup screen below, while the other ways out drop the edits. The
 * name flags and the last seen text are shared by these steps and tell a typed name from a
 * generated one.
 */
#include "game/screens/setup/MenuPlayerSettingView.h"

#include "game/table/views/panels/Avatar.h"

#include <algorithm>
#include <cstring>

#include "engine/app/render/Texture.h"
#include "engine/core/NameTables.h"
#include "framework/ui/core/UIEvent.h"
#include "game/screens/setup/MenuGameSetting.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "game/table/widgets/Label.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/table/widgets/Window.h"

namespace Zov {


namespace {

// Window sizes before Rescale scales them. The large pair serves mode 2, which needs room for the
// level tip beside the chooser; the small pair serves every other mode.
constexpr float kLargeWidth = 1833.33f;
constexpr float kSmallWidth = 1100;
constexpr float kLargeHeight = 1100;
constexpr float kSmallHeight = 850;
constexpr float kChoiceSize = 100;
constexpr float kChooserHeight = 400;
// This table and the picture, glow and level tables below are indexed by Choice, so a new choice
// needs an entry at the same place in each. The four computer levels share one picture and differ
// only by caption.
const char* const kChoiceCaptions[] = {"", "A", "I", "II", "III", ""};
const char* const kChoiceImages[] = {"avatars/none.png",       "avatars/ai_avatar.png", "avatars/ai_avatar.png",
                                     "avatars/ai_avatar.png",  "avatars/ai_avatar.png", "avatars/human_avatar.png"};
// The glow picture of each choice: a ring around the round button, in the
// clear margin its picture leaves (the general soft glow would lie hidden
// under it).
const char* const kChoiceGlows[] = {"avatars/none_selected.png",      "avatars/ai_avatar_selected.png",
                                    "avatars/ai_avatar_selected.png", "avatars/ai_avatar_selected.png",
                                    "avatars/ai_avatar_selected.png", "avatars/void_avatar_selected.png"};
// The level each choice stands for.
constexpr int kChoiceLevels[] = {kLevelHuman, kLevelA, kLevelI, kLevelII, kLevelIII, kLevelHuman};

// The button is placed by its centre, so the positions LayOut gives are middles, not corners.
Vesk::RefPtr<Duv::UITextButton> MakeButton(const char* caption, const char* image, float w, float h)
{
    Vesk::RefPtr<Duv::UITextButton> button(new Duv::UITextButton(caption, image, Duv::UITextArea::kFitNone, nullptr));
    button->SetSize(w, h);
    button->SetByCenter(true);
    return button;
}

void ShowImage(Duv::Area* area, const char* name)
{
    area->SetTexture(Duv::LoadImage(name));
    area->SetKind(Duv::kBackgroundImage);
}

// A text of the level tip: it wraps and shrinks to stay on the scroll.
Duv::UITextArea* TipText(float x, float y, float height)
{
    auto* area = new Duv::UITextArea("", Duv::UITextArea::kFitShrinkIfOverflow, nullptr);
    area->SetPosition(x, y);
    area->SetSize(700, height);
    if (Duv::BMLabel* label = area->GetLabel()) label->SetLineMode(1);
    return area;
}

}  // namespace

// Constructor and destructor are defined here, where MenuPlayerSlot is a complete type; the header
// only forward-declares it for m_editedSeat.
MenuPlayerSettingView::MenuPlayerSettingView() = default;
MenuPlayerSettingView::~MenuPlayerSettingView() = default;

// The pointer test is a shortcut; strcmp catches an equal name stored at another address. The name
// must not be null, since strcmp reads it.
bool MenuPlayerSettingView::IsKindOf(const char* typeName) const
{
    return typeName == kMenuPlayerSettingViewTypeName ||
           std::strcmp(typeName, kMenuPlayerSettingViewTypeName) == 0 || Duv::Scene::IsKindOf(typeName);
}

void MenuPlayerSettingView::Build()
{
    // Pushed again at every opening: the window is built once.
    if (m_window) {
        // Only the base step runs on later openings, so widgets, listeners and the state of the
        // last opening stay. OpenForSeat must therefore reset whatever belongs to a seat.
        Vesk::BaseScene::Build();
        return;
    }
    Duv::Scene::Build();
    // The game's framed window: its texts are dark, for its light paper.
    m_window = Duv::Area::CreateNinePatch(kWindowFrameImage, 1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    m_window->SetMaxBorderSize(kWindowBorderLimit);
    m_window->SetByCenter(true);
    m_root->AddChild(m_window);
    m_background = new Duv::Area("MenuScene/who_play_bg.png", Duv::kBackgroundImage);
    m_background->SetByCenter(true);
    m_window->AddChild(m_background);
    for (int i = 0; i < kChoices; ++i) {
        auto& button = m_choices[size_t(i)];
        button = MakeButton(kChoiceCaptions[i], kChoiceImages[i], kChoiceSize, kChoiceSize);
        button->GetEffectSettings().glowTexture = Duv::LoadImage(kChoiceGlows[i]);
        button->AddListener(Duv::kUIButtonEvent, this);
        m_window->AddChild(button);
    }

    m_chooser = new AvatarChooser(nullptr, {});
    m_chooser->SetByCenter(true);
    m_window->AddChild(m_chooser);

    m_noPlayer = new Duv::Area("avatars/none.png", Duv::kBackgroundImage);
    m_noPlayer->SetSize(kChooserHeight, kChooserHeight);
    m_noPlayer->SetByCenter(true);
    auto* noPlayerText = new Duv::UITextArea(LocalizedText("custom_no_player").CStr(), Duv::UITextArea::kFitNone, nullptr);
    // The text fills the lowest 90 units of the 400-unit panel, from 310 to 400.
    noPlayerText->SetSize(kChooserHeight, 90);
    noPlayerText->SetPosition(0, kChooserHeight - 90);
    m_noPlayer->AddChild(noPlayerText);
    m_window->AddChild(m_noPlayer);

    m_name = new Duv::UIInputBox(LocalizedText("profile_name_hint").CStr(), 230, 225, 210, 255, Duv::UITextArea::kFitNone,
                                 nullptr);
    m_name->SetSize(800, 110);
    m_name->SetByCenter(true);
    m_name->SetMaxLength(20);
    m_window->AddChild(m_name);

    m_ok = MakeButton(LocalizedText("ok").CStr(), "common/ButtonAction1.png", 400, 120);
    // Light captions on the dark action buttons.
    m_ok->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    m_ok->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_ok);
    m_close = MakeButton("X", "common/ButtonAction1.png", 90, 90);
    m_close->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    m_close->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(m_close);

    // Must follow the creation of the chooser, the no-player panel and the name box, because
    // SelectChoice uses them without a check. It also builds the level tip on its first run.
    SelectChoice(kChoiceNone);
    SetControlsEnabled(true);
    m_window->SetVisible(false);
    // A tap beside the window closes it; one on the window's own paper does nothing.
    m_root->SetTapIgnored(false);
    m_window->SetTapIgnored(false);
}

bool MenuPlayerSettingView::Update(float dtMs)
{
    // Typed text is noted before the chooser is polled. Otherwise a colour change in the same
    // frame would find stale name flags and could replace a name just typed.
    NoteTypedText();
    if (m_chooser && m_chooser->TakeChanged()) {
        // The chooser took a tap (a colour, a picture, the gender); what
        // opening the editor set is no tap.
        if (!m_justOpened && IsWindowShown()) PlayButtonSound();
        ApplyDefaultName(m_chooser->colour, m_chooser->gender);
    }
    m_justOpened = false;
    return Duv::Scene::Update(dtMs);
}

// Finds typing by comparing the box with m_lastText. Code that fills the box must update
// m_lastText too, or its own text would count as typed.
void MenuPlayerSettingView::NoteTypedText()
{
    if (!m_name) return;
    const Vesk::String& text = m_name->GetText();
    if (text == m_lastText) return;
    m_lastText = text;
    m_nameEdited = true;
    m_defaultName = 0;
    // An erased name counts as a default one again: typing "Ann" sets the edited flag and clears
    // the default flag, and deleting it reverses both, so the next colour change may fill the box.
    if (text.IsEmpty()) {
        m_defaultName = 1;
        m_nameEdited = false;
    }
}

// Centres the window on the root's current size, so it also has to run when that size changes.
// Before Build there is nothing to scale.
void MenuPlayerSettingView::Rescale(float uiScale)
{
    if (!m_window) return;
    m_window->SetScale(uiScale, uiScale);
    m_window->SetPosition(m_root->GetWidth() * 0.5f, m_root->GetHeight() * 0.5f);
}

void MenuPlayerSettingView::ShowOverlayWindow(bool show)
{
    if (!m_window) return;
    m_window->SetVisible(show);
    // Looked up while this scene is still in the game's list, because GetSettingScene searches for
    // the scene just before this one.
    MenuGameSetting* setting = GetSettingScene();
    if (!show) {
        // OpenForSeat hid the seat, so every way of closing has to pass here to show it again. The
        // seat is then released, as the editor has no more use for it.
        if (m_editedSeat) m_editedSeat->SetVisible(true);
        m_editedSeat = nullptr;
        if (setting) setting->Activate();
        if (Duv::Game* game = Duv::Game::Get()) game->RemoveScene(this);
        // However the editor closed, Enter starts the game again.
        if (setting) setting->BindStartHotkey();
        return;
    }
    if (setting) setting->Deactivate();
    // Enter confirms the seat while the editor is open.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager(); hotkeys && m_ok) {
        hotkeys->AddHotkeyComponent(m_ok.Get(), this);
        hotkeys->BindHotkeyTap("confirm", m_ok.Get(), this);
    }
    LayOut();
}

// Arranges the window for the mode and then picks a choice that the mode offers. It reads m_choice
// and the chooser's level, so OpenForSeat should have run before it.
void MenuPlayerSettingView::LayOut()
{
    const bool large = m_mode == 2;
    const float width = large ? kLargeWidth : kSmallWidth;
    const float height = large ? kLargeHeight : kSmallHeight;
    m_window->SetSize(width, height);
    Choice choice = kChoiceHuman;
    float chooserY = 0;
    if (large) {
        for (Choice c : {kChoiceA, kChoiceI, kChoiceII, kChoiceIII}) m_choices[c]->SetVisible(true);
        m_choices[kChoiceHuman]->SetVisible(false);
        ShowImage(m_background.Get(), "MenuScene/who_play_bg.png");
        m_background->SetByCenter(true);
        m_background->SetSize(994, 260);
        m_background->SetPosition(width / 2, 130 + 50);
        const float u = 994, x0 = width / 2, y = 180 - 60;
        const Choice order[] = {kChoiceA, kChoiceI, kChoiceII, kChoiceIII, kChoiceNone};
        // Five buttons stand a fifth of the bar apart, 198.8 units, around the window's middle:
        // the first at 916.67 - 397.6 = 519.07, the third at 916.67, the fifth at 1314.27. Scaled
        // by 1.42 each is 142 wide, which leaves a gap of about 57.
        for (int i = 0; i < 5; ++i) {
            m_choices[order[i]]->SetPosition(x0 + float(i - 2) * u / 5, y);
            m_choices[order[i]]->SetScale(1.42f, 1.42f);
        }
        // Bar centre 180, half its height 130, a gap of 10 and half the chooser give 520, so the
        // chooser's top edge lies at 320, just under the bar.
        chooserY = 180 + 130 + 10 + kChooserHeight / 2;
        const int level = m_chooser->opponentPicture;
        // The person button is hidden in this mode, so a level that matches none of the three
        // named ones, a person's included, falls to A.
        choice = level == kLevelI ? kChoiceI : level == kLevelII ? kChoiceII : level == kLevelIII ? kChoiceIII : kChoiceA;
        // Needed after the mapping above: SelectChoice gives an empty seat the person's level,
        // which would otherwise turn it into A.
        if (m_choice == kChoiceNone) choice = kChoiceNone;
    } else {
        for (Choice c : {kChoiceA, kChoiceI, kChoiceII, kChoiceIII}) m_choices[c]->SetVisible(false);
        m_choices[kChoiceHuman]->SetVisible(true);
        ShowImage(m_background.Get(), "MenuScene/who_play_bg_small.png");
        // The small picture is placed by its corner and covers 70 to 270 both ways. The two
        // buttons, centred at x 120 and 220, just touch inside it.
        m_background->SetByCenter(false);
        m_background->SetSize(200, 200);
        m_background->SetPosition(70, 70);
        // The no-player button serves both layouts, so its scale has to be set back from the 1.42
        // of the large one.
        m_choices[kChoiceNone]->SetScale(1, 1);
        m_choices[kChoiceHuman]->SetScale(1, 1);
        m_choices[kChoiceNone]->SetPosition(70 + 200 - 50, 70 + 100 - 40);
        m_choices[kChoiceHuman]->SetPosition(70 + 50, 70 + 100 - 40);
        chooserY = kChooserHeight / 2 + 70;
        // A computer level left on the seat becomes a person here, since the small layout has no
        // level buttons.
        if (m_choice != kChoiceNone) choice = kChoiceHuman;
        else choice = kChoiceNone;
    }
    // In the large window the chooser is centred at 458.33, clear of the tip, which starts at
    // about 871. The no-player panel takes the window's middle in both layouts.
    const float chooserX = large ? width / 4 : width / 2;
    m_chooser->SetPosition(chooserX, chooserY);
    m_noPlayer->SetPosition(width / 2, chooserY);
    // Half the chooser, a gap of 80 and half the 110-unit name box: with chooserY 520 the centre
    // is 855, with the small window's 270 it is 605.
    m_name->SetPosition(chooserX, chooserY + kChooserHeight / 2 + 80 + 55);
    // The button is 120 high, so its lower edge meets the window's: in the small window its centre
    // is 790 and it ends at 850.
    m_ok->SetPosition(width / 2, height - 60);
    m_close->SetPosition(width - 45, 45);
    SelectChoice(choice);
    Duv::Game* game = Duv::Game::Get();
    // The interface scale may shrink the window but not enlarge it: 0.8 stays 0.8, 1.5 becomes 1.
    // Without a game the scale is 1.
    Rescale(game ? std::min(game->GetUIScale(), 1.0f) : 1.0f);
}

// Has to come before OpenForSeat, which asks the chooser whether it still has the seat's colour.
void MenuPlayerSettingView::SetUsedColours(const std::vector<int32_t>& colours)
{
    m_chooser->SetColours(std::vector<int>(colours.begin(), colours.end()));
}

// Loads the seat into the controls without showing the window. Build must have run, as the chooser
// and name box are used unchecked; a null seat leaves the editor as it was.
void MenuPlayerSettingView::OpenForSeat(MenuPlayerSlot* seat, int seatNumber)
{
    if (!seat) return;
    m_nameEdited = false;
    m_justOpened = true;
    m_editedSeat = seat;
    seat->SetVisible(false);
    // A colour another seat took gives way to the first free one.
    m_chooser->SetColour(m_chooser->HasColour(seat->GetColour()) ? seat->GetColour() : 0);
    m_chooser->SetGender(seat->GetGender());
    m_name->SetText(seat->GetPlayerName().CStr());
    if (seat->GetPlayerName().IsEmpty() || seat->HasDefaultName()) {
        m_defaultName = seat->HasDefaultName() ? 1 : 0;
        // With the edited flag off, ApplyDefaultName is sure to replace the text, so a default
        // name is made afresh for the colour and gender.
        m_nameEdited = false;
        ApplyDefaultName(seat->GetColour() ? seat->GetColour() : m_chooser->colour, m_chooser->gender);
    } else {
        m_nameEdited = true;
        m_defaultName = 0;
    }
    // Keeps the next NoteTypedText from taking the loaded name for typing.
    m_lastText = m_name->GetText();
    m_seat = seatNumber;
    Choice choice = kChoiceHuman;
    // Emptiness is tested first because an empty seat can still carry a level flag.
    if (seat->IsEmpty()) choice = kChoiceNone;
    else if (seat->IsLevelA()) choice = kChoiceA;
    else if (seat->IsLevelI()) choice = kChoiceI;
    else if (seat->IsLevelII()) choice = kChoiceII;
    else if (seat->IsLevelIII()) choice = kChoiceIII;
    // Set ahead of SelectChoice, so that a "none" left from the last opening is not read as the
    // person just adding a player, which would bring in a default name.
    m_choice = choice;
    m_chooser->SetLevel(kChoiceLevels[choice]);
    SelectChoice(choice);
    // Drops the changes that loading caused. Those that LayOut causes later are covered by
    // m_justOpened until the first Update.
    m_chooser->TakeChanged();
}

// The first true flag wins in the order given, so a level beats "empty": a and empty together
// choose A. No flag at all means a person.
void MenuPlayerSettingView::SelectChoiceByFlags(bool a, bool i, bool ii, bool iii, bool empty)
{
    SelectChoice(a ? kChoiceA : i ? kChoiceI : ii ? kChoiceII : iii ? kChoiceIII : empty ? kChoiceNone : kChoiceHuman);
}

// Tries four colours with two genders, each as the generated name and as the plain colour name.
// Names are compared in the current language, so a default made in another language may not be
// recognised.
bool MenuPlayerSettingView::IsDefaultName(const Vesk::String& name) const
{
    Duv::Game* game = Duv::Game::Get();
    for (int32_t colour = 1; colour <= 4; ++colour)
        for (int32_t gender = 0; gender <= 1; ++gender) {
            if (name == MenuPlayerSlot::DefaultName(colour, gender)) return true;
            const Vesk::String plain = game ? game->LocalizeKey(Vesk::GetColorName(colour)) : Vesk::GetColorName(colour);
            if (name == plain) return true;
        }
    return false;
}

void MenuPlayerSettingView::ApplyDefaultName(int32_t colour, int32_t gender)
{
    // A name survives only if it was typed, is not empty, equals no default name and is not
    // flagged as default. "Ann" thus outlives a colour change, while a typed text equal to a
    // default is replaced.
    if (m_nameEdited && !m_name->GetText().IsEmpty() && !IsDefaultName(m_name->GetText()) && m_defaultName == 0) {
        m_rememberedColour = colour;
        return;
    }
    m_name->SetText(MenuPlayerSlot::DefaultName(colour, gender).CStr());
    // Read back from the box rather than from the generated string, so the comparison in
    // NoteTypedText holds whatever the box made of it.
    m_lastText = m_name->GetText();
    m_nameEdited = false;
    m_defaultName = 1;
    m_chooser->TakeChanged();
    m_rememberedColour = colour;
}

// Switches between the no-player panel and the chooser with its name box. Taps, OpenForSeat and
// LayOut all come through here, so it must stay harmless when the same choice is set again.
void MenuPlayerSettingView::SelectChoice(Choice choice)
{
    // Tested before m_choice changes: leaving "none" finds the box cleared, so the new player gets
    // a default name at once.
    if (m_choice == kChoiceNone && choice != kChoiceNone && m_name)
        ApplyDefaultName(m_chooser->colour, m_chooser->gender);
    for (int i = 0; i < kChoices; ++i)
        if (m_choices[size_t(i)]) m_choices[size_t(i)]->SetEffect("glow", i != choice);
    m_choice = choice;
    const int level = kChoiceLevels[choice];
    if (choice == kChoiceNone) {
        m_noPlayer->SetVisible(true);
        m_chooser->SetVisible(false);
        m_name->SetVisible(false);
        // The box and m_lastText are cleared together, or the next Update would see the cleared
        // box as an edit.
        m_name->SetText("");
        m_lastText = "";
        m_nameEdited = false;
        m_defaultName = 1;
        m_chooser->SetLevel(kLevelHuman);
    } else {
        m_noPlayer->SetVisible(false);
        m_chooser->SetVisible(true);
        m_chooser->SetLevel(level);
        m_name->SetVisible(true);
        if (m_name->GetText().IsEmpty()) ApplyDefaultName(m_chooser->colour, m_chooser->gender);
    }
    ShowLevelTip(m_chooser->opponentPicture);
}

// The panel is built on the first call and reused; only the note is made anew, since it belongs to
// level A alone.
void MenuPlayerSettingView::ShowLevelTip(int level)
{
    if (!m_window) return;
    if (!m_tip) {
        m_tip = new Duv::Area("common/TipScroll.png", Duv::kBackgroundNinePatch);
        m_tip->SetSplits(0.33f, 0.34f, 0.33f, 0.34f);
        m_tip->SetSize(916.67f, 611.11f);
        // Turns the centre 1329.17, 610 into a corner: about 870.8 and 304.4. The right edge comes
        // to 1787.5, inside the large window.
        m_tip->SetPosition(1329.17f - 916.67f / 2, 610 - 611.11f / 2);
        auto* inner = new Duv::Area("common/frames/beige_middle.png", Duv::kBackgroundImage);
        inner->SetSize(916.67f - 20, 611.11f - 20);
        inner->SetPosition(10, 10);
        inner->SetAlpha(102);
        m_tip->AddChild(inner);
        m_tipTitle = TipText(110, 100, 80);
        m_tip->AddChild(m_tipTitle);
        m_tipText = TipText(110, 200, 110);
        m_tip->AddChild(m_tipText);
        m_window->AddChild(m_tip);
    }
    // Removed before any new text is set, or the note of level A would stay under another level's
    // tip.
    if (m_tipNote) {
        m_tip->RemoveChild(m_tipNote);
        m_tipNote = nullptr;
    }
    if (level >= 0) {
        // The level number forms the text keys: 2 gives "ai2_title" and "ai2_text".
        const Vesk::String prefix = Vesk::String::Format("ai%d", level);
        m_tipTitle->SetText(LocalizedText((prefix + "_title").CStr()).CStr());
        m_tipText->SetText(LocalizedText((prefix + "_text").CStr()).CStr());
        if (level == kLevelA) {
            m_tipNote = TipText(110, 320, 200);
            m_tipNote->SetText(LocalizedText("ai3_note").CStr());
            m_tip->AddChild(m_tipNote);
        }
    }
    m_tip->SetVisible(level != kLevelHuman);
}

// The close button is left out on purpose of this set, so the editor can still be left while the
// rest is disabled. OK is hidden as well as disabled.
void MenuPlayerSettingView::SetControlsEnabled(bool enabled)
{
    m_enabled = enabled;
    auto toggle = [enabled](Duv::UIComponent* widget) {
        if (widget) enabled ? widget->Enable() : widget->Disable();
    };
    for (auto& button : m_choices) toggle(button.Get());
    m_chooser->SetButtonsEnabled(enabled);
    toggle(m_name.Get());
    toggle(m_ok.Get());
    m_ok->SetVisible(enabled);
}

MenuGameSetting* MenuPlayerSettingView::GetSettingScene() const
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return nullptr;
    Vesk::BaseScene* under = nullptr;
    // Remembers the scene before this one: for menu, setup, editor it ends on setup. The type is
    // checked before the cast, so any other scene there gives null.
    for (uint32_t i = 0; i < game->GetSceneCount(); ++i) {
        Vesk::BaseScene* scene = game->GetScene(i);
        if (scene == this) break;
        under = scene;
    }
    return under && under->IsKindOf(kMenuGameSettingTypeName) ? static_cast<MenuGameSetting*>(under) : nullptr;
}

void MenuPlayerSettingView::Confirm()
{
    MenuGameSetting* setting = GetSettingScene();
    if (setting) {
        // Catches letters typed since the last Update, so the default-name flag passed below fits
        // the text in the box.
        NoteTypedText();
        if (m_noPlayer->IsVisible()) {
            // An empty seat is passed without picture, colour or name; only the gender is kept.
            setting->SetSeat(m_seat, "", 0, "", false, kLevelHuman, true, m_chooser->gender);
        } else {
            setting->SetSeat(m_seat, m_chooser->GetAvatar()->GetPictureName(), m_chooser->colour, m_name->GetText(),
                             m_defaultName != 0, kChoiceLevels[m_choice], false, m_chooser->gender);
        }
    }
    ShowOverlayWindow(false);
}

bool MenuPlayerSettingView::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (event->GetTypeName() != Duv::kUIButtonEvent) return Duv::Scene::OnUIEvent(sender, event);
    for (int i = 0; i < kChoices; ++i)
        if (sender == m_choices[size_t(i)].Get()) {
            PlayButtonSound();
            SelectChoice(Choice(i));
            return true;
        }
    // Closes without calling SetSeat, so the seat keeps what it had before the editor opened.
    if (sender == m_close.Get()) {
        PlayButtonSound();
        ShowOverlayWindow(false);
        return true;
    }
    if (sender == m_ok.Get()) {
        PlayButtonSound();
        Confirm();
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

bool MenuPlayerSettingView::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (event && event->GetTypeName() == Vesk::kTapGestureEvent && IsWindowShown()) {
        if (sender == m_root.Get()) {
            PlayButtonSound();
            ShowOverlayWindow(false);
            return true;
        }
        // Ends the tap here, so that one on the paper between the controls goes no further.
        if (sender == m_window.Get()) return true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

// Back acts like the close button, dropping the edits, and is always reported as handled.
bool MenuPlayerSettingView::OnBackPressed()
{
    ShowOverlayWindow(false);
    return true;
}

}  // namespace Zov
