/*
 * Plays computer-only games frame by frame and checks that their saved events rebuild them. A Run
 * owns one session and its context, drives the frames and, through the recording session's
 * callback, appends a Step for each counted event. SelfPlayGame plays a live Run, saves it, then
 * feeds the files to a second Run and compares the two step lists and end summaries, so Play has
 * to come before Save and Replay. SelfPlayPosition replays only the first events of a saved game
 * and then times single decisions, while PlayServerDescription runs a game from a server's data.
 * The Runs share global state, the game host and the environment's current session, which each
 * sets on construction and resets on destruction.
 */
#include "game/ai/selfplay/SelfPlayGame.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <sstream>

#include "engine/core/File.h"
#include "engine/core/FileUtils.h"
#include "engine/session/EventsFile.h"
#include "engine/session/GameHost.h"
#include "framework/session/EventSaver.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/controller/SearchScope.h"
#include "game/ai/search/TreeNode.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/ai/selfplay/GameDescription.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/checks/Inconsistency.h"
#include "game/context/GameContext.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/OnlineStart.h"
#include "game/session/session/SessionGameHost.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/PoliticsAndActions.h"
#include "platform/s3eFile.h"

namespace Zov {
namespace AI {

namespace {

// Handed to the session as the elapsed time however long the frame really took, so the speed of
// the machine does not change the time the game sees. It is also the mark above which RunDecision
// counts a frame as too long.
constexpr float kFrameMs = 33.0f;

using Clock = std::chrono::steady_clock;

// The calling thread's processor time: a frame's own work, without the
// waits of a busy machine.
double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500000 ns give 2000.5. Work
    // done on other threads is not included.
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

// The game session with a look at every event it applies: the position after
// each event of the saved list is what live game and replay are compared by.
// Not file-local: SelfPlayGame::Run holds one.
class SelfPlayRecordingSession : public GameSession {
public:
    using GameSession::GameSession;
    // Left empty, the session behaves as a plain GameSession. Run sets it after construction and
    // clears it before shutting the session down.
    std::function<void(Vesk::BaseEvent&)> onApplied;

