/*
 * Runs the settings window with its sound, language, replay and graphics tabs. Build makes the
 * frame and the tab buttons, while a tab's contents are made the first time SelectTab shows it, so
 * controls of unvisited tabs are null and shared code checks for that. Volumes and drop-down
 * choices are stored as they change; a language is switched by an ok, and graphics settings by the
 * graphics tab's own ok. SetShown swaps activity with the owning scene and keeps the hidden window
 * for reuse. Downloader events and Update replace or refresh the language rows while the scene
 * lives.
 */
#include "game/screens/settings/SettingsScene.h"

#include "framework/app/hotkeys/HotkeyManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/app/BaseGame.h"
#include "engine/app/options/Options.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/File.h"
#include "platform/s3eSurface.h"
#include "framework/ui/core/UIEvent.h"
#include "framework/app/game/Game.h"
#include "framework/services/friends/FriendRows.h"
#include "game/analytics/AnalyticsReporter.h"
#include "game/screens/lobby/SettingsDropdowns.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/ScreenLayout.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/GameProfile.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Window.h"

namespace Zov {

namespace {

// Moving the sound slider starts this wait, and further moves do not restart it, so a long drag
// plays a sample at most once per 1100 ms.
constexpr float kTestSoundDelayMs = 1100;
constexpr float kWindowEnlargement = 1.6f;

// The languages the program ships, in the list's order; only those whose
// tables it holds are offered.
const char* const kLanguageCodes[] = {"EN", "CS", "DE", "ZH", "ES", "KO"};

// The position in this list is the value exchanged with the profile: instant is 0, fast 1, medium
// 2, medium with info 3 and on tap 4. Reordering the entries would change what stored settings
// mean. The two variants differ in the description of the instant entry.
std::vector<Duv::DropdownItem> ReplayItems(bool singlePlayer)
{
    std::vector<Duv::DropdownItem> items;
    items.push_back({LocalizedText("setting-replay-instant"),
                     LocalizedText(singlePlayer ? "setting-replay-instant-desc-ai" : "setting-replay-instant-desc-online")});
    for (const char* key : {"setting-replay-fast", "setting-replay-medium", "setting-replay-medium-with-info",
                            "setting-replay-on-tap"})
        items.push_back({LocalizedText(key), LocalizedText((Vesk::String(key) + "-desc").CStr())});
    return items;
}

// The game's drop-down style in its wide form: value and caption the
// option's text, its description below it, no pictures.
Vesk::RefPtr<SettingsAdapter> FullStyleAdapter(const std::vector<Duv::DropdownItem>& items)
{
    std::vector<Duv::PreviewItem> entries;
    for (const Duv::DropdownItem& item : items) entries.push_back({item.title, item.title, item.description, "", ""});
    Vesk::RefPtr<SettingsAdapter> adapter(new SettingsAdapter(entries));
    adapter->SetFullStyle(true);
    return adapter;
}

// Null without a screen host, or when its current profile is not a Profile; callers then leave the
// turn settings alone.
Profile* CurrentProfile()
{
    ScreenHost* host = ScreenHost::Get();
    return host ? dynamic_cast<Profile*>(host->GetCurrentProfile()) : nullptr;
}

// Accepts null because RefreshControls passes the drop-downs of all tabs, including those not
// built yet.
void Select(Duv::UIDropdown* dropdown, int index)
{
    if (!dropdown || !dropdown->GetList()) return;
    dropdown->GetList()->SetSelectedIndex(index, false);
    dropdown->UpdateEnabledState();
}

}  // namespace

// --- the tab ----------------------------------------------------------------------------------------

SettingsTab::SettingsTab(const Vesk::String& caption, float scale) : m_scale(scale)
{
    m_caption = new Duv::UITextArea(caption.CStr(), "achievements/tab_bg.png", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    m_caption->SetKind(Duv::kBackgroundThreePatch);
    m_caption->SetTextColorRGBA(48, 31, 23, 255);
    m_caption->SetPadding(30 * scale, 30 * scale, 30 * scale, 30 * scale);
    AddChild(m_caption);
    m_decor = new Duv::Area("achievements/tab_decor.png", Duv::kBackgroundImage);
    // The ornament hangs on the caption, so it moves and scales with it.
    m_caption->AddChild(m_decor);
    m_sideShadows = new Duv::Component();
    m_rightShadow = new Duv::Area("common/tab_shadow_right.png", Duv::kBackgroundImage);
    m_leftShadow = new Duv::Area("common/tab_shadow_left.png", Duv::kBackgroundImage);
    for (Duv::Area* shadow : {m_rightShadow.Get(), m_leftShadow.Get()}) {
        shadow->SetSize(10, 10);
        m_sideShadows->AddChild(shadow);
    }
    AddChild(m_sideShadows);
    m_centreShadow = new Duv::Area("common/tab_shadow_center.png", Duv::kBackgroundImage);
    AddChild(m_centreShadow);
    // The tab, not its caption, takes the taps.
    m_caption->SetTapIgnored(true);
    AcceptGesture(Vesk::kTapGestureEvent);
    // Comes last, since it needs both shadow groups and the caption to exist.
    SetSelected(false);
}

SettingsTab::~SettingsTab() = default;

bool SettingsTab::IsKindOf(const char* typeName) const
{
    return typeName == kSettingsTabTypeName || std::strcmp(typeName, kSettingsTabTypeName) == 0 ||
           Duv::Component::IsKindOf(typeName);
}

// Caption and tab share the size. The ornament is centred and raised above the top edge: at width
// 300 and scale 1 its x is 150 - 32 = 118 and its y is -11. The shadows hang just below the tab,
// starting at y = height.
void SettingsTab::SetSize(float width, float height)
{
    m_caption->SetSize(width, height);
    m_decor->SetScale(m_scale, m_scale);
    m_decor->SetSize(64, 23);
    m_decor->SetPosition(width / 2 - 64 * m_scale / 2, -11 * m_scale);
    m_sideShadows->SetSize(width, 10);
    m_sideShadows->SetPosition(0, height);
    // The picture called right goes to the left end and the one called left to the right end, at
    // width - 10.
    m_rightShadow->SetPosition(0, 0);
    m_leftShadow->SetPosition(width - m_leftShadow->GetWidth(), 0);
    m_centreShadow->SetSize(width, 10);
    m_centreShadow->SetPosition(0, height);
    Duv::Component::SetSize(width, height);
}

// There is no separate flag for the choice: the side shadows' visibility is the state, and
// IsSelected reads it back. Changing that visibility elsewhere would change which tab counts as
// selected.
void SettingsTab::SetSelected(bool selected)
{
    m_sideShadows->SetVisible(selected);
    m_centreShadow->SetVisible(!selected);
    m_caption->SetEffect("fade", selected);
}

bool SettingsTab::IsSelected() const { return m_sideShadows->IsVisible(); }

// --- the scene --------------------------------------------------------------------------------------

SettingsScene::SettingsScene(bool fromMainMenu) : m_fromMainMenu(fromMainMenu) {}

SettingsScene::~SettingsScene() = default;

// Builds the frame once, from back to front: input blocker, window, title, tab buttons, then the
// first tab's contents, which are placed below the tab buttons and so need them to exist.
void SettingsScene::Build()
{
    Duv::Scene::Build();
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    m_currentLanguage = host ? host->GetLanguage() : Vesk::String("EN");
    m_width = m_root->GetWidth();
    m_height = m_root->GetHeight();
    // A 1024 x 768 root gives 1.33 and is not wide; a 16:9 one gives 1.78 and is. It sets the
    // slider bubbles' size and the top gap of the replay tab.
    m_wide = m_width / m_height > 1.4f;

    // Nothing under the settings takes input while they are shown.
    m_background = new Duv::Area(0, 0, 0, 128);
    m_background->SetSize(m_width, m_height);
    for (const char* gesture : {Vesk::kTapGestureEvent, Vesk::kTouchEndGestureEvent, Vesk::kSwipeGestureEvent,
                                Vesk::kDragGestureEvent})
        m_background->AcceptGesture(gesture);
    m_root->AddChild(m_background);

    // The game's framed window: its texts are dark, for its light paper.
    m_window = Duv::Area::CreateNinePatch(kWindowFrameImage, 1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    m_window->SetMaxBorderSize(kWindowBorderLimit);
    // The height is capped: a root 1600 high would give 1280, which becomes 1200.
    m_window->SetSize(0.8f * m_width, std::min(0.8f * m_height, 1200.0f));
    m_window->SetByCenter(true);
    m_window->SetPosition(m_width / 2, m_height / 2);
    // A tap on bare paper must stop here; reaching the background it would count as a tap outside
    // and close the settings.
    m_window->BlockGesture(Vesk::kTapGestureEvent);
    // It fades in on its contents' own layer: lifted above them while it
    // animates, the tap it stops would never reach its tabs and buttons.
    m_window->SetAnimLayer(0);
    m_root->AddChild(m_window);
    const float W = m_window->GetWidth();

    auto* title = AddText(m_window.Get(), "sound_options", W / 2, 100, W, 50);

    // m_tabKinds[i] names the kind of m_tabs[i], and GetTab and OnEvent rely on the two lists
    // staying in step. The language tab exists only when the settings were opened from the main
    // menu.
    m_tabKinds = {kTabSounds};
    if (m_fromMainMenu) m_tabKinds.push_back(kTabLanguage);
    m_tabKinds.push_back(kTabReplay);
    m_tabKinds.push_back(kTabGraphics);
    // Indexed by the Tab value, not by position, so leaving out the language tab does not shift
    // the other captions. The order here has to follow the Tab constants.
    const char* const captions[] = {"setting_tab_sounds", "setting_tab_language", "setting_tab_speed",
                                    "setting_tab_grahics"};
    // The tabs share the width less 30 on either side. A window 1260 wide gives four tabs of 300,
    // at 30, 330, 630 and 930, or three of 400.
    const float tabWidth = (W - 60) / float(m_tabKinds.size());
    for (size_t i = 0; i < m_tabKinds.size(); ++i) {
        Vesk::RefPtr<SettingsTab> tab(new SettingsTab(LocalizedText(captions[m_tabKinds[i]]), 1.0f));
        tab->SetSize(tabWidth, 100);
        tab->SetPosition(30 + float(i) * tabWidth, ScaledBottom(title) + 50);
        m_window->AddChild(tab);
        m_tabs.push_back(tab);
        if (m_tabKinds[i] == kTabLanguage) {
            m_languageBadge = new Duv::NotifCircle("Friendlist/redcircle.png");
            m_languageBadge->SetSize(60, 60);
            m_languageBadge->SetByCenter(true);
            m_languageBadge->SetPosition(tab->GetWidth() - 20, 40);
            tab->AddChild(m_languageBadge);
            const Duv::LanguageDownloader* downloader = Downloader();
            m_languageBadge->SetNumber(downloader && downloader->IsUpdateAvailable(m_currentLanguage) ? 1 : 0, true);
        }
    }
    // Scaled before the first tab is built, with interface scale 1 when there is no game.
    Rescale(game ? game->GetUIScale() : 1.0f);
    ShowSoundsTab();
    RefreshControls();
}

void SettingsScene::Rescale(float uiScale)
{
    if (!m_window) return;
    // Drawn larger than the UI scale, by the same factor at every scale (so
    // the size slider still previews on it): at the default scale its texts
    // were 8 px high in a 1024 x 768 window. Its height stays within 95 % of
    // the screen.
    FitToScreen(*m_window, uiScale * kWindowEnlargement);
}

// Null for a tab this window does not offer, such as the language tab during a game.
SettingsTab* SettingsScene::GetTab(Tab tab) const
{
    for (size_t i = 0; i < m_tabKinds.size(); ++i)
        if (m_tabKinds[i] == tab) return m_tabs[i].Get();
    return nullptr;
}

// Follows m_selected, which SelectTab changes once the tab's contents are built, so the entry it
// reads has a button after Build.
Duv::UITextButton* SettingsScene::GetOkButton() const { return m_contents[m_selected].ok.Get(); }

// Kinds run from 0 to 3: single player, async, live, hotseat. Any other number gives null.
Duv::UIDropdown* SettingsScene::GetReplayDropdown(int kind) const
{
    return kind >= 0 && kind < 4 ? m_replay[kind].Get() : nullptr;
}

// x and y are the centre of the text, not its corner. The returned pointer is borrowed: the parent
// holds the text, and callers use it to place the next control below.
Duv::UITextArea* SettingsScene::AddText(Duv::Component* parent, const char* key, float x, float y, float w, float h)
{
    auto* text = new Duv::UITextArea(LocalizedText(key).CStr(), Duv::UITextArea::kFitShrinkText, kLabelFontName);
    text->SetTextColorRGBA(51, 29, 11, 255);
    text->SetSize(w, h);
    text->SetByCenter(true);
    text->SetPosition(x, y);
    parent->AddChild(text);
    return text;
}

void SettingsScene::HideAllTabs()
{
    for (auto& tab : m_tabs) tab->SetSelected(false);
    for (Content& content : m_contents) {
        if (content.area) content.area->SetVisible(false);
        if (content.ok) content.ok->SetVisible(false);
    }
}

// Shows one tab, building it on the first visit; the builders return early or merely reselect when
// the contents exist. The order matters: everything is hidden, the contents are made, m_selected
// changes, and the controls take their stored values before they become visible. An unknown value
// returns with all tabs hidden and m_selected unchanged.
void SettingsScene::SelectTab(Tab tab)
{
    HideAllTabs();
    if (SettingsTab* shown = GetTab(tab)) shown->SetSelected(true);
    switch (tab) {
    case kTabSounds: BuildSounds(); break;
    case kTabLanguage: BuildLanguage(); break;
    case kTabReplay: BuildReplay(); break;
    case kTabGraphics: BuildGraphics(); break;
    default: return;
    }
    m_selected = tab;
    RefreshControls();
    m_contents[tab].area->SetVisible(true);
    m_contents[tab].ok->SetVisible(true);
    // Build selects the first tab before the window is shown; the key must not be taken then, so
    // SetShown binds it later.
    if (m_shown) BindConfirmKey();
}

void SettingsScene::BindConfirmKey()
{
    // Enter is the shown tab's ok.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager(); hotkeys && m_contents[m_selected].ok)
        hotkeys->BindHotkeyTap("confirm", m_contents[m_selected].ok.Get(), this);
}

void SettingsScene::ReleaseConfirmKey()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys) return;
    // Each tab visited while shown has had its ok bound, so every existing button is taken off,
    // not just the current one.
    for (Content& content : m_contents)
        if (content.ok) hotkeys->RemoveHotkeyTarget(content.ok.Get());
}

void SettingsScene::ShowSoundsTab() { SelectTab(kTabSounds); }
// Besides showing the tab, this asks for the list of packs and starts listening for its events.
// OnEvent and SetShown come through here rather than through SelectTab, which would show the tab
// without asking.
void SettingsScene::ShowLanguageTab()
{
    if (!m_fromMainMenu) return;
    SelectTab(kTabLanguage);
    if (Duv::LanguageDownloader* downloader = Downloader()) {
        downloader->RequestList();
        // Stays true once a request has been seen pending. Update needs it to tell a request that
        // ended without a list from one that was not made.
        m_languageListAsked = downloader->IsListPending() || m_languageListAsked;
        // The listener is registered once, however often the tab is opened.
        if (!m_listeningToLanguages) downloader->AddListener(this);
        m_listeningToLanguages = true;
    }
    // Seen: neither the tab nor the menu points at it any more.
    SetLanguageBadge(false);
}
void SettingsScene::ShowReplaySpeedTab() { SelectTab(kTabReplay); }
void SettingsScene::ShowGraphicsTab() { SelectTab(kTabGraphics); }

// Makes the parts all tabs share: the area under the tab buttons, an inner panel centred in it and
// the ok button. A negative innerHeight takes the area's full height. The caller fills the inner
// panel, and SelectTab shows and hides area and button together.
SettingsScene::Content& SettingsScene::BuildFrame(Tab tab, float innerHeight)
{
    Content& content = m_contents[tab];
    const float W = m_window->GetWidth(), H = m_window->GetHeight();
    const float top = ScaledBottom(m_tabs.front().Get());
    content.area = new Duv::Area(Duv::kBackgroundNone);
    // The area ends 220 above the window's bottom. The button, 120 high and centred 100 above the
    // bottom, reaches up to 160, which leaves 60 between them.
    content.area->SetSize(W - 60, H - top - 220);
    content.area->SetPosition((W - (W - 60)) / 2, top);
    m_window->AddChild(content.area);
    const float areaHeight = content.area->GetHeight();
    content.inner = new Duv::Component();
    content.inner->SetSize(content.area->GetWidth(), innerHeight < 0 ? areaHeight : innerHeight);
    // A low area shrinks its contents instead of cutting them off: 300 high gives a scale of 0.75.
    if (areaHeight < 400) content.inner->SetScale(areaHeight / 400, areaHeight / 400);
    content.area->AddChild(content.inner);
    content.inner->CenterHorizontally();
    content.inner->CenterVertically();
    content.ok = new Duv::UITextButton(LocalizedText("ok").CStr(), "common/ButtonAction1.png", Duv::UITextArea::kFitNone,
                                       kLabelFontName);
    content.ok->SetSize(400, 120);
    // A light caption on the dark action button.
    content.ok->SetTextColor(Duv::Color4{236, 221, 192, 255}.Pack());
    content.ok->SetByCenter(true);
    content.ok->SetPosition(W / 2, H - 60 - 40);
    content.ok->AddListener(Duv::kUIButtonEvent, this);
    m_window->AddChild(content.ok);
    return content;
}

// One dark layer as large as the screen serves all the drop-downs and is made with the first of
// them. It hangs on the root and not on the window, so the window's scaling does not apply to it.
Duv::Area* SettingsScene::ListContainer()
{
    if (!m_listContainer) {
        m_listContainer = new Duv::Area(0, 0, 0, 120);
        m_listContainer->SetSize(m_width, m_height);
        m_listContainer->SetVisible(false);
        m_listContainer->SetDrawLayer(6);
        m_root->AddChild(m_listContainer);
    }
    return m_listContainer.Get();
}

// x and y are the centre of the closed drop-down. Its choices arrive in OnUIEvent, which tells the
// lists apart by comparing the sender with the scene's members, so a new drop-down needs a member
// and a branch there.
Vesk::RefPtr<Duv::UIDropdown> SettingsScene::MakeDropdown(Duv::Component* parent, Duv::UIDropdownAdapter* adapter,
                                                          float x, float y)
{
    // The adapter comes as a bare pointer; this reference keeps it alive until the list has been
    // given it.
    Vesk::RefPtr<Duv::UIDropdownAdapter> hold(adapter);
    Vesk::RefPtr<Duv::UIDropdown> list(new Duv::UIDropdown(1));
    parent->AddChild(list);
    list->SetSize(600, 80);
    // The closed view is the adapter's own wide button.
    list->SetByCenter(true);
    list->SetPosition(x, y);
    list->SetAdapter(adapter);
    list->SetListContainer(ListContainer());
    list->AddListener(Duv::kUIOnSelectEvent, this);
    return list;
}

// Stacks the controls from top to bottom, each placed from the scaled bottom of one above it, so
// moving one shifts those that follow.
void SettingsScene::BuildSounds()
{
    if (m_contents[kTabSounds].area) return;
    Duv::Component* inner = BuildFrame(kTabSounds, 550).inner.Get();
    Duv::Game* game = Duv::Game::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    m_music = new Slider(1400, 0, 100, 2, 0, false);
    m_music->SetByCenter(true);
    // 30 higher than 100, for the room below its caption (see the sound slider).
    m_music->SetPosition(inner->GetWidth() / 2, 70);
    m_music->HideRangeLabels();
    inner->AddChild(m_music);
    // The sliders work in whole percent while the options hold fractions: 0.5 shows as 50, and the
    // handlers divide by 100 on the way back.
    if (options) m_music->SetValue(int(options->GetMusicVolume() * 100.0f));
    auto* musicLabel = AddText(inner, "music_vol", m_music->GetX(), ScaledBottom(m_music.Get()) + 30, 800, 50);
    m_sounds = new Slider(1400, 0, 100, 1, 0, false);
    m_sounds->SetByCenter(true);
    m_sounds->HideRangeLabels();
    inner->AddChild(m_sounds);
    // Well clear of the music's caption: 20 (and 70) below it, the caption
    // stood midway between the sliders and read as this one's as well.
    m_sounds->SetPosition(inner->GetWidth() / 2, ScaledBottom(musicLabel) + 100);
    if (options) m_sounds->SetValue(int(options->GetSoundVolume() * 100.0f));
    AddText(inner, "sound_vol", m_sounds->GetX(), ScaledBottom(m_sounds.Get()) + 30, 800, 50);
    if (m_wide)
        for (Slider* slider : {m_music.Get(), m_sounds.Get()}) slider->SetBubbleSize(125);
    // Measured from the slider and not from its caption: the caption is centred 30 below the
    // slider, so 120 clears it.
    auto* caption = AddText(inner, "setting-notify", m_sounds->GetX(), ScaledBottom(m_sounds.Get()) + 120, 750, 45);
    // The entries' order is the profile's value: loud is 0, decent 1 and none 2.
    m_notification = MakeDropdown(
        inner,
        FullStyleAdapter({{LocalizedText("setting-notify-loud"), LocalizedText("setting-notify-loud-desc")},
                          {LocalizedText("setting-notify-decent"), LocalizedText("setting-notify-decent-desc")},
                          {LocalizedText("setting-notify-none"), ""}})
            .Get(),
        caption->GetX(), ScaledBottom(caption) + 40);
}

// Null when there is no game or no such provider is registered. The reference is dropped on
// return, so callers use the pointer at once and do not store it.
Duv::LanguageDownloader* SettingsScene::Downloader() const
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> found = game ? game->FindDataProvider(Duv::kLanguageDownloaderTypeName) : nullptr;
    return dynamic_cast<Duv::LanguageDownloader*>(found.Get());
}

