#pragma once
// Where the table's rules write: game-log lines (text keys with their
// values, formatted by the log's owner), personal-log lines, system chat
// lines and game-trace lines. The running game routes them to its log view
// and trace; without one the recorder keeps them, which is also what tests
// read. Capturing collects the game-log lines of a stretch of rules (the end
// of an age) for the dialog that shows them.
#include <vector>

#include "engine/core/String.h"

namespace Zov {

// A text to be formatted from the game-text table: a key with its values,
// or one value.
struct TableText {
    enum Kind : int {
        Key = 0,   // text: the key; items: its values in placeholder order
        Literal,   // text: already made (a card's coloured name)
        Number,    // number
        Player,    // number: the seat, written as the player's coloured name
        List,      // items: the entries of a list of texts
    };
    int kind = Key;
    Vesk::String text;
    int number = 0;
    std::vector<TableText> items;

    TableText() = default;
    static TableText MakeKey(const Vesk::String& key, std::vector<TableText> values = {});
    static TableText MakeLiteral(const Vesk::String& text);
    static TableText MakeNumber(int number);
    static TableText MakePlayer(int seat);
    static TableText MakeList(std::vector<TableText> entries);
    // A readable form for traces of tests and debug output: key(value, ...).
    Vesk::String Describe() const;
};

struct TableLogLine {
    TableText text;      // an empty key is an empty line
    Vesk::String color;  // six hex digits wrapped around the text, or empty
    int indent = 0;      // indent level of the log when written
    bool IsEmpty() const { return text.kind == TableText::Key && text.text.IsEmpty(); }
};

struct TableTraceLine {
    Vesk::String key;
    std::vector<int> values;  // cards as their statIds
    int actor = -1;           // seat set as the actor for this line, -1 for none
};

// A recorder that routes lines elsewhere overrides the virtual operations
// and calls the base first, which keeps the indent and the capture.
class TableRecorder {
public:
    virtual ~TableRecorder();

    // Game log
    virtual void AddLogLine(const TableText& text, const Vesk::String& color = Vesk::String(""));
    void AddEmptyLine() { AddLogLine(TableText::MakeKey(Vesk::String(""))); }
    virtual void IncreaseIndent();
    // Not below 0.
    virtual void DecreaseIndent();
    int GetIndent() const { return m_indent; }

    // The lines added between the two calls, with indents counted from the
    // level at which the capture began.
    virtual void StartCollecting();
    virtual std::vector<TableLogLine> StopCollecting();
    bool IsCollecting() const { return m_collecting; }

    // indent: levels deeper than the personal log's own level.
    virtual void AddPersonalLogLine(int seat, const TableText& text, const Vesk::String& color = Vesk::String(""),
                                    int indent = 0);
    virtual void AddChatSystemLine(const TableText& text);
    virtual void AddTraceLine(const TableTraceLine& line);

    // What a recorder without a game behind it kept.
    const std::vector<TableLogLine>& GetLogLines() const { return m_log; }
    const std::vector<std::pair<int, TableLogLine>>& GetPersonalLines() const { return m_personal; }
    const std::vector<TableText>& GetChatLines() const { return m_chat; }
    const std::vector<TableTraceLine>& GetTraceLines() const { return m_trace; }
    void ClearKept();

private:
    int m_indent = 0;
    bool m_collecting = false;
    int m_collectBase = 0;
    std::vector<TableLogLine> m_collected;
    std::vector<TableLogLine> m_log;
    std::vector<std::pair<int, TableLogLine>> m_personal;
    std::vector<TableText> m_chat;
    std::vector<TableTraceLine> m_trace;
};

}  // namespace Zov
