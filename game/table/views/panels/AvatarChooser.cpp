/*
 * Shows a large avatar with a gender button and a colour button at its lower edge, and keeps
 * picture, captions and icons in step with the current choice. A press arrives in OnUIEvent, which
 * works out the next value and hands it to SetGender or SetColour, the same setters that owners
 * call. The colour is held twice, in the colour field and as the avatar's user data, so SetPicture
 * writes the user data again after changing the picture. SetColours filters the choices and has to
 * run before a first colour is picked.
 */
#include "game/table/views/panels/AvatarChooser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/NameTables.h"
#include "framework/app/game/Game.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/rules/cards/CardTexts.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Sounds.h"
#include "platform/s3eFile.h"

namespace Zov {

using namespace faceart;

namespace {

constexpr float W = 500;

// The colour's own opaque value from the engine's table (white past it).
Duv::Color4 ButtonColour(int colour)
{
    // The lowest byte is red: 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0. The top byte is
    // dropped in favour of full opacity.
    const uint32_t value = Vesk::GetColorValue(colour);
    return {uint8_t(value & 255), uint8_t(value >> 8 & 255), uint8_t(value >> 16 & 255), 255};
}

// A text of the game's "common" table, formatted for the gender: through
// the installed card texts, else the framework game's table (the menus).
Vesk::String CommonText(const char* key, int forGender)
{
    if (CardTextSource* source = GetCardTextSource()) return source->GetString("common", key, forGender);
    Duv::Game* game = Duv::Game::Get();
    // Without a game or a table the caption becomes an empty string, so callers need no null
    // check.
    Vesk::RefPtr<Duv::StringManager> common = game ? game->GetStringTable("common") : nullptr;
    return common ? common->GetString(key, forGender) : Vesk::String("");
}

}  // namespace

AvatarChooser::AvatarChooser(Avatar* avatar, const std::vector<int>& excludedColours) : Duv::Area(Duv::kBackgroundNone)
{
    SetName("avatar_chooser");
    SetSize(W, 400);
    // The pictures are listed first because the front one is the fallback for an avatar that has
    // no picture name yet.
    LoadPictures();
    m_avatar = avatar ? avatar : new Avatar;
    m_avatar->SetByCenter(true);
    m_avatar->SetNameVisible(false);
    if (m_avatar->GetPictureName().IsEmpty() && !m_pictures.empty()) m_avatar->SetPictureName(m_pictures.front().CStr());
    m_avatar->LayoutLarge(0.55f);
    // The round picture reaches above the avatar's frame: the chooser's top
    // is the picture's, so that nothing placed above the chooser is covered.
    Duv::Area* picture = m_avatar->GetPicture();
    const float pictureTop = picture->GetY() - picture->GetHeight() / 2;
    // A picture top at -30 moves the avatar down by 30; a top at 0 or more moves nothing.
    m_avatar->SetPosition(W / 2, m_avatar->GetHeight() / 2 - std::min(pictureTop, 0.0f));
    AddChild(m_avatar);
    // B is the avatar's lower edge. The buttons are 100 high and placed at B - 50, so they
    // straddle it.
    const float B = m_avatar->GetY() + m_avatar->GetHeight() * m_avatar->GetScaleY() / 2;
    // Two buttons of 390 with a gap of 10 run from -150 to 640, past both sides of the 500 wide
    // panel. Side margins of 150 stretch the hit area over them.
    SetExtensionMargins(400 - W / 2, GetExtensionTop(), 400 - W / 2, GetExtensionBottom());
    auto button = [&](const char* name, const char* icon, float x) {
        // The settings button: a dark three-patch under light (or colour) captions.
        Vesk::RefPtr<Duv::UITextButton> b(new Duv::UITextButton("", "settings/button.png", 0, nullptr));
        b->SetKind(Duv::kBackgroundThreePatch);
        b->SetSplits(0.38f, 0.62f, 0, 1);
        b->SetPressedImage("settings/button_pushed.png");
        b->SetTextColor(Duv::Color4{232, 220, 192, 255}.Pack());
        b->SetPadding(13, 35, 27, 75);
        b->SetName(name);
        b->AddListener(Duv::kUIButtonEvent, this);
        b->SetSize(390, 100);
        b->SetPosition(x, B - 50);
        b->Enable();
        AddChild(b);
        Duv::Area* image = MakeImage("icon", icon, 100, 100);
        b->AddChildAt(image, 0, 0);
        return std::make_pair(b, Vesk::RefPtr<Duv::Area>(image));
    };
    std::tie(m_genderButton, m_genderIcon) = button("gender", "settings/male_but.png", W / 2 - 400);
    m_genderButton->SetText(CommonText("prof_male", 0).CStr());
    gender = 0;
    SetColours(excludedColours);
    // The x comes from the gender button, -150 + 390 + 10 = 250, so that one has to exist already.
    std::tie(m_colourButton, m_colourIcon) =
        button("colour", "settings/red_but.png", m_genderButton->GetX() + m_genderButton->GetWidth() + 10);
    m_colourButton->SetText("x");
    // With no free colour this passes 0 and colour keeps its initial 0. The call also replaces the
    // "x" caption and raises changed, so the first TakeChanged returns true.
    SetColour(m_colours.empty() ? 0 : m_colours.front());
    m_avatar->SetUserData(colour);
    // SetGender uses the gender button and icon without a null test, so it can run only after both
    // are built.
    SetGender(0);
}

AvatarChooser::~AvatarChooser() = default;

bool AvatarChooser::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "AvatarChooser")) || Duv::Area::IsKindOf(typeName);
}

