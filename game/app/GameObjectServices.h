#pragma once
// What a running game reaches of the game object through Zov::GameServices:
// the achievements service of the active profile (progress reported by the
// rules, and the progress collected during a game kept or dropped), the
// challenges' results, the reload of a hot-seat game at a hand-over (the
// saved game loaded in place of the running one at the next frame) with its
// hand-over state, and leaving a finished game. The game object installs one
// while it lives.
#include <memory>
#include <vector>

#include "engine/net/NetMessage.h"
#include "game/session/session/GameServices.h"

namespace Duv {
class Achievements;
}

namespace Zov {

class GameObjectServices : public GameServices {
public:
    GameObjectServices();
    ~GameObjectServices() override;

    void IncrementAchievement(const char* name) override;
    void AdvanceAchievementOnce(const char* name, const Vesk::String& parameter) override;
    void ReportAchievementValue(const char* name, int value) override;
    void ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount) override;
    void CommitAchievementProgress(bool discard) override;

    // Finished games go to the current profile's statistics.
    bool HasStatisticsStore() const override;
    void RecordFinishedGame(GameSession& session, const std::vector<Player*>& finalOrder,
                            const Vesk::String& traceText) override;

    // Challenge results go to the challenges store of the current profile.
    int GetChallengeMargin(int cardSet, const Vesk::String& scenario) const override;
    void StoreChallengeMargin(int cardSet, const Vesk::String& scenario, int margin) override;
    void OnChallengeImproved(int cardSet, const Vesk::String& scenario) override;

    // Asked while the running session handles an event: the load waits for
    // the next frame, when nothing of the session is on the stack any more.
    void LoadSavedGame(const Vesk::String& name) override;
    // The current profile counts the games won and lost, and asks for a
    // rating after a won game when its limits say it is due.
    void RecordGameResult(bool won) override;
    bool ShouldAskForRating() override;
    void ReportGameEnd(GameSession& session, const std::vector<Player*>& finalOrder, int challengeMargin) override;
    void DeletePassAndPlayReload() override;
    // The challenge finished for the first time by the last game (the
    // challenges screen reveals it and empties it).
    Vesk::String GetJustWonChallenge() const override { return m_justWon; }
    Vesk::String TakeJustWonChallenge() override
    {
        Vesk::String won = m_justWon;
        m_justWon = Vesk::String();
        return won;
    }

    // A finished game's files take the "_finished" name, so that its save is
    // not offered again; leaving goes where the target says at the game
    // object's next update (the session ends there, outside its own step).
    void MarkSavedGameFinished(GameSession& session) override;

    // The game object's lobby and network client: an online game's result
    // goes to the server (carried over a reconnect) and its answers come back
    // to the listeners by their message type name.
    bool FindLobbySession(int sessionId, bool* finished) const override;
    bool SendNetMessage(ZovFinalizeGameSessionMessage& message) override;
    void RegisterNetListener(const char* typeName, NetMessageListener* listener, int priority) override;
    void UnregisterNetListener(NetMessageListener* listener) override;
    bool IsConnected() const override;
    void LeaveGame(LeaveTarget target) override;
    // Kept: the picture goes (back) over the scenes.
    void KeepLoadingScene(bool keep) override;
    void RestoreLoadingScene() override;

private:
    // One game listener as the network client's: the message's type name
    // and its data tree.
    class NetListener : public Vesk::NetMessageListener {
    public:
        explicit NetListener(Zov::NetMessageListener* listener) : target(listener) {}
        bool OnNetMessage(Vesk::NetMessage* message) override;
        Zov::NetMessageListener* target;
    };
    static Duv::Achievements* Service();
    std::vector<std::unique_ptr<NetListener>> m_netListeners;
    GameServices* m_previous = nullptr;
    Vesk::String m_justWon;
    bool m_firstFinish = false;
};

}  // namespace Zov
