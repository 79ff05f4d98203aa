#pragma once
// The game's menu during a game: a scene over the table for the whole game
// of which mostly its menu button (top right) shows. The button, or Back on
// the table, opens the panel over the lower screen: rules (or a challenge's
// conditions), options, forfeit, resume, back to the menu or the lobby, the
// challenges, another saved game, exit. The panel never switches scenes
// itself: it asks its host for a switch that the game object carries out on
// its next update.
#include <functional>
#include <vector>

#include "engine/core/DataProvider.h"
#include "framework/app/scenes/Scene.h"
#include "game/table/dialogs/TutorialChapters.h"

namespace Duv {
class Area;
class LobbyData;
class LobbyList;
class MultiplayerSession;
class SessionDetail;
class RunningSessionAdapter;
class UIScrollList;
class UIWindow;
}

namespace Zov {

class BaseScene;
class Button;
class ConfirmDialog;
class LoadTutorialDialog;
class LoadingSessionDialog;
class PauseScene;
class PauseRunningAdapter;
class GameScene;
class Label;

extern const char kPauseSceneTypeName[];

// What the pause menu asks of the game object; the defaults do nothing but
// end the frame loop on exit.
class PauseHost {
public:
    enum Destination : int {
        MainMenu = 0,
        OnlineLobby,
        OriginalChallenges,
        ExpansionChallenges,
        MixedChallenges,
        LastSinglePlayerGame,  // the saved game "autosavesingleplayer"
        ChallengeGame,         // the saved challenge in progress
    };
    virtual ~PauseHost();
    virtual void RequestNavigation(Destination where) {}
    virtual void RequestQuit();
    // The settings over the running game (without the language tab).
    virtual void ShowOptions() {}
    // An analytics event of the menu, with its parameters.
    using ReportParams = std::vector<std::pair<const char*, Vesk::String>>;
    virtual void Report(const char* code, const ReportParams& params = {}) {}
    virtual Vesk::String GetRulebookPath() const { return Vesk::String(""); }
    // The newest ".events" file of the profile's saves, lower case, "" for none.
    virtual Vesk::String GetNewestSave() const { return Vesk::String(""); }
    // The saved game of the challenge in progress of the card set ("" for none).
    virtual Vesk::String GetChallengeSave(int cardSet) const { return Vesk::String(""); }
    // The picture of a challenge, or null when the game has none for it.
    virtual Vesk::RefPtr<Duv::Component> MakeChallengePicture(int cardSet, const Vesk::String& scenario);
    virtual float GetUiScale() const { return 1.0f; }
    // The tutorial's chapters in order (the first is chapter 1), open or not
    // yet; the chapter now played (0 for none); a chapter started.
    virtual std::vector<TutorialChapterEntry> GetTutorialChapters() const { return {}; }
    virtual int GetCurrentTutorialChapter() const { return 0; }
    virtual void StartTutorialChapter(int chapter) {}
    // The lobby model while the user has an active online account, else null.
    virtual Duv::LobbyData* GetLobbyData() const;
    // The game's panel of a running session for the list of running games;
    // null leaves the framework's panel.
    virtual Vesk::RefPtr<Duv::SessionDetail> MakeSessionDetail(PauseScene& scene, Duv::LobbyData* lobby,
                                                               Duv::MultiplayerSession* session);
    // The game's value-editing switch: whether the menu offers its toggle
    // (in debug mode), and the switch itself.
    virtual bool OffersValueEditing() const { return false; }
    virtual bool IsValueEditingEnabled() const { return false; }
    virtual void SetValueEditingEnabled(bool on) {}
};

// A panel button: a framed button with an icon and a caption.
struct PauseButton {
    Vesk::RefPtr<Duv::Area> area;
    Vesk::RefPtr<Duv::Area> icon;
    Vesk::RefPtr<Label> caption;
    Vesk::String captionKey;
    Vesk::String iconName;
    bool enabled = true;
};

class PauseScene : public Duv::Scene, public Vesk::DataListener {
public:
    // A string table's text of a key (the key itself without one).
    using TextLookup = std::function<Vesk::String(const char* table, const char* key)>;