    void ApplyEvent(Vesk::RefPtr<Vesk::BaseEvent> event) override
    {
        // The base class applies the event first, so the callback sees the position after it and
        // not before it.
        GameSession::ApplyEvent(event);
        // Exactly the events the saver keeps in its list.
        if (event && event->IncrementsEventCount() && !event->applyAtOnce && onApplied) onApplied(*event);
    }
};

namespace {

// The type name is checked before the cast, so the result is null in any other state and callers
// have to test it.
GameSession::EndOfGame* EndState(GameSession& session)
{
    Duv::State* state = session.GetCurrentState();
    return state && state->IsKindOf(kEndOfGameTypeName) ? static_cast<GameSession::EndOfGame*>(state) : nullptr;
}

// Reaching the end state is not enough: the game counts as over only once that state has a final
// order, since Summarise reads its results from there.
bool IsOver(GameSession& session)
{
    GameSession::EndOfGame* end = EndState(session);
    return end && !end->GetFinalOrder().empty();
}

// Builds the position text for failure messages and decisions. Missing objects are tolerated, so
// it can be used at any point of a game; with no state, no deciding player and nothing queued in
// round 5 it reads "round 5, state none, deciding seat none".
std::string Where(GameSession& session)
{
    Duv::State* state = session.GetCurrentState();
    Player* deciding = session.GetDecidingPlayer();
    return std::string("round ") + std::to_string(session.GetRound()) + ", state " +
           (state ? state->GetTypeName() : "none") +
           (session.FindPoliticsAndActions() ? " phase " + std::to_string(session.FindPoliticsAndActions()->GetSubPhase())
                                             : std::string("")) +
           (state ? " step " + std::to_string(state->GetStep()) : std::string("")) +
           (session.IsReplaying() ? " (replaying)" : "") +
           ", deciding seat " +
           (deciding ? std::to_string(deciding->GetSeatIndex()) : std::string("none")) +
           (deciding && !deciding->HasAI() ? " (no computer player)" : "") +
           (state && state->IsHoldingEvents() ? ", holding events" : "") +
           (state && !state->AcceptsEvents() ? ", taking no events" : "") +
           (session.GetEventManager() && !session.GetEventManager()->IsEmpty() ? ", events queued" : "");
}

// Shows nothing, as the null presenter, and names the signed-in user.
class SignedInPresenter : public NullSessionPresenter {
public:
    explicit SignedInPresenter(int32_t user) : m_user(user) {}
    int32_t GetSignedInUserId() const override { return m_user; }

private:
    int32_t m_user;
};

}  // namespace

// The record depends on the set-up alone, so equal set-ups give equal records. Seed 7 with levels
// {0, 2} gives "selfplay-7" with the players "Computer 1 (level 0)" and "Computer 2 (level 2)".
SessionConfigRef MakeSelfPlayConfig(const SelfPlaySetup& setup)
{
    SessionConfigRef config(new SessionConfig());
    config->gameType = kGameTypeSinglePlayer;
    config->version = setup.rulesVersion;
    config->rulesRevision = kNewestRulesRevision;
    config->cardSet = uint8_t(setup.cardSet);
    // The record's seed is signed, so large seeds turn negative here: 4294967295 is stored as -1.
    // SelfPlayPosition casts it back to unsigned and gets the same seed again.
    config->seed = int32_t(setup.seed);
    config->agesToPlay = setup.lastAge;
    config->name = Vesk::String::Format("selfplay-%u", setup.seed);
    for (size_t seat = 0; seat < setup.levels.size(); ++seat) {
        const int level = setup.levels[seat];
        // The level becomes three flags of which one is set: 0 sets the first, 1 the second, and 2
        // or more the third.
        config->AddPlayer(Vesk::String::Format("Computer %d (level %d)", int(seat) + 1, level), false,
                          int32_t(seat % 2), Vesk::String(""), 0, false, false, level == 0, level == 1, level >= 2,
                          int32_t(seat), nullptr);
    }
    config->AssignDefaultColours(0);
    return config;
}

// One game session with its own generators, card lists and game host.
class SelfPlayGame::Run {
public:
    // Without describeSteps the steps carry no boards: a position only counts them.
    Run(SelfPlayEnvironment& environment, uint32_t seed, std::vector<Step>& steps, bool describeSteps = true)
        : m_environment(environment), m_context(seed), m_host(m_context), m_steps(steps)
    {
        m_context.SetCardDatabase(&environment.GetCards());
        m_host.SetFormatVersion(kNewestRulesVersion);
        // The host is global, so the one found here is remembered and put back by the destructor.
        // Runs that overlap must therefore end in the reverse order of their creation, as Replay's
        // does inside the live one.
        m_previousHost = Vesk::GetGameHost();
        Vesk::SetGameHost(&m_host);
        session = new SelfPlayRecordingSession(&m_context);
        environment.SetSession(session.Get());
        // The callback captures this Run and writes to the caller's list, so both have to stay in
        // place while it is set. The boards are described at once because the next event changes
        // them.
        session->onApplied = [this, describeSteps](Vesk::BaseEvent& event) {
            Step step;
            step.event = EventName(event.typeId);
            step.sender = event.senderPlayerId;
            if (describeSteps) {
                step.boards = DescribeGame(*session);
                step.digest = DigestOf(step.boards);
            }
            m_steps.push_back(std::move(step));
            // The frame counter rises only after the events are drained, so this is the zero-based
            // number of the frame that applied the event. RunFrames measures a stall from it.
            m_lastEventFrame = m_frames;
        };
    }

    ~Run()
    {
        // Cleared first, so that events applied while the session shuts down add no steps.
        session->onApplied = nullptr;
        session->Deactivate();
        m_environment.SetSession(nullptr);
        // Released by hand because session is declared before m_context: left to the members' own
        // destruction, which runs in reverse order, it would go after the context it was built on.
        session.Reset();
        Vesk::SetGameHost(m_previousHost);
    }

    void Start(SessionConfig* config)
    {
        session->StartFromConfig(config);
        // The seats are remembered as they are at the start, so scores and final order keep their
        // seat numbers even if the session later removes a player.
        for (Player* player : session->GetSeatedPlayers()) m_seats.emplace_back(player);
    }

