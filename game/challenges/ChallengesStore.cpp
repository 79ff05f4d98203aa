/*
 * Holds the challenge definitions of three sets and reads, saves and merges the player's progress
 * in them. ParseDefinitions builds the groups, and ApplyProgress lays a set's saved results over
 * them and unlocks what they open. One results list and one timestamp serve all sets, so a set's
 * state must be loaded before they are used for it. RecordResult stores a new best and passes it
 * to the cloud copy, while EvaluateAchievements recomputes its totals from all the sets. The
 * functions at the end work on the state files directly, without a live store.
 */
#include "game/challenges/ChallengesStore.h"

#include <algorithm>
#include <set>
#include <string>

#include "framework/app/game/Game.h"
#include "framework/services/achievements/Achievements.h"
#include "framework/services/profiles/ProfilesCloudData.h"
#include "platform/s3eFile.h"
#include "platform/s3eTimer.h"

namespace Zov {

namespace {

// Indexed by SetIndex, so the order must stay original, expansion, mix. MergeChallengesStateFile
// also finds the set by looking for "_exp_" or "_mix_" in these names.
const char* const kStateNames[] = {"saves/challenges_state", "saves/challenges_exp_state",
                                   "saves/challenges_mix_state"};
const uint8_t kSets[] = {kChallengesOriginal, kChallengesExpansion, kChallengesMix};

int SetIndex(uint8_t set) { return set == kChallengesExpansion ? 1 : set == kChallengesMix ? 2 : 0; }

// The binary form, else the text form (".yaml").
Vesk::RefPtr<Vesk::Config> LoadStateTree(const Vesk::String& path)
{
    // An empty path means there is no active profile, and counts as no state.
    if (path.IsEmpty()) return nullptr;
    Vesk::RefPtr<Vesk::Config> tree;
    if (s3eFileCheckExists((path + ".v2").CStr())) tree = Vesk::Config::LoadBinary(path.CStr());
    // Also reached when the binary file exists but gives no tree, so the text form serves as a
    // fallback for a failed load.
    if (!tree && s3eFileCheckExists((path + ".yaml").CStr())) tree = Vesk::LoadYamlFile((path + ".yaml").CStr());
    // Callers get either a mapping or null and need no check of their own.
    return tree && tree->IsMapping() ? tree : nullptr;
}

Vesk::String CurrentProfileFolder()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::String folder;
    // Empty when there is no game or no active profile; the state path then becomes empty too, and
    // saving is skipped.
    if (!game || !game->GetActiveProfileDirectory(folder)) return Vesk::String();
    return folder;
}

// The cloud copy of a linked profile follows the progress saved.
void UploadProgress(int64_t stamp)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> found = game ? game->FindDataProvider(Duv::kProfilesCloudDataTypeName) : nullptr;
    // The cast gives null both for a missing provider and for one of another type, and then
    // nothing is uploaded.
    if (auto* cloud = dynamic_cast<Duv::ProfilesCloudData*>(found.Get())) cloud->UploadActiveProfile(stamp);
}

void SetInt64(Vesk::Config& mapping, const char* key, int64_t value)
{
    // A key that already holds a list or a mapping is left alone instead of being overwritten by a
    // number.
    if (mapping.Has(key) && !mapping.Get(key)->IsScalar()) return;
    mapping.Set(key, new Vesk::ConfigScalar((long long)value));
}

Duv::AchievementRef AchievementNamed(const char* name)
{
    Duv::Game* game = Duv::Game::Get();
    Duv::Achievements* service = game ? game->GetAchievements() : nullptr;
    return service ? service->GetAchievement(name) : Duv::AchievementRef();
}

// The ids a set's shipped definitions hold.
std::set<std::string> ShippedIds(uint8_t set)
{
    // A temporary store does the parsing, so the groups and progress of the live one are not
    // touched. If the definitions cannot be loaded, the result is an empty set.
    Vesk::RefPtr<ChallengesStore> store(new ChallengesStore());
    std::vector<ChallengeGroup> groups;
    store->ParseDefinitions(Vesk::Config::LoadBinary(GetChallengesDefinitionsPath(set)).Get(), groups);
    std::set<std::string> ids;
    for (const ChallengeGroup& group : groups)
        for (const ChallengeRef& challenge : group) ids.insert(challenge->id.CStr());
    return ids;
}

}  // namespace

