#pragma once
// The game's usage events: short codes with short parameters, handed to the
// analytics service (which keeps nothing before the player's consent).
//
// No event carries who the player is: parameters that would name a person
// (a profile's name, a login, another user's id) are never sent, whichever
// caller passes them, and a tutorial step goes by its name, never by the
// text the tutorial spoke.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/String.h"
#include "framework/services/analytics/Analytics.h"

namespace Zov {

class GameSession;
class Player;
class ConfigPlayer;

class AnalyticsReporter {
public:
    using Params = std::vector<std::pair<Vesk::String, Vesk::String>>;

    // Not owned; null: nothing is reported.
    void SetSink(Duv::IAnalytics* sink) { m_sink = sink; }
    Duv::IAnalytics* GetSink() const { return m_sink; }

    // Any code with its parameters (the screens' and the table's usage events).
    void Report(const char* code, const Params& params = {});

    // --- events the game object reports ---
    void LogFirstLaunch();
    void LogAccountCreated();
    void LogLoggedIn();
    // "EG": the finished game, its final order and the challenge's margin
    // (negative: the challenge was lost).
    void LogGameEnd(GameSession& session, const std::vector<Player*>& finalOrder, int challengeMargin);
    // "CGXS" (custom) or "PPXS" (pass and play): a local game starts.
    void LogLocalGameStart(GameSession& session);
    // "PRCRE", "UPXO", "CPXN": a profile's sex and colour.
    void LogProfile(const char* code, int32_t gender, int32_t colour);
    // "LEX", "NEX", "RBX": the codes of a closed page's address, all that
    // apply in that order (the game object reports them as usage events).
    static std::vector<const char*> WebPageClosedCodes(const Vesk::String& url, const Vesk::String& newsHost);

    // --- encodings ---
    static const char* GameKindCode(int kind);
    static const char* CardSetCode(int cardSet);
    static const char* AiLevelName(int level);
    static Vesk::String AiMix(const std::vector<const ConfigPlayer*>& players);
    static const char* SexCode(int gender);
    static const char* ColourCode(int colour);
    static const char* ReplaySpeedName(int speed);
    static const char* TurnNotificationName(int setting);

    // Whether a parameter may be sent (its key names no person).
    static bool IsSendable(const char* code, const Vesk::String& key, const Vesk::String& value);

private:
    Duv::IAnalytics* m_sink = nullptr;
};

}  // namespace Zov
