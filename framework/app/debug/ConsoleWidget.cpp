/*
 * Runs a small command console drawn with Dear ImGui. Typed text goes from the input field to
 * ExecCommand, which echoes it, files it in the history and appends the answer to the log that
 * Draw shows. The completion and history keys come back through an input callback into Complete
 * and HistoryStep, whose result replaces the whole field. These three make no ImGui calls and work
 * without a frame, while Draw needs one.
 */
#include "framework/app/debug/ConsoleWidget.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace Duv {

namespace {

std::string Upper(std::string text)
{
    // toupper is undefined for negative values other than EOF, so the character has to pass
    // through unsigned char first.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    // Text made of blanks alone gives an empty string, which ExecCommand ignores.
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

ImGuiConsoleWidget::ImGuiConsoleWidget() : m_commands{"HELP", "HISTORY", "CLEAR", "CLASSIFY"}
{
    AddLog("Welcome to ImGui!");
}

// The header knows the filter only as void*, so delete needs its real type back. It is still null
// when Draw never ran, which delete accepts.
ImGuiConsoleWidget::~ImGuiConsoleWidget() { delete static_cast<ImGuiTextFilter*>(m_filter); }

void ImGuiConsoleWidget::AddLog(const std::string& line) { m_lines.push_back(line); }

void ImGuiConsoleWidget::ExecCommand(const std::string& commandLine)
{
    const std::string command = Trim(commandLine);
    if (command.empty()) return;
    AddLog("# " + command);
    // The command moves to the end of the history.
    m_historyPos = -1;
    const std::string key = Upper(command);
    // Walking from the back keeps the indices still to be visited valid after an erase. Case is
    // ignored, so "help" typed after "HELP" leaves one entry, in the new spelling.
    for (size_t i = m_history.size(); i-- > 0;)
        if (Upper(m_history[i]) == key) m_history.erase(m_history.begin() + long(i));
    m_history.push_back(command);

    if (key == "CLEAR") {
        ClearLog();
    } else if (key == "HELP") {
        AddLog("Commands:");
        for (const std::string& name : m_commands) AddLog("- " + name);
    } else if (key == "HISTORY") {
        // With 12 entries this starts at 12 - 10 = 2 and prints 2 to 11; the HISTORY command
        // itself is already the last of them.
        const size_t first = m_history.size() > kHistoryShown ? m_history.size() - kHistoryShown : 0;
        for (size_t i = first; i < m_history.size(); ++i) AddLog(std::to_string(i) + ": " + m_history[i]);
    } else if (key == "CLASSIFY") {
        AddLog("[error] something went wrong");
        AddLog("# a comment line");
    } else {
        AddLog("Unknown command: '" + command + "'");
    }
    m_scrollToBottom = true;
}

std::string ImGuiConsoleWidget::HistoryStep(int direction)
{
    if (m_history.empty()) return std::string();
    const int count = int(m_history.size());
    // With three entries, going up from a new line gives 2, 1, 0 and then stays at 0. Going down
    // from 2 reaches 3, which is past the end and becomes -1 again.
    if (direction < 0) {
        if (m_historyPos == -1) m_historyPos = count - 1;
        else if (m_historyPos > 0) --m_historyPos;
    } else if (direction > 0 && m_historyPos != -1) {
        if (++m_historyPos >= count) m_historyPos = -1;
    }
    return m_historyPos == -1 ? std::string() : m_history[size_t(m_historyPos)];
}

std::string ImGuiConsoleWidget::Complete(const std::string& text)
{
    // The word begins after the last space, tab, comma or semicolon; the text before it is
    // returned as it was.
    size_t start = text.size();
    while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\t' && text[start - 1] != ',' &&
           text[start - 1] != ';')
        --start;
    const std::string word = Upper(text.substr(start));
    std::vector<std::string> matches;
    // An empty word matches every command, because comparing zero characters succeeds.
    for (const std::string& name : m_commands)
        if (name.compare(0, word.size(), word) == 0) matches.push_back(name);
    if (matches.empty()) {
        AddLog("No match for \"" + text.substr(start) + "\"!");
        return text;
    }
    if (matches.size() == 1) return text.substr(0, start) + matches[0] + " ";
    // The longest common beginning, and the candidates listed.
    size_t common = word.size();
    // For "h" the matches are HELP and HISTORY; position 1 holds E and I, so common stays 1 and
    // the word becomes "H". The result is cut from the command's name and is therefore in
    // capitals.
    for (;; ++common) {
        if (common >= matches[0].size()) break;
        const char c = matches[0][common];
        if (!std::all_of(matches.begin(), matches.end(),
                         [&](const std::string& m) { return common < m.size() && m[common] == c; }))
            break;
    }
    AddLog("Possible matches:");
    for (const std::string& name : matches) AddLog("- " + name);
    return text.substr(0, start) + matches[0].substr(0, common);
}

void ImGuiConsoleWidget::Draw()
{
    if (!m_filter) m_filter = new ImGuiTextFilter;
    auto* filter = static_cast<ImGuiTextFilter*>(m_filter);

    if (ImGui::SmallButton("Add Dummy Text")) AddLog(std::to_string(m_lines.size()) + " some text");
    ImGui::SameLine();
    if (ImGui::SmallButton("Add Dummy Error")) AddLog("[error] something went wrong");
    ImGui::SameLine();
    if (ImGui::SmallButton("Clear")) ClearLog();
    ImGui::SameLine();
    // The click is only noted here, because the lines to copy are drawn further down.
    const bool copy = ImGui::SmallButton("Copy");
    ImGui::SameLine();
    if (ImGui::SmallButton("Scroll to bottom")) m_scrollToBottom = true;
    ImGui::Separator();
    filter->Draw("Filter (\"incl,-excl\") (\"error\")", 180);
    ImGui::Separator();

    // The height kept free below the log for the separator and the input line; a negative child
    // height means the remaining space less this much.
    const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("ScrollingRegion", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    // ImGui captures text while it is drawn, so only lines that pass the filter reach the
    // clipboard.
    if (copy) ImGui::LogToClipboard();
    for (const std::string& line : m_lines) {
        if (!filter->PassFilter(line.c_str())) continue;
        // An error mark anywhere in the line wins over a leading "# ". At most one colour is
        // pushed per line, which the single pop below relies on.
        const bool error = line.find("[error]") != std::string::npos;
        const bool comment = line.rfind("# ", 0) == 0;
        if (error) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.4f, 0.4f, 1.0f));
        else if (comment) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.8f, 0.6f, 1.0f));
        ImGui::TextUnformatted(line.c_str());
        if (error || comment) ImGui::PopStyleColor();
    }
    if (copy) ImGui::LogFinish();
    // Without a request the log follows new lines only if it is already at the bottom, so a reader
    // who scrolled up keeps the place.
    if (m_scrollToBottom || (m_autoScroll && ImGui::GetScrollY() >= ImGui::GetScrollMaxY())) ImGui::SetScrollHereY(1.0f);
    m_scrollToBottom = false;
    ImGui::EndChild();
    ImGui::Separator();

    char buffer[256];
    // At most 255 characters are taken: string::copy writes no terminator, and the last byte is
    // needed for it.
    const size_t length = std::min(m_input.size(), sizeof(buffer) - 1);
    m_input.copy(buffer, length);
    buffer[length] = '\0';
    const ImGuiInputTextFlags flags =
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackCompletion | ImGuiInputTextFlags_CallbackHistory;
    // The lambda captures nothing, so it converts to the plain function pointer ImGui takes; the
    // widget arrives through UserData instead.
    auto callback = [](ImGuiInputTextCallbackData* data) -> int {
        auto* self = static_cast<ImGuiConsoleWidget*>(data->UserData);
        std::string replaced;
        if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion)
            replaced = self->Complete(std::string(data->Buf, size_t(data->CursorPos)));
        else if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory)
            replaced = self->HistoryStep(data->EventKey == ImGuiKey_UpArrow ? -1 : 1);
        else
            return 0;
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, replaced.c_str());
        return 0;
    };
    bool reclaim = false;
    if (ImGui::InputText("Input", buffer, sizeof(buffer), flags, callback, this)) {
        ExecCommand(buffer);
        buffer[0] = '\0';
        reclaim = true;
    }
    m_input = buffer;
    ImGui::SetItemDefaultFocus();
    // The offset -1 means the item just submitted, so the input field keeps the keyboard for the
    // next command.
    if (reclaim) ImGui::SetKeyboardFocusHere(-1);
}

}  // namespace Duv