// Values other than expansion and mix fall back to the original set.
int ChallengeSetOf(uint8_t cardSet)
{
    return cardSet == kChallengesExpansion ? kChallengesExpansion
                                           : cardSet == kChallengesMix ? kChallengesMix : kChallengesOriginal;
}

// --- one challenge ------------------------------------------------------------------------------

Vesk::String Challenge::GetImageName(bool dark) const
{
    // A set's challenge can share the picture of the plain one. For the id "abc_exp", if
    // "scenarios/images/abc_exp.png" is missing, the name becomes "scenarios/images/abc.png". The
    // final name is returned without a check that it exists.
    std::string name = std::string("scenarios/images/") + (dark ? "d-" : "") + id.CStr() + ".png";
    const auto missing = [](const std::string& n) { return !s3eFileCheckExists(n.c_str()); };
    for (const char* suffix : {"_exp", "_mix"}) {
        const size_t at = name.find(suffix);
        // Both suffixes are four characters long, hence the fixed count.
        if (missing(name) && at != std::string::npos) name.erase(at, 4);
    }
    return name.c_str();
}

Vesk::RefPtr<Vesk::Config> Challenge::ToResultConfig() const
{
    Vesk::RefPtr<Vesk::Config> entry(new Vesk::ConfigMapping);
    entry->Set("challengeID", new Vesk::ConfigScalar(id));
    entry->Set("bestResult", new Vesk::ConfigScalar(int(bestResult)));
    return entry;
}

// --- definitions --------------------------------------------------------------------------------

std::vector<ChallengeGroup>& ChallengesStore::Groups(uint8_t s)
{
    return s == kChallengesExpansion ? m_expansion : s == kChallengesMix ? m_mix : m_original;
}
const std::vector<ChallengeGroup>& ChallengesStore::Groups(uint8_t s) const
{
    return s == kChallengesExpansion ? m_expansion : s == kChallengesMix ? m_mix : m_original;
}
Vesk::String& ChallengesStore::ActiveRef(uint8_t s)
{
    return s == kChallengesExpansion ? m_expansionActive : s == kChallengesMix ? m_mixActive : m_originalActive;
}
const Vesk::String& ChallengesStore::Active(uint8_t s) const
{
    return s == kChallengesExpansion ? m_expansionActive : s == kChallengesMix ? m_mixActive : m_originalActive;
}

// Replaces the groups with fresh challenges read from the tree. The old groups are cleared only
// once the tree proves to be a mapping, so a failed load returns false and leaves them in place.
bool ChallengesStore::ParseDefinitions(const Vesk::Config* tree, std::vector<ChallengeGroup>& groups)
{
    if (!tree || !tree->IsMapping()) return false;
    groups.clear();
    for (const auto& item : tree->GetItemsOf("groups")) {
        const bool mapping = item && item->IsMapping();
        const Vesk::String groupId = mapping ? item->GetString("id", "") : Vesk::String();
        ChallengeGroup group;
        if (mapping)
            for (const auto& entry : item->GetItemsOf("challenges")) {
                if (!entry || !entry->IsMapping()) continue;
                ChallengeRef challenge(new Challenge(entry->GetString("id", "")));
                challenge->groupId = groupId;
                // Without the key the challenge keeps its default difficulty.
                if (entry->Has("diff")) challenge->difficulty = entry->GetInt("diff", -1);
                if (entry->HasSequence("opponentAvatars"))
                    for (const auto& avatar : entry->GetItemsOf("opponentAvatars"))
                        if (avatar) challenge->opponentAvatars.push_back(avatar->AsString());
                // Only the first valid entry of a group starts unlocked; ApplyProgress opens the
                // others.
                challenge->unlocked = group.empty();
                group.push_back(challenge);
            }
        // An item that is not a mapping still adds an empty group, so the later groups keep their
        // index.
        groups.push_back(group);
    }
    return true;
}

