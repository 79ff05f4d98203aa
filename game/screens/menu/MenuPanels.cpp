// The main menu's corners and side buttons: the settings panel with the
// language flag under it, the tooltip box of the hotkeys, the profiles
// button, the button of the platform's game services and its window, the
// count of online games on the player's turn, and what the menu hears of
// the lobby, the achievements and the language list.
#include <algorithm>
#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "engine/core/Config.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/lobby/LobbyData.h"
#include "framework/services/achievements/Achievements.h"
#include "framework/services/languages/LanguageDownloader.h"
#include "framework/services/social/GameServicesScene.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/ScreenLayout.h"
#include "game/screens/menu/MenuDialogs.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

// The settings corner is never larger than this share of its size.
constexpr float kLargestPanelScale = 0.68f;
// Its touch area reaches this far under it (the flag hangs there).
constexpr float kPanelTouchBelow = 100;
constexpr float kFlagWidth = 109, kFlagHeight = 65;
// The hotkeys' tooltips: dark ink on paper, in from the frame.
constexpr float kTooltipPadding = 13;

Duv::LanguageDownloader* Languages()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> provider =
        game ? game->FindDataProvider(Duv::kLanguageDownloaderTypeName) : nullptr;
    return provider ? static_cast<Duv::LanguageDownloader*>(provider.Get()) : nullptr;
}

Vesk::String CurrentLanguage()
{
    ScreenHost* host = ScreenHost::Get();
    const Vesk::String language = host ? host->GetLanguage() : Vesk::String();
    return language.IsEmpty() ? Vesk::String("EN") : language;
}

// The languages the program ships ("languages" of the game's configuration).
int ShippedLanguageCount()
{
    Duv::Game* game = Duv::Game::Get();
    const Vesk::Config* config = game ? game->GetConfig() : nullptr;
    const Vesk::Config* languages = config && config->IsMapping() ? config->Get("languages") : nullptr;
    return languages && languages->IsSequence() ? languages->GetSize() : 0;
}

}  // namespace

void MenuScene1::LayOutSettingsPanel()
{
    Duv::Component* panel = Find("settingsPanel");
    if (!panel) return;
    // On every page, over the landscape, in the top-right corner.
    if (panel->GetParent() != m_root.Get()) {
        Vesk::RefPtr<Duv::Component> held(panel);
        panel->RemoveFromParent();
        m_root->AddChild(panel);
    }
    Duv::Game* game = Duv::Game::Get();
    float scale = std::min(game ? game->GetUIScale() : 1.0f, kLargestPanelScale);
    // On a small window its buttons keep a size a person sees and hits.
    if (Duv::Component* button = Find("settingsButton"))
        scale = std::max(scale, ScaleForWindowPixels(button->GetWidth(), kSmallestCornerButtonPixels));
    panel->SetScale(scale, scale);
    panel->SetPosition(m_root->GetWidth() - panel->GetWidth() * scale, 0);
    panel->SetExtensionMargins(0, 0, 0, kPanelTouchBelow);
    BuildLanguageFlag(panel);
}

void MenuScene1::BuildLanguageFlag(Duv::Component* panel)
{
    const Vesk::String language = CurrentLanguage();
    Vesk::RefPtr<Duv::UITextButton> flag(new Duv::UITextButton(
        "", (Vesk::String("MenuScene/flag_") + language + ".png").CStr(), Duv::UITextArea::kFitNone, nullptr));
    flag->SetName("languageFlag");
    flag->SetSize(kFlagWidth, kFlagHeight);
    flag->SetByCenter(true);
    flag->SetRotation(-float(M_PI) / 2);
    // Mirrored unless the language's own flag reads the other way round; a
    // downloaded language's entry says which.
    bool mirrored = language != Vesk::String("ZH") && language != Vesk::String("ES");
    Duv::LanguageDownloader* languages = Languages();
    if (languages && languages->HasLanguage(language)) {
        if (Vesk::RefPtr<Duv::LanguageEntry> entry = languages->FindLanguage(language)) mirrored = entry->flipFlag;
        languages->AddListener(this);
        languages->RequestList();
    }
    flag->SetScale(1, mirrored ? -1.0f : 1.0f);
    flag->SetPosition(panel->GetWidth() / 2 + 4, panel->GetHeight() + kFlagHeight / 2 - 6);
    // Under the panel it hangs from.
    flag->SetDrawLayer(panel->GetDrawLayer(0) - 1);
    // A choice only among two languages or more.
    flag->SetVisible(ShippedLanguageCount() >= 2);
    panel->AddChild(flag.Get());
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) hotkeys->AddHotkeyComponent(flag.Get(), this);
    m_languageFlag = flag.Get();
}

void MenuScene1::BuildTooltipBox()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys) return;
    m_tooltip = new Duv::BMLabel(kLabelFontName, 0, 0, TooltipBoxWidth(CurrentLanguage()), 200, "tooltip", false);
    m_tooltip->SetName("tooltip");
    m_tooltip->SetTexture(Duv::LoadImage("common/frames/beige.png"));
    m_tooltip->SetKind(Duv::kBackgroundNinePatch);
    m_tooltip->SetSplits(1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    m_tooltip->SetFontSize(25);
    m_tooltip->SetLineMode(2);
    m_tooltip->SetHAlign(Duv::BMLabel::kAlignCentre);
    m_tooltip->SetVAlign(Duv::BMLabel::kAlignMiddle);
    m_tooltip->SetTextColorRGBA(51, 29, 11, 255);
    hotkeys->SetTooltipLabel(m_tooltip.Get(), kTooltipPadding, kTooltipPadding, kTooltipPadding, kTooltipPadding);
}

