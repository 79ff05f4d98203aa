#pragma once
// The local profiles in one window whose content follows a mode: make a
// new profile (the first one cannot be left without making it), change the
// current profile's picture and colour, or choose the active profile from
// the list (most recently used first) and delete profiles. The main menu
// opens it, by itself at a first start.
#include <vector>

#include "framework/app/scenes/Scene.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UIInputBox.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/UIWindow.h"
#include "game/table/views/panels/AvatarChooser.h"
#include "game/screens/RescalableScene.h"
#include "game/table/scene/ConfirmDialog.h"

namespace Zov {

inline constexpr char kProfileSceneTypeName[] = "ProfileScene";

// The rows of the profile list: the names, the selected one with a delete
// button when there is more than one.
class ProfileListAdapter : public Duv::UIListAdapter {
public:
    explicit ProfileListAdapter(Duv::UIListener* scene);
    ~ProfileListAdapter() override;
    int32_t GetCount() const override { return int32_t(m_names.size()); }
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* parent,
                                             bool selected) override;
    void GetItemSize(int32_t index, float& width, float& height, Duv::Component* parent, bool selected) override;
    Vesk::String GetNameAt(int index) const;
    void RemoveAt(int index);
    void SetNames(const std::vector<Vesk::String>& names) { m_names = names; }
    Duv::UITextButton* GetDeleteButton() const { return m_delete.Get(); }

private:
    std::vector<Vesk::String> m_names;
    Vesk::RefPtr<Duv::UITextButton> m_delete;
};

class ProfileScene : public Duv::Scene, public RescalableScene {
public:
    enum Mode {
        kModeClosed = 0,
        kModeAdd = 1,
        kModeFirst = 2,
        kModeUpdate = 3,
        kModeCreateAccount = 4,
        kModeManageAccount = 5,
        kModeSignInOrCreate = 6,
        kModeSignIn = 7,
        kModeChoose = 8,
        kModeRelogin = 9,
    };
    static constexpr float kWidth = 1400;
    static constexpr float kHeight = 1196;

    // kModeClosed: the first profile when there is none, else the list.
    explicit ProfileScene(int mode = kModeClosed);
    ~ProfileScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kProfileSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kProfileSceneTypeName; }
    void Build() override;
    bool Update(float dtMs) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    // Modal while open: a gesture that none of its controls takes (a
    // disabled button, say) stops at the window or the dark layer and never
    // reaches the menu under it.
    Vesk::GestureAccepter* FindComponentAt(float x, float y, const char* typeName) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    void Rescale(float uiScale) override;

    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // The mode Build opens with.
    void SetInitialMode(int mode) { m_initialMode = mode; }
    // A failed sign-in or account creation: the text, and the password
    // recovery offered again. The key is kept for tests.
    void ShowError(const Vesk::String& text, const char* key);
    // The turning sign while a sign-in or an account creation runs.
    void ShowConnecting();
    void HideConnecting();
    bool IsConnecting() const { return m_spinner != nullptr; }
    Duv::Area* GetSpinner() const { return m_spinner.Get(); }
    // A connection lost while waiting is told in the panel and as a message.
    bool OnDisconnected() override;
    // The login the plain sign-in shows.
    void SetRememberedLogin(const Vesk::String& login) { m_rememberedLogin = login; }
    // Checks the account form and asks the account service to create it.
    void CreateAccount();
    void RefreshProfileList();
    void ShowFieldError(const Vesk::String& key);
    // The mode's main action, as its button does it.
    void Confirm();
    void Close();
    // Whether a tap beside the window closes it in this mode.
    bool ClosesOnOutsideTap() const;

    // 1 to 20 characters, none of them a space, "<", ">", "/" or "\".
    static bool IsValidProfileName(const Vesk::String& name);

    Duv::Area* GetWindow() const { return m_window.Get(); }
    AvatarChooser* GetChooser() const { return m_chooser.Get(); }
    Duv::UIInputBox* GetNameBox() const { return m_nameBox.Get(); }
    Duv::UITextButton* GetConfirmButton() const { return m_confirm.Get(); }
    Duv::UITextButton* GetSecondButton() const { return m_second.Get(); }
    Duv::UITextButton* GetThirdButton() const { return m_third.Get(); }
    Duv::UIInputBox* GetEmailBox() const { return m_emailBox.Get(); }
    Duv::UIInputBox* GetPasswordBox() const { return m_passwordBox.Get(); }
    Duv::UIInputBox* GetRepeatBox() const { return m_repeatBox.Get(); }
    Duv::UICheckBox* GetAgreement() const { return m_agreement.Get(); }
    Duv::UITextButton* GetAgreementLink() const { return m_agreementLink.Get(); }
    Duv::UITextButton* GetCloseButton() const { return m_close.Get(); }
    Duv::UIScrollList* GetList() const { return m_list.Get(); }
    ProfileListAdapter* GetListAdapter() const { return m_adapter.Get(); }
    ConfirmDialog* GetDeleteConfirmation() const { return m_deleteConfirm.Get(); }
    Duv::UITextArea* GetMessage() const { return m_message.Get(); }
    // The key of the last message shown, empty when none.
    const Vesk::String& GetProblem() const { return m_problem; }
    Duv::Profile* GetProfile() const { return m_profile.Get(); }

