#pragma once
// The table of every local game the game object starts: the table scene's
// host over the game object (music, sounds, strings, leaving a game) and the
// presenter that makes the table when the session asks for it.
#include <memory>

#include "game/screens/challenges/ChallengePictures.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/scene/GameScene.h"

namespace Zov {

class Game;
class StringTableCardTexts;

class GameTableHost : public TableHost, public PauseHost {
public:
    explicit GameTableHost(Game& game) : m_game(game) {}
    void PlayMusic(int track, bool force) override;
    void PlaySound(const char* name) override;
    Vesk::String GetGameString(const char* key) override;
    // How fast the others' turns are shown ("turn_replay_...") is the
    // current profile's; the rest are the game's options.
    int GetUserSetting(const char* key, int defaultValue) const override;
    void SetUserSetting(const char* key, int value) override;
    void ReportAnalytics(const char* event, const std::vector<std::pair<const char*, Vesk::String>>& params) override;
    void Report(const char* code, const ReportParams& params) override { ReportAnalytics(code, params); }
    void AbandonSinglePlayerGame() override;
    void AbandonOnlineGame() override;
    Vesk::String GetLanguage() const override;
    Vesk::String GetTooltip(const char* key) const override;
    bool ShowsBoardViews() const override { return true; }
    // Edits are offered while the game's value editing is on, in a run with
    // debugging enabled (it has the framework's debug console).
    bool AllowsEditing() const override;
    // The pause menu's toggle of value editing, in debug mode of such a run.
    bool OffersValueEditing() const override;
    bool IsValueEditingEnabled() const override;
    void SetValueEditingEnabled(bool on) override;
    // The pause menu's ways out are the game object's deferred switches.
    PauseHost* GetPauseHost() override { return this; }
    void RequestNavigation(Destination where) override;
    Vesk::String GetRulebookPath() const override;
    // The newest saved game of the profile, lower case; the saved game of
    // the set's challenge in progress (its active challenge).
    Vesk::String GetNewestSave() const override;
    Vesk::String GetChallengeSave(int cardSet) const override;
    float GetUiScale() const override;
    int32_t GetSignedInUserId() const override;
    void ShowFriendsButton() override;
    bool HasFriendsButton() const override;
    void ReportLocalGamePlaying() override;
    void ShowOptions() override;
    void ShowChatLine(Vesk::BaseEvent* chat) override;
    void AddChatNotice(const Vesk::String& text) override;
    void SubmitRankScore(int64_t value) override;
    std::vector<TutorialChapterEntry> GetTutorialChapters() const override;
    int GetCurrentTutorialChapter() const override;
    void StartTutorialChapter(int chapter) override;
    // The lobby's panel, in the pause scene's list of running games.
    Vesk::RefPtr<Duv::SessionDetail> MakeSessionDetail(PauseScene& scene, Duv::LobbyData* lobby,
                                                       Duv::MultiplayerSession* session) override;

private:
    Game& m_game;
    Vesk::RefPtr<Vesk::BaseScene> m_optionsScene;
};

// Installs the table attacher of the game object (and removes it with the object).
class GameTable {
public:
    explicit GameTable(Game& game);
    ~GameTable();
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;
    // The table of the running game, or null before one is made and after
    // it was left.
    GameScene* GetScene() const { return m_launcher.GetScene(); }
    TableHost& GetHost() { return m_host; }

private:
    GameTableHost m_host;
    std::unique_ptr<StringTableCardTexts> m_cardTexts;
    GameTableLauncher m_launcher{&m_host};
    // The challenges' slots and backgrounds for the end of a challenge and the pause menu.
    ChallengePictures m_challengePictures;
};

}  // namespace Zov
