/*
 * Runs the pause menu as a scene of its own over the table: a corner button with a badge, and a
 * panel that deactivates the table while it is open. Build creates the widgets once; OpenMenu,
 * CloseMenu and HidePanel switch the panel, whose visibility together with m_closingMs tells if
 * the menu counts as open. LayoutButtons reads the session and the host's saves and places the
 * buttons that apply. Gestures arrive at OnEvent, lobby changes at OnDataEvent. Navigation,
 * quitting and the saves are left to the PauseHost.
 */
#include "game/table/dialogs/PauseScene.h"

#include <algorithm>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/MissingNames.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/SessionRows.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/UIEvent.h"
#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/lists/UIScrollList.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "game/rules/player/Player.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/EndOfGame.h"
#include "game/table/dialogs/ChallengeResultDialog.h"
#include "game/table/dialogs/PauseWindows.h"
#include "game/table/scene/BaseScene.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/Web.h"

namespace Zov {

const char kPauseSceneTypeName[] = "PauseScene";

namespace {

constexpr char kButtonFrame[] = "settings/button.png";
constexpr Duv::Color4 kCaptionColour{232, 220, 192, 255};
constexpr float kWideButton = 850, kNarrowButton = 637.5f, kPauseButtonHeight = 150;
constexpr float kFadeSeconds = 0.4f;
constexpr char kSwitchPlayerOption[] = "switchPlayerOption";
constexpr int32_t kPanelLayer = 4;

void PlayButtonSound()
{
    if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
}

// The conditions window tells the pause scene about its rulebook button.
class ConditionsScene : public Zov::BaseScene {
public:
    ConditionsScene(Vesk::BaseScene* parent, std::function<bool(Duv::Component*)> onTap)
        : Zov::BaseScene(parent), m_onTap(std::move(onTap))
    {
    }
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override
    {
        auto* component = dynamic_cast<Duv::Component*>(sender);
        // The callback sees a tap first, and the base scene gets it if the callback is missing or
        // declines. A sender that is no component is passed on as null, so the callback must
        // accept null.
        if (event && event->IsKindOf(Vesk::kTapGestureEvent) && m_onTap && m_onTap(component)) return true;
        return Zov::BaseScene::OnEvent(sender, event);
    }
    bool OnBackPressed() override
    {
        // With the window already hidden the press is not consumed.
        if (!IsOverlayShown()) return false;
        ShowOverlayWindow(false);
        return true;
    }

private:
    std::function<bool(Duv::Component*)> m_onTap;
};

}  // namespace



// The user's running online games but the one being played.
class PauseRunningAdapter : public Duv::RunningSessionAdapter {
public:
    // Rebuilds the list from nothing, skipping null entries and the session with the excluded id.
    // A null lobby gives an empty list, which is marked valid all the same.
    void Refill(const Duv::LobbyData* lobby, int32_t excluded)
    {
        SessionList sessions;
        if (lobby)
            for (const auto& session : lobby->GetRunningSessions())
                if (session && session->sessionId != excluded) sessions.push_back(session);
        SetSessions(sessions);
        SetValid(true);
    }
};

PauseHost::~PauseHost() = default;

Vesk::RefPtr<Duv::SessionDetail> PauseHost::MakeSessionDetail(PauseScene&, Duv::LobbyData*, Duv::MultiplayerSession*)
{
    return nullptr;
}

// The lobby is handed out just while an online account is active. On null, Build makes no list of
// running games, leaves the badge hidden and does not listen for lobby events.
Duv::LobbyData* PauseHost::GetLobbyData() const
{
    Duv::Game* game = Duv::Game::Get();
    return game && game->GetActiveOnlineAccount() ? game->GetLobbyData() : nullptr;
}

// Null without challenge definitions; the conditions window then leaves the picture out and starts
// its text higher.
Vesk::RefPtr<Duv::Component> PauseHost::MakeChallengePicture(int cardSet, const Vesk::String& scenario)
{
    const ChallengeDefinitions* definitions = GetChallengeDefinitions();
    return definitions ? definitions->MakeCard(cardSet, scenario) : nullptr;
}

void PauseHost::RequestQuit()
{
    if (Vesk::BaseGame* game = Vesk::GetGame()) game->RequestQuit();
}

// Collects numbered lines, first the descriptions and then the rules, each from 0 up to the first
// missing number. With desc0, desc1 and desc3 present it takes two lines, as the gap at 2 ends the
// loop. The lookup must return false for a missing key, or the loop would not end. A null lookup
// leaves both blocks without lines.
Vesk::String BuildChallengeConditionsText(const Vesk::String& scenario, const ChallengeTextLookup& lookup)
{
    Vesk::String text("<br /><div color='a06030'>");
    Vesk::String line;
    for (int i = 0; lookup && lookup(Vesk::String::Format("sc-%s-desc%d", scenario.CStr(), i), line); ++i)
        text += line + "<br /><br />";
    text += "</div><div color='604010'>";
    for (int i = 0; lookup && lookup(Vesk::String::Format("sc-%s-rules%d", scenario.CStr(), i), line); ++i)
        text += line + "<br /><br />";
    text += "<br /><br /></div>";
    return text;
}

PauseScene::PauseScene(GameScene& table, PauseHost* host) : m_table(&table), m_host(host)
{
    // From here on m_host is not null, and the other methods use it without a check. A host passed
    // in is not owned and must outlive the scene, as must the table, which is kept as a plain
    // pointer.
    if (!m_host) {
        m_ownHost = std::make_unique<PauseHost>();
        m_host = m_ownHost.get();
    }
}

PauseScene::~PauseScene()
{
    if (m_running) m_running->RemoveListener(Duv::kUIOnSelectEvent, this);
}

Duv::RunningSessionAdapter* PauseScene::GetRunningSessionsAdapter() const { return m_runningAdapter.Get(); }

Vesk::String PauseScene::Text(const char* table, const char* key) const
{
    // A lookup set in m_text takes the place of the string tables altogether. Otherwise a missing
    // game means a null table for TextOrKey.
    if (m_text) return m_text(table, key);
    Duv::Game* game = Duv::Game::Get();
    return Vesk::TextOrKey(game ? game->GetStringTable(table).Get() : nullptr, key);
}

// Icon and caption are laid out from the height. At 850 by 150 the icon is 120 square and spans 20
// to 140, and the caption starts at 150 and is 680 wide, ending 20 short of the right edge.
PauseButton PauseScene::MakeButton(const char* table, const char* key, const char* icon, float width, float height)
{
    PauseButton button;
    button.area = Duv::Area::CreateThreePatch(kButtonFrame, 0.333333f, 0.666666f);
    button.area->SetSize(width, height);
    button.area->SetByCenter(true);
    button.area->AcceptGesture(Vesk::kTapGestureEvent);
    button.area->SetName(key);
    button.icon = new Duv::Area(Duv::kBackgroundImage);
    button.icon->SetSize(height - 30, height - 30);
    button.icon->SetPosition(20, 15);
    button.area->AddChild(button.icon);
    button.caption = new Label("", height, 0, kStyleBasic, width - height - 20, height);
    // Light captions on the dark settings buttons.
    button.caption->SetTextColor(kCaptionColour);
    button.area->AddChild(button.caption);
    SetCaption(button, table, key);
    SetIcon(button, icon);
    return button;
}

void PauseScene::SetCaption(PauseButton& button, const char* table, const char* key)
{
    button.captionKey = key;
    if (button.caption) button.caption->SetText(Text(table, key).CStr());
}

void PauseScene::SetIcon(PauseButton& button, const char* icon)
{
    // Layout sets the icons each time it runs, so an unchanged name returns before the picture is
    // loaded again.
    if (button.iconName == Vesk::String(icon)) return;
    button.iconName = icon;
    if (button.icon) button.icon->SetTexture(Duv::LoadImage(icon));
}

void PauseScene::Build()
{
    Duv::Scene::Build();
    // Without a root nothing is created, which is why later methods test members such as m_panel
    // and m_buttonBox for null.
    if (!m_root) return;
    // The design size to use when there is no game or no virtual screen.
    float w = 2048, h = 1536;
    if (Vesk::BaseGame* game = Vesk::GetGame())
        if (Vesk::VirtualScreen* screen = game->GetVirtualScreen()) {
            w = float(screen->GetDesignWidth());
            h = float(screen->GetDesignHeight());
        }
    m_root->SetPosition(0, 0);
    m_root->SetSize(w, h);

    m_menuButton = new Duv::Area("GameScene/menu_button.png", Duv::kBackgroundImage);
    m_menuButton->SetName("pause_menu");
    m_menuButton->SetSize(99, 112);
    m_menuButton->AcceptGesture(Vesk::kTapGestureEvent);
    m_root->AddChildAt(m_menuButton, w - 99, 0);
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->AddHotkeyComponent(m_menuButton, this);
        hotkeys->AddFocusTarget(Text("tooltips", "tooltip_pause"), m_menuButton, this, 1000);
    }
    m_badge = new Duv::Area("Friendlist/redcircle.png", Duv::kBackgroundImage);
    m_badge->SetSize(50, 50);
    m_badge->SetByCenter(true);
    // Hidden until UpdateBadge finds a game that waits for the user.
    m_badge->SetVisible(false);
    m_menuButton->AddChildAt(m_badge, 100, 110);
    m_badgeLabel = new Label("", 0, 0, kStyleBasic, 50, 50);
    m_badgeLabel->SetName("pause_badge_count");
    m_badge->AddChild(m_badgeLabel);