// Makes a full new set of rows: shipped languages, the title, then either the packs or one status
// row. A list that is present outranks both parameters, and a missing service address outranks
// them too; listFailed is looked at before listPending. Shipped rows go first, so IndexOfId finds
// them before a pack with the same id.
Vesk::RefPtr<LanguagesAdapter> SettingsScene::MakeLanguageRows(bool listPending, bool listFailed)
{
    Vesk::RefPtr<LanguagesAdapter> rows(new LanguagesAdapter());
    for (const Vesk::String& code : m_languageCodes) rows->AddBuiltInLanguage(code, LocalizedText((Vesk::String("language_") + code).CStr()));
    rows->AddTitleRow();
    Duv::LanguageDownloader* downloader = Downloader();
    if (downloader && !downloader->GetLanguages().empty()) {
        for (const auto& entry : downloader->GetLanguages()) rows->AddLanguagePack(entry.Get());
        Duv::Game* game = Duv::Game::Get();
        const Vesk::String current = game && game->GetOptions() ? game->GetOptions()->GetLanguage() : Vesk::String("EN");
        const int32_t index = rows->IndexOfId(current);
        // The invitation to translate appears only while the current language is a shipped one,
        // recognised by its row having no entry. A current language missing from the rows gives no
        // invitation either.
        if (index >= 0 && !rows->GetRow(index).entry) rows->AddExpandRow();
    } else if (Duv::LanguageDownloader::ServiceAddress().IsEmpty()) {
        // Nothing is asked for: saying it is on its way would keep a person waiting.
        rows->AddStatusRow(false, LanguagesAdapter::ListState::kNoService);
    } else if (listFailed) {
        rows->AddStatusRow(false, LanguagesAdapter::ListState::kUnavailable);
    } else {
        // With listPending false, as after a list that arrived empty, the row says that
        // translations are coming, not that they are being downloaded.
        rows->AddStatusRow(listPending);
    }
    return rows;
}

