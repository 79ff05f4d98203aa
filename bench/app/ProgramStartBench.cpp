// The program as a person starts it: the platform, the OpenGL device on a
// 1024 x 768 window of the display, the game object and its frame loop.
// Each iteration is a process of its own (forked before anything started),
// working in a folder laid out like the shipped data folder. One start
// before the measured ones plays the program's first start ever (it writes
// the caches of the layered pictures), so the figures are those of a person
// who has played before: the time from the platform's start to the end of
// the first frame that draws the main menu; from asking for a four-player
// game (one person, three computer players) to the end of its first table
// frame; and the memory of the process while that table is shown for a few
// seconds, and after each player's board was shown in turn. The first table
// frame is also given as the main thread's CPU time, which load stretches
// little. The memory while a person plays: three rounds of the four-player
// game (after each round; the person's turns played by the pointer-driven
// test player), the deck overview showing each age's military cards over
// the table and after it closed, and the tutorial's first chapter (its hints
// followed as the tutorial's pointer test follows them), and the deck overview
// showing each age's civil cards on its large strip and back in its grid (in a
// 1280 x 1024 window); over the three rounds also the
// frames' times, the update and the draw apart; there the program's frames run
// inside its first table frame, each 33 ms of game time, with the platform's
// input, sound and HTTP steps as the frame loop has them. Needs a display
// (the test command runs it under the virtual one); a window manager is
// started on it as a desktop has one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/ProcessMemory.h"
#include "bench/support/WaitCauses.h"
#include "engine/app/app/ApplicationMain.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/app/NetworkServices.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/input/GestureRouter.h"
#include "engine/app/text/GlyphPagePacker.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/render/TextureCensus.h"
#include "engine/app/resources/MediaServices.h"
#include "framework/ui/cards/FaceCache.h"
#include "game/ai/session/SessionOpponents.h"
#include "game/app/Game.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/table/cardlist/CardShowScene.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/states/EndOfGame.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardInstance.h"
#include "game/rules/player/Player.h"
#include "game/screens/profile/GameProfile.h"
#include "framework/services/profiles/Profiles.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/table/scene/BaseScene.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/widgets/Web.h"
#include "game/table/widgets/ZoomArea.h"
#include "framework/ui/cards/PlayerHand.h"
#include "platform/s3eDevice.h"
#include "platform/s3eKeyboard.h"
#include "platform/s3ePointer.h"
#include "tests/support/BackgroundPictures.h"
#include "tests/support/PointerPlayer.h"

// The platform main calls the application main by name, as in the program.
[[gnu::used]] static int (*const g_applicationMain)() = &ApplicationMain;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// What a child process measures before it ends.
enum class Goal {
    Menu,
    TableFrame,
    TableMemory,
    EveryBoardMemory,
    RoundsMemory,
    WholeGameMemory,
    DeckOverviewMemory,
    DeckStripMemory,
    TutorialMemory,
    InstantRounds
};

// Named figures of a child: the menu and table times ("menu_ms",
// "first_table_frame_ms", "first_table_frame_main_cpu_ms") and memory in MB.
using Figures = std::map<std::string, double>;

// The system's monotonic clock, to line the trace up with other programs' logs.
double MonotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The memory of the process now, under names that end with the suffix:
// resident and its peak, the GPU textures alive (in this process's memory
// with a software renderer), the heap's blocks in use and the glyph pages
// opened.
void NoteMemory(Figures& f, const std::string& suffix)
{
    // The free pages asked back so far are back.
    Vesk::Texture::WaitForFreedMemory();
    f["resident_MB" + suffix] = benchsupport::StatusMegabytes("VmRSS");
    f["peak_MB" + suffix] = benchsupport::StatusMegabytes("VmHWM");
    f["texture_MB" + suffix] = double(Vesk::NativeTexture::LiveBytes()) / (1024.0 * 1024.0);
    const struct mallinfo2 heap = mallinfo2();
    f["heap_MB" + suffix] = double(heap.uordblks) / (1024.0 * 1024.0);
    // Large blocks the C library maps one by one (most of them pictures):
    // not in the figure above.
    f["heap_blocks_MB" + suffix] = double(heap.hblkhd) / (1024.0 * 1024.0);
    f["glyph_pages" + suffix] = double(Vesk::GlyphPagePacker::GetPagesOpenedEver());
}

Goal g_goal = Goal::Menu;
int g_pipe = -1;
Clock::time_point g_launch;

// Hands the figures to the parent ("name value" lines) and ends the child;
// without the goal's figures the parent counts the start as failed.
[[noreturn]] void Report(const Figures& f)
{
    std::string text;
    for (const auto& [name, value] : f) text += name + " " + std::to_string(value) + "\n";
    if (std::getenv("CIV_BENCH_IN_PROCESS")) std::fputs(text.c_str(), stderr);
    if (write(g_pipe, text.data(), text.size()) != ssize_t(text.size())) _exit(3);
    // Nothing of the program is taken down: only the start is measured.
    _exit(0);
}

// The computer players' level (0 to 2) of the games the goals play.
int g_level = 0;

Zov::SessionConfigRef FourPlayers()
{
    Zov::SessionConfigRef config(new Zov::SessionConfig());
    config->gameType = Zov::kGameTypeSinglePlayer;
    config->seed = 11;
    config->version = Zov::kNewestRulesVersion;
    config->AddPlayer("Ann", false, 1, Vesk::String(""), 0, true, false, false, false, false, 0, nullptr);
    for (int seat = 1; seat < 4; ++seat)
        config->AddPlayer(Vesk::String::Format("Computer %d", seat), false, 0, Vesk::String(""), 0, false, false,
                          g_level == 0, g_level == 1, g_level == 2, seat, nullptr);
    config->AssignDefaultColours(0);
    return config;
}