    m_panel = new Duv::Component();
    m_panel->SetSize(w, h);
    // The panel starts hidden, so the menu counts as closed until OpenMenu.
    m_panel->SetVisible(false);
    m_root->AddChildAt(m_panel, 0, 0);
    m_backdrop = new Duv::Area(0, 0, 0, 120);
    m_backdrop->SetName("pause_backdrop");
    m_backdrop->SetSize(w, h);
    // The backdrop covers the whole table and takes these gestures itself, and OnEvent then
    // consumes them. A gesture kind left out here would not be held back by it.
    for (const char* gesture : {Vesk::kDragGestureEvent, Vesk::kTouchGestureEvent, Vesk::kSwipeGestureEvent,
                                Vesk::kTapGestureEvent, Vesk::kMouseoverGestureEvent})
        m_backdrop->AcceptGesture(gesture);
    m_panel->AddChildAt(m_backdrop, 0, 0);
    m_darkLayer = new Duv::Area("common/dark_layer.png", Duv::kBackgroundImage);
    m_darkLayer->SetSize(w, 650);
    m_panel->AddChildAt(m_darkLayer, 0, h - 650);
    m_buttonBox = new Duv::Area(Duv::kBackgroundNone);
    // A starting size; LayoutButtons sets the real one from the dark layer and the row height.
    m_buttonBox->SetSize(2550, 600);
    m_buttonBox->SetByCenter(true);
    m_darkLayer->AddChild(m_buttonBox);

    m_options = MakeButton("gameStrings", "pausemenu-options", "common/settings_btn.png", kNarrowButton, kPauseButtonHeight);
    m_rulebook = MakeButton("gameStrings", "pausemenu-rulebook", "settings/rules.png", kNarrowButton, kPauseButtonHeight);
    m_forfeit = MakeButton("gameStrings", GameKind() == GameSession::kSinglePlayer ? "pausemenu-custom-resign"
                                                                                      : "pausemenu-forfeit",
                           "settings/resign.png", kWideButton, kPauseButtonHeight);
    m_resume = MakeButton("gameStrings", "pausemenu-resume", "settings/resume_green.png", kWideButton, kPauseButtonHeight);
    m_challenges =
        MakeButton("gameStrings", "pausemenu-to-challenges", "settings/challenges.png", kWideButton, kPauseButtonHeight);
    m_lastSingle = MakeButton("gameStrings", "pausemenu-to-last-singleplayer", "settings/singleplayer_game.png",
                              kWideButton, kPauseButtonHeight);
    m_challengeGame =
        MakeButton("gameStrings", "pausemenu-to-challenge-game", "settings/chall_game.png", kWideButton, kPauseButtonHeight);
    const bool online = IsOnlineSession();
    m_menuOrLobby = MakeButton("gameStrings", online ? "pausemenu-to-lobby" : "pausemenu-to-menu",
                               online ? "settings/lobby.png" : "settings/main_menu.png", kWideButton, kPauseButtonHeight);
    m_exit = MakeButton("common", "exit_btn", "common/exit_icon.png", kWideButton, kPauseButtonHeight);
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager())
        for (PauseButton* b : {&m_exit, &m_menuOrLobby, &m_challengeGame, &m_lastSingle, &m_challenges, &m_resume,
                               &m_forfeit, &m_rulebook, &m_options})
            hotkeys->AddHotkeyComponent(b->area, this);

    m_separator = Duv::Area::CreateThreePatch("GameScene/PauseMenu/separator.png", 0.48f, 0.52f);
    m_separator->SetSize(w, 370);
    m_separator->SetByCenter(true);
    m_darkLayer->AddChildAt(m_separator, w / 2, 0);

    // The current game's name, in a local game.
    if (!online) {
        m_currentGame = new Label(CurrentGameText().CStr(), 0, 0, kStyleBasic, m_separator->GetWidth() - 280, 110);
        m_currentGame->SetName("current_game");
        m_currentGame->SetByCenter(true);
        // The separator is centred on the dark layer's top edge, so it begins at minus half its
        // height. At 370 the name is centred at -185 + 0.41 * 370 = -33.3, and ApplyUiScale
        // repeats this sum for other heights.
        m_darkLayer->AddChildAt(m_currentGame, w / 2, -m_separator->GetHeight() / 2 + 0.41f * m_separator->GetHeight());
    }

    GameSession& session = m_table->GetSession();
    Vesk::BaseGame* game = Vesk::GetGame();
    const Vesk::String version =
        Vesk::String::Format("Session ID: %i <n /> Session Version: %i <n /> Client Version: %i",
                             int(session.GetSessionId()), int(session.GetVersion()), game ? int(game->GetVersion()) : 0);
    m_versionLine = new Label(version.CStr(), 0, 0, kStyleSmallNote, 800, 35);
    m_versionLine->SetTextColor({150, 150, 150, 115});
    m_panel->AddChildAt(m_versionLine, 10, h - 45);

    // Debug mode's switch of value editing, faint over the dark layer.
    if (m_host->OffersValueEditing()) {
        m_editToggle = new Button("MenuScene/edit.png", "MenuScene/edit_pushed.png");
        m_editToggle->SetName("edit_toggle");
        m_editToggle->SetSize(100, 100);
        m_editToggle->SetAlpha(32);
        m_editToggle->AcceptGesture(Vesk::kTapGestureEvent);
        m_editToggle->SetVisualState(m_host->IsValueEditingEnabled() ? Button::Pressed : Button::Normal);
        m_panel->AddChildAt(m_editToggle, 50, 300);
        // Invisible but there to be tapped, under the edit toggle.
        m_switchPlayerToggle = new Button("MenuScene/switchPlayer.png", "MenuScene/switchPlayer_pushed.png");
        m_switchPlayerToggle->SetName("switch_player_toggle");
        m_switchPlayerToggle->SetSize(100, 100);
        m_switchPlayerToggle->SetAlpha(0);
        m_switchPlayerToggle->AcceptGesture(Vesk::kTapGestureEvent);
        // The stored setting decides the first look; afterwards OnEvent reads the button's look as
        // the current state and writes the setting from it.
        m_switchPlayerToggle->SetVisualState(m_table->GetUserSetting(kSwitchPlayerOption, 0) != 0 ? Button::Pressed
                                                                                                   : Button::Normal);
        m_panel->AddChildAt(m_switchPlayerToggle, 50, 300 + m_editToggle->GetHeight() + 20);
    }

    // Passed to GetItemView as the parent for the current game's row. The row itself is added to
    // the dark layer.
    m_itemHolder = new Duv::Area(Duv::kBackgroundNone);
    m_itemHolder->SetSize(1600.4f, 110);

    // A tutorial lists its chapters where other games list the running online games. m_lobby stays
    // unset then, so the badge and OnDataEvent do nothing.
    if (IsTutorial()) {
        BuildTutorialChaptersList();
    } else if (Duv::LobbyData* lobby = m_host->GetLobbyData()) {
        m_lobby = lobby;
        if (online) m_currentOnline = m_lobby->FindSession(CurrentOnlineId());
        BuildRunningSessionsList();
        m_lobby->AddListener(this);
        UpdateBadge();
    }
    // Comes after the children are added so that it reaches them all. Whatever joins the panel
    // later, such as a dialog or a button placed by LayoutButtons, has to set its own layer.
    m_panel->SetLayersRecursive(kPanelLayer);
    // Also does the first LayoutButtons, so it needs the separator, the button box and the menu
    // button in place.
    ApplyUiScale(m_host->GetUiScale());
}