ChallengeRef ChallengesStore::FindChallenge(const Vesk::String& id, uint8_t s) const
{
    for (const ChallengeGroup& group : Groups(s))
        for (const ChallengeRef& challenge : group)
            if (challenge->id == id) return challenge;
    return nullptr;
}

// The search stays inside one group: the last challenge of a group has no next one, even if
// another group follows. An unknown id gives null as well.
ChallengeRef ChallengesStore::FindNextChallenge(const Vesk::String& id, uint8_t s) const
{
    for (const ChallengeGroup& group : Groups(s))
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->id == id) return i + 1 < group.size() ? group[i + 1] : nullptr;
    return nullptr;
}

int32_t ChallengesStore::CountFinished(int32_t difficulty, uint8_t s) const
{
    int32_t count = 0;
    for (const ChallengeGroup& group : Groups(s))
        for (const ChallengeRef& challenge : group)
            if (challenge->difficulty == difficulty && challenge->IsFinished()) ++count;
    return count;
}

int32_t ChallengesStore::SumBestResults(uint8_t s) const
{
    int32_t sum = 0;
    for (const ChallengeGroup& group : Groups(s))
        for (const ChallengeRef& challenge : group)
            if (challenge->IsFinished()) sum += challenge->bestResult;
    return sum;
}

int32_t ChallengesStore::GetMaxBestResult(uint8_t s) const
{
    // Starting from 0 hides negative results, so a set without any result gives 0.
    int32_t best = 0;
    for (const ChallengeGroup& group : Groups(s))
        for (const ChallengeRef& challenge : group) best = std::max(best, challenge->bestResult);
    return best;
}

// --- progress -----------------------------------------------------------------------------------

const char* GetChallengesDefinitionsPath(uint8_t s)
{
    return s == kChallengesExpansion ? "scenarios/exp/challenges_exp"
                                     : s == kChallengesMix ? "scenarios/mix/challenges_mix" : "scenarios/challenges";
}

Vesk::String GetChallengesStatePath(uint8_t s)
{
    // The state name is appended directly, so the folder must end with its separator.
    const Vesk::String folder = CurrentProfileFolder();
    return folder.IsEmpty() ? Vesk::String() : folder + kStateNames[SetIndex(s)];
}

// Seconds of local time, not UTC: a clock of 10,000,000 ms with an offset of 3,600,000 ms gives
// 13,600. The value therefore shifts with the time zone.
int64_t ChallengesNow()
{
    const int64_t utc = s3eTimerGetUTC();
    return (utc + s3eTimerGetLocaltimeOffset(utc)) / 1000;
}

// Each set is parsed before its progress is applied, since the progress is written into the new
// challenge objects. Afterwards the shared results list holds the last set's results, those of the
// mix.
void ChallengesStore::LoadDefinitions()
{
    for (uint8_t s : kSets) {
        ParseDefinitions(Vesk::Config::LoadBinary(GetChallengesDefinitionsPath(s)).Get(), Groups(s));
        ApplyProgress(s);
    }
}

Vesk::String ChallengesStore::LoadState(uint8_t s)
{
    Vesk::RefPtr<Vesk::Config> tree = LoadStateTree(GetChallengesStatePath(s));
    if (tree) return ReadState(tree.Get());
    // Without a state file the list must be emptied, or the results of the set loaded before would
    // be taken for this one's.
    m_results.clear();
    return Vesk::String();
}

// Replaces the shared timestamp and results list and returns the id of the active challenge. A
// tree that is not a mapping changes neither.
Vesk::String ChallengesStore::ReadState(const Vesk::Config* tree)
{
    if (!tree || !tree->IsMapping()) return Vesk::String();
    m_timestamp = tree->GetInt64("timestamp", 0);
    m_results.clear();
    for (const auto& item : tree->GetItemsOf("listOfResults")) {
        // An entry without an id could not be matched to a challenge, so it is dropped.
        if (!item || !item->IsMapping() || !item->HasScalar("challengeID")) continue;
        ChallengeRef entry(new Challenge(item->GetString("challengeID", "")));
        if (item->HasScalar("bestResult")) entry->bestResult = item->GetInt("bestResult", -1);
        m_results.push_back(entry);
    }
    return tree->GetString("activeChallenge", "");
}

