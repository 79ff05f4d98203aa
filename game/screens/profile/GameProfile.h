#pragma once
// The game's own part of a local profile: how fast the turns of others are
// replayed, how a new turn is announced, two remembered choices, and the
// win and loss counters behind the rating prompt (kept in the custom data).
#include <cstdint>

#include "framework/services/profiles/Profiles.h"

namespace Zov {

enum ReplaySpeed : int32_t { kReplayInstant = 0, kReplayFast, kReplayMedium, kReplayMediumInfo, kReplayOnTap };
enum TurnNotification : int32_t { kNotifyLoud = 0, kNotifyDecent, kNotifyNone };

class Profile : public Duv::Profile {
public:
    Profile() = default;
    explicit Profile(const Vesk::String& name) : Duv::Profile(name) {}
    ~Profile() override;

    void Load(const Vesk::Config* record) override;
    Vesk::RefPtr<Vesk::Config> Save() const override;

    // Each setter saves the whole profiles store.
    void SetTurnReplayAI(int32_t speed);
    void SetTurnReplayAsync(int32_t speed);
    void SetTurnReplayLive(int32_t speed);
    void SetTurnReplayHotseat(int32_t speed);
    void SetTurnNotification(int32_t notification);
    void SetLastColonisationDigital(bool digital);
    void SetScenarioType(uint8_t type);
    int32_t GetTurnReplayAI() const { return m_replayAI; }
    int32_t GetTurnReplayAsync() const { return m_replayAsync; }
    int32_t GetTurnReplayLive() const { return m_replayLive; }
    int32_t GetTurnReplayHotseat() const { return m_replayHotseat; }
    int32_t GetTurnNotification() const { return m_notification; }
    bool GetLastColonisationDigital() const { return m_lastColonisationDigital; }
    uint8_t GetScenarioType() const { return m_scenarioType; }

    // Counts a finished game in "games_won" or "games_lost".
    void RecordGameResult(bool won);
    // Whether to ask for a rating now: after a won game, once enough wins
    // came together and enough days passed since the last question; each
    // question raises the wins needed by one and doubles the days.
    bool ShouldAskForRating();
    // The person rated the game or asked never to be asked.
    bool HasRatingAnswer() const;
    bool WasLastGameWon() const { return m_lastGameWon; }

private:
    Vesk::Config* EnsureCustomData();
    static void SaveStore();

    bool m_lastGameWon = false;
    int32_t m_replayAI = kReplayMediumInfo;
    int32_t m_replayAsync = kReplayMediumInfo;
    int32_t m_replayLive = kReplayFast;
    int32_t m_replayHotseat = kReplayFast;
    int32_t m_notification = kNotifyLoud;
    bool m_lastColonisationDigital = false;
    uint8_t m_scenarioType = 0;
};

// The store of the game's profiles: every profile it makes is a game profile.
class Profiles : public Duv::Profiles {
public:
    // Told of a created or a newly active profile (the analytics reporter).
    using Report = void (*)(const char* code, const Duv::Profile& profile);

    Vesk::RefPtr<Duv::Profile> CreateProfile(const Vesk::String& name) const override;
    int32_t AddProfile(Duv::Profile* profile) override;
    int32_t SetActiveProfile(Duv::Profile* profile) override;
    Profile* GetGameProfile(const Vesk::String& name) const;
    static void SetReport(Report report) { s_report = report; }

private:
    static inline Report s_report = nullptr;
};

}  // namespace Zov