// An id the list does not hold passes -1, which this scene reads elsewhere as no selection.
void SettingsScene::SelectLanguageRow(const Vesk::String& id)
{
    if (m_languageList && m_languages) m_languageList->SetSelectedIndex(m_languages->IndexOfId(id), false);
}

void SettingsScene::BuildLanguage()
{
    // On a later visit the current language is selected again, so a choice left unconfirmed
    // earlier is not taken up by the next ok.
    if (m_contents[kTabLanguage].area) {
        SelectLanguageRow(m_currentLanguage);
        // A language missing from the rows gives -1; the list then scrolls to its first row.
        m_languageList->ScrollToItem(std::max(0, m_languages->IndexOfId(m_currentLanguage)));
        return;
    }
    Duv::Component* inner = BuildFrame(kTabLanguage, 600).inner.Get();
    for (const char* code : kLanguageCodes) {
        const Vesk::String file = Vesk::String("Localization_strings/common_strings_") + code + ".yaml";
        // The codes found are kept in m_languageCodes, from which every later rebuild of the rows
        // takes the shipped languages without looking at the files again.
        if (Vesk::File::Exists(file.CStr())) m_languageCodes.push_back(code);
    }
    m_languageList = new Duv::UIScrollList(0, true, false);
    inner->AddChild(m_languageList);
    m_languageList->SetSize(std::min(1100.0f, inner->GetWidth()), 620);
    m_languageList->SetPosition((inner->GetWidth() - m_languageList->GetWidth()) / 2, 0);
    m_languageList->SetAnchorToStart(false);
    // OnLanguageChosen opens a pack's window on a second tap, so tapping the row already selected
    // must send an event too.
    m_languageList->SetReselectAnnounces(true);
    m_languageList->AddListener(Duv::kUIOnSelectEvent, this);
    // Starts with the list marked as on its way, since ShowLanguageTab asks for it right after
    // this.
    m_languages = MakeLanguageRows(true);
    m_languageList->SetAdapter(m_languages.Get());
    SelectLanguageRow(m_currentLanguage);
    m_languageList->ScrollToItem(std::max(0, m_languages->IndexOfId(m_currentLanguage)));
    m_selectedLanguage = m_currentLanguage;
}

