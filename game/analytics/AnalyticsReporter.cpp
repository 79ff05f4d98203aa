/*
 * Builds usage events, each a short code with text parameters, and hands them to the analytics
 * sink. The Log methods gather their values, encode them with the static tables and pass them to
 * Report, which filters the parameters and is the one place that calls the sink. The encoders
 * answer out-of-range numbers with a fixed fallback text instead of failing. WebPageClosedCodes
 * only returns codes and leaves the reporting to its caller.
 */
#include "game/analytics/AnalyticsReporter.h"

#include <cstring>

#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/config/ConfigPlayer.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

// Keys whose values name a person: a profile, a login, another user.
constexpr const char* kPersonalKeys[] = {"PN", "AN", "UID", "login", "name", "user"};
Vesk::String NumberText(int value) { return Vesk::String::Format("%d", value); }

}  // namespace

// Decides by the key alone, compared exactly; the code and the value are not looked at. A new key
// whose value names a person must therefore be added to kPersonalKeys.
bool AnalyticsReporter::IsSendable(const char* code, const Vesk::String& key, const Vesk::String& value)
{
    for (const char* personal : kPersonalKeys)
        if (key == Vesk::String(personal)) return false;
    return true;
}

void AnalyticsReporter::Report(const char* code, const Params& params)
{
    // An empty code is dropped just like a null one.
    if (!m_sink || !code || !*code) return;
    Duv::AnalyticsParams kept;
    // A withheld parameter does not hold back the event, which goes out with the rest. If a key
    // occurs twice, its last value is sent.
    for (const auto& [key, value] : params)
        if (IsSendable(code, key, value)) kept[key] = value;
    m_sink->LogEventWithParams(code, kept);
    // Both offers of the achievement synchronisation are followed by the
    // synchronisation's own event, whoever reports them.
    if (std::strcmp(code, "SYF") == 0 || std::strcmp(code, "SYR") == 0) m_sink->LogEventWithParams("SYNCED", {});
}

void AnalyticsReporter::LogFirstLaunch() { Report("FL"); }
// The login is not sent.
void AnalyticsReporter::LogAccountCreated() { Report("OACRE"); }
void AnalyticsReporter::LogLoggedIn() { Report("OALOG"); }

// Keys ending in a number go by finishing place, not by seat: if seat 3 wins with 120 culture, TO1
// is 3 and SCA1 is 120. The entries of finalOrder are used without a test, so none may be null.
void AnalyticsReporter::LogGameEnd(GameSession& session, const std::vector<Player*>& finalOrder, int challengeMargin)
{
    // Report would drop the event anyway; leaving here saves gathering the values.
    if (!m_sink) return;
    SessionConfig* config = session.GetSessionConfig();
    Params params;
    params.emplace_back("GT", GameKindCode(session.GetGameKind()));
    params.emplace_back("ID", Vesk::String::Format("%u", unsigned(session.GetSessionId())));
    // Inactive players are added to the session's own count. This "PL" is a number of players,
    // while "PL1" and onwards tell who played each place.
    params.emplace_back("PL", NumberText(session.GetPlayerCount() + int(session.GetInactivePlayers().size())));
    // The person at this machine.
    const Player* current = session.GetLocalGamePlayer();
    for (size_t i = 0; i < finalOrder.size(); ++i) {
        const Player* player = finalOrder[i];
        const Vesk::String n = NumberText(int(i) + 1);
        const int seat = player->GetSeatNumber();
        params.emplace_back("TO" + n, NumberText(seat));
        params.emplace_back("SCA" + n, session.IsRemovedPlayer(player) ? Vesk::String("Resigned") : NumberText(CultureOf(player)));
        // Seats count from 1 and the configured players from 0, hence the minus one. A missing
        // configuration or a seat outside the list gives null, which is reported as "User" below.
        const ConfigPlayer* setup =
            config && seat >= 1 && seat <= int(config->players.size()) ? config->players[size_t(seat - 1)].Get() : nullptr;
        params.emplace_back("PL" + n, setup && setup->IsComputer() ? Vesk::String(AiLevelName(setup->GetAILevel()))
                                                                   : Vesk::String("User"));
        // Repeats the local player's place and culture under fixed keys. Both are missing when
        // that player is not in finalOrder, and SC stays a number even where SCA says "Resigned".
        if (player == current) {
            params.emplace_back("PO", n);
            params.emplace_back("SC", NumberText(CultureOf(player)));
        }
    }
    if (config && !config->scenario.IsEmpty()) {
        // A margin of 0 still counts as won: it sends CS "Y" and DO "0", whereas -1 sends CS "N"
        // and no DO.
        params.emplace_back("CS", challengeMargin < 0 ? "N" : "Y");
        if (challengeMargin >= 0) params.emplace_back("DO", NumberText(challengeMargin));
        params.emplace_back("CI", config->scenario);
    }
    Report("EG", params);
}