// The program's game object, watching its own frames.
class ProbeGame : public Zov::Game {
public:
    bool Update(float elapsedMs) override
    {
        if (m_phase == Phase::StartGame) {
            m_phase = Phase::WaitTable;
            m_start = Clock::now();
            m_startCpu = ThreadCpuMs();
            Zov::SessionConfigRef config = FourPlayers();
            if (g_goal == Goal::InstantRounds) PlayAgainstTheComputerAtOnce();
            // A whole game as the menu sets one up: three ages.
            if (g_goal == Goal::WholeGameMemory) config->agesToPlay = 3;
            m_session = g_goal == Goal::TutorialMemory ? StartNewTutorial() : StartGame(config.Get());
        }
        return Zov::Game::Update(elapsedMs);
    }
    void Render(bool withDebugUI) override
    {
        Zov::Game::Render(withDebugUI);
        switch (m_phase) {
            case Phase::WaitMenu:
                if (!FindScene(Zov::kMenuSceneTypeName)) return;
                m_figures["menu_ms"] = Ms(g_launch);
                if (g_goal == Goal::Menu) Report(m_figures);
                m_phase = g_goal == Goal::WholeGameMemory ? Phase::OpenWebPage : Phase::StartGame;
                return;
            case Phase::OpenWebPage:
            case Phase::WebPageShown:
            case Phase::WebPageClosed:
                LookAtTheRulebookFirst();
                return;
            case Phase::StartGame:
            case Phase::Played: return;
            case Phase::WaitTable:
                if (!FindScene(Zov::kGameSceneTypeName)) return;
                m_figures["first_table_frame_ms"] = Ms(m_start);
                m_figures["first_table_frame_main_cpu_ms"] = ThreadCpuMs() - m_startCpu;
                if (g_goal == Goal::TableFrame) Report(m_figures);
                m_phase = Phase::ShowTable;
                m_start = Clock::now();
                // The goals below play their own frames and report at their end:
                // a frame the program draws meanwhile (its loading overlay on the
                // way back to the menu) must not report the table's figures.
                if (g_goal == Goal::RoundsMemory || g_goal == Goal::WholeGameMemory ||
                    g_goal == Goal::DeckOverviewMemory || g_goal == Goal::DeckStripMemory ||
                    g_goal == Goal::TutorialMemory || g_goal == Goal::InstantRounds)
                    m_phase = Phase::Played;
                if (g_goal == Goal::RoundsMemory) PlayRounds();
                if (g_goal == Goal::WholeGameMemory) PlayWholeGame();
                if (g_goal == Goal::DeckOverviewMemory) LookThroughTheMilitaryDecks();
                if (g_goal == Goal::DeckStripMemory) LookThroughTheCivilDecksOnTheStrip();
                if (g_goal == Goal::TutorialMemory) PlayFirstChapter();
                if (g_goal == Goal::InstantRounds) PlayRoundsAtTheInstantPace();
                return;
            case Phase::ShowTable:
                if (g_goal == Goal::EveryBoardMemory && ShowNextBoard()) return;
                // Seven seconds of the table: the pictures of what is shown are in by
                // then, and boards out of sight have given theirs back (after five).
                if (Ms(m_start) < 7000) return;
                NoteMemory(m_figures, "");
                Report(m_figures);
        }
    }

private:
    // The rulebook's page opened from the menu, as a person may before a
    // game: shown for three seconds once loaded ("_web_open"), closed, and
    // three seconds of the menu after it ("_web_closed"); then the game.
    void LookAtTheRulebookFirst()
    {
        // The resident memory split too: the browser's libraries mapped from
        // their files, and the program's own pages.
        const auto note = [this](const std::string& suffix) {
            NoteMemory(m_figures, suffix);
            m_figures["resident_file_MB" + suffix] = benchsupport::StatusMegabytes("RssFile");
            m_figures["resident_anon_MB" + suffix] = benchsupport::StatusMegabytes("RssAnon");
        };
        auto* menu = static_cast<Zov::MenuScene1*>(FindScene(Zov::kMenuSceneTypeName));
        auto* page = static_cast<Zov::Web*>(FindScene(Zov::kWebTypeName));
        if (m_phase == Phase::OpenWebPage) {
            if (!menu) Report({});
            note("_menu_before_web");
            menu->OpenRules();
            m_phase = Phase::WebPageShown;
            m_start = Clock::now();
            m_webShownAt = Clock::time_point{};
            return;
        }
        if (m_phase == Phase::WebPageShown) {
            const bool loaded = page && page->IsShownInView() && !page->IsLoading();
            if (loaded && m_webShownAt == Clock::time_point{}) m_webShownAt = Clock::now();
            // A page that never loads is measured as it stands after 30 seconds.
            if (!(loaded && Ms(m_webShownAt) >= 3000) && Ms(m_start) < 30000) return;
            m_figures["web_page_loaded"] = loaded ? 1 : 0;
            note("_web_open");
            if (page) page->Close();
            m_phase = Phase::WebPageClosed;
            m_start = Clock::now();
            return;
        }
        if (Ms(m_start) < 3000) return;
        note("_web_closed");
        m_phase = Phase::StartGame;
    }
    Clock::time_point m_webShownAt;

    // Each player's board in turn for a second, as a person looking round the table; false once all were shown.
    bool ShowNextBoard()
    {
        if (Ms(m_start) < 1000) return true;
        auto* table = static_cast<Zov::GameScene*>(FindScene(Zov::kGameSceneTypeName));
        const std::vector<Zov::Player*> players = m_session ? m_session->GetPlayers() : std::vector<Zov::Player*>();
        if (!table || m_board >= players.size()) return false;
        table->ShowPlayerBoard(players[m_board++]);
        m_start = Clock::now();
        return true;
    }