void ChallengesStore::LoadActiveChallenge(uint8_t s) { ActiveRef(s) = LoadState(s); }

// Reloads the set's state and walks each group in order, as each unlock depends on the result just
// applied to the challenge before. With the first finished and the second not, the first two are
// open and the third is not opened here. Nothing is locked again or reset: a challenge without a
// saved entry keeps the values it had.
void ChallengesStore::ApplyProgress(uint8_t s)
{
    LoadActiveChallenge(s);
    for (ChallengeGroup& group : Groups(s)) {
        bool previousFinished = false;
        for (size_t i = 0; i < group.size(); ++i) {
            ChallengeRef& challenge = group[i];
            if (i == 0 || previousFinished) challenge->unlocked = true;
            for (const ChallengeRef& entry : m_results)
                if (entry->id == challenge->id) {
                    challenge->bestResult = entry->bestResult;
                    break;
                }
            // Taken after the saved result is copied in, so that it counts for the next challenge.
            previousFinished = challenge->IsFinished();
        }
    }
}

// Collects the finished challenges from the groups, not from the results list, so saved ids
// without a definition are left out. It also has a side effect: it selects the active challenge
// and deselects the others. Repeating that is harmless to the hover, because Select and Deselect
// ignore a state already reached.
Vesk::RefPtr<Vesk::Config> ChallengesStore::MakeStateConfig(uint8_t s)
{
    Vesk::RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping);
    tree->Set("timestamp", new Vesk::ConfigScalar((long long)m_timestamp));
    tree->Set("activeChallenge", new Vesk::ConfigScalar(Active(s)));
    Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence);
    for (ChallengeGroup& group : Groups(s))
        for (ChallengeRef& challenge : group) {
            if (challenge->id == Active(s))
                challenge->Select();
            else
                challenge->Deselect();
            if (challenge->IsFinished()) list->Append(challenge->ToResultConfig().Get());
        }
    tree->Set("listOfResults", list.Get());
    return tree;
}

// The file is first written with the timestamp in memory and then stamped with the current time.
// The stamp goes only into the file; m_timestamp keeps its value until the state is next read.
void ChallengesStore::SaveState(uint8_t s)
{
    const Vesk::String path = GetChallengesStatePath(s);
    if (path.IsEmpty()) return;
    MakeStateConfig(s)->SaveBinary(path.CStr());
    StampChallengesState(ChallengesNow(), s);
}

// Unlike MakeStateConfig, it writes the results list as loaded, including ids without a
// definition, and leaves the selection alone.
Vesk::RefPtr<Vesk::Config> ChallengesStore::MakeResultsConfig(const Vesk::String& activeId) const
{
    Vesk::RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping);
    tree->Set("timestamp", new Vesk::ConfigScalar((long long)m_timestamp));
    tree->Set("activeChallenge", new Vesk::ConfigScalar(activeId));
    Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence);
    for (const ChallengeRef& entry : m_results) list->Append(entry->ToResultConfig().Get());
    tree->Set("listOfResults", list.Get());
    return tree;
}

// Returns the best result known before this one, or -1 if there was none, so a return value below
// result means a new best. With 12 stored, a result of 10 returns 12 and writes nothing, while 15
// is saved and also returns 12. Only the results list is updated; the challenges in the groups
// follow at the next ApplyProgress.
int32_t ChallengesStore::RecordResult(const Vesk::String& id, int32_t result)
{
    // The shared list may still hold another set's results, so this set's state is read again
    // first.
    LoadState(set);
    ActiveRef(set) = id;
    int32_t previous = -1;
    auto it = std::find_if(m_results.begin(), m_results.end(), [&](const ChallengeRef& e) { return e->id == id; });
    if (it != m_results.end()) {
        if ((*it)->bestResult >= result) return (*it)->bestResult;
        previous = (*it)->bestResult;
        (*it)->bestResult = result;
    } else {
        ChallengeRef entry(new Challenge(id));
        entry->bestResult = result;
        m_results.push_back(entry);
    }
    const Vesk::String path = GetChallengesStatePath(set);
    // With no active profile the result stays in memory only.
    if (path.IsEmpty()) return previous;
    MakeResultsConfig(id)->SaveBinary(path.CStr());
    // One stamp is used for both the file and the upload, so the two carry the same time.
    const int64_t stamp = ChallengesNow();
    StampChallengesState(stamp, set);
    UploadProgress(stamp);
    return previous;
}