bool PauseScene::IsTutorial() const
{
    const SessionConfig* config = m_table->GetSession().GetSessionConfig();
    // Either sign is enough: the flag in the configuration, which may be missing, or the session's
    // game kind.
    return (config && config->isTutorial) || GameKind() == GameSession::kTutorial;
}

void PauseScene::BuildTutorialChaptersList()
{
    // Builds the list at most once.
    if (m_chapters || !m_root) return;
    const float w = m_root->GetWidth();
    const float separatorTop = m_darkLayer->GetY() + m_separator->GetY() - m_separator->GetHeight() / 2;
    m_chapters = new Duv::UIScrollList(Duv::UIScrollList::kEdgeNone, true, false);
    m_chapters->SetName("tutorial_chapters");
    // The list runs from 15 to a little below the separator's top. On a height of 1536 the dark
    // layer begins at 886 and the separator at 886 - 185 = 701, so the list is 731 high and ends
    // at 746. The floor of 110 keeps a usable height on a low screen.
    m_chapters->SetSize(0.8f * w, std::max(110.0f, separatorTop + 30));
    // A local copy of the pointer, so that the adapter's callback holds the host and not this
    // scene.
    PauseHost* host = m_host;
    m_chaptersAdapter = new TutorialChaptersAdapter(true, [host] { return host->GetTutorialChapters(); }, 0.8f * w);
    m_chapters->SetAdapter(m_chaptersAdapter);
    m_chapters->AddListener(Duv::kUIOnSelectEvent, this);
    m_panel->AddChildAt(m_chapters, 0.1f * w, 15);
    m_chapters->SetSelectedIndex(m_chaptersAdapter->GetLastOpenInSequence(), false);
}

// The session's id, or -1 in a local game. The list of running games and the badge count both
// leave out the game with this id.
int32_t PauseScene::CurrentOnlineId() const
{
    return IsOnlineSession() ? int32_t(m_table->GetSession().GetSessionId()) : -1;
}

void PauseScene::BuildRunningSessionsList()
{
    // Needs the lobby that Build stores just before the call, and builds the list at most once.
    if (m_running || !m_root || !m_lobby) return;
    const float w = m_root->GetWidth();
    const float separatorTop = m_darkLayer->GetY() + m_separator->GetY() - m_separator->GetHeight() / 2;
    m_running = new Duv::LobbyList(1);
    m_running->SetName("running_sessions");
    m_running->SetSize(0.8f * w, std::max(110.0f, separatorTop + 30));
    m_runningAdapter = new PauseRunningAdapter;
    const Vesk::OnlineAccount* account = m_lobby->GetAccount();
    // Without an account the own user id is -1.
    m_runningAdapter->SetOwnUserId(account ? account->userId : -1);
    m_runningAdapter->Refill(m_lobby.Get(), CurrentOnlineId());
    m_running->SetAdapter(m_runningAdapter);
    m_running->AddListener(Duv::kUIOnSelectEvent, this);
    m_panel->AddChildAt(m_running, 0.1f * w, 15);
}

void PauseScene::RefillRunningSessions()
{
    // There is no adapter in a tutorial or without a lobby, and OpenMenu calls this in those cases
    // too.
    if (!m_runningAdapter) return;
    m_runningAdapter->Refill(m_lobby.Get(), CurrentOnlineId());
    m_runningAdapter->NotifyDataSetChanged();
}

void PauseScene::RefreshCurrentSessionItem()
{
    // m_currentOnline is set just for an online session that the lobby knows, so a local game ends
    // here and keeps its name label instead.
    if (!m_currentOnline || !m_darkLayer) return;
    if (!m_currentAdapter) m_currentAdapter = new Duv::RunningSessionAdapter;
    m_currentAdapter->SetSessions(Duv::SessionAdapter::SessionList{m_currentOnline});
    // Read before the next line overwrites m_currentItem. An existing row is handed to the adapter
    // and refilled in place; just a new one is named, scaled and added to the dark layer below.
    const bool fresh = !m_currentItem;
    m_currentItem = m_currentAdapter->GetItemView(0, m_currentItem.Get(), m_itemHolder.Get(), false);
    if (!fresh || !m_currentItem) return;
    m_currentItem->SetName("current_session");
    m_currentItem->SetByCenter(true);
    m_currentItem->SetScale(8.0f / 7.0f, 8.0f / 7.0f);
    const float top = m_separator->GetY() - m_separator->GetHeight() / 2;
    m_darkLayer->AddChildAt(m_currentItem, m_separator->GetX(), top + 0.41f * m_separator->GetHeight());
    m_currentItem->SetLayersRecursive(kPanelLayer);
}