private:
    Duv::UITextArea* MakeLabel(float width, float height);
    void PlaceConfirm(const char* key, float width, float centreY);
    void FinishLayout(float height);
    void LayOutCreate();
    void LayOutUpdate();
    void LayOutChoose();
    void LayOutCreateAccount();
    void LayOutManageAccount();
    void LayOutSignIn();
    void ChooseSelected();
    void SignIn();
    void OnSecondButton();
    void OnThirdButton();
    void OpenPage(const Vesk::String& url);
    // Adds a label and its field one under the other at the left edge.
    float PlaceField(Duv::UITextArea* label, const char* labelKey, Duv::UIInputBox* box, const char* hintKey, float top);
    void CreateFromFields();

    Vesk::RefPtr<Duv::Profile> m_profile;
    int m_mode = kModeClosed;
    int m_initialMode;
    Vesk::String m_problem;
    Vesk::RefPtr<Duv::Area> m_background;
    Vesk::RefPtr<Duv::Area> m_window;
    Vesk::RefPtr<Duv::UITextArea> m_title;
    Vesk::RefPtr<AvatarChooser> m_chooser;
    Vesk::RefPtr<Duv::UITextArea> m_fieldLabel;
    Vesk::RefPtr<Duv::UIInputBox> m_nameBox;
    Vesk::RefPtr<Duv::UITextButton> m_confirm;
    Vesk::RefPtr<Duv::UITextButton> m_second;
    Vesk::RefPtr<Duv::UITextButton> m_close;
    Vesk::RefPtr<Duv::UITextArea> m_message;
    Vesk::RefPtr<Duv::UIScrollList> m_list;
    Vesk::RefPtr<ProfileListAdapter> m_adapter;
    Vesk::RefPtr<ConfirmDialog> m_deleteConfirm;
    Vesk::RefPtr<Duv::UITextButton> m_third;
    Vesk::RefPtr<Duv::UITextArea> m_emailLabel, m_passwordLabel, m_repeatLabel, m_orLabel;
    Vesk::RefPtr<Duv::UIInputBox> m_emailBox, m_passwordBox, m_repeatBox;
    Vesk::RefPtr<Duv::UICheckBox> m_agreement;
    Vesk::RefPtr<Duv::UITextButton> m_agreementLink;
    Vesk::String m_rememberedLogin;
    Vesk::RefPtr<Duv::Area> m_spinner;
    float m_spinMs = 0;
    bool m_closable = true;
};

}  // namespace Zov