// Builds four pairs of caption and drop-down, one below the other. The order of the labels is the
// index order of m_replay, which RefreshControls and OnUIEvent use to match each list with its
// profile value.
void SettingsScene::BuildReplay()
{
    if (m_contents[kTabReplay].area) return;
    Duv::Component* inner = BuildFrame(kTabReplay, -1).inner.Get();
    const float top = m_wide ? 40 : 90;
    Duv::Component* above = AddText(inner, "settings-caption-replay-speed", inner->GetWidth() / 2, top, 750, 50);
    const char* const labels[] = {"settings-replay-singleplayer", "settings-replay-async", "settings-replay-live",
                                  "settings-replay-hotseat"};
    // The single player's list has its own entries; the three online kinds share one.
    const Vesk::RefPtr<SettingsAdapter> single = FullStyleAdapter(ReplayItems(true));
    const Vesk::RefPtr<SettingsAdapter> online = FullStyleAdapter(ReplayItems(false));
    for (int kind = 0; kind < 4; ++kind) {
        // The first pair stands 50 below the heading, the others 20 below the previous drop-down.
        auto* label = AddText(inner, labels[kind], above->GetX(), ScaledBottom(above) + (kind == 0 ? 50 : 20), 750, 40);
        m_replay[kind] = MakeDropdown(inner, (kind == 0 ? single : online).Get(), label->GetX(), ScaledBottom(label) + 50);
        above = m_replay[kind].Get();
    }
}

