#pragma once
// One computer-only game from a seed: the set-up record made from the seed,
// the seats and their levels; the real opponents on every seat; the null
// presenter; the session run frame by frame until the game is over or a
// frame limit is reached. The game is saved (".events" and set-up record)
// through the session's own saver, started again from those files and
// replayed; the replay must rebuild the same game after every event, and
// end with the same boards, scores, log and trace.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/cards/RulesVersion.h"

#include "game/session/config/SessionConfig.h"

namespace Vesk {
class Config;
}

namespace Zov {

class GameSession;

namespace AI {

class SelfPlayEnvironment;

struct SelfPlaySetup {
    uint32_t seed = 1;
    // One computer level (0 to 2) per seat; two to four seats.
    std::vector<int> levels;
    // The last age played (0 is age A, 3 age III); a lower one makes a short game.
    int lastAge = 3;
    // The rules version the game is played by, and its card set (0 original,
    // 1 rebalanced, 2 expansion, 3 mix).
    int rulesVersion = kNewestRulesVersion;
    int cardSet = 0;
    // 33 ms frames a pass may run, and frames without any decision after
    // which the game counts as stalled.
    int64_t frameLimit = 4000000;
    int64_t stallFrames = 40000;
    // A game past this many failed soft assertions is given up: the
    // opponents retry a refused decision for ever.
    int softAssertLimit = 100;
    // A set-up record of its own (a challenge's, say) played in place of the
    // one made from the seed and levels; every seat must be a computer's.
    SessionConfigRef config;
};

// The set-up record of a computer-only local game.
SessionConfigRef MakeSelfPlayConfig(const SelfPlaySetup& setup);

// One pass over the game: live, or the replay of its saved events.
struct SelfPlayPass {
    bool finished = false;
    int rounds = 0;
    int events = 0;
    int64_t frames = 0;
    double seconds = 0.0;
    int softAsserts = 0;
    // By the seats of the set-up record: culture, or -1 for a player who resigned.
    std::vector<int> scores;
    // Seat numbers of the set-up record, best first.
    std::vector<int> finalOrder;
    std::string boards;
    std::vector<std::string> log;
    std::string trace;
};

struct SelfPlayReport {
    SelfPlaySetup setup;
    SelfPlayPass live;
    SelfPlayPass replay;
    bool replayed = false;
    // Texts of the live game's failed soft assertions.
    std::vector<std::string> softAssertTexts;
    // Soft assertions the opponents' searches raised on their own copies.
    int searchSoftAsserts = 0;
    // The game did not end, stalled, or its files could not be written or read.
    std::vector<std::string> rulesErrors;
    // What the replay did not rebuild; the first entry names the damaged
    // record of a saved list that did not load whole (its number and byte
    // offset), else the first event after which the boards differ.
    std::vector<std::string> replayDifferences;
    // -1 when the boards agreed after every event.
    int firstDifferentEvent = -1;

    bool Passed() const
    {
        return live.softAsserts == 0 && replay.softAsserts == 0 && rulesErrors.empty() && replayDifferences.empty();
    }
};

class SelfPlayGame {
public:
    SelfPlayGame(SelfPlayEnvironment& environment, const SelfPlaySetup& setup);
    ~SelfPlayGame();
    SelfPlayGame(const SelfPlayGame&) = delete;
    SelfPlayGame& operator=(const SelfPlayGame&) = delete;

    // Plays the game live; true when it reached its final results.
    bool Play();
    // Writes name + ".events" and the set-up record name + ".v2" into the
    // environment's save folder.
    bool Save(const std::string& name);
    // A new game from the saved record and events, compared with the live
    // one after every event and at the end; true when nothing differs.
    bool Replay(const std::string& name);

    const SelfPlayReport& GetReport() const { return m_report; }
    // The live game as DescribeGame wrote it after each applied event.
    int GetLiveEventCount() const { return int(m_steps.size()); }
    const std::string& GetLiveBoards(int event) const { return m_steps.at(size_t(event)).boards; }

    class Run;
    struct Step {
        std::string event;
        int sender = -1;
        uint64_t digest = 0;
        std::string boards;
    };

private:
    void Compare(const std::vector<Step>& replayed);

    SelfPlayEnvironment& m_environment;
    SelfPlayReport m_report;
    std::unique_ptr<Run> m_live;
    std::vector<Step> m_steps;
};

// A saved game started again from its files with only its first events
// replayed: the session stands where the live game stood after them, and
// its computer players decide from there.
class SelfPlayPosition {
public:
    SelfPlayPosition(SelfPlayEnvironment& environment, const std::string& name, int events);
    ~SelfPlayPosition();
    SelfPlayPosition(const SelfPlayPosition&) = delete;
    SelfPlayPosition& operator=(const SelfPlayPosition&) = delete;

    // False when the files could not be read, the replay did not end or
    // the game was over after those events.
    bool IsReady() const { return m_ready; }
    GameSession& GetSession();
    // The events in the saved file (0 when it could not be read).
    int GetSavedEvents() const { return m_savedEvents; }

    // The computer player's profiler categories (Expand ... Total).
    static constexpr int kProfilerCategories = 17;
    // What a frame of a decision cost: processor time of the whole frame, of
    // the session's update (where the computer decides) and of the posted
    // events' application, and the search's own timings by profiler category
    // (whole milliseconds).
    struct FrameCost {
        double cpuMs = 0.0;
        double updateCpuMs = 0.0;
        double drainCpuMs = 0.0;
        int64_t searchMs[kProfilerCategories] = {};
    };
    // One decision of the computer player the game waits for, in frames of
    // 33 ms, each timed.
    struct Decision {
        bool made = false;
        int slices = 0;
        double totalMs = 0.0;
        double longestSliceMs = 0.0;
        // The same in processor time of the frame's thread
        double longestSliceCpuMs = 0.0;
        // Frames longer than the 33 ms frame itself.
        int slicesOverFrame = 0;
        // The deciding search's root visits (one evaluation each) when it
        // ended, and the most search nodes alive at once.
        int visits = 0;
        int peakNodes = 0;
        // Where the game stood before it, and the event it posted.
        std::string where;
        std::string event;
        std::vector<FrameCost> frames;
    };
    Decision RunDecision(int64_t frameLimit);

private:
    std::vector<SelfPlayGame::Step> m_steps;
    std::unique_ptr<SelfPlayGame::Run> m_run;
    int m_savedEvents = 0;
    bool m_ready = false;
};

// A live game as the server describes it (the data of its session message),
// started as the game object starts an online game, caught up with the
// events the description lists, then run for up to frameLimit frames. The
// seat of the user signedInUser is the local player's (0: none is). A
// description that reports an error starts nothing, as in the game.
struct SelfPlayServerGame {
    bool started = false;
    int seats = 0;
    // The local player's seat, or -1.
    int localSeat = -1;
    // Events the session applied, and the game after each of them as
    // DescribeGame writes it.
    int events = 0;
    std::vector<std::string> boards;
    int softAsserts = 0;
};
SelfPlayServerGame PlayServerDescription(SelfPlayEnvironment& environment, const Vesk::Config* data,
                                         int32_t signedInUser, int64_t frameLimit);

}  // namespace AI
}  // namespace Zov
