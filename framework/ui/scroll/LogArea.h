#pragma once
// Text lines on a kinetic scroll area. TextScrollArea turns each added
// text into a label in one common style and appends it. LogBuffer holds the
// lines of a log with their indent levels (the rules code writes the game
// log into one) and can collect them into one mark-up text; the LogArea
// bound to a buffer shows its lines as they are added, indented by their
// level, and keeps the newest line in view.
#include <vector>

#include "engine/app/text/Font.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/scroll/ScrollArea.h"

namespace Duv {

class TextScrollArea : public ScrollArea {
public:
    TextScrollArea();
    ~TextScrollArea() override;

    // A label of the text, in the common style, appended as an item; a
    // mark-up line (colours, pictures) is read as mark-up, whoever wrote it
    // escaped what must not be.
    ScrollItem* AddTextLine(const char* text, bool markup = false);
    void RemoveLastLine();
    Vesk::Font* GetFont() const { return font; }
    // For lines added later.
    void SetTextColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_textColor = {r, g, b, a}; }
    // The style given again to the existing lines.
    void UpdateLineStyles();

    // Plain settings, used by the next AddTextLine or UpdateLineStyles.
    Vesk::RefPtr<Vesk::Font> font;
    int32_t lineHeight = 10;
    int32_t fontSize = 30;
    // Extra room between the lines of a label, in the font's own pixels (so
    // it grows and shrinks with the font size).
    int32_t lineSpacing = 0;
    int32_t hAlign = BMLabel::kAlignLeft;
    int32_t vAlign = BMLabel::kAlignMiddle;

protected:
    void ItemsPlaced() override;

private:
    void Style(BMLabel& label);

    Color4 m_textColor{255, 255, 255, 255};
};

class LogBuffer : public Vesk::RefCount {
public:
    struct LogLine : Vesk::RefCount {
        int32_t level = 0;
        Vesk::String text;
    };
    template <class... Args>
    struct Callback {
        void* user = nullptr;
        void (*function)(void* user, Args...) = nullptr;
        void operator()(Args... args) const
        {
            if (function) function(user, args...);
        }
    };

    LogBuffer();
    ~LogBuffer();
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;

    // Drops the holder's reference and clears the holder.
    static void Release(Vesk::RefPtr<LogBuffer>& holder) { holder.Reset(); }

    void AddLine(const char* text) { AddLineAtLevel(text, m_level); }
    void AddLineAtLevel(const char* text, int32_t level);
    // Null outside 0 ... count - 1.
    LogLine* GetLine(int32_t index) const;
    int32_t GetLineCount() const { return int32_t(m_lines.size()); }
    // Nothing for an index outside the lines.
    void RemoveLine(int32_t index);
    void IncreaseIndent() { ++m_level; }
    void DecreaseIndent() { m_level = m_level > 0 ? m_level - 1 : 0; }
    void SetIndentLevel(int32_t level) { m_level = level > 0 ? level : 0; }
    int32_t GetIndentLevel() const { return m_level; }
    // The collected mark-up.
    Vesk::String GetText() const { return m_joined; }
    // Collects the lines added from now on into the text, emptied first;
    // switching collect off ends it.
    void StartCollecting();

    // Owners switch collecting on directly.
    bool collect = false;
    // The lines are mark-up (the names in them escaped): the log areas over
    // the buffer read them as mark-up and they are collected as they stand.
    bool markup = false;
    Callback<LogLine*> lineAdded;
    Callback<int32_t> lineRemoved;
    Callback<> lastLineRemoved;

private:
    std::vector<Vesk::RefPtr<LogLine>> m_lines;
    int32_t m_level = 0;
    int32_t m_baseLevel = 0;
    Vesk::String m_joined;
};

class LogArea : public TextScrollArea {
public:
    // Binds the area to the buffer: the buffer's callbacks now lead here.
    explicit LogArea(LogBuffer* buffer);
    ~LogArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLogAreaTypeName; }
    // The area's and the buffer's level alike.
    void IncreaseIndent() override;
    void DecreaseIndent() override;
    void SetIndent(int32_t level) override;

    void AddLine(const char* text) { m_buffer->AddLine(text); }
    void RemoveLine(int32_t index) { m_buffer->RemoveLine(index); }
    int32_t GetLineCount() const { return m_buffer->GetLineCount(); }
    // Every line of the buffer again, all at the area's current level.
    void RebuildFromBuffer();
    LogBuffer* GetBuffer() const { return m_buffer; }

private:
    static void OnLineAdded(void* user, LogBuffer::LogLine* line);
    static void OnLineRemoved(void* user, int32_t index);
    static void OnLastLineRemoved(void* user);

    Vesk::RefPtr<LogBuffer> m_buffer;
};

}  // namespace Duv
