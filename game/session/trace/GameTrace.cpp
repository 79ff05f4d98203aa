/*
 * Builds the text lines of the game trace and keeps them in order. The adding methods all end in
 * MakeLine, which puts the stored context numbers in front of the key and values, and in Append,
 * which stores the result. The context must therefore be set before a line is made, as later
 * changes do not reach finished lines. The actor is the exception among the context numbers, since
 * making one line uses it up.
 */
#include "game/session/trace/GameTrace.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"

namespace Zov {

TraceArg::TraceArg(const CardDefinition* card) : value(card ? card->GetStatId() : 0) {}
TraceArg::TraceArg(const MilitaryCardDefinition* card) : value(card ? card->GetStatId() : 0) {}

GameTrace::~GameTrace() = default;

// With age 2, round 7, turn player 0, actor 1, key "WAR" and values 40, 1, -3 the text is "2 7 0 1
// WAR 40 1 -3".
Vesk::RefPtr<TraceLine> GameTrace::MakeLine(const char* key, const std::vector<int>& values)
{
    int actor = m_actor;
    // -1 means no actor was set, so the turn player is written. A set actor is cleared here, even
    // if the line is never appended.
    if (actor == -1)
        actor = m_turnPlayer;
    else
        m_actor = -1;
    Vesk::String text;
    text += m_age;
    text += " ";
    text += m_round;
    text += " ";
    text += m_turnPlayer;
    text += " ";
    text += actor;
    text += " ";
    text += key ? key : "";
    for (int v : values) {
        text += " ";
        text += v;
    }
    return Vesk::RefPtr<TraceLine>(new TraceLine(text));
}

Vesk::RefPtr<TraceLine> GameTrace::MakeLine(const char* key, std::initializer_list<TraceArg> args)
{
    std::vector<int> values;
    values.reserve(args.size());
    for (const TraceArg& a : args) values.push_back(a.value);
    return MakeLine(key, values);
}

void GameTrace::Append(TraceLine* line)
{
    if (line) m_lines.emplace_back(line);
}

void GameTrace::Add(const char* key, std::initializer_list<TraceArg> args)
{
    // The local reference keeps the new line alive until the list holds its own.
    Vesk::RefPtr<TraceLine> line = MakeLine(key, args);
    Append(line.Get());
}

void GameTrace::RemoveLast()
{
    if (!m_lines.empty()) m_lines.pop_back();
}

Vesk::String GameTrace::Dump() const
{
    Vesk::String text;
    for (const auto& line : m_lines) {
        text += line->GetText();
        text += "\n";
    }
    return text;
}

const Vesk::String& GameTrace::GetLine(int index) const
{
    // A static string, because the method returns a reference that must outlive the call for a bad
    // index too.
    static const Vesk::String kNone;
    if (index < 0 || index >= GetLineCount()) return kNone;
    return m_lines[size_t(index)]->GetText();
}

void GameTrace::SetContext(int age, int round, int turnPlayer)
{
    m_age = age;
    m_round = round;
    m_turnPlayer = turnPlayer;
}

void GameTrace::SetActorPlayer(const Player* player)
{
    m_actor = player ? player->GetSeatIndex() : -1;
}

void GameTrace::AddScienceLine(const Player* player, const char* word, int number)
{
    // Must come before Add, which makes the line and uses up the actor. The word "TECH" gives the
    // key "TECH_SCI".
    SetActorPlayer(player);
    Vesk::String key(word ? word : "");
    key += "_SCI";
    Add(key.CStr(), {number});
}

void GameTrace::AddSlotValuesLine(const char* key, const std::optional<int> (&slots)[4])
{
    bool any = false;
    std::vector<int> values;
    for (const auto& slot : slots) {
        any = any || slot.has_value();
        values.push_back(slot.value_or(-1));
    }
    // Leaves before MakeLine, so an actor set earlier still waits for the next line. Slots 2,
    // unset, 0, unset would be written as 2 -1 0 -1.
    if (!any) return;
    Vesk::RefPtr<TraceLine> line = MakeLine(key, values);
    Append(line.Get());
}

}  // namespace Zov