void MenuScene1::ReplaceProfilesButton()
{
    Duv::Component* old = Find("profiles");
    if (!old || !old->GetParent() || dynamic_cast<ButtonProfiles*>(old)) return;
    Vesk::RefPtr<ButtonProfiles> button(new ButtonProfiles(LocalizedText("profiles").CStr()));
    button->SetPosition(old->GetX(), old->GetY());
    button->SetSize(old->GetWidth(), old->GetHeight());
    button->SetScale(old->GetScaleX(), old->GetScaleY());
    old->GetParent()->InsertChildBefore(button.Get(), old);
    old->RemoveFromParent();
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) hotkeys->AddHotkeyComponent(button.Get(), this);
}

void MenuScene1::BuildGameServicesButton()
{
    m_gameServicesButton.Reset();
    Duv::Game* game = Duv::Game::Get();
    Duv::Component* profiles = Find("profiles");
    if (!game || !profiles || !profiles->GetParent()) return;
    Duv::GameSocialServices& services = game->GetSocialServices();
    const bool googlePlay = services.Find(Duv::kGooglePlayServicesTypeName) != nullptr;
    if (!googlePlay && !services.Find(kGameCenterTypeName)) return;
    Vesk::RefPtr<Duv::UITextButton> button(new Duv::UITextButton(
        "", googlePlay ? "MenuScene/gp.png" : "MenuScene/gc.png", Duv::UITextArea::kFitNone, nullptr));
    button->SetName("gameServicesButton");
    // Above the profiles button on the profile page.
    const float side = profiles->GetHeight();
    button->SetSize(side, side);
    button->SetPosition(profiles->GetX(), profiles->GetY() - side - 30);
    profiles->GetParent()->AddChild(button.Get());
    m_gameServicesButton = button;
}

void MenuScene1::OpenGameServicesWindow()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!game) return;
    const auto text = [host](const char* key) { return host ? host->CommonText(key) : Vesk::String(key); };
    Duv::GameServicesStyle style;
    style.window = {Duv::kBackgroundNinePatch, 0xFFFFFFFF, "common/frames/fancy_window.png"};
    style.close = {Duv::kBackgroundImage, 0xFFFFFFFF, "common/close_frame.png"};
    style.closeWidth = style.closeHeight = 100;
    style.title = text("gs_title");
    style.titleFont = "#merri";
    style.titleColour = 0xFF0B1D33;
    Duv::GameServicesStyle::ButtonStyle* buttons[] = {&style.signIn, &style.achievements, &style.leaderboard,
                                                     &style.signOut};
    const char* captions[] = {"gs_signin", "gs_achievements", "gs_leaderboard", "gs_signout"};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->image = "common/frames/normal_but.png";
        buttons[i]->imageKind = Duv::kBackgroundNinePatch;
        const float splits[4] = {0.4f, 0.6f, 0.5f, 0.5f};
        std::copy(std::begin(splits), std::end(splits), buttons[i]->splits);
        buttons[i]->caption = text(captions[i]);
        buttons[i]->captionColour = 0xFFBDDAE9;
        buttons[i]->paddingX = 30;
        buttons[i]->paddingY = 50;
        buttons[i]->fontSize = 40;
    }
    // The window in the middle of the screen.
    style.windowX = m_root->GetWidth() / 2;
    const Vesk::Config* config = game->GetConfig();
    const Vesk::String leaderboard =
        config && config->IsMapping() ? config->GetString("leaderboard", "") : Vesk::String();
    style.leaderboardName = leaderboard.IsEmpty() ? Vesk::String("ZOVOnlineRank") : leaderboard;
    game->PushScene(new Duv::GooglePlayScene(style, &game->GetSocialServices()));
}

void MenuScene1::SetOnlineBadge(int count)
{
    m_onlineBadgeCount = std::max(count, 0);
    Duv::UITextButton* online = GetButton("online_game");
    if (!online) return;
    // On the button's lower right corner.
    PlaceBadge(m_onlineBadge, "onlineBadge", online, online->GetWidth() + 10, online->GetHeight(),
               m_onlineBadgeCount);
}

void MenuScene1::ListenToProviders()
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    if (Duv::LobbyData* lobby = game->GetLobbyData()) lobby->AddListener(this);
    if (Duv::Achievements* achievements = game->GetAchievements()) achievements->AddListener(this);
}

void MenuScene1::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider)
{
    if (!event) return;
    Duv::Game* game = Duv::Game::Get();
    if (event->IsKindOf(Duv::kLobbyEventTypeName)) {
        const int32_t type = static_cast<Duv::LobbyEvent*>(event.Get())->type;
        const bool sessions = event->IsKindOf(Duv::kLobbySessionEventTypeName) &&
                              (type == Duv::kLobbySessionAdded || type == Duv::kLobbySessionTurns ||
                               type == Duv::kLobbySessionExpired);
        Duv::LobbyData* lobby = game ? game->GetLobbyData() : nullptr;
        if ((sessions || type == Duv::kLobbyListsReplaced) && lobby) SetOnlineBadge(lobby->CountSessionsOnTurn(-1));
        return;
    }
    if (event->IsKindOf(Duv::kAchievEventTypeName)) {
        RefreshProfileBadges();
        return;
    }
    if (event->IsKindOf(Duv::kLangListDownloadEventName)) {
        auto* languages = dynamic_cast<Duv::LanguageDownloader*>(provider);
        if (!languages) return;
        const Vesk::String language = CurrentLanguage();
        SetSettingsBadge(languages->IsUpdateAvailable(language) ? 1 : 0);
        // The list no longer offers the language: a menu in the one that remains.
        if (!languages->HasLanguage(language))
            if (ScreenHost* host = ScreenHost::Get()) host->RequestMainMenu();
    }
}

}  // namespace Zov