void AnalyticsReporter::LogLocalGameStart(GameSession& session)
{
    if (!m_sink) return;
    SessionConfig* config = session.GetSessionConfig();
    if (!config) return;
    std::vector<const ConfigPlayer*> players;
    for (const auto& player : config->players) players.push_back(player.Get());
    const bool hotSeat = session.GetGameKind() == GameSession::kHotSeat;
    Params params;
    // The || binds before the ?:, so a game that is not hot seat is "D" whatever its options; a
    // hot-seat game is "D" only with the option set, otherwise "T".
    params.emplace_back("RU", !hotSeat || config->HasOption("areEventsResolvedBeforePlayerTurn") ? "D" : "T");
    params.emplace_back("PL", NumberText(session.GetPlayerCount()));
    params.emplace_back("AID", AiMix(players));
    if (hotSeat && config->hotSeatType <= 2) {
        static const char* const kTypes[] = {"BA", "CA", "TA"};
        params.emplace_back("TP", kTypes[config->hotSeatType]);
    }
    params.emplace_back("SE", CardSetCode(config->cardSet));
    Report(hotSeat ? "PPXS" : "CGXS", params);
}

void AnalyticsReporter::LogProfile(const char* code, int32_t gender, int32_t colour)
{
    Report(code, {{"Sex", SexCode(gender)}, {"Color", ColourCode(colour)}});
}

// The tests are independent substring searches, so one address can yield several codes or none.
std::vector<const char*> AnalyticsReporter::WebPageClosedCodes(const Vesk::String& url, const Vesk::String& newsHost)
{
    std::vector<const char*> codes;
    const char* text = url.CStr();
    if (std::strstr(text, "score.php")) codes.push_back("LEX");
    // strstr finds an empty text in any string, so without the first test an unset news host would
    // make every page count as news.
    if (!newsHost.IsEmpty() && std::strstr(text, newsHost.CStr())) codes.push_back("NEX");
    if (std::strstr(text, "rulebook")) codes.push_back("RBX");
    return codes;
}

const char* AnalyticsReporter::GameKindCode(int kind)
{
    static const char* const kCodes[] = {"PP", "CG", "OL", "TU", "CH", "unknown"};
    // Kind 5 has the entry "unknown", while a number outside the table gives an empty text.
    return kind >= 0 && kind < 6 ? kCodes[kind] : "";
}

const char* AnalyticsReporter::CardSetCode(int cardSet)
{
    static const char* const kCodes[] = {"B", "R", "E", "M"};
    return cardSet >= 0 && cardSet < 4 ? kCodes[cardSet] : "strange";
}

const char* AnalyticsReporter::AiLevelName(int level)
{
    static const char* const kNames[] = {"Easy", "Medium", "Hard", "Beginner"};
    return level >= 0 && level < 4 ? kNames[level] : "Unknown";
}

// One pass per level groups the letters by strength rather than by seat: seats set to hard, easy,
// human and easy give "EEH". Null entries and players with none of the three flags add nothing.
Vesk::String AnalyticsReporter::AiMix(const std::vector<const ConfigPlayer*>& players)
{
    Vesk::String mix;
    for (const ConfigPlayer* p : players)
        if (p && p->isAI0) mix += "E";
    for (const ConfigPlayer* p : players)
        if (p && p->isAI1) mix += "M";
    for (const ConfigPlayer* p : players)
        if (p && p->isAI2) mix += "H";
    return mix;
}

const char* AnalyticsReporter::SexCode(int gender) { return gender == 0 ? "M" : gender == 1 ? "F" : "X"; }

const char* AnalyticsReporter::ColourCode(int colour)
{
    static const char* const kCodes[] = {"R", "B", "G", "Y"};
    // Colours count from 1, so 1 is "R" and 4 is "Y"; 0 falls outside and gives "X".
    return colour >= 1 && colour <= 4 ? kCodes[colour - 1] : "X";
}

const char* AnalyticsReporter::ReplaySpeedName(int speed)
{
    static const char* const kNames[] = {"instant", "fast", "medium", "medium_info", "on_tap"};
    return speed >= 0 && speed < 5 ? kNames[speed] : "UNKNOWN";
}

const char* AnalyticsReporter::TurnNotificationName(int setting)
{
    static const char* const kNames[] = {"loud", "decent", "none"};
    return setting >= 0 && setting < 3 ? kNames[setting] : "UNKNOWN";
}

}  // namespace Zov
