#pragma once
// The debug console's content: a log of lines, an input line with a history
// walked with the up and down keys and completion of command names, and the
// commands HELP, HISTORY, CLEAR and CLASSIFY. The logic stands apart from
// the drawing, which the debug interface library does.
#include <string>
#include <vector>

namespace Duv {

class ImGuiConsoleWidget {
public:
    static constexpr size_t kHistoryShown = 10;

    ImGuiConsoleWidget();
    ~ImGuiConsoleWidget();
    ImGuiConsoleWidget(const ImGuiConsoleWidget&) = delete;
    ImGuiConsoleWidget& operator=(const ImGuiConsoleWidget&) = delete;

    void AddLog(const std::string& line);
    void ClearLog() { m_lines.clear(); }
    // Runs a command line as typed (its text is echoed as "# line").
    void ExecCommand(const std::string& commandLine);
    // Walks the history: -1 older, +1 newer; the line to show (empty past
    // the newest entry).
    std::string HistoryStep(int direction);
    // The word before the cursor completed to a command; candidates are
    // logged when several match. The text unchanged when none does.
    std::string Complete(const std::string& text);

    const std::vector<std::string>& GetLines() const { return m_lines; }
    const std::vector<std::string>& GetHistory() const { return m_history; }
    const std::vector<std::string>& GetCommands() const { return m_commands; }

    // Draws the window's content through the debug interface library.
    void Draw();

private:
    std::vector<std::string> m_lines;
    std::vector<std::string> m_history;
    int m_historyPos = -1;  // -1: a new line
    std::vector<std::string> m_commands;
    std::string m_input;
    bool m_scrollToBottom = false;
    bool m_autoScroll = true;
    void* m_filter = nullptr;  // the library's text filter, made on first draw
};

}  // namespace Duv
