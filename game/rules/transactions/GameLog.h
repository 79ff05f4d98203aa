#pragma once
// The game log as the change records see it: a list of lines, each at an
// indent level. Records write their lines into it when they are performed
// and cut it back to where it was when they are taken back. The game table's
// log view implements the sink; GameLog is the plain in-memory one.
#include <functional>
#include <vector>

#include "engine/core/String.h"

namespace Zov {

class GameLogSink {
public:
    virtual ~GameLogSink() = default;

    // Appends a line at the current indent level
    virtual void AddLine(const Vesk::String& text) = 0;
    virtual int GetLineCount() const = 0;
    // Removes the lines from index count on (nothing when the log is not longer)
    virtual void CutBack(int count) = 0;
    virtual void IncreaseIndent() = 0;
    // Never below 0
    virtual void DecreaseIndent() = 0;
    // A negative level is taken as 0
    virtual void SetIndent(int level) = 0;
    virtual int GetIndent() const = 0;
};

class GameLog : public GameLogSink {
public:
    struct Line {
        Vesk::String text;
        int indent = 0;
    };

    void AddLine(const Vesk::String& text) override;
    int GetLineCount() const override { return (int)m_lines.size(); }
    void CutBack(int count) override;
    void IncreaseIndent() override { ++m_indent; }
    void DecreaseIndent() override;
    void SetIndent(int level) override { m_indent = level < 0 ? 0 : level; }
    int GetIndent() const override { return m_indent; }

    const std::vector<Line>& GetLines() const { return m_lines; }
    void Clear();

    // Called after lines were added or cut (a view refreshes from it)
    void SetChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void Notify();

    std::vector<Line> m_lines;
    int m_indent = 0;
    std::function<void()> m_listener;
};

}  // namespace Zov