void PauseScene::UpdateBadge()
{
    if (!m_lobby || !m_badge) return;
    // Counts the games in which it is the user's turn, leaving out the one on the table. At 0 the
    // badge is hidden.
    m_badgeCount = m_lobby->CountSessionsOnTurn(CurrentOnlineId());
    m_badgeLabel->SetRawText(std::to_string(m_badgeCount).c_str());
    m_badge->SetVisible(m_badgeCount > 0);
}

void PauseScene::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider)
{
    if (!m_lobby || provider != m_lobby.Get() || !event || !event->IsKindOf(Duv::kLobbyEventTypeName)) return;
    // The cast rests on the kind check above, which has already turned away other events and other
    // providers.
    const int32_t type = static_cast<Duv::LobbyEvent*>(event.Get())->type;
    // The badge shows with the panel closed, so it follows every count change.
    if (type == Duv::kLobbyListsReplaced ||
        (event->IsKindOf(Duv::kLobbySessionEventTypeName) &&
         (type == Duv::kLobbySessionAdded || type == Duv::kLobbySessionTurns || type == Duv::kLobbySessionExpired)))
        UpdateBadge();
    // With the menu closed the remaining updates are skipped, as OpenMenu refills the list anyway.
    // Requested and replaced lists are still handled.
    if (!IsMenuOpen() && type != Duv::kLobbyListRequested && type != Duv::kLobbyListsReplaced) return;
    if (type == Duv::kLobbyListRequested) {
        // A request just marks the shown list as out of date. The new content comes with the later
        // event that the lists were replaced.
        if (m_runningAdapter) m_runningAdapter->NotifyDataSetInvalidated();
        return;
    }
    if (type == Duv::kLobbyListsReplaced && IsOnlineSession()) {
        // After a replacement the session is looked up again and not kept from the old lists. If
        // it is gone its row is removed, and RefreshCurrentSessionItem below returns early.
        m_currentOnline = m_lobby->FindSession(CurrentOnlineId());
        if (!m_currentOnline && m_currentItem) {
            m_currentItem->RemoveFromParent();
            m_currentItem.Reset();
        }
    }
    // Sessions come and go with any update: the list holds its own copy.
    RefillRunningSessions();
    RefreshCurrentSessionItem();
}

void PauseScene::OpenSessionDetail()
{
    if (!m_running || !m_runningAdapter || !m_panel) return;
    Vesk::RefPtr<Duv::MultiplayerSession> session = m_runningAdapter->GetSession(m_running->GetSelectedIndex());
    // A selection the list no longer holds opens nothing.
    if (!session) return;
    if (m_sessionDialog) {
        // The earlier dialog stops reporting to this scene before it is taken out, so that just
        // the new one's closing is noted.
        m_sessionDialog->RemoveListener(Duv::kUIWindowCloseEvent, this);
        m_sessionDialog->RemoveFromParent();
    }
    m_sessionDialog = new LoadingSessionDialog(*this, m_lobby.Get(), session.Get(),
                                               Text("common", "session_detail_close"), m_host);
    m_sessionDialog->SetName("session_detail_dialog");
    m_sessionDialog->AddListener(Duv::kUIWindowCloseEvent, this);
    m_sessionDialog->SetSize(1000, 900);
    m_sessionDialog->SetDimBackground(100, 100, 100, 100, true);
    m_panel->AddChild(m_sessionDialog);
    // The panel got its layers before this dialog existed, so the dialog sets its own, one above
    // the panel's.
    m_sessionDialog->SetLayersRecursive(kPanelLayer + 1);
    m_sessionDialog->Center();
    m_sessionDialog->Show(true);
    m_host->Report("FSD", {{"id", Vesk::String::Format("%d", session->sessionId)}});
}

// Just reports what the user did with the detail dialog. It returns false on every path and
// OnEvent ignores the result, so the event goes on to the checks that follow.
bool PauseScene::OnSessionDialogEvent(Duv::Component* sender, const char* type)
{
    if (!m_sessionDialog || !sender) return false;
    if (sender == m_sessionDialog.Get() && std::string(type) == Duv::kUIWindowCloseEvent) {
        m_host->Report("FSDN");
        return false;
    }
    if (sender == m_sessionDialog->GetDetail() && std::string(type) == Duv::kOnSendSessionLoadEvent) {
        m_host->Report("FSDY");
        return false;
    }
    return false;
}

void PauseScene::ShowVersionLineOutside(bool outside)
{
    if (!m_versionLine || !m_panel || !m_root) return;
    Duv::Component* from = outside ? static_cast<Duv::Component*>(m_panel.Get()) : m_root.Get();
    Duv::Component* to = outside ? static_cast<Duv::Component*>(m_root.Get()) : m_panel.Get();
    // A line that is not where the move starts is left alone, so a repeated call changes nothing.
    // The panel lies at 0, 0 of the root, so the line keeps its place on the screen.
    if (m_versionLine->GetParent() != from) return;
    Vesk::RefPtr<Label> line = m_versionLine;
    line->RemoveFromParent();
    to->AddChild(line);
}

void PauseScene::ShowLockedSessionNotice()
{
    if (!m_panel || !m_root) return;
    // The notice is built once and then kept. On later calls it is taken out of the panel first,
    // so that adding it again puts it after the children that came in between.
    if (!m_lockedNotice) {
        const float w = m_root->GetWidth() / 2, h = m_root->GetHeight() / 2;
        m_lockedNotice = new Duv::UIWindow(236, 221, 192, 255);
        m_lockedNotice->SetName("locked_session");
        m_lockedNotice->SetSize(w, h);
        m_lockedNotice->SetDimBackground(0, 0, 0, 150, true);
        m_lockedNotice->AddChild(new Label(Text("common", "lobby_locked_session_info").CStr(), 40, 40, kStyleBasic,
                                           w - 80, h - 80));
        m_lockedNotice->SetClosesOnTap(true);
    } else {
        m_lockedNotice->RemoveFromParent();
    }
    m_panel->AddChild(m_lockedNotice);
    m_lockedNotice->SetLayersRecursive(kPanelLayer + 1);
    m_lockedNotice->SetVisible(true);
    m_lockedNotice->Show(true);
}

void PauseScene::OpenTutorialChapterDialog()
{
    // Each choice of a chapter makes a new dialog. Its submit event comes back to OnEvent, which
    // reads the chapter from the list and not from the dialog.
    m_openDialog = new LoadTutorialDialog();
    m_openDialog->SetName("load_tutorial");
    m_openDialog->AddListener(Duv::kUIDialogSubmitEvent, this);
    m_openDialog->SetSize(1000, 600);
    m_openDialog->SetDimBackground(100, 100, 100, 100, true);
    m_panel->AddChild(m_openDialog);
    m_openDialog->SetLayersRecursive(kPanelLayer + 1);
    m_openDialog->Center();
    m_openDialog->Show(true);
}