    // The table it pauses; a null host does nothing on navigation.
    PauseScene(GameScene& table, PauseHost* host);
    ~PauseScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kPauseSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kPauseSceneTypeName; }
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    // Ends the closing fade.
    bool Update(float dtMs) override;
    // A fading panel is no longer there for the pointer.
    Vesk::GestureAccepter* FindComponentAt(float x, float y, const char* typeName) override;
    // Lobby updates: the badge, the running games list and the current game's item.
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;

    void OpenMenu();
    void CloseMenu();
    void ApplyUiScale(float scale);
    void LayoutButtons();
    void UpdateForfeitButton();
    void ShowExitConfirmation();
    // The challenge's conditions in a local challenge game, else the rulebook.
    void OpenRules(bool conditionsFirst);
    void OpenRulebook();
    void ShowChallengeConditions();
    // The tutorial's chapters under the panel's buttons, the last open one selected.
    void BuildTutorialChaptersList();
    // The question whether to load the chapter selected in the list.
    void OpenTutorialChapterDialog();
    bool IsTutorial() const;
    // The user's other running online games under the panel's buttons.
    void BuildRunningSessionsList();
    // The current online game as a session row on the separator.
    void RefreshCurrentSessionItem();
    // The detail of the running game selected in the list.
    void OpenSessionDetail();
    // The online session's detail could not open a locked session: the
    // notice comes up (the same one brought to the front on a later call).
    void ShowLockedSessionNotice();
    // With the table's log open the version line moves out of the panel onto
    // the scene's root, so it shows with the panel closed; closed, it goes back.
    void ShowVersionLineOutside(bool outside);
    bool IsOnlineSession() const;
    bool CanContinueLastSinglePlayerGame() const;
    bool CanContinueChallengeGame() const;

    void SetTextLookup(TextLookup lookup) { m_text = std::move(lookup); }

    bool IsMenuOpen() const;
    Duv::Area* GetMenuButton() const { return m_menuButton.Get(); }
    Duv::Area* GetBackdrop() const { return m_backdrop.Get(); }
    Duv::Component* GetPanel() const { return m_panel.Get(); }
    const PauseButton& GetOptionsButton() const { return m_options; }
    const PauseButton& GetRulebookButton() const { return m_rulebook; }
    const PauseButton& GetForfeitButton() const { return m_forfeit; }
    const PauseButton& GetResumeButton() const { return m_resume; }
    const PauseButton& GetChallengesButton() const { return m_challenges; }
    const PauseButton& GetLastSinglePlayerButton() const { return m_lastSingle; }
    const PauseButton& GetChallengeGameButton() const { return m_challengeGame; }
    const PauseButton& GetMenuOrLobbyButton() const { return m_menuOrLobby; }
    const PauseButton& GetExitButton() const { return m_exit; }
    // The value-editing toggle of debug mode, null when the menu has none.
    Button* GetEditToggle() const { return m_editToggle.Get(); }
    // Debug mode's switch of whose board a turn shows ("switchPlayerOption").
    Button* GetSwitchPlayerToggle() const { return m_switchPlayerToggle.Get(); }
    // Whether the button is in the panel now (laid out and visible).
    bool IsButtonShown(const PauseButton& button) const;
    bool IsButtonEnabled(const PauseButton& button) const;
    ConfirmDialog* GetExitConfirmation() const { return m_exitConfirmation.Get(); }
    Label* GetCurrentGameLabel() const { return m_currentGame.Get(); }
    Label* GetVersionLine() const { return m_versionLine.Get(); }
    Zov::BaseScene* GetConditionsScene() const { return m_conditions.Get(); }
    const PauseButton& GetConditionsRulebookButton() const { return m_conditionsRulebook; }
    Vesk::BaseScene* GetRulebookScene() const { return m_rulebookScene.Get(); }
    Duv::UIScrollList* GetChaptersList() const { return m_chapters.Get(); }
    LoadTutorialDialog* GetOpenDialog() const { return m_openDialog.Get(); }
    LoadingSessionDialog* GetSessionDialog() const { return m_sessionDialog.Get(); }
    Duv::LobbyList* GetRunningSessionsList() const { return m_running.Get(); }
    Duv::RunningSessionAdapter* GetRunningSessionsAdapter() const;
    Duv::MultiplayerSession* GetCurrentOnlineSession() const { return m_currentOnline.Get(); }
    Duv::Component* GetCurrentSessionItem() const { return m_currentItem.Get(); }
    // The number of other online games waiting for the user (0: badge hidden).
    int GetBadgeCount() const { return m_badgeCount; }
    Duv::Area* GetBadge() const { return m_badge.Get(); }
    Duv::UIWindow* GetLockedSessionNotice() const { return m_lockedNotice.Get(); }

private:
    Vesk::String Text(const char* table, const char* key) const;
    PauseButton MakeButton(const char* table, const char* key, const char* icon, float width, float height);
    void SetCaption(PauseButton& button, const char* table, const char* key);
    void SetIcon(PauseButton& button, const char* icon);
    void PlaceInBox(PauseButton& button, float x, float y);
    void TakeOutOfBox(PauseButton& button);
    void SetButtonEnabled(PauseButton& button, bool enabled);
    bool IsTapOn(const PauseButton& button, Duv::Component* sender) const;
    void HidePanel();
    Vesk::String CurrentGameText() const;
    bool HasScenario() const;
    int GameKind() const;
    int CardSet() const;
    // The tap on a panel button; false for another sender.
    bool OnPanelButton(Duv::Component* sender);
    bool OnExitConfirmation(Duv::Component* sender, Vesk::GestureEvent* event);
    bool OnSessionDialogEvent(Duv::Component* sender, const char* type);
    void UpdateBadge();
    void RefillRunningSessions();
    int32_t CurrentOnlineId() const;

