/*
 * Counts achievement progress, stores it per profile and exchanges it with the game server.
 * LoadDefinitions builds the achievements and must run before LoadProgress, which matches file
 * records to them by name. Locally counted progress goes through SetProgress, which may post a
 * session event and then calls the service's OnProgress to save, tell the host, send to the server
 * and notify listeners, in that order. Server records come in through OnNetMessage, which raises
 * m_applyingServerData so that they are not sent straight back. The service and its achievements
 * share m_synchronization: an achievement whose lastChange is later counts as not yet exchanged.
 */
#include "framework/services/achievements/Achievements.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/EventManager.h"
#include "engine/session/Player.h"
#include "framework/session/EventFactory.h"
#include "framework/session/EventSession.h"
#include "platform/s3eFile.h"
#include "platform/s3eTimer.h"

namespace Duv {

const char kAchievementsTypeName[] = "Achievements";
const char kAchievEventTypeName[] = "AchievEvent";
const char kAchievsUpdateEventTypeName[] = "AchievsUpdateEvent";
const char kAchievementsProgressFile[] = "achSave/achievements";
const char kAchievementsDefinitionsFile[] = "achievements/achi";

namespace {

// Bounds of what a progress record may hold; a record beyond them is damaged.
constexpr size_t kMaxParams = 4096;
// Load compares this with Length(), so a parameter of exactly 256 is still accepted and 257
// rejects the whole record.
constexpr int kMaxParamLength = 256;

int64_t Now() { return s3eTimerGetUTC(); }

void Warn(const char* what, const Vesk::String& detail)
{
    std::fprintf(stderr, "Achievements: %s%s%s\n", what, detail.IsEmpty() ? "" : ": ", detail.CStr());
}

bool IsNumber(const Vesk::Config* node)
{
    if (!node || !node->IsScalar()) return false;
    const int kind = node->GetKind();
    if (kind == Vesk::Config::KIND_INT || kind == Vesk::Config::KIND_INT64 || kind == Vesk::Config::KIND_BOOL)
        return true;
    // Text forms give texts: a whole decimal number is accepted.
    const Vesk::String text = node->AsString();
    const char* p = text.CStr();
    if (*p == '-') ++p;
    // An empty text or a lone "-" is no number. Eighteen digits are the limit because any such
    // value fits in an int64_t, whose maximum has nineteen.
    if (!*p || std::strlen(p) > 18) return false;
    for (; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Text forms may hand a flag over as a word, so "true" and "false" pass beside booleans and
// numbers; "yes" does not.
bool IsFlag(const Vesk::Config* node)
{
    if (!node || !node->IsScalar()) return false;
    if (node->GetKind() == Vesk::Config::KIND_BOOL || IsNumber(node)) return true;
    const Vesk::String text = node->AsString();
    return text == "true" || text == "false";
}

// A count read from a record, never below 0 nor above what an int holds.
int32_t CountOf(const Vesk::Config* node)
{
    // The node must already have passed IsNumber, as null is not checked here. 3000000000 becomes
    // 2147483647 and -5 becomes 0.
    const long long value = node->AsInt64();
    return value < 0 ? 0 : value > INT32_MAX ? INT32_MAX : int32_t(value);
}

}  // namespace

// --- events -----------------------------------------------------------------------------------

bool AchievEvent::IsKindOf(const char* typeName) const
{
    // The first test compares addresses, not characters: it matches the constant itself, not an
    // equal text stored elsewhere.
    return typeName == kAchievEventTypeName || Vesk::DataEvent::IsKindOf(typeName);
}

bool AchievsUpdateEvent::IsKindOf(const char* typeName) const
{
    return typeName == kAchievsUpdateEventTypeName || AchievEvent::IsKindOf(typeName);
}

AchievementsHost::~AchievementsHost() = default;

// --- one achievement ----------------------------------------------------------------------------

Achievement::Achievement(Achievements* owner_, const Vesk::String& name_) : owner(owner_), name(name_) {}
Achievement::~Achievement() = default;

float Achievement::GetProgressPercent() const
{
    // A goal of 0 counts as reached, which also avoids a division by zero. With a goal of 8,
    // progress 3 gives 37.5; the cap is needed because progress may be stored above the goal.
    if (objectivesCount <= 0) return 100.0f;
    return std::min(100.0f, 100.0f / float(objectivesCount) * float(progress));
}

float Achievement::GetBestPercent() const
{
    if (objectivesCount <= 0) return 100.0f;
    return std::min(100.0f, 100.0f / float(objectivesCount) * float(bestProgress));
}

void Achievement::PostProgressEvent()
{
    Vesk::RefPtr<EventSession> session = EventSession::GetCurrent();
    if (!session || !session->GetEventManager()) return;
    Vesk::RefPtr<Vesk::Player> local = session->GetLocalPlayer();
    // Without a local player the event is still posted, under the id -1.
    const int32_t id = local ? local->GetId() : -1;
    Vesk::RefPtr<AchievementEvent> event(new AchievementEvent());
    event->playerId = id;
    session->PostEvent(Vesk::RefPtr<Vesk::BaseEvent>(event.Get()), id);
}

// The order of the checks matters: replay first, then the session event, then completion. An
// achievement that is already complete therefore still posts its event but changes nothing else.
void Achievement::SetProgress(int32_t value)
{
    // A replayed game changes nothing: its progress was counted when played.
    if (Vesk::RefPtr<EventSession> session = EventSession::GetCurrent(); session && session->IsReplaying()) return;
    if (owner && owner->RecordsProgressAsEvents()) {
        // Each call uses up one replayed event and leaves the progress alone. The counter belongs
        // to the service, so after SetReplayedEvents(3) the next three calls are swallowed,
        // whichever of its achievements they reach.
        if (owner->GetReplayedEvents() > 0) {
            owner->ConsumeReplayedEvent();
            return;
        }
        PostProgressEvent();
    }
    if (IsComplete()) return;
    const int32_t oldProgress = progress;
    const int32_t oldBest = bestProgress;
    progress = value;
    hidden = false;
    if (value > bestProgress) bestProgress = value;
    // Reached only on the step that completes the achievement, since IsComplete returned earlier
    // otherwise. The hook runs before the time stamp and the save, so it sees the new progress but
    // the old lastChange.
    if (value >= objectivesCount && owner) owner->OnAchievementCompleted(*this);
    // A lower value is kept in memory, but it is not stamped, saved or announced, and bestProgress
    // stays.
    if (value <= oldProgress) return;
    lastChange = Now();
    // The delta is measured from the old best result, not the old progress: with progress 3, best
    // 7 and a new value of 10 it is 3.
    if (owner) owner->OnProgress(*this, value - oldBest);
}

void Achievement::Increment() { SetProgress(progress + 1); }

// Steps one at a time so that each count posts its own session event. From 0 with a goal of 3, a
// count of 5 ends at 3, because the completion check stops the last two. A count of 0 or less does
// nothing.
void Achievement::AdvanceTimes(int32_t count)
{
    for (int32_t i = 0; i < count; ++i) Increment();
}

void Achievement::AdvanceOnce(const Vesk::String& parameter)
{
    // Inserted before counting, so the save made inside SetProgress already contains the
    // parameter. A parameter seen before ends the call here.
    if (!params.insert(parameter).second) return;
    Increment();
    // SetProgress leaves the time alone on a complete achievement; stamping here makes
    // SendChangedProgress pick up the new parameter even then.
    lastChange = Now();
}

void Achievement::AdvanceOnceBy(const Vesk::String& parameter, int32_t count)
{
    // The parameter decides, not the count: a second call with the same parameter adds nothing,
    // even with a larger count.
    if (!params.insert(parameter).second) return;
    AdvanceTimes(count);
}

void Achievement::ReportValue(int32_t value)
{
    // With a goal of 100 and a best of 40, a value of 60 raises only the best and reports a delta
    // of 0; 100 goes on to SetProgress, and 30 is ignored.
    if (value < objectivesCount && value > bestProgress) {
        bestProgress = value;
        lastChange = Now();
        if (owner) owner->OnProgress(*this, 0);
        return;
    }
    if (value >= objectivesCount && objectivesCount > 0 && value > 0 && value > progress) SetProgress(value);
}

// Unlike ReportValue, a value below the goal becomes real progress: 60 of 100 sets progress to 60.
void Achievement::RaiseProgressTo(int32_t value)
{
    if (objectivesCount > 0 && value > 0 && value > progress) SetProgress(value);
}

void Achievement::AddParamsOf(const Achievement& other)
{
    // A copy: counting may change the other's set when both are one.
    const std::set<Vesk::String> theirs = other.params;
    for (const Vesk::String& parameter : theirs) AdvanceOnce(parameter);
}

void Achievement::SetNew(bool value)
{
    // An unchanged flag would otherwise rewrite the progress file. The flag does not touch
    // lastChange either, as it is not part of the record sent to the server.
    if (isNew == value) return;
    isNew = value;
    if (owner) owner->SaveProgress();
}

Vesk::RefPtr<Vesk::Config> Achievement::CreateSyncPayload() { return Vesk::RefPtr<Vesk::Config>(new Vesk::ConfigMapping); }

AchievementProgressData Achievement::MakeRecord() const
{
    AchievementProgressData record;
    record.name = name;
    record.progress = progress;
    // Progress can be ahead of the stored best, for instance after a load, so progress 5 with best
    // 3 is sent as best 5.
    record.bestProgress = std::max(progress, bestProgress);
    record.params = params;
    record.customData = const_cast<Achievement*>(this)->CreateSyncPayload();
    return record;
}

// Writes the fields directly instead of using SetProgress, so there is no session event,
// completion hook, save or notification per record; OnNetMessage saves and notifies once for the
// whole list.
void Achievement::MergeProgress(const AchievementProgressData& record, int64_t time)
{
    if (record.name != name || IsComplete()) return;
    // Only inserted, not counted: the record's progress already includes them.
    for (const Vesk::String& parameter : record.params) params.insert(parameter);
    progress = std::max(progress, record.progress);
    bestProgress = std::max(bestProgress, record.bestProgress);
    hidden = false;
    isNew = false;
    ApplySyncPayload(record.customData);
    lastChange = time;
}

void Achievement::AdoptProgress(const AchievementProgressData& record, int64_t time)
{
    // A complete achievement is left as it is, its time of change too.
    if (record.name != name || IsComplete()) return;
    // Goes through the counting operations, so hooks, save and listeners run as for local
    // progress. Parameters come first and may raise progress themselves: from 2, two new ones give
    // 4, and a record of 5 then lifts it to 5.
    for (const Vesk::String& parameter : record.params)
        if (!params.count(parameter)) AdvanceOnce(parameter);
    // The synchronised progress is the larger of both: a record from the
    // server never lowers what this machine counted.
    if (record.progress > progress) SetProgress(record.progress);
    bestProgress = std::max(bestProgress, record.bestProgress);
    hidden = false;
    ApplySyncPayload(record.customData);
    // Replaces the times stamped by the calls above. The caller passes m_synchronization, so the
    // adopted state does not look newer than the last exchange.
    lastChange = time;
}

void Achievement::Save(Vesk::Config& record) const
{
    record.Set("progress", new Vesk::ConfigScalar(int(progress)));
    record.Set("bestprogress", new Vesk::ConfigScalar(int(bestProgress)));
    record.Set("new", new Vesk::ConfigScalar(isNew));
    record.Set("lastChange", new Vesk::ConfigScalar((long long)lastChange));
    // The same number under a second key, which Load prefers over "progress" when both are
    // present.
    if (objectivesCount > 0) record.Set("objectivesAchieved", new Vesk::ConfigScalar(int(progress)));
    if (!params.empty()) {
        Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence);
        for (const Vesk::String& parameter : params) list->Append(new Vesk::ConfigScalar(parameter));
        record.Set("params", list.Get());
    }
}

bool Achievement::Load(const Vesk::Config& record)
{
    if (!record.IsMapping()) return false;
    // Every value is checked before anything is taken: a damaged record
    // leaves this achievement as it was.
    const Vesk::Config* achieved = record.Has("objectivesAchieved") ? record.Get("objectivesAchieved") : nullptr;
    const Vesk::Config* plain = record.Has("progress") ? record.Get("progress") : nullptr;
    const Vesk::Config* best = record.Has("bestprogress") ? record.Get("bestprogress") : nullptr;
    const Vesk::Config* changed = record.Has("lastChange") ? record.Get("lastChange") : nullptr;
    const Vesk::Config* fresh = record.Has("new") ? record.Get("new") : nullptr;
    const Vesk::Config* list = record.Has("params") ? record.Get("params") : nullptr;
    // A missing key is fine; only a key that is present with an unusable value rejects the record.
    if ((achieved && !IsNumber(achieved)) || (plain && !IsNumber(plain)) || (best && !IsNumber(best)) ||
        (changed && !IsNumber(changed)) || (fresh && !IsFlag(fresh)))
        return false;
    if (list) {
        if (!list->IsSequence() || list->GetItems().size() > kMaxParams) return false;
        for (const auto& item : list->GetItems())
            if (!item || !item->IsScalar() || item->AsString().Length() > kMaxParamLength) return false;
    }

    if (achieved) {
        const int32_t value = CountOf(achieved);
        if (objectivesCount > 0 && value > 0) {
            // The file can only raise progress: 5 in memory and 3 in the file leaves 5. The best
            // result and the parameters below are replaced instead. LoadDefinitions gives new
            // achievements when the file alone should count.
            progress = std::max(progress, value);
            hidden = false;
        }
    } else if (plain) {
        progress = std::max(progress, CountOf(plain));
        hidden = false;
    }
    if (best) bestProgress = CountOf(best);
    lastChange = changed ? changed->AsInt64() : 0;
    // A record with progress but no time is treated as changed now, so it is later than the last
    // exchange and gets sent.
    if (!changed && progress > 0) lastChange = Now();
    if (fresh) isNew = fresh->AsBool();
    // Save leaves the list out when it is empty, so a missing list must read back as an empty set.
    params.clear();
    if (list)
        for (const auto& item : list->GetItems()) params.insert(item->AsString());
    return true;
}

// --- the service --------------------------------------------------------------------------------

Achievements::Achievements(AchievementsHost* host) : m_host(host) {}

Achievements::~Achievements()
{
    // The achievements outlive the service only through their holders.
    for (auto& achievement : m_inOrder) achievement->owner = nullptr;
}

bool Achievements::IsKindOf(const char* typeName) const
{
    // Also accepts an equal text at another address; the null test protects strcmp.
    return typeName == kAchievementsTypeName || (typeName && std::strcmp(typeName, kAchievementsTypeName) == 0) ||
           Vesk::NetMessagesDataProvider::IsKindOf(typeName);
}

// LoadDefinitions creates every achievement through this virtual method, so an override can supply
// a derived class. It must pass the owner on, or progress is neither saved nor reported.
AchievementRef Achievements::CreateAchievement(const Vesk::String& name) { return AchievementRef(new Achievement(this, name)); }

Vesk::String Achievements::ProgressPath(const Vesk::String& folder) const
{
    Vesk::String base = folder;
    if (base.IsEmpty() && m_host) base = m_host->GetActiveProfileDirectory();
    // Nothing is put between the parts, so the folder must end with its separator: "p/" gives
    // "p/achSave/achievements".
    return base + kAchievementsProgressFile;
}

// Starts from nothing, also when the file is missing. Progress collected during a game is kept, as
// it refers to achievements by name. Synchronisation stays off until OnLogin or EnableSync turns
// it on again.
void Achievements::LoadDefinitions()
{
    m_totalPoints = 0;
    m_replayedEvents = 0;
    m_synchronization = 0;
    m_syncEnabled = false;
    m_applyingServerData = false;
    // Others may still hold the old achievements. Without an owner these can count on but no
    // longer save, send or notify.
    for (auto& achievement : m_inOrder) achievement->owner = nullptr;
    m_byName.clear();
    m_inOrder.clear();
    // These entries hold old achievements; a late delivery report would otherwise take its time
    // from one of them.
    m_pendingDeliveries.clear();
    Vesk::RefPtr<Vesk::Config> root = Vesk::Config::LoadBinary(kAchievementsDefinitionsFile);
    if (!root) return;
    if (!root->IsSequence()) {
        Warn("the definitions are not a list", kAchievementsDefinitionsFile);
        return;
    }
    int32_t order = 0;
    for (const auto& item : root->GetItems()) {
        if (!item || !item->IsMapping() || !item->HasScalar("name")) continue;
        const Vesk::Config& d = *item;
        AchievementRef achievement = CreateAchievement(d.GetString("name", ""));
        achievement->preDesc = d.GetString("preDesc", "");
        achievement->postDesc = d.GetString("postDesc", "");
        achievement->points = d.GetInt("points", 0);
        m_totalPoints += achievement->points;
        achievement->objectivesCount = d.GetInt("objectivesCount", 0);
        achievement->category = d.GetString("category", "");
        achievement->hidden = d.GetBool("hidden", false);
        achievement->repeatable = d.GetBool("repeatable", false);
        achievement->invisible = d.GetBool("invisible", false);
        achievement->preImage = d.GetString("preImage", "pach.png");
        achievement->postImage = d.GetString("postImage", "ach.png");
        achievement->LoadDefinitionExtras(d);
        // Runs from 1 over the accepted entries, so a skipped entry leaves no gap.
        achievement->order = ++order;
        // Called once the definition is complete, so an override can rely on the goal and the
        // extras.
        achievement->NormalizeProgress();
        // Names must be unique: with a duplicate both stay in m_inOrder, but the map finds only
        // the later one, and loading and saving go by the map.
        m_byName[achievement->name] = achievement;
        m_inOrder.push_back(achievement);
    }
}

void Achievements::LoadProgress(const Vesk::String& folder)
{
    const Vesk::String path = ProgressPath(folder);
    Vesk::RefPtr<Vesk::Config> root;
    // The binary form wins when both files exist. With neither, the method returns without calling
    // OnLoaded and leaves m_synchronization as it is.
    if (s3eFileCheckExists((path + ".v2").CStr()))
        root = Vesk::Config::LoadBinary(path.CStr());
    else if (s3eFileCheckExists((path + ".save").CStr()))
        root = Vesk::LoadYamlFile((path + ".save").CStr());
    else
        return;
    // Stays 0 if the file has no usable time, so that the next request asks from the beginning.
    m_synchronization = 0;
    if (!root || !root->IsMapping()) {
        // Unreadable as a whole: no progress, and the next save writes a good file.
        Warn("the progress file cannot be read, no progress taken from it", path);
        OnLoaded();
        return;
    }
    for (const auto& [key, value] : root->GetMap()) {
        if (key == "version") continue;
        if (key == "synchronization") {
            if (IsNumber(value.Get()))
                m_synchronization = std::max<long long>(0, value->AsInt64());
            else
                Warn("a damaged synchronisation time was ignored", path);
            continue;
        }
        auto it = m_byName.find(key);
        // A record without a definition is dropped, and the next save no longer contains it.
        if (it == m_byName.end()) continue;
        if (!value || !it->second->Load(*value)) Warn("a damaged progress record was ignored", key);
    }
    OnLoaded();
}

// Rewrites the records of all achievements on each call. LoadProgress may read another folder, but
// this writes to the active profile's, and does nothing without a host or a profile.
void Achievements::SaveProgress()
{
    if (!m_host) return;
    const Vesk::String folder = m_host->GetActiveProfileDirectory();
    if (folder.IsEmpty()) return;
    const Vesk::String path = folder + kAchievementsProgressFile;
    Vesk::RefPtr<Vesk::Config> root(new Vesk::ConfigMapping);
    root->Set("version", new Vesk::ConfigScalar(int(m_host->GetAppVersion())));
    root->Set("synchronization", new Vesk::ConfigScalar((long long)m_synchronization));
    for (const auto& [name, achievement] : m_byName) {
        Vesk::RefPtr<Vesk::Config> record(new Vesk::ConfigMapping);
        achievement->Save(*record);
        root->Set(name.CStr(), record.Get());
    }
    // The binary save replaces the file whole (a temporary file renamed over it).
    if (!root->SaveBinary(path.CStr())) Warn("the progress file could not be written", path);
}

AchievementRef Achievements::GetAchievement(const Vesk::String& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? AchievementRef() : it->second;
}

// isNew starts as true, so a completed achievement counts until SetNew(false). MergeProgress
// clears the flag, so completions from a server list are not counted.
int32_t Achievements::CountNewCompleted() const
{
    int32_t count = 0;
    for (const auto& achievement : m_inOrder)
        if (!achievement->invisible && achievement->isNew && achievement->IsComplete()) ++count;
    return count;
}

void Achievements::OnProgress(Achievement& achievement, int32_t delta)
{
    // The host and the listeners may drop the last other reference, for example by loading the
    // definitions again.
    AchievementRef keep(&achievement);
    SaveProgress();
    if (m_host) m_host->OnAchievementProgress(achievement, delta);
    if (HasOnlineAccount() && !achievement.invisible) SendProgress(achievement);
    Notify(Vesk::RefPtr<Vesk::DataEvent>(new AchievEvent(&achievement)));
}

// --- progress collected during a game -----------------------------------------------------------

void Achievements::AddPendingProgress(const Vesk::String& name, const Vesk::String& parameter, int32_t count)
{
    m_pendingProgress[name][parameter] += count;
}

void Achievements::RemovePendingProgress(const Vesk::String& name, const Vesk::String& parameter, int32_t count)
{
    auto byName = m_pendingProgress.find(name);
    if (byName == m_pendingProgress.end()) return;
    auto entry = byName->second.find(parameter);
    if (entry == byName->second.end()) return;
    entry->second -= count;
    // Taking away more than was collected leaves no debt: 3 minus 5 removes the entry rather than
    // keeping -2.
    if (entry->second <= 0) byName->second.erase(entry);
    if (byName->second.empty()) m_pendingProgress.erase(byName);
}

void Achievements::ApplyPendingProgress()
{
    // Taken first: counting may report more progress.
    const auto pending = std::move(m_pendingProgress);
    // A moved-from map is valid but its content is unspecified; clearing makes it surely empty
    // before new progress is added.
    m_pendingProgress.clear();
    for (const auto& [name, entries] : pending) {
        AchievementRef achievement = GetAchievement(name);
        if (!achievement) continue;
        for (const auto& [parameter, count] : entries) {
            // An empty parameter stands for plain counting. With a parameter the whole count is
            // added once, or not at all if the achievement already knows it.
            if (parameter.IsEmpty())
                achievement->AdvanceTimes(count);
            else
                achievement->AdvanceOnceBy(parameter, count);
        }
    }
}

// --- social services and replays ----------------------------------------------------------------

void Achievements::SyncToServices()
{
    if (m_host) m_host->SyncAchievementsToServices(m_byName);
}

void Achievements::ConsumeReplayedEvent()
{
    if (m_replayedEvents > 0) --m_replayedEvents;
}

// --- synchronisation ----------------------------------------------------------------------------

bool Achievements::HasOnlineAccount() const { return m_account && m_account->onlineStatus != Vesk::kOnlineOffline; }

void Achievements::RegisterNetMessages(Vesk::ServerLink* link)
{
    if (!link) return;
    link->RegisterListener(kSynchronizeAchievementsMsgTypeName, this, 0);
    link->RegisterListener(kAchievementProgressMsgTypeName, this, 0);
}

void Achievements::OnLogin(Vesk::OnlineAccount* account)
{
    // Also covers a null account: synchronisation is then off and no account is held. Otherwise
    // only a linked profile turns it on and asks the server at once.
    m_syncEnabled = false;
    m_account = Vesk::RefPtr<Vesk::OnlineAccount>(account);
    if (!account) return;
    m_syncEnabled = m_host && m_host->IsActiveProfileLinked();
    if (m_syncEnabled) RequestChangedProgress();
}

void Achievements::OnLogout(Vesk::OnlineAccount*) { m_account.Reset(); }

// For a profile linked after login. While offline only the flag is set, and the next OnLogin
// decides it anew.
void Achievements::EnableSync()
{
    m_syncEnabled = true;
    if (HasOnlineAccount()) RequestChangedProgress();
}

void Achievements::RequestChangedProgress()
{
    if (!m_host) return;
    RequestChangedAchievements request;
    request.lastSynchro = m_synchronization;
    m_host->SendNetMessage(request, nullptr);
}

void Achievements::SendProgress(Achievement& achievement)
{
    // While a server record is being applied, its progress also reaches OnProgress; this check
    // stops the echo.
    if (m_applyingServerData || !m_syncEnabled || !m_host) return;
    AchievementProgressMsg message;
    message.entry = achievement.MakeRecord();
    int32_t number = -1;
    // The key keeps the low 16 bits, so 65538 is stored under 2; OnMessageDelivered narrows its
    // number the same way.
    if (m_host->SendNetMessage(message, &number) && number >= 0)
        m_pendingDeliveries[uint16_t(number)] = AchievementRef(&achievement);
}

void Achievements::OnMessageDelivered(int32_t messageNumber)
{
    auto it = m_pendingDeliveries.find(uint16_t(messageNumber));
    if (it == m_pendingDeliveries.end()) return;
    // The achievement is now no later than the last exchange, so SendChangedProgress leaves it out
    // until it changes again.
    m_synchronization = it->second->lastChange;
    m_pendingDeliveries.erase(it);
    SaveProgress();
}

void Achievements::SendChangedProgress()
{
    SynchronizeAchievementsMsg message;
    message.overwrite = false;
    // With a synchronisation time of 1000, a change at 1001 is sent and one at 1000 is not.
    // m_sendAll ignores both the time and the invisible flag, but needs progress above 0.
    for (const auto& [name, achievement] : m_byName)
        if ((achievement->lastChange > m_synchronization && !achievement->invisible) ||
            (m_sendAll && achievement->progress > 0))
            message.entries.push_back(achievement->MakeRecord());
    // The request for everything holds for one message. The message is sent even when it has no
    // entries.
    m_sendAll = false;
    if (m_host) m_host->SendNetMessage(message, nullptr);
}

void Achievements::ResetSynchronization()
{
    // With 0, every visible achievement that has a time of change counts as changed, and the
    // request asks the server from the beginning.
    m_synchronization = 0;
    SaveProgress();
    if (m_syncEnabled && HasOnlineAccount()) RequestChangedProgress();
}

bool Achievements::OnNetMessage(Vesk::NetMessage* message)
{
    if (!message) return false;
    // Holds the message until the method returns, whatever the callbacks release meanwhile.
    Vesk::RefPtr<Vesk::NetMessage> keep(message);
    if (message->IsKindOf(kSynchronizeAchievementsMsgTypeName)) {
        auto* list = static_cast<SynchronizeAchievementsMsg*>(message);
        m_applyingServerData = true;
        // Merged records get a time one above the last exchange, for instance 1001 after 1000, so
        // SendChangedProgress below sends the merged state back.
        for (const AchievementProgressData& record : list->entries)
            if (AchievementRef achievement = GetAchievement(record.name))
                achievement->MergeProgress(record, m_synchronization + 1);
        m_applyingServerData = false;
        m_sendAll = list->overwrite;
        // Must come before m_synchronization moves to the present, or no change would be later
        // than it and the reply would leave them out.
        SendChangedProgress();
        m_synchronization = Now();
        SaveProgress();
        SyncToServices();
        Notify(Vesk::RefPtr<Vesk::DataEvent>(new AchievsUpdateEvent()));
        return false;
    }
    if (message->IsKindOf(kAchievementProgressMsgTypeName)) {
        auto* single = static_cast<AchievementProgressMsg*>(message);
        // Set first because AdoptProgress receives it as the time of change.
        if (m_syncEnabled) m_synchronization = Now();
        m_applyingServerData = true;
        if (AchievementRef achievement = GetAchievement(single->entry.name))
            achievement->AdoptProgress(single->entry, m_synchronization);
        // Saves once more, since AdoptProgress sets the best result and the time after the saves
        // made while counting.
        SaveProgress();
        m_applyingServerData = false;
        return false;
    }
    return false;
}

}  // namespace Duv
