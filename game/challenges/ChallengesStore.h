#pragma once
// The challenges: prepared single-player games of the three card sets,
// arranged in groups whose challenges open one after another, with the
// player's progress per profile and set ("saves/challenges_state",
// "saves/challenges_exp_state", "saves/challenges_mix_state": the best
// result of every finished challenge, the active challenge and a time
// stamp), the merge of a downloaded copy, and the challenge achievements.
// A store is made wherever challenge data is needed and reads the files
// each time.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Area.h"

namespace Zov {

class Challenge : public Vesk::RefCount {
public:
    explicit Challenge(const Vesk::String& challengeId) : id(challengeId) {}
    ~Challenge();
    bool IsFinished() const { return bestResult >= 0; }
    // "scenarios/images/" (+ "d-" when dark) + id + ".png", falling back to
    // the id without "_exp", then without "_mix", when the picture is missing.
    Vesk::String GetImageName(bool dark) const;
    Vesk::RefPtr<Vesk::Config> ToResultConfig() const;

    // --- the slot: the challenge's framed picture with its state icon ---
    // The challenge's game saved in the current profile.
    bool HasSavedGame() const;
    // A new slot (400 x 388, by its centre): picture, state icon, difficulty
    // frame. In reveal mode it shows the challenge as it was before the
    // last win, with a hidden badge of the new state that PlayBadgeAnimation
    // brings up, and keeps its parts.
    void BuildSlotView(Vesk::RefPtr<Duv::Area>& out, bool reveal);
    // The slot's shadow, under the slot and one layer below it (needs slot).
    void BuildShadow();
    // The badge fades in after the delay (seconds); with the picture, the
    // locked picture becomes the open one.
    void PlayBadgeAnimation(float delay);
    void PlayBadgeAndPictureAnimation(float delay);
    void StoreRestPosition();
    // The selected slot lifts off its shadow and sways; deselected, it
    // settles back to its rest within 300 ms.
    void Select();
    void Deselect();
    void UpdateHover(float elapsedMs);
    bool IsSelected() const { return selected; }

    Vesk::String id;
    int32_t difficulty = -1;
    std::vector<Vesk::String> opponentAvatars;
    bool unlocked = false;
    int32_t bestResult = -1;
    Vesk::String groupId;

    // The slot is set by its owner after BuildSlotView.
    Vesk::RefPtr<Duv::Area> slot, shadow, picture, overlay, badge, frame;
    bool selected = false;
    float selectTime = 0, deselectTime = 1000;
    bool settled = true;
    float restX = 0, restY = 0;
};

using ChallengeRef = Vesk::RefPtr<Challenge>;
using ChallengeGroup = std::vector<ChallengeRef>;

// 2 the expansion set, 3 the mix set, anything else the original set.
enum ChallengeSet : int { kChallengesOriginal = 0, kChallengesExpansion = 2, kChallengesMix = 3 };
int ChallengeSetOf(uint8_t cardSet);

class ChallengesStore : public Vesk::RefCount {
public:
    ChallengesStore() = default;

    // --- definitions ---
    bool ParseDefinitions(const Vesk::Config* tree, std::vector<ChallengeGroup>& groups);
    std::vector<ChallengeGroup> GetGroups(uint8_t set) const { return Groups(set); }
    ChallengeRef FindChallenge(const Vesk::String& id, uint8_t set) const;
    ChallengeRef FindNextChallenge(const Vesk::String& id, uint8_t set) const;
    int32_t CountFinished(int32_t difficulty, uint8_t set) const;
    int32_t SumBestResults(uint8_t set) const;
    int32_t GetMaxBestResult(uint8_t set) const;

    // --- progress ---
    // Every set's definitions with the player's progress applied.
    void LoadDefinitions();
    // The set's active challenge id; fills the results and the time stamp.
    Vesk::String LoadState(uint8_t set);
    Vesk::String ReadState(const Vesk::Config* tree);
    void LoadActiveChallenge(uint8_t set);
    void ApplyProgress(uint8_t set);
    Vesk::String GetActiveChallenge(uint8_t set) const { return Active(set); }
    void SetActiveChallenge(uint8_t set, const Vesk::String& id) { ActiveRef(set) = id; }
    Vesk::RefPtr<Vesk::Config> MakeStateConfig(uint8_t set);
    void SaveState(uint8_t set);
    Vesk::RefPtr<Vesk::Config> MakeResultsConfig(const Vesk::String& activeId) const;
    // The previous best result, -1 when the challenge had none.
    int32_t RecordResult(const Vesk::String& id, int32_t result);

    // --- achievements ---
    // Raises every challenge achievement that is behind the progress files.
    void EvaluateAchievements();

    const std::vector<ChallengeRef>& GetResults() const { return m_results; }
    int64_t GetTimestamp() const { return m_timestamp; }
    uint8_t set = 0;

private:
    std::vector<ChallengeGroup>& Groups(uint8_t set);
    const std::vector<ChallengeGroup>& Groups(uint8_t set) const;
    Vesk::String& ActiveRef(uint8_t set);
    const Vesk::String& Active(uint8_t set) const;
    int32_t CountFinishedInAllSets(int32_t a, int32_t b) const;

    std::vector<ChallengeGroup> m_original, m_expansion, m_mix;
    std::vector<ChallengeRef> m_results;
    Vesk::String m_originalActive, m_expansionActive, m_mixActive;
    int64_t m_timestamp = 0;
};

// --- the state files ---
// The definitions file of a set (without ".v2").
const char* GetChallengesDefinitionsPath(uint8_t set);
// The state file of the set in the current profile (without extension); ""
// without a current profile.
Vesk::String GetChallengesStatePath(uint8_t set);
// Local time in whole seconds since 1970.
int64_t ChallengesNow();
int64_t ReadChallengesStateTimestamp(uint8_t set);
void StampChallengesState(int64_t time, uint8_t set);
// Merges the state files of folder b (a downloaded copy) into those of
// folder a. Only results and an active challenge of challenges that the
// program ships are taken from b.
void MergeChallengesStates(const Vesk::String& folderA, const Vesk::String& folderB);
void MergeChallengesStateFile(const Vesk::String& folderA, const Vesk::String& folderB, const char* name);
// Ids longest first, equal lengths in ascending byte order.
std::map<Vesk::String, int32_t, Vesk::ConfigKeyLess> ReadChallengeResults(const Vesk::Config* tree);

}  // namespace Zov
