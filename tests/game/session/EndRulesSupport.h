#pragma once
// The end-of-game and scenario rules over a real session: game services that
// record what they were asked, civil cards made on the spot, and small
// helpers that put cards on a board or read the log and the trace.
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/player/Player.h"
#include "game/session/online/FinalizeMessage.h"
#include "game/session/session/GameServices.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {

// Every request of the session, in order, as a short text.
class RecordingServices : public Zov::NullGameServices {
public:
    RecordingServices() { m_previous = Zov::SetGameServices(this); }
    ~RecordingServices() override { Zov::SetGameServices(m_previous); }

    void IncrementAchievement(const char* name) override { Note(std::string("inc ") + name); }
    void AdvanceAchievementOnce(const char* name, const Vesk::String& parameter) override
    {
        Note(std::string("once ") + name + " " + parameter.CStr());
    }
    void ReportAchievementValue(const char* name, int value) override
    {
        Note(std::string("value ") + name + " " + std::to_string(value));
    }
    bool HasStatisticsStore() const override { return statistics; }
    void RecordFinishedGame(Zov::GameSession&, const std::vector<Zov::Player*>& order,
                            const Vesk::String& trace) override
    {
        Note("statistics " + std::to_string(order.size()));
        traceText = trace.CStr();
    }
    void ReportGameEnd(Zov::GameSession&, const std::vector<Zov::Player*>& order, int margin) override
    {
        Note("analytics " + std::to_string(order.size()) + " " + std::to_string(margin));
    }
    void RecordGameResult(bool won) override { Note(won ? "won" : "lost"); }
    bool ShouldAskForRating() override { return askForRating > 0 && askForRating--; }
    int GetChallengeMargin(int cardSet, const Vesk::String& scenario) const override { return storedMargin; }
    void StoreChallengeMargin(int cardSet, const Vesk::String& scenario, int margin) override
    {
        Note("store " + std::string(scenario.CStr()) + " " + std::to_string(margin));
        storedMargin = margin;
    }
    void OnChallengeImproved(int cardSet, const Vesk::String& scenario) override
    {
        Note("improved " + std::string(scenario.CStr()));
    }
    bool FindLobbySession(int sessionId, bool* finished) const override
    {
        if (finished) *finished = lobbyFinished;
        return lobbyKnows;
    }
    bool SendNetMessage(Zov::ZovFinalizeGameSessionMessage& message) override
    {
        Note("send");
        sent = &message;
        return connected;
    }
    bool IsConnected() const override { return connected; }
    void RegisterNetListener(const char* typeName, Zov::NetMessageListener* listener, int priority) override
    {
        Note(std::string("listen ") + typeName + " " + std::to_string(priority));
        this->listener = listener;
    }
    void UnregisterNetListener(Zov::NetMessageListener* l) override
    {
        if (listener == l) listener = nullptr;
    }
    void MarkSavedGameFinished(Zov::GameSession&) override { Note("finished"); }
    void DeletePassAndPlayReload() override { Note("delete reload"); }
    void LeaveGame(Zov::LeaveTarget target) override { Note("leave " + std::to_string(int(target))); }

    // The requests that begin with the prefix.
    std::vector<std::string> With(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // The lobby's record of the session: each setting written is noted as
    // "lobby key=value" among the requests.
    class Lobby : public civtest::FakeLobby {
    public:
        explicit Lobby(RecordingServices& services) : m_services(services) {}
        bool HasSession(int32_t) override { return true; }
        void UpdateSessionSetting(int32_t, const char* key, const Vesk::String& value) override
        {
            m_services.Note(std::string("lobby ") + key + "=" + value.CStr());
        }

    private:
        RecordingServices& m_services;
    };

    std::vector<std::string> calls;
    Lobby lobby{*this};
    bool statistics = false;
    int askForRating = 0;
    int storedMargin = -1;
    bool lobbyKnows = false;
    bool lobbyFinished = false;
    // The game server can be reached (the result goes out).
    bool connected = true;
    std::string traceText;
    Vesk::RefPtr<Zov::ZovFinalizeGameSessionMessage> sent;
    Zov::NetMessageListener* listener = nullptr;

private:
    void Note(const std::string& call) { calls.push_back(call); }
    Zov::GameServices* m_previous = nullptr;
};

class EndRulesTest : public SessionTest {
protected:
    EndRulesTest() { services.lobby = &outcome.lobby; }

    // A civil card of a type ("farm", "mine", "lab", "temple", "arena", "inf",
    // "W" wonder, "P" leader, "G" government ...) and age.
    const Zov::CardDefinition* Card(const std::string& id, const char* type, int age, const std::string& extra = "")
    {
        std::ostringstream y;
        y << "{id: " << id << ", age: " << age << ", type: " << type << ", statId: " << ++m_statIds << extra << "}";
        return cards.Civil(y.str());
    }
    // A technology in play on the board with that many workers or units.
    void Develop(int seat, const Zov::CardDefinition* card, int count)
    {
        Zov::PlayerImage& board = Board(seat);
        board.PutCardInPlay(card);
        if (Zov::TechSlot* slot = board.GetTechSlot(card)) slot->count = uint8_t(count);
    }
    Zov::PlayerImage& Board(int seat) { return *P(seat).GetImage(); }
    // The log lines from that index on.
    std::vector<std::string> LogFrom(int first) const
    {
        std::vector<std::string> out;
        const auto& lines = session->GetGameLog().GetLines();
        for (size_t i = size_t(first); i < lines.size(); ++i) out.push_back(lines[i].text.CStr());
        return out;
    }
    int LogCount() const { return session->GetGameLog().GetLineCount(); }
    // The trace lines from that index on.
    std::vector<std::string> TraceFrom(int first) const
    {
        std::vector<std::string> out;
        for (int i = first; i < session->GetTrace().GetLineCount(); ++i)
            out.push_back(session->GetTrace().GetLine(i).CStr());
        return out;
    }
    int TraceCount() const { return session->GetTrace().GetLineCount(); }
    // The trace lines of a key, without their context numbers.
    std::vector<std::string> TraceOf(const std::string& key) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < session->GetTrace().GetLineCount(); ++i) {
            const std::string line = session->GetTrace().GetLine(i).CStr();
            const std::string token = " " + key;
            const size_t at = line.find(token);
            if (at == std::string::npos) continue;
            const size_t end = at + token.size();
            if (end < line.size() && line[end] != ' ') continue;
            // The actor (the fourth context number) stays in front of the key.
            size_t start = 0;
            for (int n = 0; n < 3; ++n) start = line.find(' ', start) + 1;
            out.push_back(line.substr(start));
        }
        return out;
    }
    // Gives every seat a plain board: a full yellow bank (nobody discontent).
    void PlainBoards(int players, int version = Zov::kNewestRulesVersion)
    {
        SetUpGame(players, version);
        for (int seat = 0; seat < players; ++seat) Board(seat).yellowBank = 18;
        session->SetTurnPlayer(&P(0));
    }

    RecordingServices outcome;

private:
    int m_statIds = 500;
};

}  // namespace sessiontest