void PauseScene::ApplyUiScale(float scale)
{
    if (!m_buttonBox) return;
    m_buttonBox->SetScale(scale, scale);
    // Takes over half of the shrinking: a scale of 0.8 gives 1 - 0.2 * 0.5 = 0.9, so the separator
    // becomes 333 high while the button box shrinks to 0.8.
    const float damped = 1 - (1 - scale) * 0.5f;
    m_separator->SetSize(m_separator->GetWidth(), 370 * damped);
    if (m_currentGame) {
        m_currentGame->SetSize(m_currentGame->GetWidth(), 110 * damped);
        // The separator's height has just changed, so the name moves with it to stay 41% down: at
        // 333 that is -166.5 + 136.5 = -30.
        const float top = m_separator->GetY() - m_separator->GetHeight() / 2;
        m_currentGame->SetPosition(m_separator->GetX(), top + 0.41f * m_separator->GetHeight());
    }
    if (m_currentItem) {
        const float top = m_separator->GetY() - m_separator->GetHeight() / 2;
        m_currentItem->SetPosition(m_separator->GetX(), top + 0.41f * m_separator->GetHeight());
    }
    // LayoutButtons asks the host for the scale and does not use this argument, so the two must
    // agree, as they do in the call from Build.
    LayoutButtons();
    m_menuButton->SetScale(damped, damped);
    // The scaled button is moved to stay flush with the right edge: at 0.9 it is 89.1 wide and
    // starts at 1958.9 on a width of 2048.
    m_menuButton->SetPosition(m_root->GetWidth() - damped * m_menuButton->GetWidth(), 0);
}

bool PauseScene::HasScenario() const
{
    const SessionConfig* config = m_table->GetSession().GetSessionConfig();
    return config && !config->scenario.IsEmpty();
}

int PauseScene::GameKind() const { return m_table->GetSession().GetGameKind(); }

int PauseScene::CardSet() const
{
    const SessionConfig* config = m_table->GetSession().GetSessionConfig();
    // The configuration's card set wins; the session's own is used when there is no configuration.
    return config ? config->cardSet : m_table->GetSession().GetCardSet();
}

bool PauseScene::IsOnlineSession() const { return m_table->GetSession().IsOnline(); }

Vesk::String PauseScene::CurrentGameText() const
{
    const SessionConfig* config = m_table->GetSession().GetSessionConfig();
    if (config && config->isTutorial) return Text("common", "tutorial");
    // HasScenario is true just with a configuration, so config can be used here without another
    // test. The tutorial is asked first and the hot seat last, so a scenario played in turns at
    // one device shows the challenge's name.
    if (HasScenario()) {
        const Vesk::String name = Text("challengeStrings", Vesk::String::Format("sc-%s-name", config->scenario.CStr()).CStr());
        return Text("common", "challenges") + ": " + name;
    }
    if (GameKind() == GameSession::kHotSeat) return Text("common", "pass_and_play");
    return Text("common", "custom_game");
}

bool PauseScene::CanContinueLastSinglePlayerGame() const
{
    // Offered from an online game, and just when the newest save is this one; a newer save of
    // another name takes the button away.
    return IsOnlineSession() && m_host->GetNewestSave() == Vesk::String("autosavesingleplayer.events");
}

bool PauseScene::CanContinueChallengeGame() const
{
    if (!IsOnlineSession()) return false;
    const Vesk::String challenge = m_host->GetChallengeSave(CardSet());
    // The host names the challenge save without its ending, while the newest save carries it, so
    // the ending is added before comparing. An empty name means no challenge save and is refused
    // first.
    return !challenge.IsEmpty() && m_host->GetNewestSave() == challenge + ".events";
}

void PauseScene::PlaceInBox(PauseButton& button, float x, float y)
{
    // A button already in the box is just moved. Coming from elsewhere it leaves its old parent
    // first, and its layer is set again below because it was outside the panel when Build set the
    // layers.
    if (button.area->GetParent() != m_buttonBox.Get()) {
        button.area->RemoveFromParent();
        m_buttonBox->AddChild(button.area);
    }
    button.area->SetPosition(x, y);
    button.area->SetVisible(true);
    button.area->SetLayersRecursive(kPanelLayer);
}

void PauseScene::TakeOutOfBox(PauseButton& button)
{
    // The button lives on in its PauseButton and can be placed again by the next layout.
    if (button.area) button.area->RemoveFromParent();
}

bool PauseScene::IsButtonShown(const PauseButton& button) const
{
    // Membership in the box is what marks a button as chosen by the last layout; visibility is
    // asked on top, as the forfeit button can be in the box and hidden.
    return button.area && button.area->GetParent() == m_buttonBox.Get() && button.area->IsVisible();
}

bool PauseScene::IsButtonEnabled(const PauseButton& button) const
{
    return IsButtonShown(button) && button.enabled;
}

void PauseScene::SetButtonEnabled(PauseButton& button, bool enabled)
{
    // A disabled button is drawn at half strength but still receives taps, so the handler has to
    // ask for this flag, as OnPanelButton does for the forfeit button.
    button.enabled = enabled;
    button.area->SetAlpha(enabled ? 255 : 128);
}