void SettingsScene::BuildGraphics()
{
    if (m_contents[kTabGraphics].area) return;
    Duv::Component* inner = BuildFrame(kTabGraphics, 450).inner.Get();
    m_fullscreen = new Duv::UICheckBox("", Duv::UITextArea::kFitNone, nullptr);
    m_fullscreen->SetName("fullscreen");
    m_fullscreen->SetIcons("common/checkbox.png", "common/checkbox_checked.png");
    m_fullscreen->SetSize(100, 100);
    m_fullscreen->SetPosition(300, 80);
    inner->AddChild(m_fullscreen);
    auto* label = AddText(inner, "setting_gr_fullscreen", 0, 0, 800, 50);
    // AddText centres its text; here the text has to start beside the box, so centring is switched
    // off and the position set anew.
    label->SetByCenter(false);
    label->SetPosition(ScaledRight(m_fullscreen.Get()) + 15, m_fullscreen->GetY() - 30);
    m_uiScaleSlider = new Slider(1400, kUIScaleMin, kUIScaleMax, 2, 0, false);
    m_uiScaleSlider->SetByCenter(true);
    m_uiScaleSlider->HideRangeLabels();
    inner->AddChild(m_uiScaleSlider);
    m_uiScaleSlider->SetPosition(inner->GetWidth() / 2, ScaledBottom(m_fullscreen.Get()) + 80);
    Duv::Game* game = Duv::Game::Get();
    // The slider shows the display scale in percent, which is twice the interface scale: 0.5 shows
    // as 100. Rounding keeps a float a hair under a whole number from dropping to the percent
    // below. Without a game it shows 100.
    m_uiScaleSlider->SetValue(int(std::lround((game ? game->GetUIScale() * 2.0f : 1.0f) * 100.0f)));
    auto* scaleLabel =
        AddText(inner, "setting_gr_uiscale", m_uiScaleSlider->GetX(), ScaledBottom(m_uiScaleSlider.Get()) + 30, 800, 50);
    AddText(inner, "setting_gr_warning", scaleLabel->GetX(), ScaledBottom(scaleLabel) + 40, inner->GetWidth() - 40,
            50);
}

// Puts stored values into whichever controls exist. SelectTab calls it after building, so a new
// tab starts from the profile's values. Without a profile the drop-downs keep what they show.
void SettingsScene::RefreshControls()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    // During a game m_currentLanguage keeps what was read from the host when the scene was built
    // or last shown.
    if (m_fromMainMenu && options) m_currentLanguage = options->GetLanguage();
    if (Profile* profile = CurrentProfile()) {
        Select(m_replay[0].Get(), profile->GetTurnReplayAI());
        Select(m_replay[1].Get(), profile->GetTurnReplayAsync());
        Select(m_replay[2].Get(), profile->GetTurnReplayLive());
        Select(m_replay[3].Get(), profile->GetTurnReplayHotseat());
        Select(m_notification.Get(), profile->GetTurnNotification());
    }
    if (m_fullscreen && options) {
        // The window's real mode: the stored wish may not have been granted.
        m_fullscreen->SetChecked(s3eSurfaceIsFullScreen());
        m_fullscreen->UpdateEnabledState();
    }
}

// Applies the graphics tab's choices, which nothing stores before its ok. Without options nothing
// happens.
void SettingsScene::ApplyGraphics()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    if (!options) return;
    if (m_fullscreen) {
        const bool wanted = m_fullscreen->IsChecked();
        // Compared with the window's real mode, so confirming an unchanged box neither switches
        // the mode nor overwrites the old values.
        if (wanted != s3eSurfaceIsFullScreen()) {
            // What the keep-or-revert question goes back to.
            options->SetBool("old_fullscreen", !wanted);
            options->SetInt("old_w_wide", options->GetInt("w_wide", 1024));
            options->SetInt("old_w_height", options->GetInt("w_height", 768));
            options->SetBool("fullscreen", wanted);
            // Saved before the mode changes, so the values to go back to are already stored when
            // the switch happens.
            options->Save();
            host->SetUserResolutionChange(true);
            if (wanted)
                game->ApplyFullscreenMode();
            else
                game->SetWindowed(options->GetInt("w_wide", 1024), options->GetInt("w_height", 768));
        }
    }
    if (m_uiScaleSlider) {
        // A slider at 100 sets display scale 1.0, an interface scale of 0.5. The "uiScale" option
        // holds the display scale, not the result of GetUIScale.
        game->SetDisplayScale(float(m_uiScaleSlider->GetValue()) / 100.0f);
        // Must follow the new scale, which the scenes are then laid out by.
        host->RescaleScenes();
        options->SetFloat("uiScale", float(m_uiScaleSlider->GetValue()) / 100.0f);
        options->Save();
    }
}

