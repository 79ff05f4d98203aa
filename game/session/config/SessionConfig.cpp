/*
 * Holds a game's set-up and moves it to and from a config tree, which LoadFromFile and SaveToFile
 * use for the files. LoadFromConfig reads the scenario first, because the naming of seats depends
 * on it, then the plain values, the seats and the optional option trees; what it refuses goes to a
 * problem list started afresh at each reading. The seat methods work on the shared players list:
 * AddPlayer appends, AssignDefaultColours colours by list position, and ShuffleSeats changes those
 * positions and renumbers them. Colouring before or after the shuffle therefore gives different
 * results.
 */
#include "game/session/config/SessionConfig.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/Serialization.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/session/session/RandomShuffle.h"

namespace Zov {

namespace {

// Indexed by SessionGameType, so the entries must stay in the order of that enum, with the unknown
// type last.
constexpr const char* kGameTypeNames[] = {"GTHotSeat", "GTSinglePlayer", "GTMultiPlayer",
                                          "GTTutorial", "GTCampaign", "GTUnknown"};

// The default seat colours in the order given: green, yellow, blue, red.
struct DefaultColour {
    int32_t colour;
    const char* word;
};
constexpr DefaultColour kDefaultColours[] = {{3, "green"}, {4, "yellow"}, {2, "blue"}, {1, "red"}};
constexpr int kDefaultColourCount = 4;

// Scenarios whose results still count: those whose first "ai" stands at
// position 1, and the time-travel and gods series.
bool ScenarioCounts(const Vesk::String& scenario)
{
    // Only the first "ai" is looked at: "xai_1" has it at position 1 and counts, while "ai_xai"
    // has it at position 0 and does not, unless a prefix below matches.
    const char* found = std::strstr(scenario.CStr(), "ai");
    return (found && found - scenario.CStr() == 1) || scenario.StartsWith("time_travellers") ||
           scenario.StartsWith("gods");
}

}  // namespace

SessionConfig::~SessionConfig() = default;

Vesk::RefPtr<Vesk::Config> SessionConfig::ToConfig() const
{
    Vesk::RefPtr<Vesk::Config> tree(new Vesk::ConfigMapping());
    tree->Set("scenario", new Vesk::ConfigScalar(scenario));
    tree->Set("name", new Vesk::ConfigScalar(name));
    tree->Set("netPlayers", Vesk::WriteNetPlayerList(netPlayers).Get());
    tree->Set("seed", new Vesk::ConfigScalar(seed));
    tree->Set("sessionID", new Vesk::ConfigScalar(sessionId));
    tree->Set("gameType", new Vesk::ConfigScalar(GetGameTypeName()));
    tree->Set("version", new Vesk::ConfigScalar(version));
    tree->Set("rulesRevision", new Vesk::ConfigScalar(rulesRevision));
    tree->Set("numEventsSeen", new Vesk::ConfigScalar(eventsSeen));
    tree->Set("agesToPlay", new Vesk::ConfigScalar(agesToPlay));
    tree->Set("isOnline", new Vesk::ConfigScalar(isOnline));
    tree->Set("areEventsResolvedBeforePlayerTurn", new Vesk::ConfigScalar(eventsResolvedBeforePlayerTurn));
    tree->Set("isColonizationSingleRounded", new Vesk::ConfigScalar(colonisationSingleRounded));
    tree->Set("isTutorial", new Vesk::ConfigScalar(isTutorial));
    tree->Set("tutorialPhase", new Vesk::ConfigScalar(tutorialPhase));
    // Values outside the known ones are written as 0: a hotSeatType of 3 becomes 0, and so does a
    // cardSet of 5 on the next line.
    tree->Set("hotseatType", new Vesk::ConfigScalar(hotSeatType == 1 || hotSeatType == 2 ? int(hotSeatType) : 0));
    tree->Set("cardSet", new Vesk::ConfigScalar(cardSet >= 1 && cardSet < kCardSetCount ? int(cardSet) : 0));
    Vesk::RefPtr<Vesk::Config> seats(new Vesk::ConfigSequence());
    // Empty entries are left out, so a list of four with one null seat is written as three. A
    // seat's own order value is stored with it and does not close up.
    for (const ConfigPlayerRef& seat : players)
        if (seat) seats->Append(seat->ToConfig().Get());
    tree->Set("configPlayers", seats.Get());
    if (ruleOptions) tree->Set("flags", ruleOptions.Get());
    if (playerStartSettings) tree->Set("playerflags", playerStartSettings.Get());
    return tree;
}

void SessionConfig::LoadFromConfig(const Vesk::Config* tree, bool localizeNames)
{
    // Cleared before the tree is tested, so that after an ignored tree GetProblems does not still
    // show the refusals of an earlier reading.
    m_problems.clear();
    if (!tree || !tree->IsMapping()) return;
    name = tree->GetString("name", "");
    if (tree->Has("scenario")) {
        scenario = tree->GetString("scenario", "");
        // The flag is not written by ToConfig; it is worked out again from the scenario's name at
        // each reading. With no scenario its value does not matter, since CountsForRecords tests
        // for an empty name first.
        scenarioCounts = ScenarioCounts(scenario);
    } else {
        scenario = "";
    }
    // A "netPlayers" entry that is not a sequence is treated like a missing one.
    Vesk::RefPtr<Vesk::NetPlayerList> users =
        Vesk::ReadNetPlayerList(tree->HasSequence("netPlayers") ? tree->Get("netPlayers") : nullptr);
    netPlayers.current = users->current;
    netPlayers.replaced = users->replaced;

    seed = tree->GetInt("seed", 0);
    sessionId = tree->GetInt("sessionID", 0);
    SetGameTypeFromName(tree->GetString("gameType", ""));
    version = tree->GetInt("version", 0);
    rulesRevision = tree->GetInt("rulesRevision", 0);
    eventsSeen = tree->GetInt("numEventsSeen", 0);
    agesToPlay = tree->GetInt("agesToPlay", 0);

    isOnline = tree->GetBool("isOnline", false);
    eventsResolvedBeforePlayerTurn = tree->GetBool("areEventsResolvedBeforePlayerTurn", false);
    colonisationSingleRounded = tree->GetBool("isColonizationSingleRounded", false);
    isTutorial = tree->GetBool("isTutorial", false);
    tutorialPhase = tree->GetString("tutorialPhase", "");

    for (const auto& item : tree->GetItemsOf("configPlayers")) {
        ConfigPlayerRef seat(new ConfigPlayer());
        seat->LoadFromConfig(item.Get());
        // Scenario files name their seats by keys of the challenge texts.
        if (localizeNames && !scenario.IsEmpty() && !seat->isDefaultName) {
            // The display name serves as the key: an ordinary name is looked up as it stands, but
            // an empty name or a colour word has already become its "<colour>_ai" text. Without a
            // text source SeatText returns the key, so the name is then that key.
            const Vesk::String key = seat->GetDisplayName();
            if (!key.IsEmpty()) seat->name = SeatText("challengeStrings", key);
        }
        players.push_back(seat);
    }

    // A missing key leaves the options the record already holds, unlike the plain values above,
    // which fall back to fixed defaults.
    if (tree->Has("flags")) ruleOptions = tree->GetRef("flags");
    if (tree->Has("playerflags")) playerStartSettings = tree->GetRef("playerflags");

    hotSeatType = static_cast<uint8_t>(tree->GetInt("hotseatType", 0));

    // A card set the card database does not know would build no decks.
    if (tree->Has("cardSet")) {
        // Checked as an int before it is narrowed to a byte; cast first, 256 would turn into 0 and
        // pass as a known set. Here 256 is refused and the old set stays.
        const int set = tree->GetInt("cardSet", 0);
        if (set >= 0 && set < kCardSetCount)
            cardSet = static_cast<uint8_t>(set);
        else
            Refuse(Vesk::String::Format("card set %d is not one of 0 to %d; card set %d kept", set,
                                        kCardSetCount - 1, int(cardSet)));
    } else if (cardSet >= kCardSetCount) {
        // With no key in the tree a known set already in the record is kept, and only an unknown
        // one goes back to 0.
        cardSet = 0;
    }
}

void SessionConfig::Refuse(const Vesk::String& problem)
{
    // Refusing does not end the reading; the problem is kept for GetProblems and also logged.
    m_problems.push_back(problem);
    std::fprintf(stderr, "Set-up record: %s\n", problem.CStr());
}

const char* SessionConfig::GetGameTypeName() const
{
    // The range test protects the array index: a gameType of -1 or 9 gives "GTUnknown".
    return gameType >= kGameTypeHotSeat && gameType < kGameTypeUnknown ? kGameTypeNames[gameType]
                                                                        : kGameTypeNames[kGameTypeUnknown];
}

void SessionConfig::SetGameTypeFromName(const Vesk::String& typeName)
{
    // Set first, so a name that matches none of the known types, the empty one included, ends as
    // unknown.
    gameType = kGameTypeUnknown;
    for (int32_t type = kGameTypeHotSeat; type < kGameTypeUnknown; ++type)
        if (typeName == kGameTypeNames[type]) gameType = type;
}

bool SessionConfig::HasOption(const char* key) const
{
    return ruleOptions && ruleOptions->Has(key);
}

int SessionConfig::GetOption(const char* key) const
{
    // A 0 can mean an absent key, a stored 0 or no options at all; HasOption tells a present key
    // apart.
    return ruleOptions ? ruleOptions->GetInt(key, 0) : 0;
}

bool SessionConfig::HasAIAPlayer() const
{
    for (const ConfigPlayerRef& seat : players)
        if (seat && seat->isAIA) return true;
    return false;
}

bool SessionConfig::CountsForRecords() const
{
    // An ordinary game passes this test; a scenario needs its flag. In both cases a single isAIA
    // seat is enough to stop the results from counting.
    if (!scenario.IsEmpty() && !scenarioCounts) return false;
    return !HasAIAPlayer();
}

void SessionConfig::AssignDefaultColours(int32_t reservedColour)
{
    int k = 0;
    for (const ConfigPlayerRef& seat : players) {
        // Steps over the reserved colour before the seat gets one. With 4 reserved, three seats
        // receive 3, 2 and 1; a fourth finds k at 4 and keeps its colour and name. A single step
        // is enough because no colour stands twice in the table.
        if (k < kDefaultColourCount && kDefaultColours[k].colour == reservedColour) ++k;
        if (k >= kDefaultColourCount) break;
        // An empty entry uses up no colour; the next seat gets the one it would have had.
        if (!seat) continue;
        seat->colour = kDefaultColours[k].colour;
        if (seat->IsDefaultName(seat->GetDisplayName())) {
            // The name takes the form of the seat's gender. The flag set with it keeps
            // GetDisplayName on the "_ai" text and keeps this word out of the written record.
            seat->name = SeatText("common", Vesk::String(kDefaultColours[k].word), seat->gender);
            seat->isDefaultName = true;
        }
        ++k;
    }
}

void SessionConfig::ShuffleSeats(Vesk::Random& random)
{
    // The entries keep the record's order before the shuffle: every client
    // reads the same record, so every client seats the same way.
    random.SetSeed(static_cast<uint32_t>(seed));
    RandomShuffle(players, random);
    // Numbers follow the list position from 1, so the entry at index 0 gets order 1. A null entry
    // still uses up its number.
    for (size_t p = 0; p < players.size(); ++p)
        if (players[p]) players[p]->order = static_cast<int32_t>(p + 1);
}

ConfigPlayerRef SessionConfig::AddPlayer(const Vesk::String& seatName, bool isDefaultName, int32_t gender,
                                         const Vesk::String& avatarPath, int32_t colour, bool isThisPlayer,
                                         bool isAIA, bool isAI0, bool isAI1, bool isAI2, int32_t order,
                                         Vesk::Config* startSettings)
{
    ConfigPlayerRef seat(new ConfigPlayer(seatName, isDefaultName, gender, avatarPath, colour, isThisPlayer, isAIA,
                                          isAI0, isAI1, isAI2, order, startSettings));
    // The list and the caller hold the same seat, so later changes through the returned reference
    // show in the record.
    players.push_back(seat);
    return seat;
}

Vesk::RefPtr<Vesk::NetPlayerList> SessionConfig::GetNetPlayers() const
{
    Vesk::RefPtr<Vesk::NetPlayerList> copy(new Vesk::NetPlayerList());
    copy->current = netPlayers.current;
    copy->replaced = netPlayers.replaced;
    return copy;
}

Vesk::RefPtr<Vesk::Config> DecodeStoredYaml(const std::string& bytes)
{
    // The formatter works on the stream and the context on the formatter, so they are made in this
    // order and destroyed in reverse.
    std::stringstream stream(bytes);
    Vesk::BinFormatter<std::stringstream> formatter(stream);
    Vesk::SerializationContext context(&formatter, false);
    context.streamVersion = 0;
    Vesk::String text;
    // A failed read and an empty text both give null, so the YAML parser is not called for them.
    if (Vesk::SerializeString(context, text) != 0 || text.IsEmpty()) return nullptr;
    return Vesk::ParseYaml(text);
}

}  // namespace Zov
