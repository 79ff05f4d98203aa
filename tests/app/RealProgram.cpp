/*
 * Drives the built program from outside: it runs in a virtual X display, gets its input from
 * xdotool and is observed through a text file in which it lists its scenes and widgets.
 * StartDisplay has to come first, then Start, which waits for the window and a first non-empty
 * tree; clicks are refused until a window id is known. WaitFor polls the file and keeps the last
 * parsed tree in m_last, which Describe reports. Optionally a busy loop shares the program's core,
 * resumed by Acting around input and paused by Rest while waiting.
 */
#include "tests/app/RealProgram.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace civtest {

namespace {

using Clock = std::chrono::steady_clock;

// The shell's exit status tells whether the tool was found. The name goes into the command
// unquoted, so it must be a plain word.
bool OnPath(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Empty fields are kept so that later ones stay at their index: "a", tab, tab, "b" gives three
// fields, the middle one empty.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Makes one shell word in which nothing is expanded. A single quote inside has to close the
// quoting, be escaped and open it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// The check runs before the clock is looked at, so it is tried at least once even with zero
// seconds, and once more after the last sleep. The wait can overrun by one poll and the time the
// check itself takes.
bool WaitUntil(const std::function<bool()>& check, double seconds, int pollMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (true) {
        if (check()) return true;
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

std::string CommandOutput(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[512];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    // A command that fails gives an empty string even if it printed something, so callers can take
    // empty as "no answer".
    return pclose(pipe) == 0 ? text : std::string();
}

bool XwdToPng(const std::string& xwdPath, const std::string& pngPath)
{
    const std::string bytes = ReadFile(xwdPath);
    // The header words read below reach up to byte 80, so this length check has to come before
    // them.
    if (bytes.size() < 100) return false;
    // Header words are put together high byte first, whatever the machine's own order: bytes 0, 0,
    // 4, 0 give 1024.
    const auto field = [&](size_t index) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t colours = field(19);
    // The size limit also bounds the buffer below to 8192 x 8192 x 3 bytes, about 201 million.
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 8192 || height > 8192) return false;
    // The pixels follow the header and a colour table of 12 bytes an entry: a header of 160 bytes
    // with 256 colours puts them at 160 + 3072 = 3232.
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    // Rows may be longer than their pixels but not shorter, and the last row must end inside the
    // file; the loops below read without further checks.
    if (bytesPerLine < width * 4 || start + size_t(bytesPerLine) * height > bytes.size()) return false;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // The source steps by bytesPerLine, which may include padding, while the output rows
            // are packed without gaps.
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start + size_t(y) * bytesPerLine + x * 4;
            uint8_t* out = &rgb[(size_t(y) * width + x) * 3];
            // Least significant byte first: blue, green, red, pad.
            out[0] = byteOrder == 0 ? p[2] : p[1];
            // In the other byte order the pad comes first, and red, green and blue are bytes 1, 2
            // and 3.
            out[1] = byteOrder == 0 ? p[1] : p[2];
            out[2] = byteOrder == 0 ? p[0] : p[3];
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, pngPath.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// --- child processes -------------------------------------------------------------------------------

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& folder, const std::string& output, int keepFd)
{
    m_status = -1;
    // True from Start means just that the fork worked. A missing folder or tool shows later, as a
    // child that has ended with status 127.
    m_pid = fork();
    if (m_pid < 0) return false;
    if (m_pid == 0) {
        // _exit leaves without running the parent's exit handlers or writing out its copied stdio
        // buffers a second time.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        if (!output.empty()) {
            // Opened for appending, so the output of several starts can gather in one file.
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
        }
        // putenv keeps the pointer instead of copying, which works because the strings live until
        // execvp replaces the process. Entries add to the inherited environment or override it.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        (void)keepFd;
        // The tool is looked up in the PATH as changed just above, not in the parent's.
        execvp(args[0], args.data());
        _exit(127);
    }
    return true;
}

// More than a query: it collects a child that has ended, stores its status and forgets the pid.
// After that no signal can go to a process that got the same number later.
bool ChildProcess::Running()
{
    if (m_pid <= 0) return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        m_pid = -1;
        return false;
    }
    return true;
}

bool ChildProcess::WaitExit(double seconds)
{
    // True at once when there is no child.
    return WaitUntil([&] { return !Running(); }, seconds, 50);
}

void ChildProcess::Hold(bool held)
{
    if (m_pid > 0) kill(m_pid, held ? SIGSTOP : SIGCONT);
}

// Asks first and kills after the grace time. Without a child it does nothing, so calling it again
// or from a destructor is harmless.
void ChildProcess::Stop(double graceSeconds)
{
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    // A held process takes the signal only when it goes on.
    kill(m_pid, SIGCONT);
    if (!WaitExit(graceSeconds) && m_pid > 0) {
        kill(m_pid, SIGKILL);
        // SIGKILL cannot be refused, so this blocking wait ends, and the child does not stay
        // behind as a zombie.
        waitpid(m_pid, &m_status, 0);
    }
    m_pid = -1;
}

// --- the display ----------------------------------------------------------------------------------

bool VirtualDisplay::Start(int width, int height)
{
    // The server names a free display number through a pipe.
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // No key repeats: on a busy machine a key's release can come late, and
    // "Ann" was typed as "Annnn".
    const bool started = m_server.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                                         "tcp", "-noreset", "-ardelay", "3600000"},
                                        {}, "",
        "/dev/null", fds[1]);
    // The parent gives up its copy of the writing end; otherwise the read below would never see
    // the end of the pipe if the server died.
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(15);
    // The number may arrive in pieces and is complete at the newline. Polling in steps of 200 ms
    // lets the 15 second limit take effect while nothing arrives.
    while (started && Clock::now() < end && number.find('\n') == std::string::npos) {
        if (poll(&ready, 1, 200) <= 0) continue;
        char c[16];
        const ssize_t got = read(fds[0], c, sizeof c);
        if (got <= 0) break;
        number.append(c, size_t(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return false;
    // "99" and a newline become ":99", the form DISPLAY expects.
    m_name = ":" + number.substr(0, number.find('\n'));
    return true;
}

std::string VirtualDisplay::Run(const std::string& command) const
{
    // The shell reads the command as it is, so callers quote their own texts. The time limit keeps
    // a hanging tool from blocking the test; it then counts as failed and gives an empty string.
    return CommandOutput("DISPLAY=" + m_name + " timeout 10 " + command + " 2>/dev/null");
}

// --- the tree --------------------------------------------------------------------------------------

ShownTree ShownTree::Parse(const std::string& text)
{
    // One line is one record of tab-separated fields, the first being its tag. Order matters:
    // nodes belong to the scene listed before them, and their depths give the nesting.
    ShownTree tree;
    tree.text = text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f = Split(line);
        if (f.empty()) continue;
        if (f[0] == "scene" && f.size() >= 3) {
            // A hidden scene draws nothing and takes no click: not shown.
            if (f.size() >= 4 && f[3].find('h') != std::string::npos) continue;
            tree.scenes.push_back(f[2]);
        } else if (f[0] == "node" && f.size() >= 11) {
            ShownNode node;
            // An index into scenes, not a pointer, so it stays valid when the tree is copied.
            node.scene = tree.scenes.empty() ? 0 : tree.scenes.size() - 1;
            node.depth = std::atoi(f[1].c_str());
            node.kind = f[2];
            node.name = f[3];
            node.x = std::atoi(f[4].c_str());
            node.y = std::atoi(f[5].c_str());
            node.width = std::atoi(f[6].c_str());
            node.height = std::atoi(f[7].c_str());
            node.flags = f[8];
            node.tapX = std::atoi(f[9].c_str());
            node.tapY = std::atoi(f[10].c_str());
            // The text is the one optional field; a line that ends before it gives an empty text.
            node.text = f.size() > 11 ? f[11] : "";
            tree.nodes.push_back(node);
        } else {
            // Other tags are kept as facts, and a later line replaces an earlier one with the same
            // tag. The fields "window", "1024", "768" make Fact("window", 1) return "768".
            tree.facts[f[0]] = std::vector<std::string>(f.begin() + 1, f.end());
        }
    }
    return tree;
}

// Searches from the end, so of several nodes with the name the last listed wins. The pointer leads
// into this tree's nodes and must not outlive them.
const ShownNode* ShownTree::Named(const std::string& name, bool reachableOnly) const
{
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->name == name && (!reachableOnly || it->Reachable())) return &*it;
    return nullptr;
}

