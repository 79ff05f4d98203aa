/*
 * Shows one window that serves as several panels: creating, editing and choosing a local profile,
 * and creating, managing and signing in to an online account. Build makes the shared widgets and
 * keeps them in members; SetMode then empties the window, resets shared state and lets the mode's
 * layout method put back what it needs, stacked from the title down. Button taps reach OnUIEvent,
 * and Confirm, OnSecondButton and OnThirdButton act according to m_mode. Since panels share
 * widgets, a layout has to set again whatever another panel may have changed. Setting kModeClosed
 * reports the panel left and removes the scene.
 */
#include "game/screens/profile/ProfileScene.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/analytics/AnalyticsReporter.h"
#include "game/screens/ScreenLayout.h"
#include "game/table/views/panels/Avatar.h"
#include "engine/net/NetClient.h"

#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/core/Encodings.h"
#include "engine/core/Validators.h"
#include "framework/ui/core/UIEvent.h"
#include "game/screens/menu/MenuScene.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/profile/GameProfile.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Window.h"

namespace Zov {

namespace {

// The layouts divide this width into shares: a field starting at W / 7 and 5 * W / 7 wide leaves
// the same seventh free on its right.
constexpr float W = ProfileScene::kWidth;
// Also used as a spacing unit: the buttons placed by their centre need half of it, 61.5, to turn a
// top edge into a position.
constexpr float kButtonHeight = 123;
// The privacy terms' link: blue on the paper, as links are (7.6:1).
constexpr Duv::Color4 kLinkColour{31, 79, 133, 255};

// An action button's picture is stretched whole, so its rounded ends and
// their gold line take a share of its width (a tenth each side): the caption
// keeps clear of them.
void SizeActionButton(Duv::UITextButton* button, float width)
{
    // A button 510 wide gets 61.2 units of padding on each side, which leaves 387.6 for the
    // caption.
    const float side = 0.12f * width;
    button->SetPadding(10, side, 10, side);
    button->SetSize(width, kButtonHeight);
}

// GetItemSize tells the list this size and GetItemView gives it to the row, so both must use the
// same constants or the rows would not match their places.
constexpr float kRowWidth = 800;
constexpr float kRowHeight = 105;

// The panel's own usage event when it shows, and when it is hidden ("" none).
const char* ShownCode(int mode)
{
    // Two modes can share a code: adding a profile and making the first one are the same panel to
    // the statistics. A mode without a code falls to the empty string, which ReportPanel drops.
    switch (mode) {
    case ProfileScene::kModeAdd:
    case ProfileScene::kModeFirst: return "CP";
    case ProfileScene::kModeUpdate: return "UP";
    case ProfileScene::kModeCreateAccount: return "NA";
    case ProfileScene::kModeSignInOrCreate:
    case ProfileScene::kModeRelogin: return "OL";
    case ProfileScene::kModeChoose: return "PR";
    default: return "";
    }
}

// Close sends this code for the mode being left, after a confirmed action as well as after a
// dismissal. The first profile's panel has a code for showing but none here.
const char* HiddenCode(int mode)
{
    switch (mode) {
    case ProfileScene::kModeAdd: return "CPXC";
    case ProfileScene::kModeUpdate: return "UPXC";
    case ProfileScene::kModeCreateAccount: return "NAXC";
    case ProfileScene::kModeSignInOrCreate:
    case ProfileScene::kModeRelogin: return "OLXC";
    case ProfileScene::kModeChoose: return "PRXC";
    default: return "";
    }
}

void ReportPanel(const char* code, const ScreenHost::UsageParams& params = {})
{
    ScreenHost* host = ScreenHost::Get();
    // The first character is read to skip an empty code, so the code must not be null.
    if (host && *code) host->ReportUsage(code, params);
}

// A profile's sex and colour as the usage events carry them.
ScreenHost::UsageParams ProfileParams(const Duv::Profile& profile)
{
    return {{"Sex", AnalyticsReporter::SexCode(profile.GetGender())},
            {"Color", AnalyticsReporter::ColourCode(profile.GetFavouriteColour())}};
}

// Null without a screen host, so callers have to test the result.
Duv::Profiles* Store()
{
    ScreenHost* host = ScreenHost::Get();
    return host ? host->GetProfiles() : nullptr;
}

Duv::Profile* ActiveProfileOfGame()
{
    ScreenHost* host = ScreenHost::Get();
    return host ? host->GetCurrentProfile() : nullptr;
}

// Null also when the root scene is not the menu, so a message meant for the menu is skipped in
// that case.
MenuScene1* Menu()
{
    Duv::Game* game = Duv::Game::Get();
    return game ? dynamic_cast<MenuScene1*>(game->GetRootScene()) : nullptr;
}

// Returns a new box that the caller must put in a reference-counted member at once. The hint and
// size given here are only the starting values; the layouts set them again for their panel.
Duv::UIInputBox* MakeField(const char* hintKey, bool password)
{
    auto* box = new Duv::UIInputBox(LocalizedText(hintKey).CStr(), 230, 225, 210, 255, Duv::UITextArea::kFitNone, nullptr);
    box->SetSize(5 * W / 7, 110);
    if (password) box->SetInputType(Duv::UIInputBox::kInputPassword);
    return box;
}

}  // namespace

// --- the list's rows ---------------------------------------------------------------------------------

ProfileListAdapter::ProfileListAdapter(Duv::UIListener* scene)
{
    // One delete button serves the whole list: GetItemView moves it into the selected row. Its
    // listener is the scene, so a tap arrives in ProfileScene::OnUIEvent, which recognises it
    // through GetDeleteButton.
    m_delete = new Duv::UITextButton("", "common/cross.png", Duv::UITextArea::kFitNone, nullptr);
    m_delete->SetSize(90, 90);
    m_delete->SetByCenter(true);
    m_delete->SetVisible(false);
    if (scene) m_delete->AddListener(Duv::kUIButtonEvent, scene);
    SetValid(true);
}

ProfileListAdapter::~ProfileListAdapter() = default;

// An index out of range gives an empty name. This covers the -1 of a list without a selection, and
// ChooseSelected relies on it to do nothing.
Vesk::String ProfileListAdapter::GetNameAt(int index) const
{
    return index >= 0 && index < int(m_names.size()) ? m_names[size_t(index)] : Vesk::String();
}

// Changes only the adapter's copy of the names. The list is not told here; the caller follows with
// RefreshProfileList, which reads the names again from the store.
void ProfileListAdapter::RemoveAt(int index)
{
    if (index >= 0 && index < int(m_names.size())) m_names.erase(m_names.begin() + index);
}

void ProfileListAdapter::GetItemSize(int32_t, float& width, float& height, Duv::Component*, bool)
{
    width = kRowWidth;
    height = kRowHeight;
}

// Fills a row for the list, reusing the one handed in where it can. A reused row may have shown
// another name or been the selected one, so picture, padding, text and delete button are set on
// each call and not only for a new row.
Vesk::RefPtr<Duv::Component> ProfileListAdapter::GetItemView(int32_t index, Duv::Component* reuse,
                                                             Duv::Component*, bool selected)
{
    Vesk::RefPtr<Duv::UITextArea> row;
    // The kind is checked first because the static_cast does no check of its own; a component of
    // another kind is left alone and a new row is made.
    if (reuse && reuse->IsKindOf(Duv::kUITextAreaTypeName)) row = static_cast<Duv::UITextArea*>(reuse);
    else row = new Duv::UITextArea("", "lobby/running_session.png", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    row->SetSize(kRowWidth, kRowHeight);
    // The list, not its rows, takes the taps that select.
    row->ClearAcceptedGestures();
    // Names come from people: shown as typed.
    row->SetRawText(true);
    row->SetTexture(Duv::LoadImage(selected ? "lobby/running_session_selected.png" : "lobby/running_session.png"));
    row->SetKind(Duv::kBackgroundImage);
    // The last profile cannot be deleted from the list: with one name the selected row gets no
    // button, with two or more it does.
    const bool withDelete = selected && m_names.size() > 1;
    row->SetPadding(9, withDelete ? 145 : 65, 20, 65);
    row->SetText(GetNameAt(index).CStr());
    // A row that was selected before may still hold the button. The parent is compared so that an
    // unselected row drops only its own button and does not take it away from the row that is
    // selected now.
    if (m_delete->GetParent() == row.Get() && !withDelete) {
        m_delete->RemoveFromParent();
        m_delete->SetVisible(false);
    }
    if (withDelete) {
        if (m_delete->GetParent() != row.Get()) {
            // There is a single button, so it leaves its old row before it joins this one.
            if (m_delete->GetParent()) m_delete->RemoveFromParent();
            row->AddChild(m_delete);
        }
        // The button is placed by its centre: x is 800 - 105 = 695 and y is 52.5, so at 90 units
        // wide it spans 650 to 740, inside the row's right end.
        m_delete->SetPosition(kRowWidth - kRowHeight, kRowHeight / 2);
        m_delete->SetVisible(true);
    }
    return Vesk::RefPtr<Duv::Component>(row.Get());
}

// --- the scene ---------------------------------------------------------------------------------------

ProfileScene::ProfileScene(int mode) : m_initialMode(mode) {}

ProfileScene::~ProfileScene() = default;

// Accepts 1 to 20 characters without spaces, angle brackets or slashes. A space inside the name is
// refused as well, so "Ann B" fails, while CreateFromFields trims the ends before it asks.
bool ProfileScene::IsValidProfileName(const Vesk::String& name)
{
    // Counts characters and not bytes: twenty accented letters of two bytes each still fit.
    const int length = Vesk::Utf8Length(name);
    if (length < 1 || length > 20) return false;
    for (int i = 0; i < name.Length(); ++i) {
        const char c = name.CharAt(i);
        // The refused characters are all ASCII. The bytes of a longer UTF-8 character have their
        // high bit set, so none of them can be mistaken for one of these.
        if (c == ' ' || c == '<' || c == '>' || c == '/' || c == '\\') return false;
    }
    return true;
}

Duv::UITextArea* ProfileScene::MakeLabel(float width, float height)
{
    auto* label = new Duv::UITextArea("", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    label->SetSize(width, height);
    return label;
}

// Makes the widgets once and ends with SetMode, which uses them without null checks; anything
// SetMode or a layout touches must therefore be made before that call. Widgets used in only some
// panels are not added to the window here, as the layouts do that.
void ProfileScene::Build()
{
    Duv::Scene::Build();
    // The dark layer beside the window; a tap on it closes where the mode allows.
    m_background = new Duv::Area(0, 0, 0, 128);
    m_background->SetSize(m_root->GetWidth(), m_root->GetHeight());
    m_background->AcceptGesture(Vesk::kTapGestureEvent);
    m_root->AddChild(m_background);
    // The game's framed window: its texts are dark, for its light paper.
    m_window = Duv::Area::CreateNinePatch(kWindowFrameImage, 1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    m_window->SetMaxBorderSize(kWindowBorderLimit);
    m_window->SetSize(kWidth, kHeight);
    m_window->SetByCenter(true);
    m_window->SetPosition(m_root->GetWidth() / 2, m_root->GetHeight() / 2);
    // Keeps a tap on the bare paper from counting as a tap on the dark layer behind it, which
    // could close the panel.
    m_window->BlockGesture(Vesk::kTapGestureEvent);
    m_root->AddChild(m_window);

    m_title = MakeLabel(W, 50);
    m_chooser = new AvatarChooser(nullptr, {});
    m_fieldLabel = MakeLabel(5 * W / 7, 50);
    m_nameBox = new Duv::UIInputBox(LocalizedText("prof_profile_name").CStr(), 230, 225, 210, 255, Duv::UITextArea::kFitNone,
                                    nullptr);
    m_nameBox->SetSize(5 * W / 7, 110);
    // The same limit IsValidProfileName checks. The account panels lift it with -1 for logins, and
    // LayOutCreate sets it to 20 again.
    m_nameBox->SetMaxLength(20);
    m_message = MakeLabel(W, 50);
    m_message->SetTextColorRGBA(240, 50, 50, 255);
    m_message->SetVisible(false);
    // Long captions ("Create a new account") shrink to stay on their buttons,
    // clear of the rounded ends and their gold line.
    m_confirm = new Duv::UITextButton("", "common/ButtonAction1.png", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    SizeActionButton(m_confirm.Get(), 510);
    // Light captions on the dark action buttons.
    m_confirm->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    // The confirm and third buttons are placed by their centre, the second by its corner. This is
    // why the layouts add half a button height for the first two and not for the second.
    m_confirm->SetByCenter(true);
    m_confirm->AddListener(Duv::kUIButtonEvent, this);
    m_second = new Duv::UITextButton("", "common/ButtonAction1.png", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    SizeActionButton(m_second.Get(), 800);
    m_second->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    m_second->AddListener(Duv::kUIButtonEvent, this);
    m_third = new Duv::UITextButton("", "common/ButtonAction1.png", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    SizeActionButton(m_third.Get(), 800);
    m_third->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    m_third->SetByCenter(true);
    m_third->AddListener(Duv::kUIButtonEvent, this);
    m_emailLabel = MakeLabel(5 * W / 7, 50);
    m_passwordLabel = MakeLabel(5 * W / 7, 50);
    m_repeatLabel = MakeLabel(5 * W / 7, 50);
    m_orLabel = MakeLabel(W, 50);
    m_emailBox = MakeField("prof_hint_create_email", false);
    m_passwordBox = MakeField("prof_password", true);
    m_repeatBox = MakeField("prof_hint_create_password_again", true);
    m_close = new Duv::UITextButton("X", "common/ButtonAction1.png", Duv::UITextArea::kFitNone, nullptr);
    m_close->SetSize(90, 90);
    m_close->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    m_close->AddListener(Duv::kUIButtonEvent, this);

    m_adapter = new ProfileListAdapter(this);
    m_list = new Duv::UIScrollList(0, true, false);
    m_list->SetAdapter(m_adapter.Get());
    m_list->AddListener(Duv::kUIOnSelectEvent, this);

    m_deleteConfirm = new ConfirmDialog("confirm", 1300, 300, nullptr, true, [](const char* key) { return LocalizedText(key); },
                                        m_root->GetWidth());
    m_deleteConfirm->SetName("deleteConfirmation");
    m_deleteConfirm->SetTextKey("prof_delete_this_profile");
    m_deleteConfirm->SetLayersRecursive(7);
    // The dialog hangs on the root and not on the window, so SetMode's clearing of the window
    // leaves it in place. For the same reason it does not follow the window's scale, and OnUIEvent
    // scales it when it is shown.
    m_root->AddChild(m_deleteConfirm);
    m_deleteConfirm->RegisterHotkeys(this);

    Duv::Game* game = Duv::Game::Get();
    Rescale(game ? game->GetUIScale() : 1.0f);
    int mode = m_initialMode;
    // A scene made without a particular panel picks one itself: the list if the store has a
    // profile, otherwise the first profile's form, which is also the choice when there is no
    // store.
    if (mode == kModeClosed) {
        Duv::Profiles* profiles = Store();
        mode = profiles && profiles->GetProfileCount() > 0 ? kModeChoose : kModeFirst;
    }
    SetMode(mode);
}

void ProfileScene::Rescale(float uiScale)
{
    // Before Build there is no window to fit. Afterwards twice the UI scale is used but capped at
    // 1: a scale of 0.4 gives 0.8, and 0.7 gives 1.
    if (!m_window) return;
    // Fitted to the screen at twice the UI scale, no larger than its own size
    // (at the UI scale itself its texts were too small to read).
    FitToScreen(*m_window, std::min(1.0f, uiScale * 2.0f));
}

bool ProfileScene::ClosesOnOutsideTap() const
{
    // The bare numbers are mode values, so renumbering or inserting modes changes which panels a
    // stray tap can close. Only taps on the dark layer ask this; the close button and Back go by
    // m_closable.
    return !(m_mode == kModeAdd || m_mode == kModeFirst || (m_mode >= 4 && m_mode <= 7) || m_mode == 9);
}

// Switches the window to another panel, or closes the scene. The window is rebuilt from nothing on
// each call, so calling it again with the same mode resets that panel.
void ProfileScene::SetMode(int mode)
{
    // The spinner hangs on the root and would otherwise stay over the next panel.
    HideConnecting();
    // Returns before m_mode is changed, because Close still needs the old mode to report which
    // panel was left.
    if (mode == kModeClosed) {
        Close();
        return;
    }
    m_mode = mode;
    Duv::Profiles* profiles = Store();
    m_profile = profiles ? profiles->GetActiveProfile() : nullptr;
    // With no active profile the layouts get a fresh unsaved one, so they can read m_profile
    // without a null check. It is not in the store until CreateFromFields adds a profile of its
    // own.
    if (!m_profile) m_profile = new Profile();
    m_message->SetVisible(false);
    m_problem = "";
    // Undoes the lock that the panel for signing in again puts on the login.
    m_nameBox->Enable();
    // A password never outlives the panel it was typed in.
    m_passwordBox->Clear();
    m_repeatBox->Clear();
    m_third->SetVisible(false);
    // Only LayOutChoose enables the list again.
    m_list->Disable();
    // The members still hold the widgets, so this detaches them without destroying them and the
    // layout can add them back.
    m_window->RemoveAllChildren();
    m_closable = true;
    m_window->AddChild(m_title);
    // LayOutManageAccount shows a profile's name in the title as raw text; the other titles are
    // localised texts.
    m_title->SetRawText(false);
    m_title->SetPosition(0, 40);
    m_window->AddChild(m_confirm);
    m_second->SetVisible(true);
    switch (mode) {
    case kModeAdd:
    case kModeFirst: LayOutCreate(); break;
    case kModeUpdate: LayOutUpdate(); break;
    case kModeChoose: LayOutChoose(); break;
    case kModeCreateAccount: LayOutCreateAccount(); break;
    case kModeManageAccount: LayOutManageAccount(); break;
    case kModeSignInOrCreate:
    case kModeSignIn:
    case kModeRelogin: LayOutSignIn(); break;
    default: LayOutChoose(); break;
    }
    // The first profile has to be made: with m_closable false the close button is hidden, and Back
    // and outside taps do nothing. It is set after the layout and before the button's visibility,
    // which depends on it.
    if (mode == kModeFirst) m_closable = false;
    m_close->SetVisible(m_closable);
    m_window->AddChild(m_close);
    m_close->SetPosition(W - 110, 20);
    ReportPanel(ShownCode(mode));
    m_window->SetVisible(true);
    Duv::Game* game = Duv::Game::Get();
    // The layout has just given the window a new height, so its fit to the screen is worked out
    // again.
    Rescale(game ? game->GetUIScale() : 1.0f);
}

// Places the confirm button in the middle of the window. centreY is the button's centre, so a
// caller wanting a gap above it adds half the button height to that gap. LayOutChoose places the
// button itself, as it shares a row there.
void ProfileScene::PlaceConfirm(const char* key, float width, float centreY)
{
    m_confirm->SetText(LocalizedText(key).CStr());
    SizeActionButton(m_confirm.Get(), width);
    m_confirm->SetPosition(W / 2, centreY);
}

// Sets the window's height once the content is known. The stacked layouts call it last with the
// bottom of their lowest widget plus a margin, while LayOutChoose calls it first and measures
// upwards from that height.
void ProfileScene::FinishLayout(float height)
{
    m_window->SetSize(W, height);
}

// Stacks title, avatar chooser, name field and button, each placed from the bottom of the one
// before it, so a widget must have its position before the next one is placed.
void ProfileScene::LayOutCreate()
{
    m_title->SetText(LocalizedText("prof_create_profile").CStr());
    m_chooser->SetColours({});
    m_chooser->SetLevel(-1);
    m_chooser->SetGender(m_profile->GetGender());
    m_chooser->SetColour(m_profile->GetFavouriteColour());
    m_chooser->SetPosition((W - m_chooser->GetWidth()) / 2, ScaledBottom(m_title.Get()) + 10);
    m_window->AddChild(m_chooser);
    m_nameBox->SetHint(LocalizedText("prof_profile_name").CStr());
    m_nameBox->SetMaxLength(20);
    m_fieldLabel->SetText(LocalizedText("prof_your_name").CStr());
    m_fieldLabel->SetPosition(W / 7, ScaledBottom(m_chooser.Get()) + 10);
    m_window->AddChild(m_fieldLabel);
    m_nameBox->SetPosition(W / 7, ScaledBottom(m_fieldLabel.Get()) + 10);
    m_window->AddChild(m_nameBox);
    m_message->SetPosition(0, ScaledBottom(m_nameBox.Get()) + 20);
    m_window->AddChild(m_message);
    // The centre lies 123 below the name box and half the button is 61.5, so 61.5 units stay free
    // above the button.
    PlaceConfirm("prof_create", 4 * W / 7, ScaledBottom(m_nameBox.Get()) + kButtonHeight);
    m_second->SetVisible(false);
    FinishLayout(ScaledBottom(m_confirm.Get()) + 80);
}

// Has no name field: an edit changes the avatar, colour and gender, while the name, by which the
// store finds the profile, stays as it is.
void ProfileScene::LayOutUpdate()
{
    m_title->SetText(LocalizedText("prof_update_profile").CStr());
    m_chooser->SetColours({});
    m_chooser->SetLevel(-1);
    m_chooser->ShowProfile(m_profile.Get());
    m_chooser->TakeChanged();
    m_chooser->SetPosition((W - m_chooser->GetWidth()) / 2, ScaledBottom(m_title.Get()));
    m_window->AddChild(m_chooser);
    m_message->SetPosition(0, ScaledBottom(m_chooser.Get()) + 10);
    m_window->AddChild(m_message);
    PlaceConfirm("prof_update_profile_confirm", 510, ScaledBottom(m_chooser.Get()) + kButtonHeight);
    m_second->SetVisible(false);
    FinishLayout(ScaledBottom(m_confirm.Get()) + 80);
}

void ProfileScene::LayOutChoose()
{
    RefreshProfileList();
    m_title->SetText(LocalizedText("prof_set_active_profile").CStr());
    // Leaves 100 units of the screen free, and never grows past the window's full height on a tall
    // screen.
    const float height = std::min(m_root->GetHeight() - 100, kHeight);
    FinishLayout(height);
    m_list->Enable();
    m_list->SetPosition(50, ScaledBottom(m_title.Get()));
    // What remains after the title, the button row and 100 units of margin: a window 900 high
    // gives 900 - 123 - 100 - 50 = 627 for the list.
    m_list->SetSize(W - 100, height - kButtonHeight - 100 - m_title->GetHeight());
    m_window->AddChild(m_list);
    // Two equal buttons with 50 units at each side and 50 between them, which makes the 150.
    const float buttonWidth = (W - 150) / 2;
    m_confirm->SetText(LocalizedText("prof_select_profile").CStr());
    SizeActionButton(m_confirm.Get(), buttonWidth);
    // The confirm button is given by its centre and the second by its top left corner, yet both
    // bottom edges end 50 units above the window's lower edge.
    m_confirm->SetPosition(W - 50 - buttonWidth / 2, height - 50 - kButtonHeight / 2);
    m_second->SetText(LocalizedText("prof_add_profile").CStr());
    SizeActionButton(m_second.Get(), buttonWidth);
    m_second->SetPosition(50, height - 50 - kButtonHeight);
    m_window->AddChild(m_second);
    m_message->SetPosition(0, height - kButtonHeight - 100);
    m_window->AddChild(m_message);
}

// Copies the names out of the store in order of use. The adapter does not follow the store by
// itself, so this has to run after a profile is added, removed or made active. It also drops the
// selection, since an old index could now point at another name.
void ProfileScene::RefreshProfileList()
{
    std::vector<Vesk::String> names;
    if (Duv::Profiles* profiles = Store())
        for (Duv::Profile* profile : profiles->GetProfilesByUseTime()) names.push_back(profile->GetName());
    m_adapter->SetNames(names);
    m_list->SetSelectedIndex(-1, false);
    // Told last, so that the rows are rebuilt from the new names and without a selected row.
    m_adapter->NotifyDataSetChanged();
}

// Takes a text key, unlike ShowError, which takes a finished text and also ends a running
// connection attempt. m_problem keeps the key until the next panel or problem.
void ProfileScene::ShowFieldError(const Vesk::String& key)
{
    m_problem = key;
    m_message->SetText(LocalizedText(key.CStr()).CStr());
    m_message->SetVisible(true);
}

bool ProfileScene::Update(float dtMs)
{
    Duv::Scene::Update(dtMs);
    if (m_spinner) {
        // Half a turn every four seconds.
        m_spinMs = std::fmod(m_spinMs + dtMs, 8000.0f);
        m_spinner->SetRotation(-2.0f * 3.14159265f * m_spinMs / 8000.0f);
    }
    // Stays true for panels without a rule below, such as the update panel, where there is nothing
    // to fill in.
    bool enabled = true;
    if (m_mode == kModeAdd || m_mode == kModeFirst) enabled = !m_nameBox->GetText().IsEmpty();
    if (m_mode == kModeChoose) enabled = m_list->GetSelectedIndex() >= 0;
    // Needs four filled fields and the ticked agreement. The box is made only when this panel is
    // first laid out, hence the null test.
    if (m_mode == kModeCreateAccount)
        enabled = !m_nameBox->GetText().IsEmpty() && !m_emailBox->GetText().IsEmpty() &&
                  !m_passwordBox->GetText().IsEmpty() && !m_repeatBox->GetText().IsEmpty() && m_agreement &&
                  m_agreement->IsChecked();
    if (m_mode == kModeSignInOrCreate || m_mode == kModeRelogin)
        enabled = !m_nameBox->GetText().IsEmpty() && !m_passwordBox->GetText().IsEmpty();
    // Acts only on a change; otherwise the fade would be started anew on each frame.
    if (enabled != m_confirm->IsEnabled()) {
        enabled ? m_confirm->Enable() : m_confirm->Disable();
        m_confirm->SetEffect("fade", enabled);
    }
    return true;
}

// Makes a profile from the form, adds it to the store and makes it active. A bad name or a refusal
// by the store shows a message and leaves the panel open with its input, so the player can correct
// it.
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
    // The profile is filled in before AddProfile, because the store hands it to the usage report
    // at that moment.
    profile->SetAvatar(Trimmed(m_chooser->GetAvatar()->GetPictureName()));
    profile->SetFavouriteColour(m_chooser->colour);
    profile->SetGender(m_chooser->gender);
    // A refused profile is neither made active nor kept in m_profile.
    if (profiles->AddProfile(profile) != Duv::kProfileOk) {
        ShowFieldError("prof_profile_name_err1");
        return;
    }
    m_profile = profile;
    // Works by name, so it can only follow a successful AddProfile.
    profiles->SetActiveProfileByName(name);
    RefreshProfileList();
    // The name names a person: the reporter leaves it out.
    ScreenHost::UsageParams params = ProfileParams(*profile);
    params.emplace_back("PN", name);
    ReportPanel("CPXN", params);
    SetMode(kModeClosed);
}

// Makes the selected profile the active one and closes. Without a store or a selection nothing
// happens and the list stays open.
void ProfileScene::ChooseSelected()
{
    Duv::Profiles* profiles = Store();
    const Vesk::String name = m_adapter->GetNameAt(m_list->GetSelectedIndex());
    if (!profiles || name.IsEmpty()) return;
    // Choosing the active profile again keeps it as it is, signed in.
    if (Duv::Profile* chosen = profiles->GetProfile(name); chosen && chosen != profiles->GetActiveProfile()) {
        m_profile = chosen;
        profiles->SetActiveProfileByName(name);
    }
    RefreshProfileList();
    ReportPanel("PRXS", {{"PN", name}});
    SetMode(kModeClosed);
}

// Carries out the main button's action for the current panel. The create, sign-in and choose
// actions decide for themselves whether the panel closes, since they can fail; managing the
// account and updating always close it.
void ProfileScene::Confirm()
{
    Duv::Profiles* profiles = Store();
    switch (m_mode) {
    case kModeAdd:
    case kModeFirst: CreateFromFields(); return;
    case kModeUpdate:
        m_profile->SetAvatar(Trimmed(m_chooser->GetAvatar()->GetPictureName()));
        m_profile->SetFavouriteColour(m_chooser->colour);
        m_profile->SetGender(m_chooser->gender);
        // The store is addressed by name below, so a profile without one is not saved: the menu
        // shows a message instead, and the panel closes all the same.
        if (m_profile->GetName().IsEmpty()) {
            if (MenuScene1* menu = Menu()) menu->ShowCommonMessage("err_profile_empty");
        } else if (profiles) {
            profiles->SetActiveProfileByName(m_profile->GetName());
            profiles->Save();
            RefreshProfileList();
            // The edit reaches the profile's online account too.
            if (ScreenHost* host = ScreenHost::Get()) host->SyncProfileToAccount();
        }
        ReportPanel("UPXO", ProfileParams(*m_profile));
        SetMode(kModeClosed);
        return;
    case kModeChoose: ChooseSelected(); return;
    case kModeCreateAccount:
        // Only the form of the login is checked here; CreateAccount checks the passwords and the
        // email address.
        if (!Vesk::IsValidLogin(Trimmed(m_nameBox->GetText()))) {
            ShowFieldError("prof_login_err");
            return;
        }
        CreateAccount();
        return;
    case kModeManageAccount:
        if (ScreenHost* host = ScreenHost::Get()) OpenPage(host->GetAccountServicePage("/profile/"));
        SetMode(kModeClosed);
        return;
    case kModeSignInOrCreate:
    case kModeSignIn:
    case kModeRelogin: SignIn(); return;
    default: SetMode(kModeClosed); return;
    }
}

// Reports the panel left, takes the scene out of the game and refreshes the menu. The report comes
// before m_mode is reset, as both the code and the name depend on the mode. After RemoveScene only
// the local game pointer is used, none of the scene's members.
void ProfileScene::Close()
{
    // The panel of the active profile's choice names it; the reporter leaves the name out.
    if (m_mode == kModeChoose)
        ReportPanel(HiddenCode(m_mode), {{"PN", m_profile ? m_profile->GetName() : Vesk::String()}});
    else
        ReportPanel(HiddenCode(m_mode));
    m_mode = kModeClosed;
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    game->RemoveScene(this);
    // The menu shows the active profile's name.
    if (auto* menu = dynamic_cast<MenuScene1*>(game->GetRootScene())) menu->Rescale(game->GetUIScale());
}

// Adds a fallback to the normal search so that, while a panel is open, a tap always finds
// something of this scene and does not pass to the one beneath.
Vesk::GestureAccepter* ProfileScene::FindComponentAt(float x, float y, const char* typeName)
{
    if (Vesk::GestureAccepter* hit = Duv::Scene::FindComponentAt(x, y, typeName)) return hit;
    if (m_mode == kModeClosed || !m_window || !m_background) return nullptr;
    // Taking the scene's input away may have cleared these; they are the scene's own.
    m_window->BlockGesture(Vesk::kTapGestureEvent);
    m_background->AcceptGesture(Vesk::kTapGestureEvent);
    // The window is asked first because the dark layer covers the whole screen and is returned
    // without a hit test.
    if (m_window->HitTest(x, y)) return m_window.Get();
    return m_background.Get();
}

// Handles the delete confirmation and taps on the dark layer, and leaves the rest to the base
// scene. While the confirmation is shown it works as a modal dialog: an event it does not take
// ends here with false and does not reach the panel.
bool ProfileScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    // While the delete confirmation is shown, events go to it.
    if (m_deleteConfirm && m_deleteConfirm->IsShown()) {
        auto* component = dynamic_cast<Duv::Component*>(sender);
        if (!event || !m_deleteConfirm->OnButtonTap(component, *event)) return false;
        const int answer = m_deleteConfirm->GetAnswer();
        if (answer == ConfirmDialog::Yes) {
            // Index and name are read before anything is removed. With the names A, B, C and index
            // 1, removing B would make the same index mean C, and the wrong profile would be
            // deleted.
            const int index = m_list->GetSelectedIndex();
            const Vesk::String name = m_adapter->GetNameAt(index);
            m_adapter->RemoveAt(index);
            if (Duv::Profiles* profiles = Store()) profiles->RemoveProfile(name);
            m_deleteConfirm->Hide();
            // Drops the selection too, which disables the confirm button until another row is
            // chosen.
            RefreshProfileList();
            ReportPanel("PRDEL", {{"PN", name}});
            return true;
        }
        if (answer == ConfirmDialog::No) {
            m_deleteConfirm->Hide();
            return true;
        }
        return false;  // its own close button
    }
    // The tap is consumed even when the panel may not be closed this way, so it has no further
    // effect.
    if (sender == m_background.Get() && event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        if (m_closable && ClosesOnOutsideTap()) Close();
        return true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

// Sends button taps to the action of the button that was tapped, found by comparing the sender
// with the members. Events and senders it does not know go to the base scene.
bool ProfileScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    // The list gives the selected row its delete button itself.
    if (type == Duv::kUIOnSelectEvent && sender == m_list.Get()) return true;
    if (type != Duv::kUIButtonEvent) return Duv::Scene::OnUIEvent(sender, event);
    if (sender == m_close.Get()) {
        // Nobody leaves the sign-in without a profile: the first one is made.
        if (m_mode == kModeSignIn && !ActiveProfileOfGame())
            SetMode(kModeFirst);
        else if (m_closable)
            Close();
        return true;
    }
    if (sender == m_confirm.Get()) {
        // A disabled button's tap is swallowed here; Update decides from the fields whether it is
        // enabled.
        if (m_confirm->IsEnabled()) Confirm();
        return true;
    }
    if (sender == m_second.Get()) {
        OnSecondButton();
        return true;
    }
    if (sender == m_third.Get()) {
        OnThirdButton();
        return true;
    }
    // The link is null until the account form has been laid out for the first time.
    if (m_agreementLink && sender == m_agreementLink.Get()) {
        ScreenHost* host = ScreenHost::Get();
        OpenPage(host ? host->GetPrivacyPolicyUrl() : Vesk::String());
        return true;
    }
    // Only opens the question. The profile is removed in OnEvent once the answer is Yes, using the
    // list's selection at that time.
    if (sender == m_adapter->GetDeleteButton()) {
        Duv::Game* game = Duv::Game::Get();
        const float scale = game ? game->GetUIScale() : 1.0f;
        m_deleteConfirm->SetScale(scale, scale);
        m_deleteConfirm->SetPosition(m_root->GetWidth() / 2, m_root->GetHeight() / 2);
        m_deleteConfirm->Show();
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

// Takes Back away from an open confirmation first, so one press closes the question and the next
// the panel. It returns true even when the panel cannot be closed, so the press counts as handled.
bool ProfileScene::OnBackPressed()
{
    if (m_deleteConfirm->IsShown()) {
        m_deleteConfirm->Hide();
        return true;
    }
    if (m_closable) Close();
    return true;
}

// --- the online account's panels ----------------------------------------------------------------

float ProfileScene::PlaceField(Duv::UITextArea* label, const char* labelKey, Duv::UIInputBox* box,
                               const char* hintKey, float top)
{
    // Places a label with its input box beneath it and returns the top for the next pair. The
    // label is placed before the box, whose position is measured from the label's bottom.
    label->SetText(LocalizedText(labelKey).CStr());
    label->SetPosition(W / 7, top);
    m_window->AddChild(label);
    box->SetHint(LocalizedText(hintKey).CStr());
    // The sign-in panel narrows the shared fields; here each has the form's width (its hint
    // ran past a narrowed field).
    box->SetSize(5 * W / 7, 110);
    box->SetPosition(W / 7, ScaledBottom(label) + 10);
    m_window->AddChild(box);
    // With an unscaled label of 50 and a box of 110, a pair takes 50 + 10 + 110 + 10 = 180 units,
    // so the form's four pairs take 720.
    return ScaledBottom(box) + 10;
}

void ProfileScene::LayOutCreateAccount()
{
    m_title->SetText(LocalizedText("prof_online_account_new").CStr());
    // The name box holds a login here, which is not bound by the 20 characters of a profile name.
    m_nameBox->SetMaxLength(-1);
    m_nameBox->SetSize(5 * W / 7, 110);
    float top = ScaledBottom(m_title.Get()) + 10;
    top = PlaceField(m_fieldLabel.Get(), "prof_login", m_nameBox.Get(), "prof_hint_create_login", top);
    top = PlaceField(m_emailLabel.Get(), "prof_email", m_emailBox.Get(), "prof_hint_create_email", top);
    top = PlaceField(m_passwordLabel.Get(), "prof_password", m_passwordBox.Get(), "prof_hint_create_password", top);
    top = PlaceField(m_repeatLabel.Get(), "prof_repeat_password", m_repeatBox.Get(),
                     "prof_hint_create_password_again", top);
    // Made when the form is first opened and kept afterwards. The listeners are added inside this
    // block, so opening the form again does not add them a second time.
    if (!m_agreement) {
        m_agreement = new Duv::UICheckBox(LocalizedText("gdpr_win_checkbox").CStr(), Duv::UITextArea::kFitShrinkText, kLabelFontName);
        // The caption starts a little clear of its box.
        m_agreement->SetIconLabelOffset(16);
        m_agreement->SetIcons("common/checkbox.png", "common/checkbox_checked.png");
        m_agreement->SetSize(5 * W / 7, 80);
        m_agreement->AddListener(Duv::kUICheckBoxEvent, this);
        m_agreementLink =
            new Duv::UITextButton(LocalizedText("gdpr_link").CStr(), "", Duv::UITextArea::kFitShrinkText, kLabelFontName);
        m_agreementLink->SetSize(5 * W / 7, 50);
        // A link, not a button: its text alone, in the link colour, starting where the box starts
        // (a text button without a picture drew a plain white box).
        m_agreementLink->SetKind(Duv::kBackgroundNone);
        m_agreementLink->SetTextColorRGBA(kLinkColour.r, kLinkColour.g, kLinkColour.b, 255);
        m_agreementLink->GetLabel()->SetHAlign(Duv::BMLabel::kAlignLeft);
        m_agreementLink->AddListener(Duv::kUIButtonEvent, this);
    }
    m_agreement->SetPosition(W / 7, top + 20);
    m_window->AddChild(m_agreement);
    m_agreementLink->SetPosition(W / 7, ScaledBottom(m_agreement.Get()) + 30);
    m_window->AddChild(m_agreementLink);
    // The agreement and its link stand between the last field and this button, so the button is
    // measured from the link and the message from the button.
    PlaceConfirm("prof_online_account_confirm", 5 * W / 7, ScaledBottom(m_agreementLink.Get()) + kButtonHeight);
    m_message->SetPosition(0, ScaledBottom(m_confirm.Get()));
    m_window->AddChild(m_message);
    m_second->SetVisible(false);
    FinishLayout(ScaledBottom(m_message.Get()) + 80);
}

// Offers the account page, a second action that depends on the account's state, and linking for a
// profile that is not linked yet.
void ProfileScene::LayOutManageAccount()
{
    m_title->SetText(m_profile->GetName().CStr());
    m_title->SetRawText(true);
    const float width = 4 * W / 7;
    PlaceConfirm("prof_manage_account", width, ScaledBottom(m_title.Get()) + 80 + kButtonHeight / 2);
    // OnSecondButton makes the same tests in the same order to choose its action. Changing one
    // without the other would make the button do something other than its caption says.
    const char* secondKey = !m_profile->IsLinked()        ? "prof_logout"
                            : m_profile->IsOfflineMode() ? "prof_go_online"
                                                          : "prof_go_offline";
    m_second->SetText(LocalizedText(secondKey).CStr());
    SizeActionButton(m_second.Get(), width);
    m_second->SetPosition((W - width) / 2, ScaledBottom(m_confirm.Get()) + 80);
    m_window->AddChild(m_second);
    float bottom = ScaledBottom(m_second.Get());
    if (!m_profile->IsLinked()) {
        m_third->SetText(LocalizedText("prof_link").CStr());
        m_third->Enable();
        SizeActionButton(m_third.Get(), width);
        // Placed by its centre: 80 units of gap plus 61.5 for half the button.
        m_third->SetPosition(W / 2, bottom + 80 + kButtonHeight / 2);
        m_third->SetVisible(true);
        m_window->AddChild(m_third);
        bottom = ScaledBottom(m_third.Get());
    }
    FinishLayout(bottom + 80);
}

// Serves three modes that differ in how far down they go. kModeSignIn ends after the message,
// kModeRelogin adds the password recovery, and kModeSignInOrCreate adds the button for a new
// account as well. Each of the first two sets its height and returns early.
void ProfileScene::LayOutSignIn()
{
    m_title->SetText(LocalizedText("prof_online_account_login").CStr());
    m_nameBox->SetHint(LocalizedText("prof_login").CStr());
    m_nameBox->SetMaxLength(-1);
    m_nameBox->SetSize(600, 110);
    // May be null for a profile without an account, in which case the login stays empty below.
    Vesk::OnlineAccount* account = m_profile->GetOnlineAccount();
    if (m_mode == kModeRelogin) {
        // The linked account signs in again: its login is not edited.
        m_nameBox->SetText(account ? account->login.CStr() : "");
        m_nameBox->Disable();
    } else if (m_mode == kModeSignIn) {
        m_nameBox->SetText(m_rememberedLogin.CStr());
    } else {
        m_nameBox->SetText(m_profile->GetName().CStr());
    }
    m_nameBox->SetPosition((W - 600) / 2, ScaledBottom(m_title.Get()) + 30);
    m_window->AddChild(m_nameBox);
    m_passwordBox->SetHint(LocalizedText("prof_password").CStr());
    m_passwordBox->SetSize(600, 110);
    m_passwordBox->SetPosition((W - 600) / 2, ScaledBottom(m_nameBox.Get()) + 80);
    m_window->AddChild(m_passwordBox);
    PlaceConfirm("prof_login_profile", 600, ScaledBottom(m_passwordBox.Get()) + 80 + kButtonHeight / 2);
    m_message->SetPosition(0, ScaledBottom(m_confirm.Get()) + 20);
    m_window->AddChild(m_message);
    // Hidden for now; only the mode that offers a new account reaches the lines that show it
    // again.
    m_second->SetVisible(false);
    if (m_mode == kModeSignIn) {
        FinishLayout(ScaledBottom(m_message.Get()) + 40);
        return;
    }
    m_third->SetText(LocalizedText("prof_recover_password").CStr());
    SizeActionButton(m_third.Get(), 5 * W / 9);
    m_third->SetPosition(W / 2, ScaledBottom(m_message.Get()) + 20 + kButtonHeight / 2);
    m_third->SetVisible(true);
    // Without an account service it stays enabled and a tap says why no page opens.
    m_third->Enable();
    m_window->AddChild(m_third);
    if (m_mode == kModeRelogin) {
        FinishLayout(ScaledBottom(m_third.Get()) + 40);
        return;
    }
    m_orLabel->SetText(LocalizedText("prof_online_account_or").CStr());
    m_orLabel->SetPosition(0, ScaledBottom(m_third.Get()) + 45);
    m_window->AddChild(m_orLabel);
    m_second->SetText(LocalizedText("prof_new_account").CStr());
    SizeActionButton(m_second.Get(), 5 * W / 7);
    m_second->SetPosition(W / 7, ScaledBottom(m_orLabel.Get()) + 30);
    m_second->SetVisible(true);
    m_window->AddChild(m_second);
    FinishLayout(ScaledBottom(m_second.Get()) + 80);
}

// Shows the turning picture while an answer is awaited. Whether m_spinner exists is also the mark
// of a running attempt, which Update and OnDisconnected test.
void ProfileScene::ShowConnecting()
{
    if (!m_spinner) {
        m_spinner = new Duv::Area("common/connecting.png", Duv::kBackgroundImage);
        m_spinner->SetName("connecting");
        m_spinner->SetSize(128, 128);
        m_spinner->SetByCenter(true);
        m_spinner->SetDrawLayer(6);
        m_spinner->SetAnimLayer(6);
        m_root->AddChild(m_spinner);
    }
    Duv::Game* game = Duv::Game::Get();
    const float scale = game ? game->GetUIScale() : 1.0f;
    m_spinner->SetScale(scale, scale);
    m_spinner->SetPosition(m_root->GetWidth() / 2, m_root->GetHeight() / 2);
    m_spinner->SetVisible(true);
    // Each attempt starts from the upright picture, also when the spinner was already there.
    m_spinMs = 0;
}

void ProfileScene::HideConnecting()
{
    if (!m_spinner) return;
    m_spinner->RemoveFromParent();
    // The member has to be cleared and not just hidden, or a later disconnect would be reported as
    // a failed attempt.
    m_spinner.Reset();
}

// Tells the player of a lost connection only while this scene waits for an answer; otherwise the
// base scene alone handles it. ShowError removes the spinner, so a second disconnect does not
// repeat the message.
bool ProfileScene::OnDisconnected()
{
    if (m_spinner) {
        ScreenHost* host = ScreenHost::Get();
        const Vesk::String text = LocalizedText("err_connection_failed");
        if (host) host->ShowMessage(text, kMessageMs);
        ShowError(text, "err_connection_failed");
    }
    return Duv::Scene::OnDisconnected();
}

// Ends the attempt and shows a text that is already localised. The key is only remembered in
// m_problem and may be null. The panel stays open for another try.
void ProfileScene::ShowError(const Vesk::String& text, const char* key)
{
    HideConnecting();
    m_problem = key ? key : "";
    m_message->SetRawText(false);
    m_message->SetText(text.CStr());
    m_message->SetVisible(true);
    // In these two modes the third button leads to the password recovery, which is wanted after a
    // failed sign-in.
    if (m_mode == kModeSignInOrCreate || m_mode == kModeRelogin) m_third->SetVisible(true);
}

// An empty address is allowed, as callers pass one when there is no screen host; the menu's
// function then says why nothing opens.
void ProfileScene::OpenPage(const Vesk::String& url)
{
    MenuScene1::OpenPageOrSayWhy(url);
}

// Signs in either with the profile's linked account or with what was typed. The first closes the
// panel at once, the second leaves it open and waits under the spinner for the outcome.
void ProfileScene::SignIn()
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    ReportPanel("OLXL");
    // The game's own sign-in goes on first (one held back since another
    // device took the account, or the active profile's when nothing runs).
    game->ReconnectNow();
    Vesk::ServerLink* link = game->GetLink();
    // Reads the link's state at the moment of each call, so the use further down sees the state
    // after LoginWithPassword and not the one from here.
    const auto signingIn = [link] { return link && link->GetState() == Vesk::kNetLoggingIn; };
    Vesk::OnlineAccount* account = m_profile->GetOnlineAccount();
    // A linked account signs in with what it already holds and the typed fields are not read.
    // Signing in again is left out of this, because there the newly typed password is the point.
    if (m_profile->IsLinked() && account && m_mode != kModeRelogin) {
        // The game's own sign-in is this very one: not asked twice.
        if (!signingIn() || link->GetCurrentAccount() != account) game->Login(account);
        SetMode(kModeClosed);
        return;
    }
    const Vesk::String login = m_nameBox->GetText();
    const Vesk::String password = m_passwordBox->GetText();
    MenuScene1* menu = Menu();
    // The typed account replaces whatever sign-in ran, which the spinner must
    // not take for a lost connection; one that failed at once was told already.
    const bool asked = menu && menu->LoginWithPassword(login, password, false);
    if (asked && signingIn()) ShowConnecting();
    // Cleared whatever the outcome, while the login stays, so a second try needs only the
    // password.
    m_passwordBox->Clear();
}

// Checks the form, builds the account and hands it to the screen host. Nothing is sent while a
// check fails.
void ProfileScene::CreateAccount()
{
    ScreenHost* host = ScreenHost::Get();
    const Vesk::String login = Trimmed(m_nameBox->GetText());
    const Vesk::String email = Trimmed(m_emailBox->GetText());
    const Vesk::String password = m_passwordBox->GetText();
    // The checks form a chain, so only the first problem is shown. A password "abcd" typed the
    // same twice is too short, as 4 <= 4, while "abcde" goes on to the email check.
    const char* problem = nullptr;
    if (login.IsEmpty())
        problem = "err_login_empty";
    else if (password != m_repeatBox->GetText())
        problem = "err_passwords_not_same";
    else if (password.Length() <= 4)
        problem = "err_password_short";
    else if (!Vesk::IsValidEmail(email))
        problem = "err_email_not_valid";
    if (problem) {
        // Shown in the panel and also as the menu's message; the panel keeps its fields.
        ShowError(LocalizedText(problem), problem);
        if (MenuScene1* menu = Menu()) menu->ShowCommonMessage(problem);
        return;
    }
    Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount());
    account->SetLogin(login);
    // The account gets the hex digest. The comparison and the length check above need the typed
    // text, so hashing comes after them.
    account->password = Vesk::ToMD5Hex(password);
    account->email = email;
    account->SetAvatar(Trimmed(m_chooser->GetAvatar()->GetPictureName()));
    account->SetGender(m_profile->GetGender());
    account->SetColor(m_profile->GetFavouriteColour());
    m_passwordBox->Clear();
    m_repeatBox->Clear();
    // Goes up before the request, so that an error arriving at once finds the spinner and can take
    // it away.
    ShowConnecting();
    if (host) host->CreateOnlineAccount(account.Get());
}

// The second button's action by panel: to the form for another profile, to the form for a new
// account, or the account's log out or online switch.
void ProfileScene::OnSecondButton()
{
    Duv::Game* game = Duv::Game::Get();
    switch (m_mode) {
    case kModeChoose:
        ReportPanel("PRXN");
        SetMode(kModeAdd);
        return;
    case kModeSignInOrCreate:
        ReportPanel("OLXN");
        SetMode(kModeCreateAccount);
        return;
    case kModeManageAccount: {
        if (!game) return;
        Duv::Profiles* profiles = Store();
        // Not linked means log out, linked and offline means go online, linked and online means go
        // offline, the same choice as for the caption. The offline mark is set and saved before
        // the login or logout starts.
        if (!m_profile->IsLinked()) {
            game->LogOut();
        } else if (m_profile->IsOfflineMode()) {
            m_profile->SetOfflineMode(false);
            if (profiles) profiles->Save();
            game->Login(m_profile->GetOnlineAccount());
        } else {
            m_profile->SetOfflineMode(true);
            if (profiles) profiles->Save();
            game->LogOut();
        }
        SetMode(kModeClosed);
        return;
    }
    default: return;
    }
}

// The third button links the profile from the account panel and opens the password recovery from
// the sign-in panels. In other modes it does nothing.
void ProfileScene::OnThirdButton()
{
    ScreenHost* host = ScreenHost::Get();
    if (m_mode == kModeManageAccount) {
        // Linking is the menu's question, whose answer also synchronises the
        // achievements and the cloud copies.
        MenuScene1* menu = Menu();
        // Needs an active profile that is not linked yet and the menu as root scene, since the
        // menu owns the dialog. The panel closes whether or not the dialog opens.
        if (ActiveProfileOfGame() && !m_profile->IsLinked() && menu) menu->OpenAchievementSyncDialog();
        SetMode(kModeClosed);
    } else if ((m_mode == kModeSignInOrCreate || m_mode == kModeRelogin) && host) {
        ReportPanel("OLXR");
        OpenPage(host->GetAccountServicePage("/password_recovery/"));
    }
}

}  // namespace Zov
