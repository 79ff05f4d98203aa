/*
 * Shows one seat of the setup table and holds who sits there: name, colour, gender and computer
 * level. A new seat is empty; SetFromProfile or SetPlayer fills it, and both go through SetEmpty
 * and SetLevel so the picture and the flags agree. The static helpers derive default names and
 * picture paths from colour, level and gender.
 */
#include "game/screens/setup/MenuPlayerSlot.h"

#include <cstring>

#include "engine/app/input/Gesture.h"
#include "engine/app/text/TextMarkup.h"
#include "engine/core/NameTables.h"
#include "engine/core/StringManager.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"

namespace Zov {

namespace {

constexpr float kSeatWidth = 166;
constexpr float kSeatHeight = 142;
// Seat centres on the players area, before scaling.
constexpr float kSeatCentres[4][2] = {{158, 269}, {373, 99}, {655, 99}, {867, 269}};

}  // namespace

// The factor k scales both the seat's size and its place, so it must be the one the players area
// was laid out with.
MenuPlayerSlot::MenuPlayerSlot(Duv::Component* playersArea, int seat, float k) : m_seat(seat)
{
    SetSize(kSeatWidth * k, kSeatHeight * k);
    // Both parts use the same picture. Their names matter: SetEmpty finds "empty" by name, while
    // "bg" stays visible throughout.
    for (const char* part : {"bg", "empty"}) {
        Vesk::RefPtr<Duv::Area> area(new Duv::Area("common/addAvatar1.png", Duv::kBackgroundImage));
        area->SetName(part);
        area->SetSize(kSeatWidth * k, kSeatHeight * k);
        AddChild(area);
    }
    // Seats 2 to 4 start with a default name; seat 1 does not.
    m_defaultName = seat != 1;
    // The game's portrait (frame, picture, name plate): it has a size of its
    // own to scale from, which a bare avatar lacks (it showed nothing).
    m_avatar = new Avatar();
    m_avatar->SetUserData(kSeatNoColour);
    m_avatar->SetByCenter(true);
    const float w = GetWidth(), h = GetHeight();
    m_avatar->SetPosition(w / 2 - w / 10, h / 2 + h / 6);
    // Guards the division. The portrait ends up one and a half seats wide: at k 1 that is 249
    // units, so a portrait 498 wide would be scaled by 0.5.
    if (m_avatar->GetWidth() > 0) {
        const float scale = 1.5f * kSeatWidth * k / m_avatar->GetWidth();
        m_avatar->SetScale(scale, scale);
    }
    // The seat, not the avatar, takes the taps.
    m_avatar->Disable();
    m_avatar->SetTapIgnored(true);
    AddChild(m_avatar);
    m_avatar->SetVisible(false);
    // Comes after the parts and the avatar are added, because it looks them up to show or hide
    // them.
    SetEmpty(true);
    AcceptGesture(Vesk::kTapGestureEvent);
    SetByCenter(true);
    if (playersArea) playersArea->AddChild(this);
    // A number outside 1 to 4 takes the place of seat 2: seat 7 gives index 1, centre 373, 99
    // before scaling.
    const int index = seat >= 1 && seat <= 4 ? seat - 1 : 1;
    SetPosition(kSeatCentres[index][0] * k, kSeatCentres[index][1] * k);
}

MenuPlayerSlot::~MenuPlayerSlot() = default;

bool MenuPlayerSlot::IsKindOf(const char* typeName) const
{
    return typeName == kMenuPlayerSlotTypeName || std::strcmp(typeName, kMenuPlayerSlotTypeName) == 0 ||
           Duv::MultiArea::IsKindOf(typeName);
}

// Changes only the flag and what is visible; name, colour and level stay as they were.
void MenuPlayerSlot::SetEmpty(bool empty)
{
    m_empty = empty;
    if (m_avatar) m_avatar->SetVisible(!empty);
    if (Duv::Component* part = FindChild("empty")) part->SetVisible(empty);
}

// Sets at most one flag. A person's level clears all four, which GetLevel reads back as
// kLevelHuman.
void MenuPlayerSlot::SetLevel(int level)
{
    m_levelI = level == kLevelI;
    m_levelII = level == kLevelII;
    m_levelIII = level == kLevelIII;
    m_levelA = level == kLevelA;
}

int MenuPlayerSlot::GetLevel() const
{
    if (m_levelA) return kLevelA;
    if (m_levelI) return kLevelI;
    if (m_levelII) return kLevelII;
    if (m_levelIII) return kLevelIII;
    return kLevelHuman;
}

const Vesk::String& MenuPlayerSlot::GetPicture() const { return m_avatar->GetPictureName(); }

// m_name keeps the name as given, while the portrait gets an escaped copy, so markup signs in a
// name are shown as text.
void MenuPlayerSlot::ShowName(const Vesk::String& name)
{
    m_name = name;
    m_avatar->SetNameText(Vesk::text::EscapeMarkup(name.CStr()).CStr());
}

void MenuPlayerSlot::SetFromProfile(const Duv::Profile* profile)
{
    SetEmpty(false);
    SetLevel(kLevelHuman);
    m_defaultName = false;
    // Without a profile the seat still counts as filled by a person and keeps its former name,
    // colour and picture.
    if (!profile) return;
    m_gender = profile->GetGender();
    m_colour = profile->GetFavouriteColour();
    m_avatar->SetUserData(m_colour);
    // No online status or rank on a seat; hiding them also hides the picture,
    // so the picture comes after (the own seat showed an empty frame).
    m_avatar->HideStatus();
    m_avatar->SetPictureName(
        (profile->GetAvatar().IsEmpty() ? PersonPicture(m_gender) : profile->GetAvatar()).CStr());
    ShowName(profile->GetName());
}

void MenuPlayerSlot::SetPlayer(const Vesk::String& picture, int32_t colour, const Vesk::String& name,
                               bool defaultName, int level, bool empty, int32_t gender)
{
    SetEmpty(empty);
    SetLevel(level);
    m_defaultName = defaultName;
    m_gender = gender;
    // An emptied seat keeps its old colour, picture and name text, but is flagged as
    // default-named, so the editor offers a generated name when it is filled again.
    if (empty) {
        m_defaultName = true;
        return;
    }
    m_avatar->SetPictureName(picture.CStr());
    m_colour = colour;
    m_avatar->SetUserData(colour);
    ShowName(defaultName ? DefaultName(colour, gender) : name);
}

// The gender picks the form of the localized text. Without a host or its strings, the key itself
// serves as the name.
Vesk::String MenuPlayerSlot::DefaultName(int32_t colour, int32_t gender)
{
    const Vesk::String key = Vesk::GetColorName(colour) + "_ai";
    ScreenHost* host = ScreenHost::Get();
    Vesk::RefPtr<Duv::StringManager> strings = host ? host->GetCommonStrings() : nullptr;
    return strings ? strings->GetString(key, int(gender)) : key;
}

// Gender 1 adds an "f": level 2 gives "avatars/ai/aif2.png", and with any other gender
// "avatars/ai/ai2.png".
Vesk::String MenuPlayerSlot::ComputerPicture(int level, int32_t gender)
{
    return Vesk::String::Format("avatars/ai/ai%s%d.png", gender == 1 ? "f" : "", level);
}

Vesk::String MenuPlayerSlot::PersonPicture(int32_t gender)
{
    return gender == 1 ? Vesk::String("avatars/default_female.png") : Vesk::String("avatars/default_male.png");
}

}  // namespace Zov