void PauseScene::LayoutButtons()
{
    if (!m_buttonBox) return;
    // All nine buttons leave the box first and just those that apply come back, so none remains
    // from a layout made in another state of the game.
    for (PauseButton* b : {&m_resume, &m_challenges, &m_lastSingle, &m_menuOrLobby, &m_challengeGame, &m_forfeit,
                           &m_rulebook, &m_options, &m_exit})
        TakeOutOfBox(*b);
    m_forfeitListening = false;
    const bool lastSingle = CanContinueLastSinglePlayerGame();
    const bool challengeGame = CanContinueChallengeGame();
    // The lower limit keeps the division by uiScale below from reaching zero.
    const float uiScale = std::max(0.1f, m_host->GetUiScale());
    const float W = m_darkLayer->GetWidth(), H = m_darkLayer->GetHeight();
    const float x1 = W / 4, x2 = 3 * W / 4;
    // The distance between rows grows as the buttons shrink. With H = 650 it is 16.25 + 130 - 20 +
    // 20 = 146.25 at scale 1, and 166.25 at scale 0.5, where 20 / uiScale is 40.
    const float row = (H / 5) * 0.5f * 0.25f + H / 5 - 20 + 20 / uiScale;
    const float top = H / 5 + 50;
    m_buttonBox->SetSize(W, 4 * row);
    // Button centres start 75 below the box's top, so the box is raised by 75. With H = 650, top
    // is 180, the unscaled box begins at 105 and the first row is centred at 180.
    m_buttonBox->SetPosition(m_buttonBox->GetWidth() / 2, m_buttonBox->GetHeight() / 2 + top - 75);

    if (HasScenario()) SetCaption(m_rulebook, "gameStrings", "pausemenu-conditions");
    PlaceInBox(m_rulebook, x1, 75);
    PlaceInBox(m_options, x1, row + 75);
    const int kind = GameKind();
    if (!IsTutorial() &&
        (IsOnlineSession() || kind == GameSession::kHotSeat || kind == GameSession::kSinglePlayer)) {
        // Must be set before UpdateForfeitButton, which returns at once without it. A tutorial and
        // other kinds of game leave it false and the button out of the box.
        m_forfeitListening = true;
        PlaceInBox(m_forfeit, x1, 2 * row + 75);
        UpdateForfeitButton();
    }

    GameSession& session = m_table->GetSession();
    // The resume icon takes the local player's colour; without a local player it stays as it was.
    if (Player* local = session.GetLocalGamePlayer())
        SetIcon(m_resume, ("settings/resume_" + local->GetColorName() + ".png").CStr());
    PlaceInBox(m_resume, x2, 75);
    // y walks down the right column, and each optional button takes one row before the exit. For a
    // scenario without a save to continue the order is resume, menu or lobby, challenges, exit.
    float y = row + 75;
    const bool online = IsOnlineSession();
    SetCaption(m_menuOrLobby, "gameStrings", online ? "pausemenu-to-lobby" : "pausemenu-to-menu");
    SetIcon(m_menuOrLobby, online ? "settings/lobby.png" : "settings/main_menu.png");
    PlaceInBox(m_menuOrLobby, x2, y);
    y += row;
    if (HasScenario()) {
        PlaceInBox(m_challenges, x2, y);
        y += row;
    }
    if (lastSingle) {
        PlaceInBox(m_lastSingle, x2, y);
        y += row;
    }
    if (challengeGame) {
        PlaceInBox(m_challengeGame, x2, y);
        y += row;
    }
    PlaceInBox(m_exit, x2, y);
}

void PauseScene::UpdateForfeitButton()
{
    if (!m_forfeitListening || !m_forfeit.area) return;
    GameSession& session = m_table->GetSession();
    const int kind = GameKind();
    // The caption is set back on each call, as an earlier one may have left the text for a removed
    // player, which is chosen again at the end if it still applies.
    SetCaption(m_forfeit, "gameStrings",
               kind == GameSession::kSinglePlayer ? "pausemenu-custom-resign" : "pausemenu-forfeit");
    // A single player game can be resigned at any time, so none of the conditions below apply.
    if (kind == GameSession::kSinglePlayer) {
        m_forfeit.area->SetVisible(true);
        SetButtonEnabled(m_forfeit, true);
        return;
    }
    // Hidden while the table asks or offers the way out itself.
    if (m_table->GetResignConfirmation() || m_table->IsTableMenuShown()) {
        m_forfeit.area->SetVisible(false);
        return;
    }
    Player* local = session.GetLocalGamePlayer();
    if (kind == GameSession::kHotSeat) {
        // At the hot seat the button shows just in the politics phase and while the local player
        // is the one on turn.
        const bool shown = session.IsPoliticsPhase() && local && local == session.GetTurnPlayer();
        m_forfeit.area->SetVisible(shown);
        SetButtonEnabled(m_forfeit, shown);
        return;
    }
    Duv::State* state = session.GetCurrentState();
    // What is left must be an online session that has a state, has not ended and has a local
    // player.
    const bool hidden = !state || state->IsKindOf(kEndOfGameTypeName) || !session.IsOnline() || !local;
    m_forfeit.area->SetVisible(!hidden);
    if (hidden) return;
    const bool removed = session.IsRemovedPlayer(local);
    // A removed player may leave even while the session replays; one still in the game has to wait
    // until the replay is over.
    SetButtonEnabled(m_forfeit, removed || !session.IsReplaying());
    if (removed) SetCaption(m_forfeit, "gameStrings", "pausemenu-stop-watching");
}

// During the closing fade the panel is still visible but m_closingMs is above 0, so the menu
// already counts as closed.
bool PauseScene::IsMenuOpen() const { return m_panel && m_panel->IsVisible() && m_closingMs <= 0; }

void PauseScene::OpenMenu()
{
    if (!m_panel) return;
    // Ends a closing fade that may still be running; otherwise Update would hide the panel again
    // shortly after it was reopened.
    m_closingMs = 0;
    m_table->Deactivate();
    m_panel->SetVisible(true);
    m_panel->SetAlpha(0);
    // Transparency 0 is applied first as the starting state, then 255 is set as the goal the
    // animation runs to. Without this call there would be no start to fade from.
    m_panel->ApplyChanges();
    m_panel->SetAlpha(255);
    m_panel->AnimateChanges(kFadeSeconds, 0, false);
    // The phase, the turn, the saves or the player's standing may have changed since the last
    // layout, so the buttons are chosen anew at each opening.
    LayoutButtons();
    RefillRunningSessions();
    RefreshCurrentSessionItem();
    if (m_chapters && m_chaptersAdapter) {
        m_chaptersAdapter->LoadChapters();
        // Chapters count from 1 and list rows from 0, so chapter 3 selects row 2. A value of 0 or
        // less leaves the selection alone.
        if (const int current = m_host->GetCurrentTutorialChapter(); current > 0)
            m_chapters->SetSelectedIndex(current - 1, false);
    }
    m_host->Report("PMS");
}

// Closes the menu at once, without the fade, and wakes the table. The buttons that lead away from
// the table use it, while CloseMenu is the way back into the game.
void PauseScene::HidePanel()
{
    if (m_panel) m_panel->SetVisible(false);
    m_closingMs = 0;
    m_table->Activate();
}

void PauseScene::CloseMenu()
{
    if (!m_panel) return;
    // The panel fades out from half strength; it leaves the tree's drawing once faded.
    m_panel->SetAlpha(150);
    m_panel->ApplyChanges();
    m_panel->SetAlpha(0);
    m_panel->AnimateChanges(kFadeSeconds, 0, false);
    // 0.4 seconds become 400 milliseconds, which Update counts down. From here on IsMenuOpen is
    // false although the panel is still drawn.
    m_closingMs = kFadeSeconds * 1000;
    // The other players' steps wait their full delay again after the pause.
    m_table->GetSession().RestartOpponentStepTimer();
    m_table->Activate();
    m_host->Report("PMR");
}

Vesk::GestureAccepter* PauseScene::FindComponentAt(float x, float y, const char* typeName)
{
    // While the panel fades out its backdrop would still catch every touch. It is hidden just for
    // the search, so that the table below can be found, and shown again at once so that the fade
    // goes on.
    const bool fading = m_closingMs > 0 && m_panel && m_panel->IsVisible();
    if (fading) m_panel->SetVisible(false);
    Vesk::GestureAccepter* found = Duv::Scene::FindComponentAt(x, y, typeName);
    if (fading) m_panel->SetVisible(true);
    return found;
}

