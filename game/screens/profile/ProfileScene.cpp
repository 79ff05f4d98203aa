#include "game/screens/profile/ProfileScene.h"

#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/core/Encodings.h"
#include "framework/ui/core/UIEvent.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/app/Game.h"
#include "game/table/app/GameProfile.h"

namespace Zov {

namespace {

constexpr char kFont[] = "#merri";
constexpr float W = ProfileScene::kWidth;
constexpr float kButtonHeight = 123;
constexpr float kRowWidth = 800;
constexpr float kRowHeight = 105;

Vesk::String Text(const char* key)
{
    Game* game = Game::Get();
    return game ? game->LocalizeKey(key) : Vesk::String(key);
}

float Bottom(const Duv::Component* c)
{
    const float h = c->GetHeight() * c->GetScaleY();
    return c->IsByCenter() ? c->GetY() + h * 0.5f : c->GetY() + h;
}

Duv::Profiles* Store()
{
    Game* game = Game::Get();
    return game ? game->GetProfiles() : nullptr;
}

Vesk::String Trimmed(Vesk::String text)
{
    text.TrimLeft();
    text.TrimRight();
    return text;
}

}  // namespace

// --- the list's rows ---------------------------------------------------------------------------------

ProfileListAdapter::ProfileListAdapter(Duv::UIListener* scene)
{
    m_delete = new Duv::UITextButton("", "common/cross.png", Duv::UITextArea::kFitNone, nullptr);
    m_delete->SetSize(90, 90);
    m_delete->SetByCenter(true);
    m_delete->SetVisible(false);
    if (scene) m_delete->AddListener(Duv::kUIButtonEvent, scene);
    SetValid(true);
}

ProfileListAdapter::~ProfileListAdapter() = default;

Vesk::String ProfileListAdapter::GetNameAt(int index) const
{
    return index >= 0 && index < int(m_names.size()) ? m_names[size_t(index)] : Vesk::String();
}

void ProfileListAdapter::RemoveAt(int index)
{
    if (index >= 0 && index < int(m_names.size())) m_names.erase(m_names.begin() + index);
}

void ProfileListAdapter::GetItemSize(int32_t, float& width, float& height, Duv::Component*, bool)
{
    width = kRowWidth;
    height = kRowHeight;
}

Vesk::RefPtr<Duv::Component> ProfileListAdapter::GetItemView(int32_t index, Duv::Component* reuse,
                                                             Duv::Component*, bool selected)
{
    Vesk::RefPtr<Duv::UITextArea> row;
    if (reuse && reuse->IsKindOf(Duv::kUITextAreaTypeName)) row = static_cast<Duv::UITextArea*>(reuse);
    else row = new Duv::UITextArea("", "lobby/running_session.png", Duv::UITextArea::kFitShrinkText, kFont);
    row->SetSize(kRowWidth, kRowHeight);
    // The list, not its rows, takes the taps that select.
    row->ClearAcceptedGestures();
    // Names come from people: shown as typed.
    row->SetRawText(true);
    row->SetTexture(Duv::LoadImage(selected ? "lobby/running_session_selected.png" : "lobby/running_session.png"));
    row->SetKind(Duv::kBackgroundImage);
    const bool withDelete = selected && m_names.size() > 1;
    row->SetPadding(9, withDelete ? 145 : 65, 20, 65);
    row->SetText(GetNameAt(index).CStr());
    if (m_delete->GetParent() == row.Get() && !withDelete) {
        m_delete->RemoveFromParent();
        m_delete->SetVisible(false);
    }
    if (withDelete) {
        if (m_delete->GetParent() != row.Get()) {
            if (m_delete->GetParent()) m_delete->RemoveFromParent();
            row->AddChild(m_delete);
        }
        m_delete->SetPosition(kRowWidth - kRowHeight, kRowHeight / 2);
        m_delete->SetVisible(true);
    }
    return Vesk::RefPtr<Duv::Component>(row.Get());
}

// --- the scene ---------------------------------------------------------------------------------------

ProfileScene::ProfileScene(int mode) : m_initialMode(mode) {}

ProfileScene::~ProfileScene() = default;

bool ProfileScene::IsValidProfileName(const Vesk::String& name)
{
    const int length = Vesk::Utf8Length(name);
    if (length < 1 || length > 20) return false;
    for (int i = 0; i < name.Length(); ++i) {
        const char c = name.CharAt(i);
        if (c == ' ' || c == '<' || c == '>' || c == '/' || c == '\\') return false;
    }
    return true;
}

Duv::UITextArea* ProfileScene::MakeLabel(float width, float height)
{
    auto* label = new Duv::UITextArea("", Duv::UITextArea::kFitShrinkText, kFont);
    label->SetSize(width, height);
    return label;
}

void ProfileScene::Build()
{
    Duv::Scene::Build();
    // The dark layer beside the window; a tap on it closes where the mode allows.
    m_background = new Duv::Area(0, 0, 0, 128);
    m_background->SetSize(m_root->GetWidth(), m_root->GetHeight());
    m_background->AcceptGesture(Vesk::kTapGestureEvent);
    m_root->AddChild(m_background);
    m_window = new Duv::Area(40, 50, 70, 255);
    m_window->SetSize(kWidth, kHeight);
    m_window->SetByCenter(true);
    m_window->SetPosition(m_root->GetWidth() / 2, m_root->GetHeight() / 2);
    m_window->BlockGesture(Vesk::kTapGestureEvent);
    m_root->AddChild(m_window);

    m_title = MakeLabel(W, 50);
    m_chooser = new MenuAvatarChooser(this);
    m_fieldLabel = MakeLabel(5 * W / 7, 50);
    m_nameBox = new Duv::UIInputBox(Text("prof_profile_name").CStr(), 230, 225, 210, 255, Duv::UITextArea::kFitNone,
                                    nullptr);
    m_nameBox->SetSize(5 * W / 7, 110);
    m_nameBox->SetMaxLength(20);
    m_message = MakeLabel(W, 50);
    m_message->SetTextColorRGBA(240, 50, 50, 255);
    m_message->SetVisible(false);
    m_confirm = new Duv::UITextButton("", "common/ButtonAction1.png", Duv::UITextArea::kFitNone, kFont);
    m_confirm->SetSize(510, kButtonHeight);
    m_confirm->SetByCenter(true);
    m_confirm->AddListener(Duv::kUIButtonEvent, this);
    m_second = new Duv::UITextButton("", "common/ButtonAction1.png", Duv::UITextArea::kFitNone, kFont);
    m_second->SetSize(800, kButtonHeight);
    m_second->AddListener(Duv::kUIButtonEvent, this);
    m_close = new Duv::UITextButton("X", "common/ButtonAction1.png", Duv::UITextArea::kFitNone, nullptr);
    m_close->SetSize(90, 90);
    m_close->AddListener(Duv::kUIButtonEvent, this);

    m_adapter = new ProfileListAdapter(this);
    m_list = new Duv::UIScrollList(0, true, false);
    m_list->SetAdapter(m_adapter.Get());
    m_list->AddListener(Duv::kUIOnSelectEvent, this);

    m_deleteConfirm = new Duv::UIConfirmDialogText(Text("prof_delete_this_profile").CStr());
    m_deleteConfirm->SetSize(1300, 300);
    m_deleteConfirm->GetSubmitButton()->SetText(Text("yes").CStr());
    m_deleteConfirm->GetCancelButton()->SetText(Text("no").CStr());
    m_deleteConfirm->AddListener(Duv::kUIDialogSubmitEvent, this);
    m_deleteConfirm->AddListener(Duv::kUIWindowCloseEvent, this);
    m_deleteConfirm->SetVisible(false);
    m_root->AddChild(m_deleteConfirm);

    Game* game = Game::Get();
    Rescale(game ? game->GetUIScale() : 1.0f);
    int mode = m_initialMode;
    if (mode == kModeClosed) {
        Duv::Profiles* profiles = Store();
        mode = profiles && profiles->GetProfileCount() > 0 ? kModeChoose : kModeFirst;
    }
    SetMode(mode);
}

void ProfileScene::Rescale(float uiScale)
{
    if (!m_window) return;
    // Fitted to the screen: never more than 95 % of its height.
    float scale = uiScale * 2.0f > 1.0f ? 1.0f : uiScale * 2.0f;
    const float height = m_window->GetHeight() > 0 ? m_window->GetHeight() : kHeight;
    if (height * scale > 0.95f * m_root->GetHeight()) scale = 0.95f * m_root->GetHeight() / height;
    m_window->SetScale(scale, scale);
}

bool ProfileScene::ClosesOnOutsideTap() const
{
    return !(m_mode == kModeAdd || m_mode == kModeFirst || (m_mode >= 4 && m_mode <= 7) || m_mode == 9);
}

void ProfileScene::SetMode(int mode)
{
    m_mode = mode;
    if (mode == kModeClosed) {
        Close();
        return;
    }
    Duv::Profiles* profiles = Store();
    m_profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if (!m_profile) m_profile = new Profile();
    m_message->SetVisible(false);
    m_problem = "";
    m_nameBox->Enable();
    m_list->Disable();
    m_window->RemoveAllChildren();
    m_closable = true;
    m_window->AddChild(m_title);
    m_title->SetPosition(0, 40);
    m_window->AddChild(m_confirm);
    m_second->SetVisible(true);
    switch (mode) {
    case kModeAdd:
    case kModeFirst: LayOutCreate(); break;
    case kModeUpdate: LayOutUpdate(); break;
    case kModeChoose: LayOutChoose(); break;
    default:
        // The online account's modes come with the network client.
        LayOutChoose();
        break;
    }
    if (mode == kModeFirst) m_closable = false;
    m_close->SetVisible(m_closable);
    m_window->AddChild(m_close);
    m_close->SetPosition(W - 110, 20);
    m_window->SetVisible(true);
    Game* game = Game::Get();
    Rescale(game ? game->GetUIScale() : 1.0f);
}

void ProfileScene::PlaceConfirm(const char* key, float width, float centreY)
{
    m_confirm->SetText(Text(key).CStr());
    m_confirm->SetSize(width, kButtonHeight);
    m_confirm->SetPosition(W / 2, centreY);
}

void ProfileScene::FinishLayout(float height)
{
    m_window->SetSize(W, height);
}

void ProfileScene::LayOutCreate()
{
    m_title->SetText(Text("prof_create_profile").CStr());
    m_chooser->SetUsedColours({});
    m_chooser->SetLevel(-1);
    m_chooser->SetGender(m_profile->GetGender());
    m_chooser->SetColour(m_profile->GetFavouriteColour());
    m_chooser->SetPosition((W - MenuAvatarChooser::kWidth) / 2, Bottom(m_title.Get()) + 10);
    m_window->AddChild(m_chooser);
    m_fieldLabel->SetText(Text("prof_your_name").CStr());
    m_fieldLabel->SetPosition(W / 7, Bottom(m_chooser.Get()) + 10);
    m_window->AddChild(m_fieldLabel);
    m_nameBox->SetPosition(W / 7, Bottom(m_fieldLabel.Get()) + 10);
    m_window->AddChild(m_nameBox);
    m_message->SetPosition(0, Bottom(m_nameBox.Get()) + 20);
    m_window->AddChild(m_message);
    PlaceConfirm("prof_create", 4 * W / 7, Bottom(m_nameBox.Get()) + kButtonHeight);
    m_second->SetVisible(false);
    FinishLayout(Bottom(m_confirm.Get()) + 80);
}

void ProfileScene::LayOutUpdate()
{
    m_title->SetText(Text("prof_update_profile").CStr());
    m_chooser->SetUsedColours({});
    m_chooser->SetLevel(-1);
    m_chooser->SetGender(m_profile->GetGender());
    m_chooser->SetColour(m_profile->GetFavouriteColour());
    m_chooser->TakeChanged();
    m_chooser->SetPosition((W - MenuAvatarChooser::kWidth) / 2, Bottom(m_title.Get()));
    m_window->AddChild(m_chooser);
    m_message->SetPosition(0, Bottom(m_chooser.Get()) + 10);
    m_window->AddChild(m_message);
    PlaceConfirm("prof_update_profile_confirm", 510, Bottom(m_chooser.Get()) + kButtonHeight);
    m_second->SetVisible(false);
    FinishLayout(Bottom(m_confirm.Get()) + 80);
}

void ProfileScene::LayOutChoose()
{
    RefreshProfileList();
    m_title->SetText(Text("prof_set_active_profile").CStr());
    const float height = std::min(m_root->GetHeight() - 100, kHeight);
    FinishLayout(height);
    m_list->Enable();
    m_list->SetPosition(50, Bottom(m_title.Get()));
    m_list->SetSize(W - 100, height - kButtonHeight - 100 - m_title->GetHeight());
    m_window->AddChild(m_list);
    const float buttonWidth = (W - 150) / 2;
    m_confirm->SetText(Text("prof_select_profile").CStr());
    m_confirm->SetSize(buttonWidth, kButtonHeight);
    m_confirm->SetPosition(W - 50 - buttonWidth / 2, height - 50 - kButtonHeight / 2);
    m_second->SetText(Text("prof_add_profile").CStr());
    m_second->SetSize(buttonWidth, kButtonHeight);
    m_second->SetPosition(50, height - 50 - kButtonHeight);
    m_window->AddChild(m_second);
    m_message->SetPosition(0, height - kButtonHeight - 100);
    m_window->AddChild(m_message);
}

void ProfileScene::RefreshProfileList()
{
    std::vector<Vesk::String> names;
    if (Duv::Profiles* profiles = Store())
        for (Duv::Profile* profile : profiles->GetProfilesByUseTime()) names.push_back(profile->GetName());
    m_adapter->SetNames(names);
    m_list->SetSelectedIndex(-1, false);
    m_adapter->NotifyDataSetChanged();
}

void ProfileScene::ShowFieldError(const Vesk::String& key)
{
    m_problem = key;
    m_message->SetText(Text(key.CStr()).CStr());
    m_message->SetVisible(true);
}

bool ProfileScene::Update(float dtMs)
{
    Duv::Scene::Update(dtMs);
    bool enabled = true;
    if (m_mode == kModeAdd || m_mode == kModeFirst) enabled = !m_nameBox->GetText().IsEmpty();
    if (m_mode == kModeChoose) enabled = m_list->GetSelectedIndex() >= 0;
    if (enabled != m_confirm->IsEnabled()) {
        enabled ? m_confirm->Enable() : m_confirm->Disable();
        m_confirm->SetEffect("fade", enabled);
    }
    return true;
}

void ProfileScene::CreateFromFields()
{
    Duv::Profiles* profiles = Store();
    if (!profiles) return;
    const Vesk::String name = Trimmed(m_nameBox->GetText());
    if (!IsValidProfileName(name)) {
        ShowFieldError("prof_profile_name_err2");
        return;
    }
    Vesk::RefPtr<Duv::Profile> profile = profiles->CreateProfile(name);
    profile->SetAvatar(Trimmed(m_chooser->GetPicture()));
    profile->SetFavouriteColour(m_chooser->GetColour());
    profile->SetGender(m_chooser->GetGender());
    if (profiles->AddProfile(profile) != Duv::kProfileOk) {
        ShowFieldError("prof_profile_name_err1");
        return;
    }
    m_profile = profile;
    profiles->SetActiveProfileByName(name);
    RefreshProfileList();
    SetMode(kModeClosed);
}

void ProfileScene::ChooseSelected()
{
    Duv::Profiles* profiles = Store();
    const Vesk::String name = m_adapter->GetNameAt(m_list->GetSelectedIndex());
    if (!profiles || name.IsEmpty()) return;
    // Choosing the active profile again keeps it as it is, signed in.
    if (Duv::Profile* chosen = profiles->FindProfile(name); chosen && chosen != profiles->GetActiveProfile()) {
        m_profile = chosen;
        profiles->SetActiveProfileByName(name);
    }
    RefreshProfileList();
    SetMode(kModeClosed);
}

void ProfileScene::Confirm()
{
    Duv::Profiles* profiles = Store();
    switch (m_mode) {
    case kModeAdd:
    case kModeFirst: CreateFromFields(); return;
    case kModeUpdate:
        m_profile->SetAvatar(Trimmed(m_chooser->GetPicture()));
        m_profile->SetFavouriteColour(m_chooser->GetColour());
        m_profile->SetGender(m_chooser->GetGender());
        if (profiles && !m_profile->GetName().IsEmpty()) {
            profiles->SetActiveProfileByName(m_profile->GetName());
            profiles->Save();
            RefreshProfileList();
        }
        SetMode(kModeClosed);
        return;
    case kModeChoose: ChooseSelected(); return;
    default: SetMode(kModeClosed); return;
    }
}

void ProfileScene::Close()
{
    m_mode = kModeClosed;
    Game* game = Game::Get();
    if (!game) return;
    game->RemoveScene(this);
    // The menu shows the active profile's name.
    if (auto* menu = dynamic_cast<MenuScene1*>(game->GetRootScene())) menu->Rescale(game->GetUIScale());
}

bool ProfileScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (sender == m_background.Get() && event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        if (m_closable && ClosesOnOutsideTap()) Close();
        return true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

bool ProfileScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (sender == m_deleteConfirm.Get()) {
        m_deleteConfirm->SetVisible(false);
        if (type == Duv::kUIDialogSubmitEvent) {
            const int index = m_list->GetSelectedIndex();
            const Vesk::String name = m_adapter->GetNameAt(index);
            m_adapter->RemoveAt(index);
            if (Duv::Profiles* profiles = Store()) profiles->RemoveProfile(name);
            RefreshProfileList();
        }
        return true;
    }
    // The list gives the selected row its delete button itself.
    if (type == Duv::kUIOnSelectEvent && sender == m_list.Get()) return true;
    if (type != Duv::kUIButtonEvent) return Duv::Scene::OnUIEvent(sender, event);
    if (m_chooser->HandleEvent(sender)) return true;
    if (sender == m_close.Get()) {
        if (m_closable) Close();
        return true;
    }
    if (sender == m_confirm.Get()) {
        if (m_confirm->IsEnabled()) Confirm();
        return true;
    }
    if (sender == m_second.Get()) {
        if (m_mode == kModeChoose) SetMode(kModeAdd);
        return true;
    }
    if (sender == m_adapter->GetDeleteButton()) {
        Game* game = Game::Get();
        const float scale = game ? game->GetUIScale() : 1.0f;
        m_deleteConfirm->SetScale(scale, scale);
        m_deleteConfirm->SetPosition((m_root->GetWidth() - 1300 * scale) / 2, (m_root->GetHeight() - 300 * scale) / 2);
        m_deleteConfirm->SetLayersRecursive(7);
        m_deleteConfirm->Show(false);
        m_deleteConfirm->SetVisible(true);
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

bool ProfileScene::OnBackPressed()
{
    if (m_deleteConfirm->IsVisible()) {
        m_deleteConfirm->SetVisible(false);
        return true;
    }
    if (m_closable) Close();
    return true;
}

}  // namespace Zov
