/*
 * Builds small text trees and records the lines that the table's rules write. AddLogLine stamps a
 * line with the current indent and, while a capture runs, puts a re-indented copy into a second
 * list that StopCollecting hands over. ClearKept empties the kept lists but leaves the indent and
 * a running capture as they are.
 */
#include "game/tablemodel/TableRecorder.h"

#include <cstddef>
#include <utility>

namespace Zov {

TableText TableText::MakeKey(const Vesk::String& key, std::vector<TableText> values)
{
    TableText t;
    t.kind = Key;
    t.text = key;
    t.items = std::move(values);
    return t;
}

TableText TableText::MakeLiteral(const Vesk::String& text)
{
    TableText t;
    t.kind = Literal;
    t.text = text;
    return t;
}

TableText TableText::MakeNumber(int number)
{
    TableText t;
    t.kind = Number;
    t.number = number;
    return t;
}

TableText TableText::MakePlayer(int seat)
{
    TableText t;
    t.kind = Player;
    t.number = seat;
    return t;
}

TableText TableText::MakeList(std::vector<TableText> entries)
{
    TableText t;
    t.kind = List;
    t.items = std::move(entries);
    return t;
}

Vesk::String TableText::Describe() const
{
    switch (kind) {
    case Literal:
        return text;
    case Number:
        return Vesk::String::Format("%d", number);
    case Player:
        return Vesk::String::Format("P%d", number);
    case List: {
        Vesk::String out("[");
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ", ";
            out += items[i].Describe();
        }
        out += "]";
        return out;
    }
    // Keys end up here. A key without values is written bare; key k with number 3 and seat 1 gives
    // k(3, P1).
    default: {
        Vesk::String out = text;
        if (items.empty()) return out;
        out += "(";
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) out += ", ";
            out += items[i].Describe();
        }
        out += ")";
        return out;
    }
    }
}

TableRecorder::~TableRecorder() = default;

void TableRecorder::AddLogLine(const TableText& text, const Vesk::String& color)
{
    TableLogLine line;
    line.text = text;
    line.color = color;
    line.indent = m_indent;
    m_log.push_back(line);
    if (m_collecting) {
        // For a capture begun at indent 2, a line at indent 3 is collected with 1, while m_log
        // keeps 3. If the rules step back below the starting level, the collected indent stops at
        // 0.
        line.indent = m_indent > m_collectBase ? m_indent - m_collectBase : 0;
        m_collected.push_back(line);
    }
}

void TableRecorder::IncreaseIndent()
{
    ++m_indent;
}

void TableRecorder::DecreaseIndent()
{
    if (m_indent > 0) --m_indent;
}

void TableRecorder::StartCollecting()
{
    m_collecting = true;
    m_collectBase = m_indent;
    // Starting again during a capture drops what was collected so far and takes the present indent
    // as the new base.
    m_collected.clear();
}

std::vector<TableLogLine> TableRecorder::StopCollecting()
{
    m_collecting = false;
    std::vector<TableLogLine> lines;
    // The swap leaves m_collected empty, so a second call without a new start returns no lines.
    lines.swap(m_collected);
    return lines;
}

void TableRecorder::AddPersonalLogLine(int seat, const TableText& text, const Vesk::String& color, int indent)
{
    TableLogLine line;
    line.text = text;
    line.color = color;
    line.indent = indent;
    m_personal.emplace_back(seat, line);
}

void TableRecorder::AddChatSystemLine(const TableText& text)
{
    m_chat.push_back(text);
}

void TableRecorder::AddTraceLine(const TableTraceLine& line)
{
    m_trace.push_back(line);
}

void TableRecorder::ClearKept()
{
    m_log.clear();
    m_personal.clear();
    m_chat.clear();
    m_trace.clear();
}

}  // namespace Zov