// --- achievements -------------------------------------------------------------------------------

int32_t ChallengesStore::CountFinishedInAllSets(int32_t a, int32_t b) const
{
    int32_t count = 0;
    for (uint8_t s : kSets) count += CountFinished(a, s) + CountFinished(b, s);
    return count;
}

void ChallengesStore::EvaluateAchievements()
{
    // Brings all sets up to date from their files before anything is counted.
    for (uint8_t s : kSets) ApplyProgress(s);
    // Progress only moves upwards: a completed achievement or one already at the value is left
    // alone. The values are full totals, not increments.
    const auto raise = [](const char* name, int32_t value) {
        Duv::AchievementRef achievement = AchievementNamed(name);
        if (achievement && !achievement->IsComplete() && achievement->progress < value) achievement->SetProgress(value);
    };
    struct Class {
        const char *first, *set, *all;
        int32_t a, b;
    };
    // Each class covers two neighbouring difficulties: 1 and 2, 3 and 4, 5 and 6.
    for (const Class& c : {Class{"challenge_white", "challenges_all_green", "challenges_all_green_all", 1, 2},
                           Class{"challenge_yellow", "challenges_all_orange", "challenges_all_orange_all", 3, 4},
                           Class{"challenge_red", "challenges_all_purple", "challenges_all_purple_all", 5, 6}}) {
        const int32_t everywhere = CountFinishedInAllSets(c.a, c.b);
        // Each finish counts once, however often the screen is opened.
        raise(c.first, everywhere);
        // This one counts the original set alone, while the other two take all three sets
        // together.
        raise(c.set, CountFinished(c.a, kChallengesOriginal) + CountFinished(c.b, kChallengesOriginal));
        raise(c.all, everywhere);
    }
    // Counts the pairs of set and difficulty with at least one finish, so the highest value is 3 *
    // 6 = 18.
    int32_t types = 0;
    for (uint8_t s : kSets)
        for (int32_t difficulty = 1; difficulty <= 6; ++difficulty) types += CountFinished(difficulty, s) > 0 ? 1 : 0;
    raise("challenge_all_types", types);

    const int32_t best = std::max({GetMaxBestResult(kChallengesOriginal), GetMaxBestResult(kChallengesMix),
                                   GetMaxBestResult(kChallengesExpansion)});
    for (const char* name : {"challenges_max_domination", "challenges_max_domination2"}) {
        Duv::AchievementRef achievement = AchievementNamed(name);
        if (achievement && !achievement->IsComplete() && achievement->GetShownProgress() < float(best))
            achievement->ReportValue(best);
    }
    // The first two totals use the original set alone, the "_exp" and "_mix" ones their own set,
    // and the "_all" ones the sum of the three.
    const int32_t s0 = SumBestResults(kChallengesOriginal), s2 = SumBestResults(kChallengesExpansion),
                  s3 = SumBestResults(kChallengesMix);
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, int32_t>>{{"challenges_total_domination", s0},
                                                      {"challenges_total_domination2", s0},
                                                      {"challenges_total_domination_exp", s2},
                                                      {"challenges_total_domination2_exp", s2},
                                                      {"challenges_total_domination_mix", s3},
                                                      {"challenges_total_domination2_mix", s3},
                                                      {"challenges_total_domination_all", s0 + s2 + s3},
                                                      {"challenges_total_domination2_all", s0 + s2 + s3}})
        raise(name, value);
}

// --- the state files ----------------------------------------------------------------------------