bool PauseScene::Update(float dtMs)
{
    if (m_closingMs > 0) {
        m_closingMs -= dtMs;
        // The panel is hidden once the fade time has run out: at 16 ms a step, 400 ms are used up
        // on the 25th. A closed menu has m_closingMs at 0 and skips this.
        if (m_closingMs <= 0) {
            m_closingMs = 0;
            if (m_panel) m_panel->SetVisible(false);
        }
    }
    return Duv::Scene::Update(dtMs);
}

bool PauseScene::IsTapOn(const PauseButton& button, Duv::Component* sender) const
{
    if (!button.area || !sender || !IsButtonShown(button)) return false;
    // The sender may be the icon or the caption, so the search climbs through the parents until it
    // meets the button's frame.
    for (Duv::Component* c = sender; c; c = c->GetParent())
        if (c == button.area.Get()) return true;
    return false;
}

// Finds the panel button that was tapped and acts on it. It returns true for every button it
// recognises, even if the tap has no effect, and false lets OnEvent try its other cases.
bool PauseScene::OnPanelButton(Duv::Component* sender)
{
    const auto tapped = [&](const PauseButton& b) { return IsTapOn(b, sender); };
    if (tapped(m_resume)) {
        PlayButtonSound();
        CloseMenu();
    } else if (tapped(m_menuOrLobby)) {
        PlayButtonSound();
        // The panel goes and the table wakes before the host is asked to lead away.
        HidePanel();
        m_host->RequestNavigation(IsOnlineSession() ? PauseHost::OnlineLobby : PauseHost::MainMenu);
        m_host->Report("PMS");
    } else if (tapped(m_challenges)) {
        PlayButtonSound();
        HidePanel();
        const int set = CardSet();
        m_host->RequestNavigation(set == 2   ? PauseHost::ExpansionChallenges
                                  : set == 3 ? PauseHost::MixedChallenges
                                             : PauseHost::OriginalChallenges);
        m_host->Report("PMCH");
    } else if (tapped(m_lastSingle)) {
        PlayButtonSound();
        HidePanel();
        m_host->RequestNavigation(PauseHost::LastSinglePlayerGame);
        m_host->Report("PMGS");
    } else if (tapped(m_challengeGame)) {
        PlayButtonSound();
        HidePanel();
        m_host->RequestNavigation(PauseHost::ChallengeGame);
        m_host->Report("PMGCH");
    } else if (tapped(m_options)) {
        PlayButtonSound();
        m_host->ShowOptions();
    } else if (tapped(m_forfeit)) {
        PlayButtonSound();
        // A tap on the dimmed button is consumed and does nothing more than the sound.
        if (!IsButtonEnabled(m_forfeit)) return true;
        GameSession& session = m_table->GetSession();
        Player* local = session.GetLocalGamePlayer();
        const bool removed = local && session.IsRemovedPlayer(local);
        // While the session replays, a live player's tap does nothing.
        if (!removed && session.IsReplaying()) return true;
        // The table asks the question itself, so the menu is closed and the table activated first.
        CloseMenu();
        m_table->ConfirmResign();
    } else if (tapped(m_rulebook)) {
        PlayButtonSound();
        OpenRules(true);
        m_host->Report("PMRL");
    } else if (tapped(m_exit)) {
        PlayButtonSound();
        ShowExitConfirmation();
    } else {
        return false;
    }
    return true;
}

bool PauseScene::OnExitConfirmation(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (!m_exitConfirmation || !m_exitConfirmation->IsShown() || !event) return false;
    // A tap beside the dialog's buttons is not handled here, and GetAnswer is read just after a
    // button took the tap.
    if (!m_exitConfirmation->OnButtonTap(sender, *event)) return false;
    const int answer = m_exitConfirmation->GetAnswer();
    if (answer == ConfirmDialog::Yes) {
        m_host->Report("XDXY");
        m_exitConfirmation->Hide();
        m_host->RequestQuit();
        // After a yes the dialog is dropped, and ShowExitConfirmation would build a new one. After
        // a no it is just hidden and used again.
        m_exitConfirmation->RemoveFromParent();
        m_exitConfirmation.Reset();
        return true;
    }
    if (answer == ConfirmDialog::No) {
        m_host->Report("XDXN");
        m_exitConfirmation->Hide();
        return true;
    }
    return false;
}

bool PauseScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Duv::Component*>(sender);
    const bool tap = event && event->IsKindOf(Vesk::kTapGestureEvent);
    // Works during the closing fade too, as the menu counts as closed then; OpenMenu stops the
    // fade.
    if (tap && component && component == m_menuButton.Get() && !IsMenuOpen()) {
        PlayButtonSound();
        OpenMenu();
        return true;
    }
    // Comes before the panel's buttons, because the menu is still open behind the question.
    if (m_exitConfirmation && m_exitConfirmation->IsShown()) {
        if (OnExitConfirmation(component, event)) return true;
        // The panel's own buttons wait while the question is open.
        return Duv::Scene::OnEvent(sender, event);
    }
    if (tap && IsMenuOpen() && OnPanelButton(component)) return true;
    if (tap && IsMenuOpen() && component && component == m_editToggle.Get()) {
        PlayButtonSound();
        const bool on = !m_host->IsValueEditingEnabled();
        m_host->SetValueEditingEnabled(on);
        m_editToggle->SetVisualState(on ? Button::Pressed : Button::Normal);
        // Editing changes what the table offers, so it is refreshed at once with the new setting.
        m_table->GetSession().RefreshTable();
        return true;
    }
    if (tap && IsMenuOpen() && component && component == m_switchPlayerToggle.Get()) {
        PlayButtonSound();
        const bool on = m_switchPlayerToggle->GetVisualState() != Button::Pressed;
        m_switchPlayerToggle->SetVisualState(on ? Button::Pressed : Button::Normal);
        m_table->SetUserSetting(kSwitchPlayerOption, on ? 1 : 0);
        return true;
    }
    // Not null even without an event, as the comparisons below build a std::string from it and
    // null would be undefined there.
    const char* type = event ? event->GetTypeName() : "";
    if (m_running && component == m_running.Get() && std::string(type) == Duv::kUIOnSelectEvent) {
        PlayButtonSound();
        OpenSessionDetail();
        return true;
    }
    OnSessionDialogEvent(component, type);
    if (m_chapters && component == m_chapters.Get() && std::string(type) == Duv::kUIOnSelectEvent) {
        PlayButtonSound();
        OpenTutorialChapterDialog();
        return true;
    }
    if (m_openDialog && component == m_openDialog.Get() && std::string(type) == Duv::kUIDialogSubmitEvent) {
        if (m_openDialog->IsConfirmed() && m_chapters) {
            // Row 0 is chapter 1. A dialog that was submitted without being confirmed starts
            // nothing, but the event is still consumed.
            const int chapter = m_chapters->GetSelectedIndex() + 1;
            m_host->Report("PMTCXY", {{"id", Vesk::String::Format("%d", chapter)}});
            m_host->StartTutorialChapter(chapter);
        }
        return true;
    }
    // Gestures that fall between the buttons end here and go no further.
    if (component && component == m_backdrop.Get()) return true;
    return Duv::Scene::OnEvent(sender, event);
}