const ShownNode* ShownTree::WithText(const std::string& wanted, bool reachableOnly) const
{
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->text == wanted && (!reachableOnly || it->Reachable())) return &*it;
    return nullptr;
}

const ShownNode* ShownTree::TextContaining(const std::string& part) const
{
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->text.find(part) != std::string::npos) return &*it;
    return nullptr;
}

// Finds what to click for a node that takes no click itself, such as a label inside a button. The
// node must be an element of this tree, since its index is worked out from its address.
const ShownNode* ShownTree::ReachableAround(const ShownNode* node) const
{
    if (!node) return nullptr;
    if (node->Reachable()) return node;
    // The ancestors come before it, each the last one listed with a smaller depth.
    int depth = node->depth;
    // Walks back and accepts only smaller depths, which skips siblings and their children. With
    // depths 1, 2, 3, 3 and the last node given, the other 3 is passed over, then 2 and 1 are
    // tried.
    for (size_t i = size_t(node - nodes.data()); i-- > 0 && depth > 0;) {
        if (nodes[i].scene != node->scene) break;
        if (nodes[i].depth >= depth) continue;
        depth = nodes[i].depth;
        if (nodes[i].Reachable()) return &nodes[i];
    }
    return nullptr;
}

// A match with nothing reachable around it does not end the search; an earlier listed match is
// tried next. The result may be an ancestor that does not itself satisfy the test.
const ShownNode* ShownTree::FindReachable(const std::function<bool(const ShownNode&)>& is) const
{
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (is(*it))
            if (const ShownNode* around = ReachableAround(&*it)) return around;
    return nullptr;
}

