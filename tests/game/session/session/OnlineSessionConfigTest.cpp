// The set-up of a game the server starts: the descriptor's numbers, and its
// rules settings read as "digital" only when they say so.
#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "framework/session/EventSession.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/OnlineStart.h"

namespace {

// Fills a session descriptor for each row, has MakeOnlineSessionConfig turn it into a
// configuration and compares the result. The two rules flags vary from row to row, while the plain
// values stay the same and must arrive in every case. Settings reach the descriptor as parsed
// YAML, or not at all.
TEST(OnlineSessionConfigTest, TheRulesSettingsAreDigitalOnlyWhenTheDescriptorSaysSo)
{
    struct Case {
        const char* settings;  // null: the descriptor has none
        bool eventsBeforeTurn;
        bool singleRoundColonisation;
    };
    // The second row leaves out the events rule and still expects the colonisation rule to be
    // digital, so each setting is read on its own. Both a missing word and another word, such as
    // tabletop, give false.
    const Case cases[] = {
        {"{rules_events: digital, rules_colonization: digital}", true, true},
        {"{rules_colonization: digital}", false, true},
        {"{rules_events: tabletop, rules_colonization: tabletop}", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        // A null settings pointer cannot be put into the trace as text, so a word stands in for
        // it.
        SCOPED_TRACE(c.settings ? c.settings : "none");
        Duv::SessionDescriptor descriptor;
        descriptor.sessionId = 8;
        descriptor.seed = 77;
        descriptor.version = 3;
        descriptor.sessionName = "duel";
        descriptor.userEventsSeen = 12;
        if (c.settings) descriptor.settings = Vesk::ParseYaml(Vesk::String(c.settings));
        Zov::SessionConfigRef config = Zov::MakeOnlineSessionConfig(descriptor);
        ASSERT_TRUE(config);
        EXPECT_EQ(c.eventsBeforeTurn, config->eventsResolvedBeforePlayerTurn);
        EXPECT_EQ(c.singleRoundColonisation, config->colonisationSingleRounded);
        EXPECT_TRUE(config->isOnline);
        EXPECT_EQ(Zov::kGameTypeMultiPlayer, config->gameType);
        EXPECT_EQ(8, config->sessionId);
        EXPECT_EQ(77, config->seed);
        EXPECT_EQ(3, config->version);
        EXPECT_EQ(12, config->eventsSeen);
        EXPECT_EQ(Vesk::String("duel"), config->name);
    }
}

}  // namespace
