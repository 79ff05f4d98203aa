#pragma once
// The built program in a virtual display of its own, driven as a person
// drives it: the X server's pointer and keyboard (xdotool) at the places the
// program's widget tree file names ("--WidgetTreeFile", see
// framework/app/debug/WidgetTree.h). Every wait polls the tree until it shows
// what is expected, bounded by a time-out; pictures of the window are kept
// as PNG files in an output folder.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace civtest {

// Polls until the check holds or the time runs out.
bool WaitUntil(const std::function<bool()>& check, double seconds, int pollMs = 100);

// The standard output of a short command, or "" when it failed.
std::string CommandOutput(const std::string& command);

// The pixels of a PNG file as RGBA rows, top row first; empty when it cannot be read.
std::vector<uint8_t> ReadPng(const std::string& path, int& width, int& height);

// An X window dump ("xwd", 32 bits a pixel, ZPixmap) written as a PNG.
bool XwdToPng(const std::string& xwdPath, const std::string& pngPath);

// A child process started with fork/exec; stopped and reaped on destruction.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }
    // Starts argv with the environment additions in the folder ("" keeps the
    // test's), its output into the file ("" keeps the test's); keepFd stays
    // open in the child.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& folder,
               const std::string& output, int keepFd = -1);
    bool Running();
    // SIGTERM, then SIGKILL after the grace time.
    void Stop(double graceSeconds = 5);
    // Waits for it to end by itself; false when it still runs.
    bool WaitExit(double seconds);
    int ExitStatus() const { return m_status; }
    pid_t Pid() const { return m_pid; }
    // Holds it (SIGSTOP) or lets it go on (SIGCONT).
    void Hold(bool held);

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// An Xvfb server of its own; the number is chosen by the server.
class VirtualDisplay {
public:
    bool Start(int width, int height);
    const std::string& Name() const { return m_name; }
    // A command run against this display, bounded to ten seconds.
    std::string Run(const std::string& command) const;

private:
    ChildProcess m_server;
    std::string m_name;
};

// One shown widget as the tree file lists it.
struct ShownNode {
    int depth = 0;
    size_t scene = 0;
    std::string kind, name, flags, text;
    int x = 0, y = 0, width = 0, height = 0;
    int tapX = -1, tapY = -1;
    bool Enabled() const { return flags.find('d') == std::string::npos; }
    bool Ticked() const { return flags.find('k') != std::string::npos; }
    bool Reachable() const { return tapX >= 0 && tapY >= 0; }
};

// The whole tree file, read at one moment.
struct ShownTree {
    std::string text;
    std::vector<std::string> scenes;
    std::vector<ShownNode> nodes;
    // The fields after the tag of the "frame", "window", "session" and "game" lines.
    std::map<std::string, std::vector<std::string>> facts;

    static ShownTree Parse(const std::string& text);
    bool Empty() const { return nodes.empty(); }
    // The topmost (last listed) node with that name, or with that text;
    // reachable only: one a click reaches.
    const ShownNode* Named(const std::string& name, bool reachableOnly = false) const;
    const ShownNode* WithText(const std::string& text, bool reachableOnly = false) const;
    // A node whose text contains the part.
    const ShownNode* TextContaining(const std::string& part) const;
    // The node itself when a click reaches it, else its nearest ancestor a
    // click reaches (a caption's button), else null.
    const ShownNode* ReachableAround(const ShownNode* node) const;
    // The topmost node the check picks that a click reaches (itself or
    // through an ancestor, as ReachableAround), or null.
    const ShownNode* FindReachable(const std::function<bool(const ShownNode&)>& is) const;
    bool HasScene(const std::string& type) const;
    // The friends button's scene stays above every screen: the screen shown is the one under it.
    std::string TopScene() const
    {
        for (auto scene = scenes.rbegin(); scene != scenes.rend(); ++scene)
            if (*scene != "FriendScene") return *scene;
        return "";
    }
    // A field of a fact line ("" when missing): Fact("game", 2) is the turn player.
    std::string Fact(const std::string& tag, size_t index) const;
    int WindowWidth() const;
    int WindowHeight() const;
};

class RealProgram {
public:
    // Pictures and the program's output go to outputFolder (made anew).
    explicit RealProgram(std::string outputFolder);
    ~RealProgram();