// Clearing first lets the list be reloaded without duplicates. The extension test is
// case-sensitive, so "a.PNG" is skipped, and a directory that cannot be listed leaves the list
// empty.
void AvatarChooser::LoadPictures()
{
    m_pictures.clear();
    s3eFileList* list = s3eFileListDirectory("avatars/common");
    if (!list) return;
    char name[50];
    while (s3eFileListNext(list, name, sizeof name) == 0) {
        const char* dot = std::strrchr(name, '.');
        if (dot && !std::strcmp(dot + 1, "png")) m_pictures.push_back(Vesk::String("avatars/common/") + name);
    }
    s3eFileListClose(list);
}

// The order 3, 4, 1, 2 is also the order in which the button steps; excluding 4 leaves 3, 1, 2.
// The current colour is not touched, even if it has just been excluded.
void AvatarChooser::SetColours(const std::vector<int>& excluded)
{
    m_colours.clear();
    for (int c : {3, 4, 1, 2})
        if (std::find(excluded.begin(), excluded.end(), c) == excluded.end()) m_colours.push_back(c);
}

bool AvatarChooser::HasColour(int c) const { return std::find(m_colours.begin(), m_colours.end(), c) != m_colours.end(); }

Vesk::String AvatarChooser::ColourCaption(int c, int forGender) const
{
    return CommonText(Vesk::GetColorName(c).CStr(), forGender);
}

// 0 asks for the first free colour. Another value is taken without a look at m_colours, so a
// caller that needs a free one has to check first.
void AvatarChooser::SetColour(int c)
{
    // With every colour taken there is nothing to offer: the colour stays.
    if (c == 0) c = m_colours.empty() ? colour : m_colours.front();
    colour = c;
    m_avatar->SetUserData(colour);
    if (m_colourButton) {
        m_colourButton->SetText(ColourCaption(colour, gender).CStr());
        const Duv::Color4 rgb = ButtonColour(colour);
        m_colourButton->SetTextColorRGBA(rgb.r, rgb.g, rgb.b, 255);
        m_colourIcon->SetTexture(LoadTexture(("settings/" + std::string(Vesk::GetColorName(colour).CStr()) + "_but.png").c_str()));
    }
    changed = true;
}

void AvatarChooser::ShowProfile(const Duv::Profile* profile)
{
    if (!profile) return;
    m_avatar->ShowProfile(profile, profile->GetOnlineAccount());
    SetGender(profile->GetGender());
    SetColour(m_avatar->GetUserData());
}

void AvatarChooser::SetGender(int g)
{
    // This comparison needs the old gender, so it stands before the assignment.
    if (g != gender && m_colourButton) m_colourButton->SetText(ColourCaption(colour, g).CStr());
    gender = g == 1 ? 1 : 0;
    m_genderIcon->SetTexture(LoadTexture(gender ? "settings/female_but.png" : "settings/male_but.png"));
    m_genderButton->SetText(CommonText(gender ? "prof_female" : "prof_male", gender).CStr());
    // Level 2 gives "avatars/ai/ai2.png" for gender 0 and "avatars/ai/aif2.png" for gender 1.
    // SetLevel passes the unchanged gender just to reach this choice.
    if (opponentPicture >= 0)
        SetPicture(("avatars/ai/ai" + std::string(gender ? "f" : "") + std::to_string(opponentPicture) + ".png").c_str());
    else
        m_avatar->SetGenderPicture(gender);
}

void AvatarChooser::SetPicture(const char* name)
{
    m_avatar->SetPictureName(name);
    m_avatar->SetUserData(colour);
}

void AvatarChooser::ShowAvatar(Avatar* other)
{
    if (!other) return;
    SetPicture(other->GetPictureName().CStr());
    int c = other->GetUserData();
    // A colour that is not free gives way to the first free one.
    if (!HasColour(c) && !m_colours.empty()) c = m_colours.front();
    SetColour(c);
    m_avatar->SetUserData(c);
}

void AvatarChooser::SetButtonsEnabled(bool enabled)
{
    for (Duv::UITextButton* b : {m_colourButton.Get(), m_genderButton.Get()})
        if (enabled) b->Enable();
        else b->Disable();
}

bool AvatarChooser::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (!event || std::strcmp(event->GetTypeName(), Duv::kUIButtonEvent) != 0) return false;
    if (sender == m_colourButton.Get() || sender == m_genderButton.Get())
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
    if (sender == m_colourButton.Get()) {
        // With 3, 1 and 2 free, presses lead from 3 to 1 to 2 and back to 3. If the current colour
        // is not in the list, the press is consumed without a change.
        auto it = std::find(m_colours.begin(), m_colours.end(), colour);
        if (it != m_colours.end()) {
            ++it;
            SetColour(it == m_colours.end() ? m_colours.front() : *it);
        }
        return true;
    }
    if (sender == m_genderButton.Get()) {
        SetGender(gender != 0 ? 0 : 1);
        // SetColour raises the flag itself but SetGender does not, so the press does it here.
        changed = true;
        return true;
    }
    return false;
}

}  // namespace Zov