bool ShownTree::HasScene(const std::string& type) const
{
    for (const std::string& scene : scenes)
        if (scene == type) return true;
    return false;
}

std::string ShownTree::Fact(const std::string& tag, size_t index) const
{
    const auto it = facts.find(tag);
    // An unknown tag and an index past the end both give an empty string, which atoi turns into a
    // window size of 0 before the program has reported one.
    return it == facts.end() || index >= it->second.size() ? std::string() : it->second[index];
}

int ShownTree::WindowWidth() const { return std::atoi(Fact("window", 0).c_str()); }
int ShownTree::WindowHeight() const { return std::atoi(Fact("window", 1).c_str()); }

// --- the program -----------------------------------------------------------------------------------

RealProgram::RealProgram(std::string outputFolder) : m_output(std::move(outputFolder))
{
    // Empties the folder so that pictures of an earlier run cannot be mistaken for new ones. It
    // must hold nothing worth keeping.
    std::filesystem::remove_all(m_output);
    std::filesystem::create_directories(m_output);
    m_bin = BinaryDir() + "/app/civcards";
}

RealProgram::~RealProgram() { Stop(); }

bool RealProgram::Available()
{
    if (!FileExists(m_bin)) {
        m_skip = "the program is not built";
        return false;
    }
    // Checked in order, and m_skip names the first tool missing.
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) {
            m_skip = std::string(tool) + " is not installed (scripts/setup.sh)";
            return false;
        }
    return true;
}

bool RealProgram::StartDisplay(int width, int height) { return m_display.Start(width, height); }

bool RealProgram::StartWindowManager()
{
    if (!OnPath("evilwm") || m_display.Name().empty()) return false;
    // Its own default font comes with a font package the set-up does not
    // install; "fixed" is the X server's own.
    if (!m_windowManager.Start({"evilwm", "-fn", "fixed"}, {"DISPLAY=" + m_display.Name()}, "", "/dev/null"))
        return false;
    // Windows mapped before it came up are taken over when it starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Starting succeeds even when the tool could not be run, so whether it is still alive after
    // the pause is the real answer.
    return m_windowManager.Running();
}

