#include "framework/ui/scroll/LogArea.h"

#include "engine/app/resources/ResourceManager.h"
#include "engine/app/text/TextMarkup.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

namespace {

// An invisible spacer per indent level in collected mark-up.
constexpr char kSpacer[] = "<div color='00000000'>.   </div>";
constexpr char kBreak[] = "<br />";

}  // namespace

// --- text lines --------------------------------------------------------------------------------------

TextScrollArea::TextScrollArea()
{
    SetSize(200, 200);
    SetOrientation(kVertical);
}

TextScrollArea::~TextScrollArea() = default;

void TextScrollArea::Style(BMLabel& label)
{
    if (font) {
        label.SetFontObject(font);
    } else if (const char* name = DefaultFontName()) {
        label.SetFont(name);
    }
    label.SetSize(GetWidth(), float(lineHeight));
    label.SetFontSize(fontSize);
    label.SetLinesOffset(lineSpacing);
    label.SetTextColor({m_textColor.r, m_textColor.g, m_textColor.b, 255});
    // A text taller than a line makes the label as tall as the text.
    const Vec2f text = label.GetTextSize();
    if (text.y > float(lineHeight)) label.SetSize(label.GetWidth(), label.GetTextSize().y);
}

ScrollItem* TextScrollArea::AddTextLine(const char* text, bool markup)
{
    Vesk::RefPtr<BMLabel> label(new BMLabel);
    label->SetLineMode(1);
    // Log lines are shown as they stand, or read as the mark-up they are.
    if (markup)
        label->SetText(text ? text : "");
    else
        label->SetRawText(text ? text : "");
    Style(*label);
    label->SetVAlign(vAlign);
    label->SetHAlign(hAlign);
    return AddItem(label);
}

void TextScrollArea::RemoveLastLine()
{
    PopLastItem();
    PlaceItems(nullptr, 0, 0);
}

void TextScrollArea::UpdateLineStyles()
{
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        Component* content = GetItem(i)->GetContent();
        if (!content || !content->IsKindOf(kBMLabelTypeName)) continue;
        auto& label = static_cast<BMLabel&>(*content);
        Style(label);
        label.SetVAlign(BMLabel::kAlignMiddle);
    }
}

void TextScrollArea::ItemsPlaced()
{
    // A long log keeps the laid-out text of the lines in sight only: most
    // of what a line holds is its layout, made again when it is drawn.
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        ScrollItem* item = GetItem(i);
        Component* content = item->IsVisible() ? nullptr : item->GetContent();
        if (content && content->IsKindOf(kBMLabelTypeName)) static_cast<BMLabel*>(content)->ReleaseTextLayout();
    }
}

// --- buffer ------------------------------------------------------------------------------------------

LogBuffer::LogBuffer() = default;
LogBuffer::~LogBuffer() = default;

void LogBuffer::AddLineAtLevel(const char* text, int32_t level)
{
    Vesk::RefPtr<LogLine> line(new LogLine);
    line->level = level;
    line->text = text ? text : "";
    m_lines.push_back(line);
    lineAdded(line.Get());
    if (!collect) return;
    if (!m_joined.IsEmpty()) {
        m_joined += kBreak;
        for (int32_t i = m_baseLevel; i < level; ++i) m_joined += kSpacer;
    } else {
        m_baseLevel = level;
    }
    // A plain line is shown as text in the log area; collected it stays text.
    m_joined += markup ? line->text : Vesk::text::EscapeMarkup(line->text.CStr());
}

void LogBuffer::StartCollecting()
{
    m_joined = Vesk::String();
    collect = true;
}

LogBuffer::LogLine* LogBuffer::GetLine(int32_t index) const
{
    return index >= 0 && index < GetLineCount() ? m_lines[size_t(index)].Get() : nullptr;
}

void LogBuffer::RemoveLine(int32_t index)
{
    if (index < 0 || index > GetLineCount() - 1) return;
    m_lines.erase(m_lines.begin() + index);
    lineRemoved(index);
}

// --- log area ----------------------------------------------------------------------------------------

LogArea::LogArea(LogBuffer* buffer) : m_buffer(buffer ? buffer : new LogBuffer)
{
    m_buffer->lineAdded = {this, &LogArea::OnLineAdded};
    m_buffer->lineRemoved = {this, &LogArea::OnLineRemoved};
    m_buffer->lastLineRemoved = {this, &LogArea::OnLastLineRemoved};
    UpdateLineStyles();
}

LogArea::~LogArea()
{
    // Only the callbacks that lead here: a later area over the same buffer
    // keeps its own.
    if (m_buffer->lineAdded.user == this) m_buffer->lineAdded = {};
    if (m_buffer->lineRemoved.user == this) m_buffer->lineRemoved = {};
    if (m_buffer->lastLineRemoved.user == this) m_buffer->lastLineRemoved = {};
}

bool LogArea::IsKindOf(const char* typeName) const
{
    return typeName == kLogAreaTypeName || TextScrollArea::IsKindOf(typeName);
}

void LogArea::IncreaseIndent()
{
    TextScrollArea::IncreaseIndent();
    m_buffer->IncreaseIndent();
}

void LogArea::DecreaseIndent()
{
    TextScrollArea::DecreaseIndent();
    m_buffer->DecreaseIndent();
}

void LogArea::SetIndent(int32_t level)
{
    TextScrollArea::SetIndent(level);
    m_buffer->SetIndentLevel(level);
}

void LogArea::OnLineAdded(void* user, LogBuffer::LogLine* line)
{
    auto* area = static_cast<LogArea*>(user);
    area->TextScrollArea::SetIndent(line->level);
    area->AddTextLine(line->text.CStr(), area->m_buffer->markup);
    area->PlaceItems(nullptr, 0, 0);
}

void LogArea::OnLineRemoved(void* user, int32_t index)
{
    // The log is taken back from that line on: the view drops it and every later one.
    auto* area = static_cast<LogArea*>(user);
    area->RemoveItemsFrom(index);
    area->PlaceItems(nullptr, 0, 0);
}

void LogArea::OnLastLineRemoved(void* user) { static_cast<LogArea*>(user)->RemoveLastLine(); }

void LogArea::RebuildFromBuffer()
{
    RemoveAllItems();
    for (int32_t i = 0; i < m_buffer->GetLineCount(); ++i) AddTextLine(m_buffer->GetLine(i)->text.CStr(), m_buffer->markup);
    PlaceItems(nullptr, 0, 0);
}

}  // namespace Duv
