#pragma once
// Picks a player's picture, colour and gender: a preview of the picture,
// the colours the other players leave free (in the order green, yellow,
// red, blue) and a gender button. A computer level picks the computer
// player's picture. The scene hands it its button events first.
#include <array>
#include <vector>

#include "framework/ui/core/Area.h"
#include "framework/ui/core/UIEvent.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Zov {

class MenuAvatarChooser : public Duv::Area {
public:
    static constexpr int kColours = 4;
    static constexpr float kWidth = 580;
    static constexpr float kHeight = 400;

    // listener: gets the chooser's button events (and hands them back).
    explicit MenuAvatarChooser(Duv::UIListener* listener);
    ~MenuAvatarChooser() override;

    // True when the event came from one of the chooser's buttons.
    bool HandleEvent(Duv::Component* sender);
    void SetUsedColours(const std::vector<int32_t>& colours);
    bool IsColourOffered(int32_t colour) const;
    // A colour not offered (0 among them) takes the first offered one.
    void SetColour(int32_t colour);
    void SetGender(int32_t gender);
    // -1 a person, else the computer level whose picture is shown.
    void SetLevel(int level);
    void SetEnabled(bool enabled);
    int32_t GetColour() const { return m_colour; }
    int32_t GetGender() const { return m_gender; }
    int GetLevel() const { return m_level; }
    Vesk::String GetPicture() const;
    // Whether the colour or the gender changed since the last call.
    bool TakeChanged();

    Duv::UITextButton* GetColourButton(int32_t colour) const;
    Duv::UITextButton* GetGenderButton() const { return m_genderButton.Get(); }

private:
    void Refresh();

    std::array<Vesk::RefPtr<Duv::UITextButton>, kColours> m_colourButtons;
    Vesk::RefPtr<Duv::UITextButton> m_genderButton;
    Vesk::RefPtr<Duv::Area> m_picture;
    std::vector<int32_t> m_used;
    int32_t m_colour = 0;
    int32_t m_gender = 0;
    int m_level = -1;
    bool m_changed = false;
};

}  // namespace Zov