// Showing wakes this scene and puts its owner to sleep; hiding does the reverse. openLanguageTab
// counts when showing.
void SettingsScene::SetShown(bool show, bool openLanguageTab)
{
    if (show) {
        Activate();
        m_shown = true;
        m_background->SetVisible(true);
        // Fades in from where the last hide left it (the first showing is opaque already).
        m_window->StopAnimations();
        m_window->SetVisible(true);
        m_window->ApplyChanges();
        m_window->SetAlpha(255);
        m_window->AnimateAllProperties(0.2f, 0, 0);
        // The owner may be gone already; then there is nothing to put to sleep.
        if (Vesk::BaseScene* owner = m_owner.Get()) owner->Deactivate();
        if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("OP");
        m_currentLanguage = ScreenHost::Get() ? ScreenHost::Get()->GetLanguage() : Vesk::String("EN");
        RefreshControls();
        // Each showing points at an update of the current language again
        // until the language tab is looked at.
        if (m_languageBadge) {
            const Duv::LanguageDownloader* downloader = Downloader();
            m_languageBadge->SetNumber(downloader && downloader->IsUpdateAvailable(m_currentLanguage) ? 1 : 0, true);
        }
        // A window left on its language tab goes through ShowLanguageTab again, which asks for the
        // list anew and puts the selection back on the current language.
        if (openLanguageTab || m_selected == kTabLanguage) ShowLanguageTab();
        BindConfirmKey();
        return;
    }
    // Hiding twice would report the closing again and wake the owner a second time.
    if (!m_shown) return;
    m_shown = false;
    // Asleep, its ok must not swallow Enter meant for the screen beneath.
    ReleaseConfirmKey();
    // Kept on the stack, hidden and asleep, with its tab, until shown again.
    m_background->SetVisible(false);
    m_window->StopAnimations();
    m_window->SetAlpha(0);
    m_window->SetVisible(false);
    m_window->ApplyChanges();
    ReportClosed(false);
    Deactivate();
    if (Vesk::BaseScene* owner = m_owner.Get()) owner->Activate();
}

void SettingsScene::OnRemoved()
{
    // Taken off the stack while shown: the owner must not sleep on.
    if (m_shown)
        if (Vesk::BaseScene* owner = m_owner.Get()) owner->Activate();
    Duv::Scene::OnRemoved();
}

// Clearing also takes the mark off the main menu, provided the root scene is that menu; setting it
// touches the tab's badge alone. Without a language tab there is no badge here, and clearing still
// reaches the menu.
void SettingsScene::SetLanguageBadge(bool update)
{
    if (m_languageBadge) m_languageBadge->SetNumber(update ? 1 : 0, true);
    if (update) return;
    Duv::Game* game = Duv::Game::Get();
    if (auto* menu = game ? dynamic_cast<MenuScene1*>(game->GetRootScene()) : nullptr) menu->SetSettingsBadge(0);
}

// Sends the settings as they stand at closing. Values without a control or a profile behind them
// are left out of the report instead of being sent as zero.
void SettingsScene::ReportClosed(bool languageSwitch)
{
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    Duv::Game* game = Duv::Game::Get();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    auto number = [](int value) { return Vesk::String::Format("%d", value); };
    ScreenHost::UsageParams params = {{"Language", host->GetLanguage()}};
    if (m_music) params.emplace_back("M_level", number(m_music->GetValue()));
    if (m_sounds) params.emplace_back("S_level", number(m_sounds->GetValue()));
    if (Profile* profile = CurrentProfile()) {
        params.emplace_back("RS", AnalyticsReporter::ReplaySpeedName(profile->GetTurnReplayAI()));
        params.emplace_back("RA", AnalyticsReporter::ReplaySpeedName(profile->GetTurnReplayAsync()));
        params.emplace_back("RL", AnalyticsReporter::ReplaySpeedName(profile->GetTurnReplayLive()));
        params.emplace_back("RH", AnalyticsReporter::ReplaySpeedName(profile->GetTurnReplayHotseat()));
        params.emplace_back("SN", AnalyticsReporter::TurnNotificationName(profile->GetTurnNotification()));
    }
    // The game's display scale is twice the interface scale.
    if (game) params.emplace_back("UI", Vesk::String::Format("%f", double(game->GetUIScale() * 2.0f)));
    // On a language switch the box itself is read, giving false when the graphics tab was not
    // opened. On a normal closing the stored option counts, with true as the default.
    const bool fullscreen = languageSwitch ? m_fullscreen && m_fullscreen->IsChecked()
                                           : !options || options->GetBool("fullscreen", true);
    params.emplace_back("FS", fullscreen ? "true" : "false");
    host->ReportUsage("OPX", params);
}

// The ok of the sound, language and replay tabs. The volumes are stored first, so they are kept
// when a language switch leaves for the main menu. SwitchLanguage reports the closing itself, so
// hiding the window afterwards would report it twice.
void SettingsScene::Confirm()
{
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    if (m_music) host->SetMusicVolume(float(m_music->GetValue()) / 100.0f, true);
    if (m_sounds) host->SaveSoundVolume(float(m_sounds->GetValue()) / 100.0f, true);
    if (SwitchLanguage()) return;
    SetShown(false, false);
}