    // Frames until the game is over; false with the reason when it is not.
    // A replay of a list that did not load whole ends after its last event.
    bool RunFrames(const SelfPlaySetup& setup, bool replay, size_t savedEvents, std::string& failure,
                   bool endAtLastEvent = false)
    {
        // The tests run before each frame, with the finished game first, so a game that ends on
        // its last permitted frame still succeeds. The caller passes in an empty failure text,
        // because the result is read from it.
        const Clock::time_point start = Clock::now();
        for (;;) {
            // The saver hands its list over in the first frame, which applies it whole.
            const bool replayOver = !session->IsReplaying() && !session->GetSaver().IsReplaying();
            if (replayOver && IsOver(*session)) break;
            if (replay && endAtLastEvent && replayOver && m_steps.size() >= savedEvents) break;
            // One step more than was saved means a computer player decided something itself, so
            // the saved list did not carry the game to its end.
            if (replay && m_steps.size() > savedEvents) {
                failure = "the replay needed a decision after the last saved event (" + Where(*session) + ")";
                break;
            }
            if (m_frames >= setup.frameLimit) {
                failure = "not over after " + std::to_string(m_frames) + " frames (" + Where(*session) + ")";
                break;
            }
            // The limit itself is still allowed: with 100, the game is given up when the count
            // reaches 101.
            if (session->GetInconsistency().GetCount() > setup.softAssertLimit) {
                failure = "given up after " + std::to_string(setup.softAssertLimit) + " failed soft assertions (" +
                          Where(*session) + ")";
                break;
            }
            // With 40000 stall frames and the last event in frame 500, the game is given up once
            // the counter reaches 40501. Before the first event the count starts at frame 0.
            if (m_frames - m_lastEventFrame > setup.stallFrames) {
                failure = "stalled: no decision for " + std::to_string(setup.stallFrames) + " frames after event " +
                          std::to_string(m_steps.size()) + " (" + Where(*session) + ")";
                break;
            }
            Frame();
        }
        m_seconds = SecondsSince(start);
        return failure.empty();
    }

    // Fills a pass from the session as it stands, so it also works for a game that was given up;
    // finished is then false and the final order may be empty.
    void Summarise(SelfPlayPass& pass) const
    {
        pass.finished = IsOver(*session);
        pass.rounds = session->GetRound();
        pass.events = int(m_steps.size());
        pass.frames = m_frames;
        pass.seconds = m_seconds;
        pass.softAsserts = session->GetInconsistency().GetCount();
        pass.scores.clear();
        for (const PlayerRef& player : m_seats) {
            // A player without an image has no culture to read, so it is scored like a removed
            // one.
            const bool resigned = session->IsRemovedPlayer(player.Get()) || !player->GetImage();
            pass.scores.push_back(resigned ? -1 : player->GetImage()->culture);
        }
        pass.finalOrder.clear();
        if (GameSession::EndOfGame* end = EndState(*session))
            for (Player* player : end->GetFinalOrder()) pass.finalOrder.push_back(SeatNumber(player));
        pass.boards = DescribeGame(*session);
        pass.log.clear();
        for (const auto& line : session->GetGameLog().GetLines())
            pass.log.push_back(std::to_string(line.indent) + " " + line.text.CStr());
        pass.trace = session->GetTrace().Dump().CStr();
    }

    // One frame of the game loop.
    void Frame()
    {
        // The update comes first because the computer players decide and post their events in it;
        // draining then applies what is queued, so a decision can take effect in the same frame.
        session->Update(kFrameMs);
        session->DrainEvents(kFrameMs);
        ++m_frames;
    }
    // The same, with the processor time of the update (the decisions) and of
    // the events' application apart.
    void Frame(double& updateCpuMs, double& drainCpuMs)
    {
        const double start = ThreadCpuMs();
        session->Update(kFrameMs);
        // One reading serves as the end of the update and the start of the drain, so no time
        // between the two is lost or counted twice.
        const double updated = ThreadCpuMs();
        session->DrainEvents(kFrameMs);
        updateCpuMs = updated - start;
        drainCpuMs = ThreadCpuMs() - updated;
        ++m_frames;
    }

    // The hands as the boards know them against the table's.
    std::string HandDifferences() const
    {
        return BuildHandConsistencyPart(session->GetSeatedPlayers()).CStr();
    }

    Vesk::RefPtr<SelfPlayRecordingSession> session;

private:
    int SeatNumber(const Player* player) const
    {
        // Compares by identity with the players remembered at the start; -1 marks one that was not
        // seated then.
        for (size_t i = 0; i < m_seats.size(); ++i)
            if (m_seats[i].Get() == player) return int(i);
        return -1;
    }

