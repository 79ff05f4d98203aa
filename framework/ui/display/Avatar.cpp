/*
 * Shows a user by putting the name into the button's text and the presence into the colour of its
 * label. SetUser drives the other setters, and SetSize lays the plate out again. The picture name
 * and status are stored even while the plate is off; only text, padding and label are then left
 * alone.
 */
#include "framework/ui/display/Avatar.h"

#include "framework/ui/display/LobbyUser.h"

namespace Duv {

namespace {

// The name sits in a band this high across the middle.
constexpr float kBandHeight = 100;

Color4 PlateColor(int32_t status)
{
    if (status == kAvatarOnline) return {17, 102, 17, 255};
    if (status == kAvatarOffline) return {128, 21, 21, 255};
    return {128, 82, 21, 255};
}

}  // namespace

Avatar::Avatar() { SetRawText(true); }

Avatar::~Avatar() = default;

bool Avatar::IsKindOf(const char* typeName) const { return typeName == kAvatarTypeName || UITextButton::IsKindOf(typeName); }

void Avatar::SetPictureName(const char* name) { m_pictureName = name ? name : ""; }

// A height of 300 gives 100 of padding twice, which leaves the 100-unit band between.
void Avatar::LayOutPlate()
{
    SetFitMode(kFitShrinkText);
    UpdateTextLayout();
    const float band = (GetHeight() - kBandHeight) / 2;
    SetPadding(band, 0, band, 0);
}

void Avatar::SetStatus(int32_t status)
{
    m_status = status;
    if (!m_namePlate) return;
    LayOutPlate();
    if (BMLabel* label = GetLabel()) {
        label->SetKind(kBackgroundColor);
        label->SetAreaColor(PlateColor(status));
        label->MarkColorDirty(true);
    }
}

void Avatar::HideStatus()
{
    if (!m_namePlate) return;
    LayOutPlate();
    if (BMLabel* label = GetLabel()) label->SetVisible(false);
}

void Avatar::SetNameText(const char* text)
{
    if (m_namePlate) SetText(text ? text : "");
}

void Avatar::SetUser(const LobbyUser* user, int32_t localUserId)
{
    if (!user) return;
    if (m_namePlate) {
        LayOutPlate();
        SetText(user->login.CStr());
        // Undoes an earlier HideStatus, which hides the same label.
        if (BMLabel* label = GetLabel()) label->SetVisible(true);
    }
    SetPictureName(user->avatarPicture.CStr());
    const bool local = user->userId == localUserId;
    switch (user->presence) {
    case kPresenceOnline: SetStatus(kAvatarOnline); break;
    // Both codes give the same brown plate here; they differ only in the stored status.
    case kPresenceAway: SetStatus(local ? kAvatarAway : kAvatarBusy); break;
    case kPresenceBusy: SetStatus(kAvatarBusy); break;
    default: SetStatus(kAvatarOffline); break;
    }
}

void Avatar::SetSize(float width, float height)
{
    // The base takes the new height first, since the band is worked out from GetHeight.
    UITextButton::SetSize(width, height);
    if (m_namePlate) LayOutPlate();
}

}  // namespace Duv
