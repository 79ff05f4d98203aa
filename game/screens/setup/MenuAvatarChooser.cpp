/*
 * Holds a player's colour, gender and computer level and shows them as a picture and buttons. The
 * setters of these values store them and end in Refresh, which lays the chooser out again from the
 * fields. A button press comes in through HandleEvent, which turns it into such a setter call.
 * SetColour and SetGender also raise a flag that TakeChanged reads and clears, so an owner that
 * presets them calls it once before it looks for the player's own changes.
 */
#include "game/screens/setup/MenuAvatarChooser.h"

#include <algorithm>

#include "engine/core/NameTables.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "game/table/app/Game.h"

namespace Zov {

namespace {

constexpr float kColourButton = 120;
constexpr int32_t kColourOrder[] = {kSeatGreen, kSeatYellow, kSeatRed, kSeatBlue};

Vesk::String Text(const char* key)
{
    Game* game = Game::Get();
    return game ? game->LocalizeKey(key) : Vesk::String(key);
}

}  // namespace

MenuAvatarChooser::MenuAvatarChooser(Duv::UIListener* listener) : Duv::Area(Duv::kBackgroundNone)
{
    SetSize(kWidth, kHeight);
    m_picture = new Duv::Area("avatars/human_avatar.png", Duv::kBackgroundImage);
    m_picture->SetSize(160, 160);
    m_picture->SetPosition(kWidth / 2 - 80, 0);
    AddChild(m_picture);
    for (int32_t colour = 1; colour <= kColours; ++colour) {
        const uint32_t value = Vesk::GetColorValue(colour);
        // The packed value is taken apart from its lowest byte up, one byte a channel; the 255 is
        // given separately, so the top byte plays no part.
        Vesk::RefPtr<Duv::UITextButton> button(new Duv::UITextButton(
            "", uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), 255, Duv::UITextArea::kFitNone,
            nullptr));
        button->SetSize(kColourButton, kColourButton);
        button->SetName(Vesk::GetColorName(colour));
        if (listener) button->AddListener(Duv::kUIButtonEvent, listener);
        AddChild(button);
        m_colourButtons[size_t(colour - 1)] = button;
    }
    m_genderButton = new Duv::UITextButton("", "common/ButtonAction1.png", Duv::UITextArea::kFitNone, nullptr);
    m_genderButton->SetSize(300, 80);
    m_genderButton->SetPosition((kWidth - 300) / 2, 320);
    if (listener) m_genderButton->AddListener(Duv::kUIButtonEvent, listener);
    AddChild(m_genderButton);
    Refresh();
}

MenuAvatarChooser::~MenuAvatarChooser() = default;

bool MenuAvatarChooser::HandleEvent(Duv::Component* sender)
{
    for (int32_t colour = 1; colour <= kColours; ++colour)
        if (sender == GetColourButton(colour)) {
            SetColour(colour);
            return true;
        }
    if (sender == m_genderButton.Get()) {
        // The gender is kept at 0 or 1, so this swaps the two.
        SetGender(1 - m_gender);
        return true;
    }
    return false;
}

// Only the layout follows: m_colour stays even if it is now in the list, until a call of SetColour
// moves it to a free one.
void MenuAvatarChooser::SetUsedColours(const std::vector<int32_t>& colours)
{
    m_used = colours;
    Refresh();
}

bool MenuAvatarChooser::IsColourOffered(int32_t colour) const
{
    return colour >= 1 && colour <= kColours && std::find(m_used.begin(), m_used.end(), colour) == m_used.end();
}

void MenuAvatarChooser::SetColour(int32_t colour)
{
    // With green and yellow in use, a request for 0 or for green ends at red. When all four are in
    // use the loop finds none and the colour becomes 0.
    if (!IsColourOffered(colour)) {
        colour = 0;
        for (int32_t c : kColourOrder)
            if (IsColourOffered(c)) {
                colour = c;
                break;
            }
    }
    if (colour != m_colour) m_changed = true;
    m_colour = colour;
    Refresh();
}

void MenuAvatarChooser::SetGender(int32_t gender)
{
    gender = gender == 1 ? 1 : 0;
    if (gender != m_gender) m_changed = true;
    m_gender = gender;
    Refresh();
}

void MenuAvatarChooser::SetLevel(int level)
{
    m_level = level;
    Refresh();
}

void MenuAvatarChooser::SetEnabled(bool enabled)
{
    for (auto& button : m_colourButtons) enabled ? button->Enable() : button->Disable();
    enabled ? m_genderButton->Enable() : m_genderButton->Disable();
}

bool MenuAvatarChooser::TakeChanged()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

Vesk::String MenuAvatarChooser::GetPicture() const
{
    return m_level >= 0 ? MenuPlayerSlot::ComputerPicture(m_level, m_gender) : MenuPlayerSlot::PersonPicture(m_gender);
}

Duv::UITextButton* MenuAvatarChooser::GetColourButton(int32_t colour) const
{
    return colour >= 1 && colour <= kColours ? m_colourButtons[size_t(colour - 1)].Get() : nullptr;
}

void MenuAvatarChooser::Refresh()
{
    // Offered colours side by side; the chosen one glows.
    float x = 10;
    for (int32_t colour : kColourOrder) {
        Duv::UITextButton* button = GetColourButton(colour);
        const bool offered = IsColourOffered(colour);
        button->SetVisible(offered);
        if (!offered) continue;
        button->SetPosition(x, 180);
        // The flag takes the effect away, so it is true for the colours not chosen.
        button->SetEffect("glow", colour != m_colour);
        // Reached for offered colours only, so a hidden one leaves no gap; four in a row end at 10
        // + 3 x 140 + 120 = 550 of the width of 580.
        x += 140;
    }
    m_genderButton->SetText(Text(m_gender == 1 ? "gender_female" : "gender_male").CStr());
    m_picture->SetTexture(Duv::LoadImage(GetPicture().CStr()));
    m_picture->SetKind(Duv::kBackgroundImage);
}

}  // namespace Zov