void RealProgram::PrepareFolder()
{
    // Done once per object: a second Start finds the profiles and saved games the first one left
    // in data_ram.
    if (m_prepared) return;
    m_prepared = true;
    // Laid out like the shipped data folder, with a writable folder of its own.
    WriteFile(m_folder / "app.icf", ReadFile(DataDir() + "/app.icf"));
    std::filesystem::create_directories(m_folder / "data_ram");
    std::filesystem::permissions(m_folder / "data_ram", std::filesystem::perms::owner_all);
    // With m_defaultOptions set no options file is written, and the program starts without one.
    if (!m_defaultOptions) WriteFile(m_folder / "data_ram/options.yaml", kWindowedOptions);
    // The system browser of the program's runs: a stand-in that notes the
    // addresses it is handed, so no test ever starts a real one.
    std::filesystem::create_directories(m_folder / "bin");
    WriteFile(m_folder / "bin/xdg-open", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/opened.txt\"\n");
    std::filesystem::permissions(m_folder / "bin/xdg-open", std::filesystem::perms::owner_all);
    // The remaining data is linked, not copied. The shipped data_ram is left out so that writes
    // land in the private folder made above.
    for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
        const std::string name = entry.path().filename().string();
        if (name == "app.icf" || name == "data_ram") continue;
        std::filesystem::create_symlink(entry.path(), m_folder / name);
    }
}

bool RealProgram::Start(const std::vector<std::string>& arguments)
{
    PrepareFolder();
    // A tree left by the previous run would satisfy the wait at the end before the new program has
    // shown anything.
    std::filesystem::remove(RamPath("tree.txt"));
    m_last = ShownTree();
    // The outer time limit of 600 seconds ends the program even if the test never gets to stop it.
    std::vector<std::string> argv = {"timeout", "600", m_bin, "--WidgetTreeFile=tree.txt"};
    if (m_shareCore) {
        // One of the cores the test may use, picked by the process so that
        // tests run side by side load different ones.
        cpu_set_t allowed;
        std::vector<int> cores;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            for (int c = 0; c < CPU_SETSIZE; ++c)
                if (CPU_ISSET(c, &allowed)) cores.push_back(c);
        if (!cores.empty()) {
            const std::string core = std::to_string(cores[size_t(getpid()) % cores.size()]);
            // Goes in after the time limit, so the command reads: timeout 600 taskset -c 2
            // program, when core 2 was picked.
            argv.insert(argv.begin() + 2, {"taskset", "-c", core});
            // The endless loop is pinned to the same core and competes with the program for it. It
            // is kept over later starts.
            if (!m_busy.Running()) {
                m_busy.Start({"taskset", "-c", core, "sh", "-c", "while :; do :; done"}, {}, "", "/dev/null");
                m_busyHeld = false;
            }
            Acting();
        }
    }
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Adds a numbered mark after the earlier output, so the runs of one test can be told apart in
    // a single file.
    WriteFile(m_folder / "out.txt", ReadFile(m_folder / "out.txt") + "--- start " + std::to_string(++m_starts) + "\n");
    // The prepared bin folder goes in front, so its xdg-open is found before an installed one.
    const char* path = std::getenv("PATH");
    if (!m_program.Start(argv,
                         {"DISPLAY=" + m_display.Name(), "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
                          "LIBGL_ALWAYS_SOFTWARE=1", "PATH=" + (m_folder / "bin") + ":" + (path ? path : "/usr/bin:/bin")},
                         Folder(), m_folder / "out.txt"))
        return false;
    // Forgets the old window first, so that clicks are refused until the new one is found.
    m_window.clear();
    if (!WaitUntil([&] { return !(m_window = X("xdotool search --class civcards")).empty(); }, 60)) return false;
    m_window = m_window.substr(0, m_window.find('\n'));
    // A window alone does not mean the program is ready; the first non-empty tree does.
    return WaitFor([](const ShownTree& tree) { return !tree.Empty(); }, 60);
}

