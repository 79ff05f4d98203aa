#pragma once
// The settings: a window of tabs over the scene that opened it. Sounds
// (music and sound volumes, how a new turn is announced), language (from
// the main menu only), replay speed (how the turns of others are replayed,
// per kind of game) and graphics (full screen, the size of the interface).
// Volumes and profile values are kept as they change; the language on an
// ok, the graphics on the graphics tab's ok, after which the game asks
// whether to keep a new window.
#include <vector>

#include "engine/core/DataProvider.h"
#include "framework/app/scenes/Scene.h"
#include "framework/services/languages/LanguageDownloader.h"
#include "framework/ui/lists/DropdownAdapters.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/widgets/UICheckBox.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/settings/LangPopups.h"
#include "game/screens/settings/LanguageList.h"
#include "game/screens/settings/Slider.h"
#include "game/screens/RescalableScene.h"

namespace Duv {
class NotifCircle;
}

namespace Zov {

inline constexpr char kSettingsSceneTypeName[] = "SettingsScene";
inline constexpr char kSettingsTabTypeName[] = "SettingsTab";

// One tab: a caption on a three-part picture with a decor on top; shadows
// at its sides when selected, under it when not.
class SettingsTab : public Duv::Component {
public:
    SettingsTab(const Vesk::String& caption, float scale);
    ~SettingsTab() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kSettingsTabTypeName; }
    void SetSize(float width, float height) override;
    void SetSelected(bool selected);
    bool IsSelected() const;
    Duv::UITextArea* GetCaption() const { return m_caption.Get(); }

private:
    Vesk::RefPtr<Duv::UITextArea> m_caption;
    Vesk::RefPtr<Duv::Area> m_decor;
    Vesk::RefPtr<Duv::Component> m_sideShadows;
    Vesk::RefPtr<Duv::Area> m_rightShadow;
    Vesk::RefPtr<Duv::Area> m_leftShadow;
    Vesk::RefPtr<Duv::Area> m_centreShadow;
    float m_scale;
};

class SettingsScene : public Duv::Scene, public RescalableScene, public Vesk::DataListener {
public:
    enum Tab { kTabSounds = 0, kTabLanguage, kTabReplay, kTabGraphics, kTabs };
    static constexpr int kUIScaleMin = 90;
    static constexpr int kUIScaleMax = 110;

    // fromMainMenu: with the language tab.
    explicit SettingsScene(bool fromMainMenu = true);
    ~SettingsScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kSettingsSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kSettingsSceneTypeName; }
    void Build() override;
    bool Update(float dtMs) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    void OnRemoved() override;
    void Rescale(float uiScale) override;
    // The language downloader's list, installs and flags.
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;

    void ShowSoundsTab();
    void ShowLanguageTab();
    void ShowReplaySpeedTab();
    void ShowGraphicsTab();
    void HideAllTabs();
    // The windows of a community translation, made on first use.
    void ShowLangPopup(Duv::LanguageEntry* entry);
    void ShowLangDownloadPopup(Duv::LanguageEntry* entry);
    // The controls from the options and the current profile.
    void RefreshControls();
    // Full screen as the box says, the interface size as the slider says.
    void ApplyGraphics();
    // Hidden, the scene stays on the stack asleep and keeps its tab; its
    // owner sleeps while it is shown.
    void SetShown(bool show, bool openLanguageTab);
    bool IsShown() const { return m_shown; }
    // Hidden between showings: nothing to draw.
    bool IsHidden() const override { return !m_shown; }
    void SetOwner(Vesk::BaseScene* owner) { m_owner = owner; }

    Tab GetSelectedTab() const { return m_selected; }
    // The tab of that kind, or null (no language tab outside the main menu).
    SettingsTab* GetTab(Tab tab) const;
    Duv::Area* GetWindow() const { return m_window.Get(); }
    Duv::Area* GetBackground() const { return m_background.Get(); }
    Slider* GetMusicSlider() const { return m_music.Get(); }
    Slider* GetSoundSlider() const { return m_sounds.Get(); }
    Slider* GetUIScaleSlider() const { return m_uiScaleSlider.Get(); }
    Duv::UICheckBox* GetFullscreenBox() const { return m_fullscreen.Get(); }
    // The ok button of the selected tab.
    Duv::UITextButton* GetOkButton() const;
    Duv::UIDropdown* GetNotificationDropdown() const { return m_notification.Get(); }
    // 0 single player, 1 asynchronous, 2 live, 3 hot seat.
    Duv::UIDropdown* GetReplayDropdown(int kind) const;
    Duv::UIScrollList* GetLanguageList() const { return m_languageList.Get(); }
    LanguagesAdapter* GetLanguageRows() const { return m_languages.Get(); }
    // On the language tab (main menu only): 1 while the current language has
    // an update to download.
    Duv::NotifCircle* GetLanguageBadge() const { return m_languageBadge.Get(); }
    // The shipped languages the list offers.
    const std::vector<Vesk::String>& GetLanguages() const { return m_languageCodes; }
    const Vesk::String& GetSelectedLanguage() const { return m_selectedLanguage; }
    LangPopup* GetLangPopup() const { return m_langPopup.Get(); }
    LangDownloadPopup* GetLangDownloadPopup() const { return m_langDownloadPopup.Get(); }
    bool IsTestSoundPending() const { return m_testSoundPending; }
    float GetTestSoundDelay() const { return m_testSoundDelay; }
    int GetTestSoundsPlayed() const { return m_testSoundsPlayed; }
    // Plays a named sound at a volume; the game's sounds put theirs in.
    using SoundPlayer = void (*)(const char* name, float volume);
    static void SetSoundPlayer(SoundPlayer player) { s_soundPlayer = player; }

