#pragma once
// The seat editor: an overlay over the local setup in which the person
// chooses who plays a seat (nobody, a person, or a computer player of one of
// four levels), its colour and gender, and types its name. OK writes the
// choice back into the seat through the setup screen.
#include <array>
#include <vector>

#include "framework/app/scenes/Scene.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/table/views/panels/AvatarChooser.h"
#include "game/screens/RescalableScene.h"

namespace Zov {

class MenuGameSetting;
class MenuPlayerSlot;

inline constexpr char kMenuPlayerSettingViewTypeName[] = "MenuPlayerSettingView";

class MenuPlayerSettingView : public Duv::Scene, public RescalableScene {
public:
    // The choice buttons, in the order the editor makes them.
    enum Choice { kChoiceNone = 0, kChoiceA, kChoiceI, kChoiceII, kChoiceIII, kChoiceHuman, kChoices };

    MenuPlayerSettingView();
    ~MenuPlayerSettingView() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMenuPlayerSettingViewTypeName; }
    void Build() override;
    bool Update(float dtMs) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    void Rescale(float uiScale) override;

    // 1 pass and play, 2 custom game; set before each opening.
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    void SetUsedColours(const std::vector<int32_t>& colours);
    void OpenForSeat(MenuPlayerSlot* seat, int seatNumber);
    void SelectChoice(Choice choice);
    void SelectChoiceByFlags(bool a, bool i, bool ii, bool iii, bool empty);
    void ApplyDefaultName(int32_t colour, int32_t gender);
    bool IsDefaultName(const Vesk::String& name) const;
    void ShowLevelTip(int level);
    void SetControlsEnabled(bool enabled);
    void ShowOverlayWindow(bool show);
    // The setup screen under the editor, or null.
    MenuGameSetting* GetSettingScene() const;

    int32_t GetColour() const { return m_chooser->colour; }
    int32_t GetGender() const { return m_chooser->gender; }

    Choice GetChoice() const { return m_choice; }
    bool IsWindowShown() const { return m_window && m_window->IsVisible(); }
    Duv::Area* GetWindow() const { return m_window.Get(); }
    Duv::UITextButton* GetChoiceButton(Choice choice) const { return m_choices[size_t(choice)].Get(); }
    // The chooser's button that steps through the free colours.
    Duv::UITextButton* GetColourButton() const { return m_chooser->GetColourButton(); }
    Duv::UITextButton* GetGenderButton() const { return m_chooser->GetGenderButton(); }
    Duv::UIInputBox* GetNameBox() const { return m_name.Get(); }
    Duv::UITextButton* GetOkButton() const { return m_ok.Get(); }
    Duv::UITextButton* GetCloseButton() const { return m_close.Get(); }
    Duv::Area* GetNoPlayerPanel() const { return m_noPlayer.Get(); }
    AvatarChooser* GetChooser() const { return m_chooser.Get(); }
    Duv::Area* GetLevelTip() const { return m_tip.Get(); }
    Duv::UITextArea* GetTipTitle() const { return m_tipTitle.Get(); }
    Duv::UITextArea* GetTipNote() const { return m_tipNote.Get(); }
    bool IsNameEdited() const { return m_nameEdited; }
    int GetDefaultNameFlag() const { return m_defaultName; }

private:
    void LayOut();
    void Confirm();
    void NoteTypedText();

    int m_defaultName = 1;
    int m_mode = 2;
    Vesk::RefPtr<Duv::Area> m_window;
    Vesk::RefPtr<Duv::Area> m_background;
    Vesk::RefPtr<Duv::UIInputBox> m_name;
    Vesk::RefPtr<AvatarChooser> m_chooser;
    Vesk::RefPtr<Duv::UITextButton> m_ok;
    Vesk::RefPtr<Duv::UITextButton> m_close;
    std::array<Vesk::RefPtr<Duv::UITextButton>, kChoices> m_choices;
    Vesk::RefPtr<Duv::Area> m_noPlayer;
    Vesk::RefPtr<Duv::Area> m_tip;
    Vesk::RefPtr<Duv::UITextArea> m_tipTitle;
    Vesk::RefPtr<Duv::UITextArea> m_tipText;
    Vesk::RefPtr<Duv::UITextArea> m_tipNote;
    int m_seat = 2;
    int32_t m_rememberedColour = 0;
    bool m_nameEdited = false;

    Choice m_choice = kChoiceNone;
    Vesk::RefPtr<MenuPlayerSlot> m_editedSeat;
    bool m_enabled = true;
    Vesk::String m_lastText;
    // The chooser's changes of this frame came from opening, not a tap.
    bool m_justOpened = false;
};

}  // namespace Zov
