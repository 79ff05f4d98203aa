/*
 * Reads and writes the game's own settings in a profile record and decides when the player may be
 * asked for a rating. Load and Save use the same keys on top of the base profile's record, and a
 * setter stores its value and then calls SaveStore for the whole store. RecordGameResult counts
 * games in the custom data, which ShouldAskForRating reads together with its own limits. The store
 * makes profiles of this type and reports new and newly active ones.
 */
#include "game/screens/profile/GameProfile.h"

#include "game/screens/ScreenHost.h"
#include "platform/s3eTimer.h"

namespace Zov {

namespace {

constexpr int64_t kDayMs = 86400000;

}  // namespace

Profile::~Profile() = default;

void Profile::Load(const Vesk::Config* record)
{
    Duv::Profile::Load(record);
    // A null record, or one that is not a mapping, leaves the members as they are; a mapping that
    // lacks a key sets that member to its default.
    if (!record || !record->IsMapping()) return;
    m_replayAI = record->GetInt("turn_replay_ai", kReplayMediumInfo);
    m_replayAsync = record->GetInt("turn_replay_async", kReplayMediumInfo);
    m_replayLive = record->GetInt("turn_replay_live", kReplayFast);
    m_replayHotseat = record->GetInt("turn_replay_hotseat", kReplayFast);
    m_notification = record->GetInt("turn_notif", kNotifyLoud);
    m_lastColonisationDigital = record->GetBool("last_colonisation_digital", false);
    m_scenarioType = uint8_t(record->GetInt("scenario_type", 0));
}

Vesk::RefPtr<Vesk::Config> Profile::Save() const
{
    Vesk::RefPtr<Vesk::Config> record = Duv::Profile::Save();
    record->Set("turn_replay_ai", new Vesk::ConfigScalar(int(m_replayAI)));
    record->Set("turn_replay_async", new Vesk::ConfigScalar(int(m_replayAsync)));
    record->Set("turn_replay_live", new Vesk::ConfigScalar(int(m_replayLive)));
    record->Set("turn_replay_hotseat", new Vesk::ConfigScalar(int(m_replayHotseat)));
    record->Set("turn_notif", new Vesk::ConfigScalar(int(m_notification)));
    record->Set("last_colonisation_digital", new Vesk::ConfigScalar(m_lastColonisationDigital ? "true" : "false"));
    record->Set("scenario_type", new Vesk::ConfigScalar(int(m_scenarioType)));
    return record;
}

void Profile::SaveStore()
{
    // Without a screen host or a store nothing is written, and the change stays in memory only.
    ScreenHost* host = ScreenHost::Get();
    if (Duv::Profiles* profiles = host ? host->GetProfiles() : nullptr) profiles->Save();
}

void Profile::SetTurnReplayAI(int32_t speed)
{
    m_replayAI = speed;
    SaveStore();
}

void Profile::SetTurnReplayAsync(int32_t speed)
{
    m_replayAsync = speed;
    SaveStore();
}

void Profile::SetTurnReplayLive(int32_t speed)
{
    m_replayLive = speed;
    SaveStore();
}

void Profile::SetTurnReplayHotseat(int32_t speed)
{
    m_replayHotseat = speed;
    SaveStore();
}

void Profile::SetTurnNotification(int32_t notification)
{
    m_notification = notification;
    SaveStore();
}

void Profile::SetLastColonisationDigital(bool digital)
{
    m_lastColonisationDigital = digital;
    SaveStore();
}

void Profile::SetScenarioType(uint8_t type)
{
    m_scenarioType = type;
    SaveStore();
}

Vesk::Config* Profile::EnsureCustomData()
{
    // Custom data that is not a mapping is replaced and what it held is dropped, so callers can
    // read and set keys on the result.
    if (!GetCustomData() || !GetCustomData()->IsMapping()) SetCustomData(new Vesk::ConfigMapping());
    return GetCustomData();
}

bool Profile::HasRatingAnswer() const
{
    const Vesk::Config* custom = GetCustomData();
    if (!custom || !custom->IsMapping()) return false;
    return custom->GetBool("has_rated", false) || custom->GetBool("do_not_want_rate", false);
}

void Profile::RecordGameResult(bool won)
{
    Vesk::Config* custom = EnsureCustomData();
    const char* key = won ? "games_won" : "games_lost";
    // The old count is read before Set replaces it; a missing one counts as 0, so the first win
    // stores 1.
    custom->Set(key, new Vesk::ConfigScalar(custom->GetInt(key, 0) + 1));
    m_lastGameWon = won;
    SaveStore();
}

bool Profile::ShouldAskForRating()
{
    if (HasRatingAnswer() || !m_lastGameWon) return false;
    // The win is used up even if the question turns out not to be due, so one win is weighed once.
    m_lastGameWon = false;
    const int64_t now = int64_t(s3eTimerGetUTC());
    Vesk::Config* custom = EnsureCustomData();
    const int won = custom->GetInt("games_won", 0);
    const int daysLimit = custom->GetInt("rate_days_limit", 1);
    const int attemptLimit = custom->GetInt("rate_attempt_limit", 1);
    const int64_t lastAsked = custom->GetInt64("rate_attempt_timestamp", 0);
    // The product is taken in 64 bits, as 25 days are already 2160000000 ms, more than a 32-bit
    // int holds. With the defaults one win is enough; after the first question it takes two wins
    // in total and more than two days.
    const bool due = float(won) >= float(attemptLimit) && lastAsked + int64_t(daysLimit) * kDayMs < now;
    if (!due) return false;
    custom->Set("rate_days_limit", new Vesk::ConfigScalar(daysLimit * 2));
    custom->Set("rate_attempt_limit", new Vesk::ConfigScalar(attemptLimit + 1));
    custom->Set("rate_attempt_timestamp", new Vesk::ConfigScalar(static_cast<long long>(now)));
    SaveStore();
    return true;
}

Vesk::RefPtr<Duv::Profile> Profiles::CreateProfile(const Vesk::String& name) const { return new Profile(name); }

int32_t Profiles::AddProfile(Duv::Profile* profile)
{
    if (profile && s_report) s_report("PRCRE", *profile);
    return Duv::Profiles::AddProfile(profile);
}

int32_t Profiles::SetActiveProfile(Duv::Profile* profile)
{
    if (profile && s_report) s_report("PRCH", *profile);
    return Duv::Profiles::SetActiveProfile(profile);
}

Profile* Profiles::GetGameProfile(const Vesk::String& name) const
{
    // A lookup result that is null or of another profile type gives null, so callers must test it.
    return dynamic_cast<Profile*>(GetProfile(name));
}

}  // namespace Zov