void RealProgram::Stop() { m_program.Stop(); }

// Reads the file afresh and leaves m_last alone, which WaitFor updates.
ShownTree RealProgram::Tree() const { return ShownTree::Parse(ReadFile(RamPath("tree.txt"))); }

// Called around input: lets the busy loop run and pushes its end to kBusyAfterActionMs from now.
// Without a shared core it does nothing.
void RealProgram::Acting()
{
    if (!m_shareCore || !m_busy.Running()) return;
    m_busyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyAfterActionMs);
    if (m_busyHeld) m_busy.Hold(false);
    m_busyHeld = false;
}

// The counterpart, called on each poll of WaitFor: once the busy time is over the loop is stopped,
// so that long waits are not slowed by it.
void RealProgram::Rest()
{
    if (m_busyHeld || !m_busy.Running() || std::chrono::steady_clock::now() < m_busyUntil) return;
    m_busy.Hold(true);
    m_busyHeld = true;
}

bool RealProgram::WaitFor(const std::function<bool(const ShownTree&)>& check, double seconds)
{
    return WaitUntil(
        [&] {
            Rest();
            // Stored before the check runs, so after a timeout Describe shows the very tree that
            // failed it.
            m_last = Tree();
            return check(m_last);
        },
        seconds);
}

bool RealProgram::Click(const std::string& name, double seconds)
{
    return ClickSteady([&](const ShownNode& n) { return n.name == name; }, seconds);
}

bool RealProgram::ClickText(const std::string& text, double seconds)
{
    return ClickSteady([&](const ShownNode& n) { return n.text == text; }, seconds);
}

bool RealProgram::ClickSteady(const std::function<bool(const ShownNode&)>& is, double seconds)
{
    // A widget still growing or sliding in would be clicked where it was:
    // the point a click reaches it at must hold still for a moment first (a
    // pulsing button keeps its middle).
    ShownNode seen;
    auto since = std::chrono::steady_clock::now();
    bool found = false;
    const bool steady = WaitFor(
        [&](const ShownTree& tree) {
            // The person is about to act: the machine is busy when the click comes.
            Acting();
            // This pointer is good for the current poll alone, as the next one replaces the tree;
            // hence seen is a copy.
            const ShownNode* node = tree.FindReachable(is);
            const auto now = std::chrono::steady_clock::now();
            if (!node) {
                found = false;
                return false;
            }
            // The first sight and each move start the time again. A point at 100, then 104, then
            // still at 104 is timed from the first poll that saw 104; a node that vanishes starts
            // over too.
            if (!found || node->tapX != seen.tapX || node->tapY != seen.tapY) {
                seen = *node;
                since = now;
                found = true;
                return false;
            }
            return now - since >= std::chrono::milliseconds(kSteadyMs);
        },
        seconds);
    // Clicks the point that held still, without looking the node up again.
    return steady && Click(seen);
}

bool RealProgram::Click(const ShownNode& node) { return node.Reachable() && ClickAt(node.tapX, node.tapY); }