    GameScene* m_table;
    PauseHost* m_host;
    std::unique_ptr<PauseHost> m_ownHost;
    TextLookup m_text;
    Vesk::RefPtr<Duv::Component> m_panel;
    Vesk::RefPtr<Duv::Area> m_backdrop;
    Vesk::RefPtr<Duv::Area> m_darkLayer;
    Vesk::RefPtr<Duv::Area> m_buttonBox;
    PauseButton m_lastSingle, m_challengeGame, m_challenges, m_options, m_rulebook, m_conditionsRulebook, m_forfeit,
        m_resume, m_menuOrLobby, m_exit;
    Vesk::RefPtr<Button> m_editToggle;
    Vesk::RefPtr<Button> m_switchPlayerToggle;
    // Milliseconds left of the panel's closing fade (0: not closing).
    float m_closingMs = 0;
    Vesk::RefPtr<ConfirmDialog> m_exitConfirmation;
    Vesk::RefPtr<Vesk::BaseScene> m_rulebookScene;
    Vesk::RefPtr<Zov::BaseScene> m_conditions;
    Vesk::RefPtr<Duv::Area> m_menuButton;
    Vesk::RefPtr<Duv::Area> m_badge;
    Vesk::RefPtr<Duv::Area> m_separator;
    Vesk::RefPtr<Label> m_currentGame;
    Vesk::RefPtr<Label> m_versionLine;
    bool m_forfeitListening = false;
    Vesk::RefPtr<Duv::UIScrollList> m_chapters;
    Vesk::RefPtr<TutorialChaptersAdapter> m_chaptersAdapter;
    Vesk::RefPtr<LoadTutorialDialog> m_openDialog;
    Vesk::RefPtr<Duv::UIWindow> m_lockedNotice;
    Vesk::RefPtr<Duv::LobbyData> m_lobby;
    Vesk::RefPtr<Duv::LobbyList> m_running;
    Vesk::RefPtr<PauseRunningAdapter> m_runningAdapter;
    Vesk::RefPtr<Duv::RunningSessionAdapter> m_currentAdapter;
    Vesk::RefPtr<Duv::MultiplayerSession> m_currentOnline;
    Vesk::RefPtr<Duv::Component> m_currentItem;
    Vesk::RefPtr<Duv::Area> m_itemHolder;
    Vesk::RefPtr<Label> m_badgeLabel;
    int m_badgeCount = 0;
    Vesk::RefPtr<LoadingSessionDialog> m_sessionDialog;
};

// The conditions text of a challenge: its description paragraphs while the
// keys "sc-<scenario>-desc<i>" last from 0, then its rules paragraphs while
// "sc-<scenario>-rules<i>" do, each set in its colour. The lookup answers
// whether the "challengeStrings" table holds a key and its text.
using ChallengeTextLookup = std::function<bool(const Vesk::String& key, Vesk::String& text)>;
Vesk::String BuildChallengeConditionsText(const Vesk::String& scenario, const ChallengeTextLookup& lookup);

}  // namespace Zov