    SelfPlayEnvironment& m_environment;
    GameContext m_context;
    SessionGameHost m_host;
    Vesk::GameHost* m_previousHost = nullptr;
    std::vector<Step>& m_steps;
    std::vector<PlayerRef> m_seats;
    int64_t m_frames = 0;
    int64_t m_lastEventFrame = 0;
    double m_seconds = 0.0;
};

SelfPlayGame::SelfPlayGame(SelfPlayEnvironment& environment, const SelfPlaySetup& setup) : m_environment(environment)
{
    m_report.setup = setup;
}

SelfPlayGame::~SelfPlayGame() = default;

bool SelfPlayGame::Play()
{
    m_steps.clear();
    // Lines left from earlier use are thrown away, so the texts collected at the end belong to
    // this game.
    m_environment.TakeSoftAssertLines();
    // The count runs on across games, so only the growth since here is reported.
    const int searchFailures = SearchScope::GetFailedCount();
    // The old run has to be gone before the new one is made. Its destructor clears the
    // environment's session and restores the host, which would otherwise undo what the new run had
    // just set.
    m_live.reset();
    m_live = std::make_unique<Run>(m_environment, m_report.setup.seed, m_steps);
    SessionConfigRef config = m_report.setup.config ? m_report.setup.config : MakeSelfPlayConfig(m_report.setup);
    m_live->Start(config.Get());
    std::string failure;
    if (!m_live->RunFrames(m_report.setup, false, 0, failure)) m_report.rulesErrors.push_back(failure);
    m_live->Summarise(m_report.live);
    const std::string hands = m_live->HandDifferences();
    if (!hands.empty()) m_report.rulesErrors.push_back("hands differ from the table: " + hands);
    m_report.softAssertTexts = m_environment.TakeSoftAssertLines();
    m_report.searchSoftAsserts = SearchScope::GetFailedCount() - searchFailures;
    return m_report.live.finished;
}

bool SelfPlayGame::Save(const std::string& name)
{
    // The live run is kept after Play for this call; without it there is nothing to save and no
    // error is recorded.
    if (!m_live) return false;
    const Vesk::String base(name.c_str());
    // An older file of the name proves nothing: the save's own answer counts.
    const bool saved = m_live->session->SaveGameAs(base);
    if (!saved) m_report.rulesErrors.push_back("the game could not be saved as " + name);
    return saved;
}

bool SelfPlayGame::Replay(const std::string& name)
{
    m_report.replayed = true;
    m_report.replayDifferences.clear();
    m_report.firstDifferentEvent = -1;
    // The replay gets its own step list, since m_steps still holds the live game it is compared
    // with.
    std::vector<Step> replayed;
    std::string failure;
    std::string damage;
    size_t loadedEvents = 0;
    {
        Run run(m_environment, m_report.setup.seed, replayed);
        const Vesk::String base(name.c_str());
        SessionConfigRef record = ReadSavedSessionConfig(base);
        if (!record) {
            m_report.replayDifferences.push_back("the saved set-up record could not be read");
            return false;
        }
        // The saved events first: loading sets the generator from the file,
        // and the set-up deals from it as soon as the game starts.
        Duv::EventSaver& saver = run.session->GetSaver();
        const Duv::EventSaver::LoadResult loaded = saver.Load(base);
        loadedEvents = saver.GetEvents().size();
        if (loaded != Duv::EventSaver::LoadResult::Ok)
            damage = "the saved events could not be read: " + saver.DescribeLoad(loaded);
        run.Start(record.Get());
        // The replay ends with the events actually loaded: past a damaged
        // record the computer players would decide on their own.
        if (!run.RunFrames(m_report.setup, true, loadedEvents, failure, !damage.empty()))
            failure = "replay " + failure;
        run.Summarise(m_report.replay);
        const std::string hands = run.HandDifferences();
        if (!hands.empty()) m_report.replayDifferences.push_back("replayed hands differ from the table: " + hands);
    }
    // The replay's assertion texts are dropped, including those from its shutdown, because its Run
    // has ended by now. Their number stays in the replay's summary.
    m_environment.TakeSoftAssertLines();
    Compare(replayed);
    if (!failure.empty()) m_report.replayDifferences.push_back(failure);
    // Inserted last so that it lands in front of the differing event which Compare may have put
    // first: damage to the file explains what follows.
    if (!damage.empty()) m_report.replayDifferences.insert(m_report.replayDifferences.begin(), damage);
    return m_report.replayDifferences.empty();
}

void SelfPlayGame::Compare(const std::vector<Step>& replayed)
{
    std::vector<std::string>& differences = m_report.replayDifferences;
    // Only steps both games have are compared one by one; with 120 live and 118 replayed, the
    // first 118 are checked and the differing totals are reported below.
    const size_t common = std::min(m_steps.size(), replayed.size());
    for (size_t i = 0; i < common; ++i) {
        const Step& live = m_steps[i];
        const Step& again = replayed[i];
        // The digests make this a cheap test; the full board texts are searched only for the first
        // step that fails it.
        if (live.digest == again.digest && live.event == again.event) continue;
        m_report.firstDifferentEvent = int(i);
        std::string text = "boards differ after event " + std::to_string(i) + " (live " + live.event + " from seat " +
                           std::to_string(live.sender);
        if (again.event != live.event || again.sender != live.sender)
            text += ", replay " + again.event + " from seat " + std::to_string(again.sender);
        // The same position after different events: the lists themselves differ.
        text += "): " + (live.digest == again.digest ? std::string("the events differ")
                                                    : FirstDifferentLine(live.boards, again.boards));
        differences.insert(differences.begin(), text);
        // Later boards are built on this one, so listing their differences too would only repeat
        // its effects.
        break;
    }
    if (m_steps.size() != replayed.size())
        differences.push_back("the live game applied " + std::to_string(m_steps.size()) + " events, the replay " +
                              std::to_string(replayed.size()));

    const SelfPlayPass& live = m_report.live;
    const SelfPlayPass& again = m_report.replay;
    if (live.boards != again.boards)
        differences.push_back("final boards differ: " + FirstDifferentLine(live.boards, again.boards));
    if (live.scores != again.scores || live.finalOrder != again.finalOrder)
        differences.push_back("final scores or order differ");
    if (live.rounds != again.rounds)
        differences.push_back("rounds differ: " + std::to_string(live.rounds) + " and " +
                              std::to_string(again.rounds));
    if (live.log != again.log) {
        size_t line = 0;
        while (line < live.log.size() && line < again.log.size() && live.log[line] == again.log[line]) ++line;
        differences.push_back("game logs differ from line " + std::to_string(line));
    }
    if (live.trace != again.trace)
        differences.push_back("traces differ: " + FirstDifferentLine(live.trace, again.trace));
}

// The header states its own number of categories, which sizes FrameCost::searchMs; the loops in
// RunDecision run to the profiler's number, so the two must agree.
static_assert(SelfPlayPosition::kProfilerCategories == Profiler::kCategories);

// --- a position of a saved game ------------------------------------------------------------

SelfPlayPosition::SelfPlayPosition(SelfPlayEnvironment& environment, const std::string& name, int events)
{
    const Vesk::String base(name.c_str());
    SessionConfigRef record = ReadSessionConfig(base);
    m_run = std::make_unique<SelfPlayGame::Run>(environment, uint32_t(record->seed), m_steps, false);
    GameSession& session = *m_run->session;
    std::stringstream bytes;
    const Vesk::String path = session.GetSaver().EventsPathFor(base);
    // Leaving here keeps m_ready false and the saved count at 0, and the session is never started.
    if (!Vesk::File::Exists(path.CStr())) return;
    Vesk::ReadFileToStream(bytes, path.CStr(), "rb");
    Vesk::EventsFileHeader header;
    int kept = 0;
    Vesk::GameHost* host = Vesk::GetGameHost();
    Vesk::ReadEventsFile(
        bytes, [host](Vesk::SerializationContext& in) { return host->ReadEvent(in); }, header,
        [&](Vesk::RefPtr<Vesk::BaseEvent> event) {
            // Every event in the file is counted but only the first ones are handed to the saver:
            // of 200 events with 50 asked for, numbers 0 to 49 are added and kept ends at 200.
            if (kept++ < events) session.GetSaver().AddEvent(event);
        });
    m_savedEvents = kept;
    // The shortened list is marked for replay before the start, so the first frames apply it
    // instead of asking the computer players.
    session.GetSaver().StartReplay();
    m_run->Start(record.Get());
    // Stops as soon as the replay is over, because further frames would let the computer players
    // move on from the wanted position. The bound of 100 frames keeps a replay that never ends
    // from hanging.
    for (int frame = 0; frame < 100 && (session.IsReplaying() || session.GetSaver().IsReplaying()); ++frame)
        m_run->Frame();
    // The number of steps must match exactly: fewer means events were not applied, more means the
    // game has already gone past the position.
    m_ready = int(m_steps.size()) == events && !session.IsReplaying() && !IsOver(session);
}

SelfPlayPosition::~SelfPlayPosition() = default;

GameSession& SelfPlayPosition::GetSession() { return *m_run->session; }

SelfPlayPosition::Decision SelfPlayPosition::RunDecision(int64_t frameLimit)
{
    Decision decision;
    GameSession& session = *m_run->session;
    decision.where = Where(session);
    // Null when nobody is deciding or the seat has another kind of controller. The decision is
    // still timed then, but its node and visit numbers stay 0.
    auto* opponent = dynamic_cast<SessionOpponent*>(GetOpponentController(session.GetDecidingPlayer()));
    const size_t before = m_steps.size();
    // Reset so that the peak read at the end belongs to this decision alone.
    if (opponent) opponent->GetController().ResetPeakLiveNodes();
    for (int64_t frame = 0; frame < frameLimit && m_steps.size() == before; ++frame) {
        FrameCost cost;
        const Profiler* profiler = Profiler::Get();
        // searchMs first holds the reading before the frame and is turned into a difference after
        // it: 120 before and 135 after leave 15. Without a profiler it starts at 0.
        for (int c = 0; profiler && c < Profiler::kCategories; ++c)
            cost.searchMs[c] = profiler->GetGameTime(c) + profiler->GetRoundTime(c);
        const Clock::time_point start = Clock::now();
        m_run->Frame(cost.updateCpuMs, cost.drainCpuMs);
        const double ms = SecondsSince(start) * 1000.0;
        cost.cpuMs = cost.updateCpuMs + cost.drainCpuMs;
        // Fetched again, as a profiler may be present on only one side of the frame; with none
        // afterwards the costs are set to 0.
        profiler = Profiler::Get();
        for (int c = 0; c < Profiler::kCategories; ++c)
            cost.searchMs[c] = profiler ? profiler->GetGameTime(c) + profiler->GetRoundTime(c) - cost.searchMs[c] : 0;
        ++decision.slices;
        decision.totalMs += ms;
        // The longest elapsed time and the longest processor time are tracked apart and may come
        // from different frames.
        decision.longestSliceMs = std::max(decision.longestSliceMs, ms);
        decision.longestSliceCpuMs = std::max(decision.longestSliceCpuMs, cost.cpuMs);
        if (ms > kFrameMs) ++decision.slicesOverFrame;
        decision.frames.push_back(cost);
    }
    decision.made = m_steps.size() > before;
    // One frame can apply several events; the first one added is taken as the decision.
    if (decision.made) decision.event = m_steps[before].event;
    if (opponent) {
        decision.peakNodes = opponent->GetController().GetPeakLiveNodes();
        if (decision.made) decision.visits = opponent->GetController().GetLastSearchVisits();
    }
    return decision;
}

// --- a live game described by the server -------------------------------------------------

SelfPlayServerGame PlayServerDescription(SelfPlayEnvironment& environment, const Vesk::Config* data,
                                         int32_t signedInUser, int64_t frameLimit)
{
    SelfPlayServerGame result;
    if (!data || data->Has("error")) return result;
    const Duv::SessionDescriptor descriptor(data);
    // Outlives the session, which shows through it until it goes.
    SignedInPresenter presenter(signedInUser);
    // Declared before the run, which holds a reference to it and may append until it is destroyed.
    std::vector<SelfPlayGame::Step> steps;
    SelfPlayGame::Run run(environment, uint32_t(descriptor.seed), steps);
    GameSession& session = *run.session;
    // Set before the start, so the signed-in user is already known when the session works out its
    // local player.
    session.SetPresenter(&presenter);
    StartOnlineSession(session, descriptor);
    session.SetSessionInfo(descriptor);
    session.SetOnline(true);
    Player* local = session.GetLocalGamePlayer();
    if (local && data->GetBool("puppetMaster", false)) local->m_puppetMaster = 1;
    // The moves played so far replay first, as when the game object joins.
    session.CatchUpFromConfig(data);
    result.started = true;
    // Runs the full number of frames even if the game ends earlier; unlike RunFrames it has no
    // test for a finished or stalled game.
    for (int64_t frame = 0; frame < frameLimit; ++frame) run.Frame();
    result.seats = int(session.GetSeatedPlayers().size());
    if (local) result.localSeat = local->GetSeatIndex();
    result.events = int(steps.size());
    // The texts are moved out, not copied, as the steps are not read again.
    for (SelfPlayGame::Step& step : steps) result.boards.push_back(std::move(step.boards));
    result.softAsserts = session.GetInconsistency().GetCount();
    return result;
}

}  // namespace AI
}  // namespace Zov