    // Skips (false) when the program or a tool is missing; the reason in SkipReason.
    bool Available();
    const std::string& SkipReason() const { return m_skip; }
    bool StartDisplay(int width = 1280, int height = 1024);
    // A small window manager on the display, which grants a full screen
    // asked for (without one the X window keeps its size); false when none
    // is installed (scripts/setup.sh).
    bool StartWindowManager();
    // From the next start on, the program runs on one core that a busy
    // process shares with it, as on a loaded machine, whenever the person
    // acts: from the start and each click, key or resize until the program
    // had kBusyAfterActionMs to answer it. Between the answers and the next
    // action the busy process is held, so that it does not spend the test
    // machine's time while the test only reads the program's state.
    void ShareACoreWithABusyProcess() { m_shareCore = true; }
    // The working folder made without the windowed options: the program
    // starts as at a person's first start, in the full screen (before the
    // first start).
    void StartAtItsDefaults() { m_defaultOptions = true; }
    static constexpr int kBusyAfterActionMs = 3000;
    // Starts the program in its working folder (laid out like the shipped
    // data folder, made at the first start and kept across restarts) with
    // the widget tree file and the extra arguments; waits for its window.
    bool Start(const std::vector<std::string>& arguments = {});
    // Ends it as the window manager's close would (SIGTERM), then waits.
    void Stop();
    bool Running() { return m_program.Running(); }
    // Waits for the program to end by itself.
    bool WaitExit(double seconds) { return m_program.WaitExit(seconds); }

    // The tree now (empty before the first write).
    ShownTree Tree() const;
    // Polls the tree until the check holds; false after the time-out, with
    // the last tree kept for the failure message (LastTree).
    bool WaitFor(const std::function<bool(const ShownTree&)>& check, double seconds = 20);
    const ShownTree& LastTree() const { return m_last; }
    // Waits for a node of that name (or text) that a click reaches, itself
    // or through its nearest reachable ancestor, and whose place held still
    // for a moment, and clicks it.
    bool Click(const std::string& name, double seconds = 20);
    bool ClickText(const std::string& text, double seconds = 20);
    // A press and release at the node's tap point.
    bool Click(const ShownNode& node);
    bool ClickAt(int x, int y);
    // A click whose release the program reads only after a slow frame: it
    // is held still (as a busy machine holds it) between reading the press
    // and the release, and the text typed meanwhile is read with the release.
    bool ClickAcrossASlowFrame(const ShownNode& node, const std::string& typed = "");
    bool ClickSteady(const std::function<bool(const ShownNode&)>& is, double seconds);
    static constexpr int kSteadyMs = 400;
    void Key(const std::string& keys);
    void Type(const std::string& text);
    // Moves and resizes the window as a window manager would.
    void ResizeWindow(int width, int height);
    // A picture of the window now, "<number>-<name>.png" in the output folder.
    void Picture(const std::string& name);
    // The path of the last picture taken, or "".
    const std::string& LastPicture() const { return m_lastPicture; }

    const std::string& Folder() const { return m_folder.Path(); }
    std::string RamPath(const std::string& name) const { return m_folder / ("data_ram/" + name); }
    std::string Log() const { return ReadFile(m_folder / "out.txt"); }
    // The addresses the program handed to the system browser, one a line.
    std::string OpenedPages() const { return ReadFile(m_folder / "bin/opened.txt"); }
    // What a failure message shows: the scenes and the reachable widgets of
    // the last tree, and the end of the program's output.
    std::string Describe() const;
    const std::string& OutputFolder() const { return m_output; }
    // A command against the program's display, and its window's id.
    std::string Run(const std::string& command) const { return m_display.Run(command); }
    const std::string& WindowId() const { return m_window; }

private:
    std::string X(const std::string& command) const { return m_display.Run(command); }
    void PrepareFolder();
    // The busy process shares the core from now until the program had its
    // time to answer; Rest holds it once that time is over.
    void Acting();
    void Rest();

    std::string m_output, m_bin, m_skip, m_window;
    TempDir m_folder;
    bool m_prepared = false;
    bool m_defaultOptions = false;
    // The program starts in a window, at the size the tests lay out for:
    // without a window manager a full screen asked for is flagged but not
    // granted.
    static constexpr const char* kWindowedOptions = "fullscreen: false\n";
    int m_pictures = 0;
    std::string m_lastPicture;
    int m_starts = 0;
    ShownTree m_last;
    bool m_shareCore = false;
    bool m_busyHeld = false;
    std::chrono::steady_clock::time_point m_busyUntil;
    // Declared last: the program and the busy process go before the display.
    VirtualDisplay m_display;
    ChildProcess m_windowManager;
    ChildProcess m_busy;
    ChildProcess m_program;
};

}  // namespace civtest
