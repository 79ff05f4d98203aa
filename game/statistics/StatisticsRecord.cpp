/*
 * Keeps one game's statistics twice: as plain fields for reading and as a config mapping for
 * storing. The constructor fills the fields from a mapping, and each setter changes the field and
 * the matching key together, so the two stay in step only if changes go through the setters.
 * ToJson writes out a copy of the mapping without the game's seed.
 */
#include "game/statistics/StatisticsRecord.h"

namespace Zov {

namespace {

constexpr char kGameKey[] = "game";

}  // namespace

StatisticsRecord::StatisticsRecord() : node(new Vesk::ConfigMapping()) {}

// Works on the mapping passed in, not on a copy, so later setters write into it. A null or
// non-mapping argument gives a fresh empty mapping and default fields.
StatisticsRecord::StatisticsRecord(Vesk::Config* mapping) : node(mapping)
{
    if (!mapping || !mapping->IsMapping()) {
        node = new Vesk::ConfigMapping();
        return;
    }
    id = mapping->GetInt("id", 0);
    uploaded = mapping->GetBool("uploaded", false);
    running = mapping->GetBool("running", false);
    digitalRules = mapping->GetBool("digi_rules", false);
    resigned = mapping->GetBool("resigned", false);
    cardSet = mapping->GetInt("cardSet", 0);
    // Has is asked first, so Get is not dereferenced for an absent key. The flag tells a missing
    // seed from a stored one.
    hasGameSeed = mapping->Has(kGameKey) && mapping->Get(kGameKey)->IsScalar();
    if (hasGameSeed) gameSeed = mapping->GetInt64(kGameKey, -1);
    if (const Vesk::Config* seats = mapping->Get("players"); seats && seats->IsSequence())
        for (const auto& seat : seats->GetItems())
            if (seat && seat->IsScalar()) players.push_back(seat->AsString());
    if (const Vesk::Config* pairs = mapping->Get("result"); pairs && pairs->IsSequence())
        for (const auto& pair : pairs->GetItems()) {
            // Each result is a pair of player id and text; malformed pairs are passed over, and
            // for a repeated id the last pair wins.
            if (!pair || !pair->IsSequence() || pair->GetSize() < 2) continue;
            const Vesk::Config* player = pair->GetItem(0);
            const Vesk::Config* text = pair->GetItem(1);
            if (player && text && player->IsScalar() && text->IsScalar()) result[player->AsInt()] = text->AsString();
        }
}

void StatisticsRecord::Write(const char* key, Vesk::Config* value)
{
    Vesk::RefPtr<Vesk::Config> hold(value);
    node->Set(key, value);
}

// Returns a sequence that can be appended to, first putting an empty one in place of a missing or
// wrongly typed value.
Vesk::Config* StatisticsRecord::Sequence(const char* key)
{
    Vesk::Config* sequence = node->Get(key);
    if (!sequence || !sequence->IsSequence()) {
        Write(key, new Vesk::ConfigSequence());
        sequence = node->Get(key);
    }
    return sequence;
}

void StatisticsRecord::AddPlayer(const Vesk::String& entry)
{
    players.push_back(entry);
    Sequence("players")->Append(new Vesk::ConfigScalar(entry));
}

// Recording a result also ends the running state. The field overwrites an earlier result for the
// same player, while the mapping gains another pair; reading it back gives the newer text.
void StatisticsRecord::SetResult(int playerId, const Vesk::String& text)
{
    SetRunning(false);
    result[playerId] = text;
    Vesk::RefPtr<Vesk::Config> pair(new Vesk::ConfigSequence());
    pair->Append(new Vesk::ConfigScalar(playerId));
    pair->Append(new Vesk::ConfigScalar(text));
    Sequence("result")->Append(pair.Get());
}

void StatisticsRecord::SetCardSet(int code)
{
    cardSet = code;
    Write("cardSet", new Vesk::ConfigScalar(code));
}

void StatisticsRecord::SetDigitalRules(bool on)
{
    digitalRules = on;
    Write("digi_rules", new Vesk::ConfigScalar(on));
}

void StatisticsRecord::SetRunning(bool on)
{
    running = on;
    Write("running", new Vesk::ConfigScalar(on));
}

void StatisticsRecord::SetId(int value)
{
    id = value;
    Write("id", new Vesk::ConfigScalar(value));
}

void StatisticsRecord::SetGameSeed(int seed)
{
    gameSeed = seed;
    hasGameSeed = true;
    Write(kGameKey, new Vesk::ConfigScalar(seed));
}

void StatisticsRecord::MarkUploaded()
{
    uploaded = true;
    Write("uploaded", new Vesk::ConfigScalar(true));
}

// Every seat gets a result, with the seat index as player id. With three seats and the user in
// seat 1 the texts are "-1", "resign", "-1". The players must be added before this call, or no
// results are written.
void StatisticsRecord::MarkResigned()
{
    SetRunning(false);
    resigned = true;
    Write("resigned", new Vesk::ConfigScalar(true));
    for (size_t seat = 0; seat < players.size(); ++seat)
        SetResult(int(seat), players[seat] == kStatisticsUser ? "resign" : "-1");
}

Vesk::String StatisticsRecord::ToJson() const
{
    // The game's seed only tells this machine's games apart.
    Vesk::RefPtr<Vesk::ConfigMapping> sent(new Vesk::ConfigMapping(*node));
    sent->Remove(kGameKey);
    Vesk::String text;
    sent->ToJson(text, false);
    return text;
}

}  // namespace Zov
