#pragma once
// The panel in which a player picks how his avatar looks: a large avatar and
// two buttons under it, one switching the gender of the user picture and one
// stepping through the colours still free. Its owners read the chosen
// colour, gender and the changed flag.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/UIEvent.h"

namespace Duv {
class UITextButton;
}

namespace Duv {
class Profile;
}

namespace Zov {

class Avatar;

class AvatarChooser : public Duv::Area, public Duv::UIListener {
public:
    AvatarChooser(Avatar* avatar, const std::vector<int>& excludedColours);
    ~AvatarChooser() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "AvatarChooser"; }
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void SetColours(const std::vector<int>& excluded);
    bool HasColour(int colour) const;
    void SetColour(int colour);
    void SetGender(int gender);
    void SetPicture(const char* name);
    void ShowAvatar(Avatar* other);
    // The profile's look: its avatar (with the account it holds), gender and
    // favourite colour. Nothing without a profile.
    void ShowProfile(const Duv::Profile* profile);
    void SetButtonsEnabled(bool enabled);
    void LoadPictures();
    // A computer level (0 and up) shows that opponent's picture; -1 the
    // user picture of the gender.
    void SetLevel(int level)
    {
        opponentPicture = level < 0 ? -1 : level;
        SetGender(gender);
    }
    // The changed flag, cleared.
    bool TakeChanged()
    {
        const bool was = changed;
        changed = false;
        return was;
    }

    Avatar* GetAvatar() const { return m_avatar; }
    Duv::UITextButton* GetColourButton() const { return m_colourButton; }
    Duv::UITextButton* GetGenderButton() const { return m_genderButton; }
    const std::vector<int>& GetColours() const { return m_colours; }
    const std::vector<Vesk::String>& GetPictures() const { return m_pictures; }

    bool changed = false;
    int gender = 0;
    int colour = 0;
    int opponentPicture = -1;

private:
    Vesk::String ColourCaption(int colourIndex, int forGender) const;

    Vesk::RefPtr<Duv::UITextButton> m_colourButton, m_genderButton;
    Vesk::RefPtr<Duv::Area> m_colourIcon, m_genderIcon;
    std::vector<int> m_colours;
    Vesk::RefPtr<Avatar> m_avatar;
    std::vector<Vesk::String> m_pictures;
};

}  // namespace Zov