private:
    struct Content {
        Vesk::RefPtr<Duv::Area> area;
        Vesk::RefPtr<Duv::Component> inner;
        Vesk::RefPtr<Duv::UITextButton> ok;
    };
    void SelectTab(Tab tab);
    void BindConfirmKey();
    void ReleaseConfirmKey();
    Content& BuildFrame(Tab tab, float innerHeight);
    Vesk::RefPtr<Duv::UIDropdown> MakeDropdown(Duv::Component* parent, Duv::UIDropdownAdapter* adapter, float x,
                                               float y);
    Duv::Area* ListContainer();
    Duv::UITextArea* AddText(Duv::Component* parent, const char* key, float x, float y, float w, float h);
    void BuildSounds();
    void BuildLanguage();
    void BuildReplay();
    void BuildGraphics();
    void Confirm();
    // True when the ok switched the language (the menu is then made anew).
    bool SwitchLanguage();
    // The usage event of a closing (or a language switch): the values the
    // player leaves the settings with.
    void ReportClosed(bool languageSwitch);
    // The language tab's badge (and, once seen, the main menu's settings badge).
    void SetLanguageBadge(bool update);
    Duv::LanguageDownloader* Downloader() const;
    // New rows from the downloader's list; the status row says whether
    // the list is still on its way.
    // listFailed: the list was asked for and none came.
    Vesk::RefPtr<LanguagesAdapter> MakeLanguageRows(bool listPending, bool listFailed = false);
    void SelectLanguageRow(const Vesk::String& id);
    void OnLanguageChosen();
    void OnPopupClosed(Duv::Component* popup);

    std::vector<Vesk::RefPtr<SettingsTab>> m_tabs;
    std::vector<Tab> m_tabKinds;
    Vesk::RefPtr<Duv::Area> m_background;
    Vesk::RefPtr<Duv::Area> m_window;
    Content m_contents[kTabs];
    Vesk::RefPtr<Slider> m_music;
    Vesk::RefPtr<Slider> m_sounds;
    float m_testSoundDelay = 0;
    bool m_testSoundPending = false;
    int m_testSoundsPlayed = 0;
    Vesk::RefPtr<Duv::UIScrollList> m_languageList;
    Vesk::RefPtr<LanguagesAdapter> m_languages;
    // The translations' list was asked for while the tab was shown.
    bool m_languageListAsked = false;
    std::vector<Vesk::String> m_languageCodes;
    Vesk::RefPtr<LangPopup> m_langPopup;
    Vesk::RefPtr<LangDownloadPopup> m_langDownloadPopup;
    bool m_listeningToLanguages = false;
    Vesk::RefPtr<Duv::NotifCircle> m_languageBadge;
    // An installed pack of the current language: an ok switches to it again.
    bool m_packRedownloaded = false;
    Vesk::RefPtr<Slider> m_uiScaleSlider;
    Vesk::RefPtr<Duv::UICheckBox> m_fullscreen;
    float m_width = 0, m_height = 0;
    bool m_wide = false;
    bool m_fromMainMenu;
    bool m_shown = true;
    Vesk::SoftRef<Vesk::BaseScene> m_owner;
    Vesk::String m_currentLanguage;
    Vesk::String m_selectedLanguage = "unknown";
    Vesk::RefPtr<Duv::UIDropdown> m_replay[4];
    Vesk::RefPtr<Duv::UIDropdown> m_notification;
    Vesk::RefPtr<Duv::Area> m_listContainer;
    Tab m_selected = kTabSounds;
    static inline SoundPlayer s_soundPlayer = nullptr;
};

}  // namespace Zov