    // One frame of the program as its frame loop runs it, 33 ms of game time;
    // the pictures decoded on worker threads are in by its end.
    void PlayFrame(float ms)
    {
        if (m_wallPaced) {
            // As the frame loop paces it: a rest until the frame is due, then
            // the time since the last one, whatever the frames cost.
            constexpr double kDueMs = 1000.0 / 30.0;
            const Clock::time_point restFrom = Clock::now();
            for (double since = Ms(m_lastFrame); since < kDueMs; since = Ms(m_lastFrame))
                s3eDeviceYield(int32_t(kDueMs - since));
            m_lastRestMs = Ms(restFrom);
            ms = float(Ms(m_lastFrame));
            m_lastFrame = Clock::now();
        }
        s3eDeviceYield(0);
        s3ePointerUpdate();
        s3eKeyboardUpdate();
        if (Vesk::SoundService* sound = Vesk::GetSoundService()) sound->Update(ms);
        if (Vesk::HttpService* http = Vesk::GetHttpService()) http->Update();
        // Paced by the clock, the pictures come in as they do in the program.
        if (!m_wallPaced) civtest::BackgroundPictures::WaitForAll();
        const Clock::time_point start = Clock::now();
        const double startCpu = ThreadCpuMs();
        Zov::Game::Update(ms);
        const Clock::time_point updated = Clock::now();
        const double updatedCpu = ThreadCpuMs();
        Zov::Game::Render(true);
        m_frames.update.push_back(std::chrono::duration<double, std::milli>(updated - start).count());
        m_frames.updateCpu.push_back(updatedCpu - startCpu);
        m_frames.draw.push_back(Ms(updated));
        m_frames.drawCpu.push_back(ThreadCpuMs() - updatedCpu);
        m_frames.whole.push_back(Ms(start));
        TraceMemory();
        if (g_goal == Goal::WholeGameMemory || g_goal == Goal::DeckOverviewMemory || g_goal == Goal::DeckStripMemory)
            NoteFrameMemory();
    }
    // Over a whole game, the resident memory after every frame: the highest,
    // the round it came in (-1: back at the menu), and the frames that ended
    // over the goal of 300 MB.
    struct {
        double highest = 0;
        int round = 0;
        int framesOver = 0;
        // The colonisation auctions met (a state of the auction running) and
        // the highest after a frame of one or of the ten seconds after it.
        int auctions = 0;
        int framesSinceAuction = -1;
        double highestByAuction = 0;
    } m_frameMemory;
    void NoteFrameMemory()
    {
        constexpr double kGoalMB = 300;
        const double resident = benchsupport::StatusMegabytes("VmRSS");
        Duv::State* state = m_session ? m_session->GetCurrentState() : nullptr;
        const bool auction = state && std::string(state->GetTypeName()).find("Colonisation") != std::string::npos;
        if (auction && m_frameMemory.framesSinceAuction != 0) ++m_frameMemory.auctions;
        if (auction)
            m_frameMemory.framesSinceAuction = 0;
        else if (m_frameMemory.framesSinceAuction >= 0 && ++m_frameMemory.framesSinceAuction > 10 * 30)
            m_frameMemory.framesSinceAuction = -1;
        if (m_frameMemory.framesSinceAuction >= 0)
            m_frameMemory.highestByAuction = std::max(m_frameMemory.highestByAuction, resident);
        if (resident > m_frameMemory.highest) {
            m_frameMemory.highest = resident;
            m_frameMemory.round = m_session ? m_session->GetRound() : -1;
        }
        if (resident > kGoalMB) ++m_frameMemory.framesOver;
    }
    // With CIV_MEMORY_TRACE naming a file, a line for each frame after which
    // the resident memory or its peak rose by 2 MB or more since the last
    // line: where the peaks are reached, and what was held then.
    void TraceMemory()
    {
        static FILE* trace = std::getenv("CIV_MEMORY_TRACE") ? std::fopen(std::getenv("CIV_MEMORY_TRACE"), "w") : nullptr;
        if (!trace) return;
        const double resident = benchsupport::StatusMegabytes("VmRSS"), peak = benchsupport::StatusMegabytes("VmHWM");
        if (resident < m_traced.resident + 2 && peak < m_traced.peak + 2 && resident > m_traced.resident - 2) return;
        m_traced.resident = resident;
        m_traced.peak = peak;
        auto* table = static_cast<Zov::GameScene*>(FindScene(Zov::kGameSceneTypeName));
        const Zov::Player* shown = table ? table->GetLocalPlayer() : nullptr;
        // The resident memory split into the program's own pages and the
        // libraries' mapped files; the heap in use, free in its arenas (not
        // yet given back) and in blocks of their own.
        const struct mallinfo2 heap = mallinfo2();
        constexpr double kMB = 1024.0 * 1024.0;
        // Pictures small enough to live on the heap.
        int64_t smallBytes = 0;
        int smallCount = 0, count = 0;
        for (const Vesk::TextureCensusEntry& entry : Vesk::TakeTextureCensus()) {
            ++count;
            if (entry.bytes < 512 * 1024) smallBytes += entry.bytes, ++smallCount;
        }
        std::fprintf(trace,
                     "frame %zu round %d board %d resident %.1f peak %.1f texture %.1f heap %.1f pending %zu"
                     " anon %.1f file %.1f heap_free %.1f heap_blocks %.1f pictures %d small %d %.1f t %.0f\n",
                     m_frames.whole.size(), m_session ? m_session->GetRound() : 0, shown ? shown->GetId() : -1,
                     resident, peak, double(Vesk::NativeTexture::LiveBytes()) / kMB, double(heap.uordblks) / kMB,
                     Vesk::Texture::PendingDecodes(), benchsupport::StatusMegabytes("RssAnon"),
                     benchsupport::StatusMegabytes("RssFile"), double(heap.fordblks) / kMB, double(heap.hblkhd) / kMB,
                     count, smallCount, double(smallBytes) / kMB, MonotonicMs());
        // What is open: the session's state and the scenes from the bottom.
        Duv::State* state = m_session ? m_session->GetCurrentState() : nullptr;
        std::fprintf(trace, "  open %s", state ? state->GetTypeName() : "-");
        for (uint32_t i = 0; i < GetSceneCount(); ++i)
            if (Vesk::BaseScene* scene = GetScene(i)) {
                // A table overlay kept on the stack while hidden is marked when shown.
                auto* overlay = dynamic_cast<Zov::BaseScene*>(scene);
                std::fprintf(trace, " %s%s", scene->GetTypeName(), overlay && overlay->IsOverlayShown() ? "(shown)" : "");
            }
        // The dialogs and looks the hand met since the last line.
        if (m_hand)
            for (const std::string& seen : m_hand->GetOpenedDialogs())
                if (m_tracedDialogs.insert(seen).second) std::fprintf(trace, " [%s]", seen.c_str());
        std::fprintf(trace, "\n");
        // Over 290 MB and 10 MB above the last listing: the pictures that
        // hold the most, by file, and the frames since each was drawn.
        if (resident > 290 && resident > m_traced.listed + 10) {
            m_traced.listed = resident;
            CensusOfPictures(trace);
        }
        std::fflush(trace);
    }
    void TraceCensus()
    {
        m_traced.listed = 0;
        m_traced.resident = 0;
        TraceMemory();
        if (FILE* trace = std::fopen(std::getenv("CIV_MEMORY_TRACE"), "a")) {
            CensusOfPictures(trace);
            std::fclose(trace);
        }
    }
    static void CensusOfPictures(FILE* trace)
    {
        struct Held {
            int64_t bytes = 0;
            int count = 0;
            uint32_t sinceDrawn = UINT32_MAX;
        };
        std::map<std::string, Held> byPath;
        for (const Vesk::TextureCensusEntry& entry : Vesk::TakeTextureCensus()) {
            Held& held = byPath[entry.path];
            held.bytes += entry.bytes;
            ++held.count;
            held.sinceDrawn = std::min(held.sinceDrawn, entry.framesSinceDrawn);
        }
        std::vector<std::pair<std::string, Held>> sorted(byPath.begin(), byPath.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
        int64_t total = 0;
        for (const auto& [path, held] : sorted) total += held.bytes;
        std::fprintf(trace, "  pictures %.1f MB in %zu files\n", double(total) / (1024.0 * 1024.0), sorted.size());
        // By folder: many small pictures of one kind show here, not in the list below.
        std::map<std::string, Held> byFolder;
        for (const auto& [path, held] : sorted) {
            Held& folder = byFolder[path.substr(0, path.find_last_of('/') + 1)];
            folder.bytes += held.bytes;
            folder.count += held.count;
        }
        for (const auto& [folder, held] : byFolder)
            if (held.bytes > 2 * 1024 * 1024)
                std::fprintf(trace, "  folder %.2f MB x%d %s\n", double(held.bytes) / (1024.0 * 1024.0), held.count,
                             folder.empty() ? "(made)" : folder.c_str());
        for (size_t i = 0; i < sorted.size() && i < 25; ++i)
            std::fprintf(trace, "  %.2f MB x%d drawn %u frames ago %s\n", double(sorted[i].second.bytes) / (1024.0 * 1024.0),
                         sorted[i].second.count, sorted[i].second.sinceDrawn, sorted[i].first.c_str());
    }
    struct {
        double resident = 0, peak = 0, listed = 0;
    } m_traced;
    // The frames played at the table: the update (the session, the computer
    // players, the widget tree's tick and layout) and the draw (the frame's
    // drawing and the OpenGL device carrying it out), in wall time and in the
    // main thread's CPU time.
    struct FrameTimes {
        std::vector<double> update, updateCpu, draw, drawCpu, whole;
    } m_frames;
    void NoteFrames()
    {
        const auto note = [this](const char* name, std::vector<double> ms) {
            if (ms.empty()) return;
            std::sort(ms.begin(), ms.end());
            m_figures[std::string(name) + "_median_ms"] = ms[ms.size() / 2];
            m_figures[std::string(name) + "_p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        };
        note("frame", m_frames.whole);
        note("frame_update", m_frames.update);
        note("frame_update_cpu", m_frames.updateCpu);
        note("frame_draw", m_frames.draw);
        note("frame_draw_cpu", m_frames.drawCpu);
        m_figures["frames"] = double(m_frames.whole.size());
    }
    std::unique_ptr<civtest::PointerPlayer> MakeHand()
    {
        // The hand's presses take the time a hand takes.
        if (Vesk::GestureRouter* router = Vesk::GetGestureRouter()) router->SetClock(&civtest::PointerPlayer::Now);
        auto hand = std::make_unique<civtest::PointerPlayer>(*this, 11, [this](float ms) { PlayFrame(ms); });
        m_hand = hand.get();
        return hand;
    }
    civtest::PointerPlayer* m_hand = nullptr;
    std::set<std::string> m_tracedDialogs;
    // Frames paced by the clock as the frame loop paces them (else each is
    // 33 ms of game time, at once); the rest before the last one.
    bool m_wallPaced = false;
    Clock::time_point m_lastFrame;
    double m_lastRestMs = 0;

    // The profile's pace for games against the computer: instant (a
    // profile made first when there is none).
    void PlayAgainstTheComputerAtOnce()
    {
        Duv::Profiles* profiles = GetProfiles();
        if (!profiles) Report({});
        if (!profiles->GetActiveProfile()) {
            Vesk::RefPtr<Duv::Profile> made = profiles->CreateProfile("Ann");
            profiles->AddProfile(made.Get());
            profiles->SetActiveProfile(made.Get());
        }
        auto* profile = dynamic_cast<Zov::Profile*>(profiles->GetActiveProfile());
        if (!profile) Report({});
        profile->SetTurnReplayAI(0);
    }

    // Rounds of the four-player game against three computer players at the
    // instant pace, every frame paced by the clock as the frame loop paces
    // it: the person's wait from the end of his turn to the start of his
    // next one, round by round, in wall time ("wait_round<n>_s", "wait_s";
    // his own answers to questions between do not count), and where it goes:
    // the wall seconds of the frames by what held the table
    // ("<cause>_s", see benchsupport::WhatHoldsTheTable), and of every
    // waiting frame its parts: the update ("update_s"; in the frames of a
    // search, "search_update_s", is mostly the search), the draw
    // ("draw_s") and the rest until the frame was due ("rest_s").
    void PlayRoundsAtTheInstantPace()
    {
        constexpr int kRounds = 4;
        m_wallPaced = true;
        m_lastFrame = Clock::now();
        Zov::Player* person = m_session->GetLocalGamePlayer();
        int round = -1;
        std::map<std::string, double> seconds;
        std::vector<double> rounds(kRounds, 0.0);
        auto hand = std::make_unique<civtest::PointerPlayer>(*this, 11, [&](float ms) {
            Zov::Player* deciding = m_session->GetDecidingPlayer();
            if (m_session->GetTurnPlayer() == person && deciding == person) round = m_session->GetRound();
            const bool waiting = round >= 1 && round <= kRounds && deciding != person;
            const std::string cause = waiting ? benchsupport::WhatHoldsTheTable(*m_session) : "";
            const size_t before = m_frames.whole.size();
            PlayFrame(ms);
            if (!waiting || m_frames.whole.size() == before) return;
            const double update = m_frames.update.back() / 1000.0, draw = m_frames.draw.back() / 1000.0,
                         rest = m_lastRestMs / 1000.0, whole = update + draw + rest;
            rounds[size_t(round - 1)] += whole;
            seconds[cause + "_s"] += whole;
            seconds["update_s"] += update;
            seconds["draw_s"] += draw;
            seconds["rest_s"] += rest;
            if (cause == "searching") seconds["search_update_s"] += update;
            seconds["frames_waited"] += 1;
        });
        if (Vesk::GestureRouter* router = Vesk::GetGestureRouter()) router->SetClock(&civtest::PointerPlayer::Now);
        m_hand = hand.get();
        const bool reached = hand->PlayUntil(
            [&] {
                return m_session->GetRound() > kRounds && m_session->GetTurnPlayer() == person &&
                       m_session->GetDecidingPlayer() == person;
            },
            200000, StallFrames(), [&] { return m_session->GetSaver().GetEvents().size(); });
        if (!reached) ReportStuck(*hand);
        double whole = 0;
        for (int r = 0; r < kRounds; ++r) {
            m_figures["wait_round" + std::to_string(r + 1) + "_s"] = rounds[size_t(r)];
            whole += rounds[size_t(r)];
        }
        m_figures["wait_s"] = whole;
        for (const auto& [name, value] : seconds) m_figures[name] = value;
        NoteFrames();
        Report(m_figures);
    }

    // Frames without a new event before the hand counts the game as stuck
    // (CIV_STALL_FRAMES shortens it to look into a stall quickly).
    static int64_t StallFrames()
    {
        const char* env = std::getenv("CIV_STALL_FRAMES");
        return env && std::atoll(env) > 0 ? std::atoll(env) : 30000;
    }
    // A game the hand could not carry on: where it stood, on the error
    // stream, and no figures.
    [[noreturn]] void ReportStuck(const civtest::PointerPlayer& hand)
    {
        Duv::State* state = m_session ? m_session->GetCurrentState() : nullptr;
        const auto seat = [](Zov::Player* p) { return p ? std::to_string(p->GetSeatIndex()) : std::string("-"); };
        std::fprintf(stderr, "stuck in round %d, %s, turn seat %s, deciding seat %s\n%s",
                     m_session ? m_session->GetRound() : 0, state ? state->GetTypeName() : "no state",
                     seat(m_session ? m_session->GetTurnPlayer() : nullptr).c_str(),
                     seat(m_session ? m_session->GetDecidingPlayer() : nullptr).c_str(), hand.GetStuckReport().c_str());
        Report({});
    }

    // Three rounds of the four-player game, the person's turns played by the
    // hand: the memory when the person's turn comes after each round.
    void PlayRounds()
    {
        std::unique_ptr<civtest::PointerPlayer> hand = MakeHand();
        Zov::Player* person = m_session->GetLocalGamePlayer();
        NoteMemory(m_figures, "_round0");
        NoteHeldViews("_round0");
        for (int round = 1; round <= 3; ++round) {
            const bool reached = hand->PlayUntil(
                [&] {
                    return m_session->GetRound() > round && m_session->GetTurnPlayer() == person &&
                           m_session->GetDecidingPlayer() == person;
                },
                200000, StallFrames(), [&] { return m_session->GetSaver().GetEvents().size(); });
            if (!reached) ReportStuck(*hand);
            NoteMemory(m_figures, "_round" + std::to_string(round));
            NoteHeldViews("_round" + std::to_string(round));
        }
        NoteFrames();
        Report(m_figures);
    }

    // What the table holds more with every round: the card faces made so
    // far (one per card instance shown, kept while the game lasts) and the
    // lines of the game's log (one label each in the log view).
    void NoteHeldViews(const std::string& suffix)
    {
        auto* table = static_cast<Zov::GameScene*>(FindScene(Zov::kGameSceneTypeName));
        if (auto* faces = table ? dynamic_cast<Zov::CardFaceViews*>(&table->GetCardViews()) : nullptr)
            m_figures["card_faces" + suffix] = double(faces->GetFaces().size());
        if (m_session) m_figures["log_lines" + suffix] = double(m_session->GetGameLog().GetLineCount());
    }

    // A whole game, the person's turns played by the hand, then back at the
    // menu for seven seconds: the memory after each round ("_round<n>"), at
    // the game's end ("_end") and at the menu ("_menu"), the highest
    // resident memory and peak over all of them ("_most"), and the highest
    // resident memory after any frame with its round.
    void PlayWholeGame()
    {
        std::unique_ptr<civtest::PointerPlayer> hand = MakeHand();
        Zov::Player* person = m_session->GetLocalGamePlayer();
        const auto over = [&] {
            Duv::State* state = m_session->GetCurrentState();
            return state && state->IsKindOf(Zov::kEndOfGameTypeName) &&
                   !static_cast<Zov::GameSession::EndOfGame*>(state)->GetFinalOrder().empty();
        };
        double resident = 0, peak = 0;
        const auto note = [&](const std::string& suffix) {
            NoteMemory(m_figures, suffix);
            NoteHeldViews(suffix);
            resident = std::max(resident, m_figures["resident_MB" + suffix]);
            peak = std::max(peak, m_figures["peak_MB" + suffix]);
        };
        note("_round0");
        for (int round = 1; !over(); ++round) {
            const bool reached = hand->PlayUntil(
                [&] {
                    return over() || (m_session->GetRound() > round && m_session->GetTurnPlayer() == person &&
                                      m_session->GetDecidingPlayer() == person);
                },
                400000, StallFrames(), [&] { return m_session->GetSaver().GetEvents().size(); });
            if (!reached) ReportStuck(*hand);
            note(over() ? "_end" : "_round" + std::to_string(round));
        }
        NoteFrames();
        m_figures["rounds"] = double(m_session->GetRound());
        RequestMainMenu();
        m_session.Reset();
        for (int frame = 0; frame < 20000 && !FindScene(Zov::kMenuSceneTypeName); ++frame) PlayFrame(33);
        if (!FindScene(Zov::kMenuSceneTypeName)) Report({});
        for (int frame = 0; frame < 7 * 30; ++frame) PlayFrame(33);
        note("_menu");
        // What the menu still holds of the game.
        if (std::getenv("CIV_MEMORY_TRACE")) TraceCensus();
        m_figures["resident_MB_most"] = resident;
        m_figures["peak_MB_most"] = peak;
        m_figures["resident_MB_highest_frame"] = m_frameMemory.highest;
        m_figures["resident_MB_highest_frame_round"] = m_frameMemory.round;
        m_figures["frames_over_300MB"] = m_frameMemory.framesOver;
        m_figures["auctions"] = m_frameMemory.auctions;
        m_figures["resident_MB_highest_by_auction"] = m_frameMemory.highestByAuction;
        Report(m_figures);
    }

    // The deck overview opened by a tap on the event decks at the first
    // table, each age's military tab shown for three seconds in turn, then
    // closed and the table shown for seven: the memory with the table before
    // ("_table"), the highest after any frame with the overview open
    // ("resident_MB_highest_frame"), and after it closed ("_closed").
    // The civil cards' large pictures holding pixels, in MB.
    static double LargeCivilPicturesMB()
    {
        int64_t bytes = 0;
        for (const Vesk::TextureCensusEntry& entry : Vesk::TakeTextureCensus())
            if (entry.path.find("Cards/img/civil/") != std::string::npos && entry.path.find("/small/") == std::string::npos)
                bytes += entry.bytes;
        return double(bytes) / (1024.0 * 1024.0);
    }
    // After seven seconds of the table, the deck overview made and shown over
    // it on the first age's civil or military deck, as a tap on a deck does.
    Vesk::RefPtr<Zov::CardListScene> OpenDeckOverview(bool civil)
    {
        auto* table = static_cast<Zov::GameScene*>(FindScene(Zov::kGameSceneTypeName));
        for (int frame = 0; frame < 7 * 30; ++frame) PlayFrame(33);
        NoteMemory(m_figures, "_table");
        m_frameMemory = {};
        if (!table) Report({});
        Vesk::RefPtr<Zov::CardListScene> list(new Zov::CardListScene(table, *m_session));
        m_session->SetCardListScene(list.Get());
        PushScene(list.Get());
        list->SelectTab(Zov::CardListScene::GetTabForDeck(0, civil));
        list->ShowOverlayWindow(true);
        return list;
    }
    // The figures while it is open, and seven seconds after it closed (as its
    // close button closes it).
    [[noreturn]] void CloseDeckOverviewAndReport(Zov::CardListScene& list)
    {
        NoteMemory(m_figures, "_open");
        m_figures["resident_MB_highest_frame"] = m_frameMemory.highest;
        list.ShowOverlayWindow(false);
        for (int frame = 0; frame < 7 * 30; ++frame) PlayFrame(33);
        NoteMemory(m_figures, "_closed");
        Report(m_figures);
    }
    // Each age's civil deck in the overview; a face tapped, the age's faces on
    // the large strip for three seconds, then back in the grid for three.
    void LookThroughTheCivilDecksOnTheStrip()
    {
        Vesk::RefPtr<Zov::CardListScene> list = OpenDeckOverview(true);
        double onStrip = 0, inGrid = 0;
        for (int age = 0; age < 4; ++age) {
            list->SelectTab(Zov::CardListScene::GetTabForDeck(age, true));
            list->Refresh();
            for (int frame = 0; frame < 30; ++frame) PlayFrame(33);
            const Zov::CardListScene::CivilFaces faces = list->GetShownCivilFaces();
            if (faces.empty()) continue;
            Vesk::TapGestureEvent tap;
            list->OnEvent(faces[faces.size() / 2].Get(), &tap);
            for (int frame = 0; frame < 3 * 30; ++frame) PlayFrame(33);
            onStrip = std::max(onStrip, LargeCivilPicturesMB());
            if (list->GetShowScene()) list->GetShowScene()->ShowOverlayWindow(false);
            for (int frame = 0; frame < 3 * 30; ++frame) PlayFrame(33);
            inGrid = std::max(inGrid, LargeCivilPicturesMB());
        }
        m_figures["civil_large_MB_strip"] = onStrip;
        m_figures["civil_large_MB_grid"] = inGrid;
        CloseDeckOverviewAndReport(*list);
    }
    // Each age's military deck in the overview for three seconds.
    void LookThroughTheMilitaryDecks()
    {
        Vesk::RefPtr<Zov::CardListScene> list = OpenDeckOverview(false);
        for (int age = 0; age < 4; ++age) {
            list->SelectTab(Zov::CardListScene::GetTabForDeck(age, false));
            list->Refresh();
            for (int frame = 0; frame < 3 * 30; ++frame) PlayFrame(33);
        }
        CloseDeckOverviewAndReport(*list);
    }

    // The tutorial's first chapter, played as its hints ask, up to the first
    // step of the second chapter.
    void PlayFirstChapter()
    {
        constexpr int kSecondChapter = 10;
        std::unique_ptr<civtest::PointerPlayer> hand = MakeHand();
        for (int frame = 0; frame < 20000; ++frame) {
            auto* tutorial = dynamic_cast<Zov::Tutorial*>(m_session->GetTutorial());
            auto* table = static_cast<Zov::GameScene*>(FindScene(Zov::kGameSceneTypeName));
            if (!tutorial || !table) break;
            if (tutorial->GetStep() >= kSecondChapter) {
                NoteMemory(m_figures, "");
                Report(m_figures);
            }
            const std::vector<Zov::TutorialCommandRef>& queue = tutorial->GetQueue();
            const int kind = queue.empty() ? -1 : queue.front()->kind;
            if (kind != Zov::TutorialCommand::Wait && tutorial->IsWaitingForTap() && tutorial->GetTapCatcher() &&
                tutorial->GetTapCatcher()->IsVisible()) {
                hand->Tap(tutorial->GetTapCatcher());
                continue;
            }
            if (tutorial->IsWaitingForAction() && frame % 30 == 0 && !queue.empty() &&
                FollowHint(*hand, *tutorial, *table, queue.front()->hintKey.CStr()))
                continue;
            PlayFrame(33);
        }
        Report({});
    }
    // The move the first chapter's hint asks for; false when none was found.
    static bool FollowHint(civtest::PointerPlayer& hand, Zov::Tutorial& tutorial, Zov::GameScene& table,
                           const std::string& hint)
    {
        Zov::TutorialElements& e = tutorial.GetElements();
        const auto rowCard = [&](const char* id) -> Duv::Component* {
            for (int i = 0; i < 13; ++i)
                if (Zov::CardInstance* card = e.RowCardInstance(i); card && card->GetCivil() && card->GetCivil()->GetId() == id)
                    return e.RowCard(i);
            return nullptr;
        };
        const auto tap = [&](Duv::Component* c) { return c && hand.Tap(c); };
        if (hint == "tut-hint-zoom-buildings")
            return tap(e.Picture(Zov::kFarm, 0)) || tap(e.Picture(Zov::kMine, 0));
        if (hint == "tut-hint-unzoom-buildings") {
            Zov::ZoomArea* zoom = table.GetViewZoom();
            return zoom && zoom->IsOpen() && hand.TapBackground(zoom);
        }
        if (hint == "tut-hint-zoom-brenkoth") return tap(rowCard("BRENKOTH"));
        if (hint == "tut-hint-unzoom-card") return tap(e.DetailCard());
        if (hint == "tut-hint-zoom-oskvel" || hint == "tut-hint-take-card") {
            Duv::Component* card = rowCard("TUTOR_A");
            Duv::PlayerHand* cards = table.GetHand(table.GetLocalPlayer(), false);
            return card && (cards ? hand.DragOnto(card, cards) : hand.Drag(card, 0, 700));
        }
        if (hint == "tut-hint-end-turn") return tap(e.EndTurnButton());
        return false;
    }

    enum class Phase { WaitMenu, OpenWebPage, WebPageShown, WebPageClosed, StartGame, WaitTable, ShowTable, Played };
    size_t m_board = 0;
    Phase m_phase = Phase::WaitMenu;
    Clock::time_point m_start;
    double m_startCpu = 0;
    Figures m_figures;
    Vesk::RefPtr<Zov::GameSession> m_session;
};

Vesk::BaseGame* MakeProbe() { return new ProbeGame; }

// A working folder like the shipped one: the data folder's entries linked,
// an empty writable folder of its own.
std::string MakeFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "civ-start-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return "";
    for (const auto& entry : std::filesystem::directory_iterator(CIV_DATA_DIR_DEFAULT)) {
        const std::string name = entry.path().filename().string();
        if (name == "data_ram") continue;
        std::error_code ignored;
        std::filesystem::create_symlink(entry.path(), std::filesystem::path(folder) / name, ignored);
    }
    return folder;
}

// One start in a child process; false when it did not reach its goal.
bool RunOnce(const std::string& folder, Goal goal, Figures& out)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    // CIV_BENCH_IN_PROCESS: the goal runs in this process, for profilers
    // that do not follow a fork (the process ends with the goal).
    const pid_t child = std::getenv("CIV_BENCH_IN_PROCESS") ? 0 : fork();
    if (child == 0) {
        close(fds[0]);
        g_pipe = fds[1];
        g_goal = goal;
        if (chdir(folder.c_str()) != 0) _exit(2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        Vesk::UseEngineRenderer();
        Vesk::Texture::AllowBackgroundDecoding(true);
        Duv::FaceCache::Use(true);
        Vesk::EngineServiceFactories& factories = Vesk::GetEngineServiceFactories();
        Vesk::InstallMediaServices(factories);
        Vesk::InstallNetworkServices(factories);
        factories.game = &MakeProbe;
        Zov::AI::UseSessionOpponents();
        // The large strip's faces are drawn large enough for their large
        // pictures only in a window larger than the others' 1024 x 768.
        const bool large = goal == Goal::DeckStripMemory;
        std::string program = "civcards", width = large ? "--s3e:WinWidth=1280" : "--s3e:WinWidth=1024",
                    height = large ? "--s3e:WinHeight=1024" : "--s3e:WinHeight=768";
        char* argv[] = {program.data(), width.data(), height.data(), nullptr};
        g_launch = Clock::now();
        s3eMain(3, argv);
        _exit(4);  // the loop ended before the goal
    }
    close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (child < 0) return false;
    out.clear();
    std::istringstream lines(text);
    std::string name;
    double value = 0;
    while (lines >> name >> value) out[name] = value;
    return out.count(goal == Goal::Menu ? "menu_ms" : "first_table_frame_ms") > 0 &&
           (goal == Goal::Menu || goal == Goal::TableFrame || out.count("resident_MB") || out.count("wait_s") ||
            out.count("resident_MB_round3") || out.count("resident_MB_menu") || out.count("resident_MB_closed"));
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A window manager on the display while the program starts, as on a
// person's desktop: without one a switch into the full screen (a first
// start opens in it) is never carried out, and SDL waits 100 ms for it at
// every start. One already running is kept; without the program on the path
// the display stays as it is (the figure "window_manager" says which).
class DesktopWindowManager {
public:
    DesktopWindowManager()
    {
        if (Runs()) return;
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 1), dup2(null, 2);
            execlp("evilwm", "evilwm", "-fn", "fixed", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0) return;
        m_pid = pid;
        // Until it has taken the display (it names its check window on the root).
        for (int i = 0; i < 200 && !Runs(); ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            usleep(10000);
        }
    }
    ~DesktopWindowManager()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    DesktopWindowManager(const DesktopWindowManager&) = delete;
    DesktopWindowManager& operator=(const DesktopWindowManager&) = delete;
    static bool Runs() { return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0; }

private:
    pid_t m_pid = -1;
};

void Run(benchmark::State& state, Goal goal, int level = 0)
{
    g_level = level;
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    const DesktopWindowManager windowManager;
    state.counters["window_manager"] = DesktopWindowManager::Runs() ? 1 : 0;
    const std::string folder = MakeFolder();
    Figures first;
    const bool started =
        !folder.empty() && (std::getenv("CIV_BENCH_IN_PROCESS") || RunOnce(folder, Goal::TableFrame, first));
    std::map<std::string, std::vector<double>> runs;
    for (auto _ : state) {
        Figures f;
        if (!started || !RunOnce(folder, goal, f)) {
            state.SkipWithError("the program did not reach its goal");
            break;
        }
        for (const auto& [name, value] : f) runs[name].push_back(value);
    }
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    if (runs.empty()) return;
    state.counters["first_start_menu_ms"] = first["menu_ms"];
    state.counters["first_start_table_ms"] = first["first_table_frame_ms"];
    // Every figure the goal's starts gave, their median.
    for (const auto& [name, values] : runs) state.counters[name] = Median(values);
}

// Launch to the first frame of the main menu; the median of five starts.
void BM_LaunchToMainMenu(benchmark::State& state) { Run(state, Goal::Menu); }
BENCHMARK(BM_LaunchToMainMenu)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A four-player game asked for at the menu to its first table frame.
void BM_FourPlayerGameFirstFrame(benchmark::State& state) { Run(state, Goal::TableFrame); }
BENCHMARK(BM_FourPlayerGameFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's memory with the four-player table shown (resident now, and its peak).
void BM_FourPlayerGameMemory(benchmark::State& state) { Run(state, Goal::TableMemory); }
BENCHMARK(BM_FourPlayerGameMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same after every player's board was shown in turn.
void BM_FourPlayerGameMemoryEveryBoardShown(benchmark::State& state) { Run(state, Goal::EveryBoardMemory); }
BENCHMARK(BM_FourPlayerGameMemoryEveryBoardShown)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The memory after each of the first three rounds of the four-player game
// ("_round<n>"; "_round0" at its first table frame), at the default replay
// speed; and the frames played over them ("frame_*": the whole frame, its
// update and its draw, median and 99th percentile, wall and main-thread CPU).
void BM_FourPlayerGameMemoryOverRounds(benchmark::State& state) { Run(state, Goal::RoundsMemory); }
BENCHMARK(BM_FourPlayerGameMemoryOverRounds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The memory over a whole four-player game of three ages, after each round,
// at its end and back at the menu, the highest after any frame and the frames
// that ended over 300 MB; and the frames played over it. As a person may, the
// rulebook's page was opened from the menu first and closed ("_web_open",
// "_web_closed", beside "_menu_before_web"); the colonisation auctions met
// and the highest during one or the ten seconds after it are given apart.
void BM_FourPlayerWholeGameMemory(benchmark::State& state) { Run(state, Goal::WholeGameMemory); }
BENCHMARK(BM_FourPlayerWholeGameMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The memory while the deck overview shows the military decks of every age
// over the four-player table ("_open", and the highest after any frame), and
// after it closed ("_closed"), beside the table's before it opened ("_table").
void BM_DeckOverviewMemory(benchmark::State& state) { Run(state, Goal::DeckOverviewMemory); }
BENCHMARK(BM_DeckOverviewMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The memory while the deck overview shows the civil decks of every age, a
// face of each tapped and the age's faces on the large strip, then back in
// the grid ("_open", the highest after any frame, and the civil cards' large
// pictures holding pixels on the strip and back in the grid), and after it
// closed; in a 1280 x 1024 window, where the strip's faces show their large
// pictures.
void BM_DeckStripMemory(benchmark::State& state) { Run(state, Goal::DeckStripMemory); }
BENCHMARK(BM_DeckStripMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The memory at the end of the tutorial's first chapter.
void BM_TutorialFirstChapterMemory(benchmark::State& state) { Run(state, Goal::TutorialMemory); }
BENCHMARK(BM_TutorialFirstChapterMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The person's wait for three computer players of a level at the instant
// pace, in the wall time of the window: rounds 1 to 4, frames paced by the
// clock, with where the wait goes (see PlayRoundsAtTheInstantPace).
void BM_InstantPaceRoundWallTime(benchmark::State& state) { Run(state, Goal::InstantRounds, int(state.range(0))); }
BENCHMARK(BM_InstantPaceRoundWallTime)->Arg(0)->Arg(2)->ArgName("level")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