// Switches to the selected row's language and returns true, or returns false with nothing changed:
// outside the main menu, before the language tab was built, with no language row selected, or for
// a pack not downloaded yet.
bool SettingsScene::SwitchLanguage()
{
    ScreenHost* host = ScreenHost::Get();
    if (!host || !m_fromMainMenu || !m_languageList || !m_languages) return false;
    const Vesk::String id = m_languages->GetIdAt(m_languageList->GetSelectedIndex());
    // The language in use is normally no switch, but a pack of it that was downloaded again has to
    // be loaded, so m_packRedownloaded lets it through.
    if (id == kUnknownLanguage || (id == host->GetLanguage() && !m_packRedownloaded)) return false;
    const LanguageRow row = m_languages->GetRow(m_languageList->GetSelectedIndex());
    if (row.entry && !row.entry->downloaded) return false;
    if (row.entry)
        for (const auto& [font, offset] : row.entry->GetFonts()) host->AddLanguageFont(id, font, offset);
    host->SetLanguage(id);
    // Comes after SetLanguage, because the report takes the language from the host.
    ReportClosed(true);
    // Every screen is made anew with the new tables.
    host->RequestMainMenu();
    return true;
}

namespace {

// The window for the entry: the kept one refilled, or made (centred over a
// dim layer, hidden at first, told to the scene when it closes).
template <class Popup>
void ShowPopup(Vesk::RefPtr<Popup>& popup, Duv::LanguageEntry* entry, float width, float height,
               Duv::Component* root, Duv::UIListener* scene)
{
    // popup refers to the scene's own member, so a window made here is kept for the next call.
    // Width and height count when it is made; a kept window just gets the new entry.
    if (popup) {
        popup->SetLanguage(entry);
    } else {
        popup = new Popup(entry);
        popup->KeepCentered();
        popup->SetSize(width, height);
        popup->SetDimBackground(0, 0, 0, 150, true);
        // Closed before the scene listens, so this first closing is not taken by OnPopupClosed for
        // a person's answer.
        popup->Close(false);
        popup->AddListener(Duv::kUIWindowCloseEvent, scene);
        root->AddChild(popup);
    }
    popup->Show(true);
}

}  // namespace

void SettingsScene::ShowLangPopup(Duv::LanguageEntry* entry)
{
    ShowPopup(m_langPopup, entry, 0.6f * m_width, 0.6f * m_height, m_root.Get(), this);
}

void SettingsScene::ShowLangDownloadPopup(Duv::LanguageEntry* entry)
{
    ShowPopup(m_langDownloadPopup, entry, 0.5f * m_width, 0.6f * m_height, m_root.Get(), this);
}

// Handles a tap on a row. A shipped language is merely remembered, since the switch waits for ok;
// heading and status rows are ignored, as is a pack being downloaded. Other packs may open their
// window first.
void SettingsScene::OnLanguageChosen()
{
    const LanguageRow row = m_languages->GetRow(m_languageList->GetSelectedIndex());
    if (!row.entry) {
        if (row.IsLanguage()) m_selectedLanguage = row.id;
        return;
    }
    if (row.entry->IsDownloading()) return;
    if (!row.entry->downloaded) {
        ShowLangPopup(row.entry.Get());
        m_selectedLanguage = row.id;
        // The row stays selected while the window is open, because OnPopupClosed finds the pack
        // through the list's selected row.
        SelectLanguageRow(m_selectedLanguage);
        return;
    }
    // An update, or a second tap on the chosen language, shows its window.
    if (row.entry->updated || m_selectedLanguage == row.id) ShowLangPopup(row.entry.Get());
    m_selectedLanguage = row.id;
}

// Decides what follows a closed language window. After the pack's window, a started download opens
// the progress window, a pack still missing returns the selection to the current language, and a
// downloaded one stays selected.
void SettingsScene::OnPopupClosed(Duv::Component* popup)
{
    Duv::Game* game = Duv::Game::Get();
    const Vesk::String current = game && game->GetOptions() ? game->GetOptions()->GetLanguage() : Vesk::String("EN");
    if (popup == m_langPopup.Get() && m_languages) {
        const LanguageRow row = m_languages->GetRow(m_languageList->GetSelectedIndex());
        if (!row.entry) return;
        if (row.entry->IsDownloading())
            ShowLangDownloadPopup(row.entry.Get());
        else if (!row.entry->downloaded)
            SelectLanguageRow(current);
        return;
    }
    if (popup == m_langDownloadPopup.Get() && m_languages) {
        // The rows are told first: a change of the rows drops the selection.
        m_languages->NotifyDataSetChanged();
        SelectLanguageRow(current);
    }
}

// Events are ignored until the language tab has been built, as there are no rows to change before
// that.
void SettingsScene::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*)
{
    if (!event || !m_languages || !m_languageList) return;
    Duv::Game* game = Duv::Game::Get();
    const Vesk::String current = game && game->GetOptions() ? game->GetOptions()->GetLanguage() : Vesk::String("EN");
    if (event->IsKindOf(Duv::kLangListDownloadEventName)) {
        const int32_t selected = m_languageList->GetSelectedIndex();
        // The choice is kept as an id, because the new rows may put the same language at another
        // index.
        m_selectedLanguage = selected >= 0 ? m_languages->GetIdAt(selected) : current;
        m_languages = MakeLanguageRows(false);
        m_languageList->SetAdapter(m_languages.Get());
        // A language missing from the new list falls back to the shipped English row.
        SelectLanguageRow(m_languages->IndexOfId(m_selectedLanguage) >= 0 ? m_selectedLanguage : Vesk::String("EN"));
        const Duv::LanguageDownloader* downloader = Downloader();
        // No mark while the language tab is the selected one. A false result clears the main
        // menu's mark as well.
        SetLanguageBadge(downloader && downloader->IsUpdateAvailable(current) && GetSelectedTab() != kTabLanguage);
        return;
    }
    if (event->IsKindOf(Duv::kLangDownloadedEventName)) {
        if (m_langDownloadPopup && m_langDownloadPopup->IsShown()) m_langDownloadPopup->Close(true);
        m_languages->NotifyDataSetChanged();
        // Closing the progress window puts the selection back on the current language through
        // OnPopupClosed, so the remembered choice is selected again after it.
        SelectLanguageRow(m_selectedLanguage);
        auto* done = static_cast<Duv::LangDownloadedEvent*>(event.Get());
        // Stays true once the current language's pack has been downloaded; without it
        // SwitchLanguage would turn down the same id.
        m_packRedownloaded = m_packRedownloaded || done->id == current;
        return;
    }
    if (event->IsKindOf(Duv::kFlagDownloadedEventName) || event->IsKindOf(Duv::kLangDownloadingEventName)) {
        // A flag or a step of progress changes no row's position, so the index itself can be
        // restored after the notification drops the selection.
        const int32_t selected = m_languageList->GetSelectedIndex();
        m_languages->NotifyDataSetChanged();
        m_languageList->SetSelectedIndex(selected, false);
    }
}

