/*
 * Plays a social service that is available and signed in, answers sign-in and sign-out with
 * success and ignores achievements and leaderboard displays. Submitted scores go straight into a
 * list the caller owns, so they can still be read once the recorder is gone.
 */
#pragma once
// A signed-in social service that writes down the scores it is given, by
// leaderboard, in the order they came.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/social/GameSocialServices.h"

namespace civtest {

using Scores = std::vector<std::pair<std::string, int64_t>>;

class ScoreRecorder : public Duv::IGameSocialService {
public:
    // The name and the list are held by pointer and reference, so both must outlive the recorder.
    ScoreRecorder(const char* name, Scores& scores) : m_name(name), m_scores(scores) {}
    const char* GetTypeName() const override { return m_name; }
    bool IsAvailable() const override { return true; }
    bool IsSignedIn() const override { return true; }
    bool SignIn() override { return true; }
    bool SignOut() override { return true; }
    void SyncAchievements(const std::map<Vesk::String, Duv::AchievementRef>&) override {}
    void ShowAchievements() override {}
    void ShowLeaderboard(const Vesk::String&) override {}
    void ShowLeaderboards() override {}
    void UnlockAchievement(Duv::Achievement&, int32_t) override {}
    // Nothing is merged: a board submitted twice gives two entries.
    void SubmitScore(const Vesk::String& board, int64_t value) override { m_scores.emplace_back(board.CStr(), value); }

private:
    const char* m_name;
    Scores& m_scores;
};

}  // namespace civtest
