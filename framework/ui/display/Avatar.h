#pragma once
// A user's picture button: a text button whose text is the user's name,
// shown on a plate coloured by the user's presence in a band 100 units high
// across the middle, together with the name of the user's avatar picture
// (which derived classes load and draw). Names come from other players, so
// they are always shown as plain text, never read as mark-up.
#include "framework/ui/widgets/UITextButton.h"

namespace Duv {

struct LobbyUser;

inline constexpr char kAvatarTypeName[] = "Avatar";

enum AvatarStatus : int32_t { kAvatarAway = 0, kAvatarOnline = 1, kAvatarBusy = 2, kAvatarOffline = 3 };

class Avatar : public UITextButton {
public:
    Avatar();
    ~Avatar() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kAvatarTypeName; }

    virtual void SetPictureName(const char* name);
    virtual void SetUserData(int32_t value) { m_userData = value; }
    // 1 green, 3 red, any other brown; the plate is left alone while it is off.
    virtual void SetStatus(int32_t status);
    // The name, picture and status of a lobby user; nothing without one.
    virtual void SetUser(const LobbyUser* user, int32_t localUserId);
    virtual void HideStatus();
    virtual void SetNameText(const char* text);
    // An extension point no avatar of this program uses: the default does nothing.
    virtual void ReservedHook() {}

    void SetSize(float width, float height) override;

    const Vesk::String& GetPictureName() const { return m_pictureName; }
    int32_t GetUserData() const { return m_userData; }
    int32_t GetStatus() const { return m_status; }
    // While off the avatar never touches its text or plate.
    void SetNamePlateShown(bool shown) { m_namePlate = shown; }
    bool IsNamePlateShown() const { return m_namePlate; }

private:
    void LayOutPlate();

    Vesk::String m_pictureName;
    int32_t m_userData = 2;
    int32_t m_status = kAvatarOffline;
    bool m_namePlate = true;
};

}  // namespace Duv