bool SettingsScene::Update(float dtMs)
{
    Duv::Scene::Update(dtMs);
    // A list asked for that ended without one (the service did not answer
    // well): the status row stops saying it is on its way.
    if (m_languages && m_languageList && m_languageListAsked && m_languages->GetCount() > 0) {
        const LanguageRow last = m_languages->GetRow(m_languages->GetCount() - 1);
        const Duv::LanguageDownloader* downloader = Downloader();
        // The status row, when there is one, is the last row. The row made in its place has
        // downloading false, so this test fails from then on and the rows are not rebuilt each
        // frame.
        if (!last.IsLanguage() && last.active && last.downloading && !last.noService && downloader &&
            !downloader->IsListPending()) {
            m_languages = MakeLanguageRows(false, true);
            m_languageList->SetAdapter(m_languages.Get());
            SelectLanguageRow(m_selectedLanguage);
        }
    }
    // Counts down by the frame time: at 16 ms a frame, 1100 ms run out on the 69th update. The
    // volume is read when the sample plays, so the latest slider position is heard.
    if (m_testSoundDelay > 0) {
        m_testSoundDelay -= dtMs;
        if (m_testSoundDelay <= 0) {
            m_testSoundDelay = 0;
            if (m_testSoundPending) {
                m_testSoundPending = false;
                ++m_testSoundsPlayed;
                Duv::Game* game = Duv::Game::Get();
                Vesk::Options* options = game ? game->GetOptions() : nullptr;
                if (s_soundPlayer) s_soundPlayer("SAMPLE_SOUND", options ? options->GetSoundVolume() : 1.0f);
            }
        }
    }
    return true;
}

// Sorts gestures by their sender: first tab buttons and background for taps, then the sliders,
// then the base scene.
bool SettingsScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Duv::Component*>(sender);
    const char* type = event ? event->GetTypeName() : "";
    if (type == Vesk::kTapGestureEvent && component) {
        for (size_t i = 0; i < m_tabs.size(); ++i)
            if (component == m_tabs[i].Get()) {
                // The language tab needs the list request that comes with ShowLanguageTab; the
                // others are simply selected.
                if (m_tabKinds[i] == kTabLanguage)
                    ShowLanguageTab();
                else
                    SelectTab(m_tabKinds[i]);
                return true;
            }
        if (component == m_background.Get()) {
            // A tap outside drops the list's choice; everything else was kept already.
            if (ScreenHost* host = ScreenHost::Get()) m_selectedLanguage = host->GetLanguage();
            SetShown(false, false);
            return true;
        }
    }
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    for (Slider* slider : {m_music.Get(), m_sounds.Get(), m_uiScaleSlider.Get()}) {
        if (!slider || !component || !host) continue;
        // A gesture counts whether it lands on the slider or on its knob, and nothing is stored
        // unless the slider took it.
        if (!((component == slider || component == slider->GetKnob()) && slider->HandleGesture(component, event)))
            continue;
        const float value = float(slider->GetValue()) / 100.0f;
        if (slider == m_music.Get()) {
            host->SetMusicVolume(value, true);
        } else if (slider == m_sounds.Get()) {
            host->SaveSoundVolume(value, true);
            m_testSoundPending = true;
            // A running wait is left to run out; restarting it on each move would keep the sample
            // silent for as long as the slider is dragged.
            if (m_testSoundDelay <= 0) m_testSoundDelay = kTestSoundDelayMs;
        } else {
            // Previewed on this window only until the graphics ok.
            game->SetDisplayScale(value);
            // The window follows half the slider's fraction: 100 gives display scale 1.0,
            // interface scale 0.5 and a window factor of 0.5 * 1.6 = 0.8, before it is fitted to
            // the screen.
            Rescale(game->GetUIScale());
        }
        return true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

bool SettingsScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event->GetTypeName();
    if (type == Duv::kUIButtonEvent) {
        // All three buttons confirm the same way, so a language chosen on its tab is switched to
        // even when ok is pressed on the sound or replay tab.
        for (Tab tab : {kTabSounds, kTabLanguage, kTabReplay})
            if (sender && sender == m_contents[tab].ok.Get()) {
                Confirm();
                return true;
            }
        // Leaves Confirm out: this button applies the graphics settings and does not switch the
        // language.
        if (sender && sender == m_contents[kTabGraphics].ok.Get()) {
            ApplyGraphics();
            SetShown(false, false);
            return true;
        }
    }
    if (type == Duv::kUIWindowCloseEvent && sender &&
        (sender == m_langPopup.Get() || sender == m_langDownloadPopup.Get())) {
        OnPopupClosed(sender);
        return true;
    }
    // Drop-down choices go to the profile at once, without an ok. Without a profile the choice is
    // shown but not stored; the event counts as handled either way.
    if (type == Duv::kUIOnSelectEvent) {
        if (sender == m_languageList.Get()) {
            OnLanguageChosen();
            return true;
        }
        Profile* profile = CurrentProfile();
        auto selected = [](Duv::UIDropdown* list) { return list->GetList()->GetSelectedIndex(); };
        if (profile) {
            if (sender == m_replay[0].Get()) profile->SetTurnReplayAI(selected(m_replay[0].Get()));
            else if (sender == m_replay[1].Get()) profile->SetTurnReplayAsync(selected(m_replay[1].Get()));
            else if (sender == m_replay[2].Get()) profile->SetTurnReplayLive(selected(m_replay[2].Get()));
            else if (sender == m_replay[3].Get()) profile->SetTurnReplayHotseat(selected(m_replay[3].Get()));
            else if (sender == m_notification.Get()) profile->SetTurnNotification(selected(m_notification.Get()));
        }
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

// Closes one layer per press: an open drop-down first, then the pack's window, then the settings.
// While hidden or suspended it returns false, leaving the press to others. Leaving this way does
// not switch the language.
bool SettingsScene::OnBackPressed()
{
    if (!m_shown || IsSuspended()) return false;
    for (Duv::UIDropdown* list :
         {m_notification.Get(), m_replay[0].Get(), m_replay[1].Get(), m_replay[2].Get(), m_replay[3].Get()})
        if (list && list->IsOpen()) {
            list->CloseList();
            return true;
        }
    if (m_langPopup && m_langPopup->IsShown()) {
        m_langPopup->Close(true);
        return true;
    }
    SetShown(false, false);
    return true;
}

}  // namespace Zov
