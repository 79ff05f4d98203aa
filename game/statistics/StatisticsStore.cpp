// The records half of the statistics store: reading, writing and the
// changes a game's start, end and abandon make.
#include "game/statistics/StatisticsStore.h"

#include "engine/core/FileUtils.h"
#include "game/rules/player/Player.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"
#include "platform/s3eFile.h"

namespace Zov {

namespace {

// A seat's entry: "user", or a computer player's level code.
Vesk::String SeatEntry(const Player& player)
{
    // The text goes into the record's player list, where the totals compare it with "user" and
    // read other entries as a level number.
    if (!player.HasAI()) return kStatisticsUser;
    const auto* setup = dynamic_cast<const ConfigPlayer*>(player.GetSetup());
    if (!setup) return kStatisticsUnknownLevel;
    return Vesk::String(int(setup->GetAILevel()));
}

// BeginGameRecord stores this value and FindGameRecord compares against it, so both must take it
// from here. Games without a configuration share seed 0.
int GameSeed(GameSession& session)
{
    const SessionConfig* config = session.GetSessionConfig();
    return config ? config->seed : 0;
}

}  // namespace

Vesk::String StatisticsStore::GetRecordsPath() const { return m_folder + "stats/custom/conf"; }

const std::vector<StatisticsRecordRef>& StatisticsStore::GetRecords()
{
    if (!m_loaded) LoadRecords();
    return m_records;
}

void StatisticsStore::LoadRecords()
{
    // Set before reading, so a missing or unreadable file still counts as loaded and the getters
    // do not try it again on each call.
    m_loaded = true;
    m_records.clear();
    m_current.Reset();
    m_tree.Reset();
    const Vesk::String path = GetRecordsPath();
    Vesk::RefPtr<Vesk::Config> tree;
    if (s3eFileCheckExists((path + ".v2").CStr())) tree = Vesk::Config::LoadBinary(path.CStr());
    // The YAML file is read only when the binary one is missing or did not load.
    if (!tree && s3eFileCheckExists((path + ".yaml").CStr())) tree = Vesk::LoadYamlFile((path + ".yaml").CStr());
    // Anything but a sequence of records is no records file of ours.
    if (!tree || !tree->IsSequence()) {
        m_tree = new Vesk::ConfigSequence();
        return;
    }
    m_tree = tree;
    for (const auto& item : m_tree->GetItems()) {
        // An entry that is no mapping gets no record but stays in the tree, so it is still there
        // when the tree is saved.
        if (!item || !item->IsMapping()) continue;
        StatisticsRecordRef record(new StatisticsRecord(item.Get()));
        m_records.push_back(record);
        // If several records are marked running, the last one in file order becomes the current
        // one.
        if (record->running) m_current = record;
        if (record->id > m_highestId) m_highestId = record->id;
    }
}

void StatisticsStore::SaveRecords()
{
    // Before the first load there is no tree, and writing nothing leaves the existing file as it
    // is.
    if (!m_tree) return;
    const Vesk::String path = GetRecordsPath();
    Vesk::CreateRamDirectories(path.CStr());
    m_tree->SaveBinary(path.CStr());
}

StatisticsRecord* StatisticsStore::FindRecord(int id)
{
    for (const StatisticsRecordRef& record : GetRecords())
        if (record->id == id) return record.Get();
    return nullptr;
}

StatisticsRecord* StatisticsStore::FindRecordToUpload()
{
    // A resigned record qualifies even if it is still marked running.
    for (const StatisticsRecordRef& record : GetRecords())
        if (!record->uploaded && (!record->running || record->resigned)) return record.Get();
    return nullptr;
}

void StatisticsStore::BeginGameRecord(GameSession& session)
{
    // Loading comes first: the new id continues from the highest stored one (ids 3, 7 and 5 give
    // 8), and the Append below needs the tree.
    if (!m_loaded) LoadRecords();
    if (m_current) m_current->SetRunning(false);
    StatisticsRecordRef record(new StatisticsRecord());
    record->SetDigitalRules(session.AreEventsResolvedBeforeTurn());
    const SessionConfig* config = session.GetSessionConfig();
    record->SetCardSet(config ? config->cardSet : session.GetCardSet());
    for (int seat = 0; seat < session.GetPlayerCount(); ++seat)
        if (Player* player = session.GetPlayerAt(seat)) record->AddPlayer(SeatEntry(*player));
    record->SetId(++m_highestId);
    record->SetGameSeed(GameSeed(session));
    record->SetRunning(true);
    m_records.push_back(record);
    m_current = record;
    // SaveRecords writes only the tree, so a record that is in the list but not appended here
    // would be lost.
    m_tree->Append(record->node.Get());
    SaveRecords();
}

// A record with a result or a resignation is not matched by its seed again, so ending the same
// game twice does not overwrite it. The current record is the fallback only if it carries no seed
// at all.
StatisticsRecord* StatisticsStore::FindGameRecord(GameSession& session)
{
    if (!m_loaded) LoadRecords();
    const int seed = GameSeed(session);
    // The newest record of the game: a game continued from a save after
    // another one was started still reaches its own record.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
        if ((*it)->hasGameSeed && (*it)->gameSeed == seed && (*it)->result.empty() && !(*it)->resigned)
            return it->Get();
    if (m_current && !m_current->hasGameSeed) return m_current.Get();
    return nullptr;
}

int StatisticsStore::RecordResults(GameSession& session, const std::vector<Player*>& players)
{
    StatisticsRecord* record = FindGameRecord(session);
    if (!record) return -1;
    for (Player* player : players) {
        if (!player) continue;
        // A removed player's culture is not stored; the totals later read the text "resigned" as 0
        // points.
        const bool removed = player->m_removed != 0 || session.IsRemovedPlayer(player);
        const int culture = player->GetImage() ? player->GetImage()->culture : 0;
        record->SetResult(player->GetId(), removed ? Vesk::String("resigned") : Vesk::String(culture));
    }
    const int id = record->id;
    // The record found by seed need not be the current one; if another game is current, it stays
    // so.
    if (record == m_current.Get()) m_current.Reset();
    SaveRecords();
    return id;
}

void StatisticsStore::ResignCurrent(GameSession& session)
{
    StatisticsRecord* record = FindGameRecord(session);
    if (!record) return;
    record->MarkResigned();
    if (record == m_current.Get()) m_current.Reset();
    SaveRecords();
}

}  // namespace Zov