bool RealProgram::ClickAcrossASlowFrame(const ShownNode& node, const std::string& typed)
{
    // Refused before anything is pressed, so a false from here leaves no button held down.
    if (!node.Reachable() || m_window.empty()) return false;
    Acting();
    // The program itself, below the time limit's process.
    const std::string children = ReadFile("/proc/" + std::to_string(m_program.Pid()) + "/task/" +
                                          std::to_string(m_program.Pid()) + "/children");
    // The started process is the time limit, and its child is the program: taskset, when used,
    // replaces itself with it. Stopping the parent instead would leave the program running.
    const pid_t program = pid_t(std::atoi(children.c_str()));
    if (program <= 0) return false;
    // One xdotool run reads its commands as they come: the release follows
    // the press as soon as the program is stopped, however busy the machine
    // (a press held over half a second would be no click).
    FILE* pointer = popen(("DISPLAY=" + m_display.Name() + " timeout 20 xdotool - > /dev/null 2>&1").c_str(), "w");
    if (!pointer) return false;
    // It starts and waits for its first command.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::fprintf(pointer, "mousemove --window %s %d %d\nmousedown 1\n", m_window.c_str(), node.tapX, node.tapY);
    // Without the flush the commands would wait in the stdio buffer, and the press would arrive
    // only after the program was stopped.
    std::fflush(pointer);
    // Time for the program to read the press; then a frame of 0.7 s before
    // it reads the release and the keys typed meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // No return may be added between here and the SIGCONT below, or the program would stay frozen.
    kill(program, SIGSTOP);
    const auto stopped = std::chrono::steady_clock::now();
    std::fprintf(pointer, "mouseup 1\n");
    std::fflush(pointer);
    // Waits until xdotool has ended, so the release is sent before the typing starts.
    pclose(pointer);
    if (!typed.empty()) Type(typed);
    // Counted from the stop, so the time spent typing is part of the 0.7 seconds and not added to
    // it.
    std::this_thread::sleep_until(stopped + std::chrono::milliseconds(700));
    kill(program, SIGCONT);
    Acting();
    return true;
}

bool RealProgram::ClickAt(int x, int y)
{
    if (m_window.empty()) return false;
    Acting();
    X("xdotool mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    // Repeated so that the busy time counts from the end of the command, however long it took.
    // True tells that the click was sent, not that the program answered it.
    Acting();
    return true;
}

void RealProgram::Key(const std::string& keys)
{
    Acting();
    // The keys are not quoted, so several names separated by spaces are pressed one after the
    // other.
    X("xdotool key --window " + m_window + " " + keys);
    Acting();
}

void RealProgram::Type(const std::string& text)
{
    Acting();
    // Names no window: the text goes to whatever has the keyboard focus, so the field has to be
    // clicked first.
    X("xdotool type --delay 40 " + Quoted(text));
    Acting();
}

void RealProgram::ResizeWindow(int width, int height)
{
    Acting();
    X("xdotool windowsize " + m_window + " " + std::to_string(width) + " " + std::to_string(height));
    Acting();
}

// Gives four bytes a pixel, or an empty vector on failure. If the file cannot be opened as a PNG,
// width and height keep the caller's values.
std::vector<uint8_t> ReadPng(const std::string& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

void RealProgram::Picture(const std::string& name)
{
    char number[16];
    // The running number keeps the pictures in the order they were taken: the second, named
    // "menu", becomes "02-menu.png".
    std::snprintf(number, sizeof number, "%02d-", ++m_pictures);
    const std::string base = m_output + "/" + number + name;
    X("xwd -id " + m_window + " -silent -out " + Quoted(base + ".xwd"));
    XwdToPng(base + ".xwd", base + ".png");
    m_lastPicture = base + ".png";
    // The raw dump is just a step on the way to the PNG and is not kept.
    std::filesystem::remove(base + ".xwd");
}

// Builds the text for a failed check from the last tree WaitFor saw, not from a new reading.
std::string RealProgram::Describe() const
{
    std::string out = "scenes:";
    for (const std::string& scene : m_last.scenes) out += " " + scene;
    out += "\nsession: " + m_last.Fact("session", 0) + " " + m_last.Fact("session", 1) + "; game: " +
           m_last.Fact("game", 0) + " " + m_last.Fact("game", 1) + " " + m_last.Fact("game", 2) + "\nreachable:";
    for (const ShownNode& node : m_last.nodes)
        if (node.Reachable() || !node.text.empty())
            out += "\n  " + m_last.scenes[node.scene] + " " + node.kind + " \"" + node.name + "\" \"" + node.text +
                   "\" " + (node.Reachable() ? "at " + std::to_string(node.tapX) + "," + std::to_string(node.tapY) : "");
    const std::string log = Log();
    // Keeps the last 3000 bytes: a log of 5000 is shown from byte 2000, a shorter one whole.
    out += "\nprogram output (end):\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    return out;
}

}  // namespace civtest