int64_t ReadChallengesStateTimestamp(uint8_t s)
{
    // A missing state reads as 0, the same as a state without a timestamp.
    Vesk::RefPtr<Vesk::Config> tree = LoadStateTree(GetChallengesStatePath(s));
    return tree ? tree->GetInt64("timestamp", 0) : 0;
}

// Changes the time in an existing state and keeps its other contents; without a state it creates
// none. A state found only in the text form is saved again in the binary one.
void StampChallengesState(int64_t time, uint8_t s)
{
    const Vesk::String path = GetChallengesStatePath(s);
    Vesk::RefPtr<Vesk::Config> tree = LoadStateTree(path);
    if (!tree) return;
    SetInt64(*tree, "timestamp", time);
    tree->SaveBinary(path.CStr());
}

// Maps each id to its best result. Entries without an id or a result are skipped, and of two
// entries with the same id the later one counts.
std::map<Vesk::String, int32_t, Vesk::ConfigKeyLess> ReadChallengeResults(const Vesk::Config* tree)
{
    std::map<Vesk::String, int32_t, Vesk::ConfigKeyLess> results;
    if (!tree || !tree->IsMapping()) return results;
    for (const auto& item : tree->GetItemsOf("listOfResults"))
        if (item && item->IsMapping() && item->HasScalar("challengeID") && item->HasScalar("bestResult"))
            results[item->GetString("challengeID", "")] = item->GetInt("bestResult", -1);
    return results;
}

void MergeChallengesStates(const Vesk::String& folderA, const Vesk::String& folderB)
{
    for (const char* name : kStateNames) MergeChallengesStateFile(folderA, folderB, name);
}

// Merges the state in folderB into the one in folderA, keeping the better result for each id. If A
// holds x = 5 and y = 3, and B holds x = 8, z = 2 and an id that is not shipped, A ends with x =
// 8, y = 3 and z = 2. A's own results are not filtered, and B's file is not written.
void MergeChallengesStateFile(const Vesk::String& folderA, const Vesk::String& folderB, const char* name)
{
    const Vesk::String pathA = folderA + name;
    Vesk::RefPtr<Vesk::Config> a = LoadStateTree(pathA);
    Vesk::RefPtr<Vesk::Config> b = LoadStateTree(folderB + name);
    if (!a && !b) return;
    // A downloaded copy counts only for the challenges this program ships.
    const std::string fileName = name;
    const uint8_t s = fileName.find("_exp_") != std::string::npos   ? kChallengesExpansion
                      : fileName.find("_mix_") != std::string::npos ? kChallengesMix
                                                                    : kChallengesOriginal;
    const std::set<std::string> shipped = ShippedIds(s);
    std::map<Vesk::String, int32_t, Vesk::ConfigKeyLess> merged = ReadChallengeResults(a.Get());
    for (const auto& [id, best] : ReadChallengeResults(b.Get()))
        if (shipped.count(id.CStr()) && best >= 0) merged[id] = std::max(best, merged.count(id) ? merged[id] : -1);
    // Shares A's tree, so its timestamp, active challenge and other keys stay as they are.
    Vesk::RefPtr<Vesk::Config> out = a;
    // With no A there must be a B, because of the early return above. Its timestamp is taken over,
    // and its active challenge only if that id is shipped.
    if (!out) {
        out = new Vesk::ConfigMapping;
        out->Set("timestamp", new Vesk::ConfigScalar((long long)b->GetInt64("timestamp", 0)));
        const Vesk::String active = b->GetString("activeChallenge", "");
        out->Set("activeChallenge", new Vesk::ConfigScalar(shipped.count(active.CStr()) ? active : Vesk::String()));
    }
    Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence);
    for (const auto& [id, best] : merged) {
        Vesk::RefPtr<Vesk::Config> entry(new Vesk::ConfigMapping);
        entry->Set("challengeID", new Vesk::ConfigScalar(id));
        entry->Set("bestResult", new Vesk::ConfigScalar(int(best)));
        list->Append(entry.Get());
    }
    // The old list can go as a whole, since merged already holds A's results.
    out->Remove("listOfResults");
    out->Set("listOfResults", list.Get());
    out->SaveBinary(pathA.CStr());
}

}  // namespace Zov