bool PauseScene::OnBackPressed()
{
    // The conditions window lies above the menu, so the first press closes it and the next one the
    // menu. With neither open the press is left to others.
    if (m_conditions && m_conditions->IsOverlayShown()) {
        m_conditions->ShowOverlayWindow(false);
        return true;
    }
    if (IsMenuOpen()) {
        CloseMenu();
        return true;
    }
    return false;
}

void PauseScene::ShowExitConfirmation()
{
    m_host->Report("XD");
    if (!m_exitConfirmation) {
        // Made on first use and kept. Its texts come through Text, so a lookup set in m_text
        // applies to the dialog as well.
        m_exitConfirmation = new ConfirmDialog("exit", 1400, 400, "", false,
                                               [this](const char* key) { return Text("common", key); });
        m_exitConfirmation->SetTextKey("exit_dialog");
        const float s = m_host->GetUiScale();
        m_exitConfirmation->SetScale(s, s);
        m_exitConfirmation->SetPosition(m_root->GetWidth() / 2, m_root->GetHeight() / 2);
        m_root->AddChild(m_exitConfirmation);
        // Two above the panel's layer, so the question also covers the panel's own dialogs, which
        // lie one above it.
        m_exitConfirmation->SetLayersRecursive(kPanelLayer + 2);
    }
    m_exitConfirmation->Show();
    m_exitConfirmation->SetVisible(true);
}

void PauseScene::OpenRules(bool conditionsFirst)
{
    // Conditions are shown just for a scenario played locally; in any other case the rulebook
    // opens.
    if (conditionsFirst && !IsOnlineSession() && HasScenario())
        ShowChallengeConditions();
    else
        OpenRulebook();
}

void PauseScene::OpenRulebook()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    if (!game || !m_root) return;
    const float w = m_root->GetWidth(), h = m_root->GetHeight();
    // Leaves a margin of 100 on each side: on 2048 by 1536 the page is 1848 by 1336.
    Vesk::RefPtr<Web> web(new Web(this, 100, 100, int(w - 200), int(h - 200)));
    m_rulebookScene = web.Get();
    game->PushScene(web);
    m_host->Report("RB");
    web->Open(m_host->GetRulebookPath().CStr());
}

void PauseScene::ShowChallengeConditions()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    const SessionConfig* config = m_table->GetSession().GetSessionConfig();
    if (!game || !config || !m_root) return;
    // The scene of an earlier call is taken from the game first, so that no more than one of them
    // is held at a time.
    if (m_conditions) {
        game->RemoveScene(m_conditions);
        m_conditions.Reset();
    }
    m_conditions = new ConditionsScene(this, [this](Duv::Component* c) {
        if (!IsTapOn(m_conditionsRulebook, c)) return false;
        PlayButtonSound();
        m_conditions->ShowOverlayWindow(false);
        OpenRulebook();
        m_host->Report("PMMRL");
        return true;
    });
    game->PushScene(m_conditions);
    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    const float uiScale = m_host->GetUiScale();
    m_conditions->SetOverlayWindowSize(W - 600, 1000);
    m_conditions->SetOverlayWindowCentered(true);
    m_conditions->SetOverlayWindowPosition(W / 2, H / 2 + 30);
    m_conditions->SetOverlayWindowScale(uiScale);
    Duv::Area* window = m_conditions->GetOverlayContent();
    // The same size as given to SetOverlayWindowSize above; the two must be changed together, as
    // the contents are placed by these values.
    const float ww = W - 600, wh = 1000;
    const Vesk::String& scenario = config->scenario;

    Vesk::RefPtr<Duv::Area> title(Duv::Area::CreateThreePatch("common/title.png", 0.39f, 0.61f));
    title->SetSize(ww - 300, 270);
    title->SetByCenter(true);
    window->AddChildAt(title, ww / 2, 50);
    Vesk::RefPtr<Label> name(new Label(
        Text("challengeStrings", Vesk::String::Format("sc-%s-name", scenario.CStr()).CStr()).CStr(), 0, 0, 10,
        title->GetWidth() - 150, title->GetHeight() / 2 + 15));
    name->SetByCenter(true);
    title->AddChildAt(name, title->GetWidth() / 2, title->GetHeight() / 3);

    // Where the text starts when the host has no picture for the scenario.
    float pictureBottom = 120;
    if (Vesk::RefPtr<Duv::Component> picture = m_host->MakeChallengePicture(CardSet(), scenario)) {
        // Brings the picture to a width of 300: one of 200 by 300 is scaled by 1.5 to a height of
        // 450, so the text starts at 120 + 450 = 570. A picture without width keeps its own scale.
        const float scale = picture->GetWidth() > 0 ? 300 / picture->GetWidth() : 1;
        picture->SetScale(scale, scale);
        picture->SetByCenter(true);
        const float height = picture->GetHeight() * scale;
        window->AddChildAt(picture, ww / 2, height / 2 + 120);
        pictureBottom = 120 + height;
    }

    m_conditionsRulebook =
        MakeButton("gameStrings", "pausemenu-rulebook", "settings/rules.png", kWideButton, kPauseButtonHeight);
    window->AddChildAt(m_conditionsRulebook.area, ww / 2, wh - 75 - 20);

    Duv::Game* duv = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = duv ? duv->GetStringTable("challengeStrings") : nullptr;
    const Vesk::String text = BuildChallengeConditionsText(scenario, [&](const Vesk::String& key, Vesk::String& out) {
        // The key is looked for in the table first, as BuildChallengeConditionsText counts on
        // false to end its loops. Without the table no line is added.
        if (!strings || strings->texts.count(key) == 0) return false;
        out = strings->GetString(key);
        return true;
    });
    const float textTop = pictureBottom;
    // The rulebook button is centred at 905, so its top is at 905 - 75 = 830 and the text area
    // ends 20 above that. With text from 570 it is 240 high; it keeps at least 100 whatever the
    // picture takes.
    const float buttonTop = wh - 95 - kPauseButtonHeight / 2;
    // A long list of conditions scrolls above the rulebook button.
    Vesk::RefPtr<Duv::UIScrollArea> scroll(
        new Duv::UIScrollArea(100, textTop, ww - 200, std::max(100.0f, buttonTop - 20 - textTop)));
    scroll->SetName("conditions_scroll");
    scroll->EnableHorizontalScroll(false);
    Vesk::RefPtr<Label> conditions(new Label(text.CStr(), 0, 0, kStyleBasic, ww - 200, wh));
    conditions->SetName("conditions_text");
    // The text is measured once the label has its width, and a text higher than the window makes
    // the label longer: 1300 of text gives a canvas 1300 high.
    conditions->SetSize(ww - 200, std::max(wh, conditions->GetTextSize().y));
    scroll->AddChild(conditions);
    scroll->SetCanvasSize(ww - 200, conditions->GetHeight());
    scroll->EnableVerticalScroll(conditions->GetHeight() > scroll->GetHeight());
    scroll->SetCanvasPosition(0, 0);
    window->AddChild(scroll);
    // Shown last, when the contents are complete.
    m_conditions->ShowOverlayWindow(true);
}

}  // namespace Zov
