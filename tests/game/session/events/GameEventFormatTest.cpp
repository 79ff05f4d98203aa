// The stored form of every game event: each class written at every format
// version is compared with a record assembled by hand, read back from those
// bytes and written again unchanged; the factory makes each class from its
// type id.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/session/events/GameEventFactory.h"
#include "game/session/events/GameEvents.h"
#include "tests/game/session/events/EventBytes.h"

namespace {

using eventtest::Bytes;
using eventtest::Header;
using namespace Zov;

// One row of the table. The header is left out of fields because it depends on the format version,
// while the class fields are stored alike at each version tested; the tests put Header in front.
struct FormatCase {
    int32_t type;
    const char* name;
    // Sets every class field of a factory-made event; false when the event is
    // not of the expected class.
    std::function<bool(BaseGameEvent&)> fill;
    // The class fields as stored after the acting player.
    Bytes fields;
};

// Turns a fill function for one class into one that takes the common base, so rows of different
// classes fit into one vector. T is named at the call, not deduced, which is what lets the rows
// pass lambdas with an auto& parameter.
template <class T>
FormatCase Case(int32_t type, const char* name, std::function<void(T&)> fill, Bytes fields)
{
    return {type, name,
            [fill](BaseGameEvent& e) {
                // A checked cast, since the event comes from the factory by number. A wrong
                // registration yields null and a false answer instead of writes into a foreign
                // object. A class derived from T would pass this cast too.
                T* typed = dynamic_cast<T*>(&e);
                if (!typed) return false;
                fill(*typed);
                return true;
            },
            fields};
}

// A row for a class with no fields of its own: its record is the header alone. The cast in Case
// still runs, so the class is checked here as well.
template <class T>
FormatCase Bare(int32_t type, const char* name)
{
    return Case<T>(type, name, [](T&) {}, Bytes());
}

// Differs from the sender seat 2 and the sender user 77, so header fields written in the wrong
// order cannot give the same bytes.
constexpr int32_t kActing = 3;

// The rows must stay in type id order without gaps, because a test below derives each id from the
// row's index. In each row the order of the Bytes calls is the stored order and is what counts;
// the order of the assignments does not matter. Values are mostly unlike the defaults, so that a
// field left unwritten or unread shows.
std::vector<FormatCase> AllCases()
{
    return {
        Bare<BaseGameEvent>(400001, "BaseGameEvent"),
        Bare<EventUndo>(400002, "EventUndo"),
        Bare<EventRedo>(400003, "EventRedo"),
        Bare<EventEndTurn>(400004, "EventEndTurn"),
        Case<EventTakeCard>(400005, "EventTakeCard",
                            [](auto& e) {
                                // The fields take 19 bytes: 4 for the length 11, 11 letters, and 4
                                // for the position. No terminating zero is stored.
                                e.cardId = "AGRICULTURE";
                                e.rowPosition = 7;
                            },
                            Bytes().Str("AGRICULTURE").I32(7)),
        Case<EventPlayTechnology>(400006, "EventPlayTechnology",
                                  [](auto& e) {
                                      e.cardId = "MONARCHY";
                                      e.actionCardId = "BREAKTHROUGH";
                                      e.actionCardPosition = 4;
                                      // The flag closes the record, after both texts and the
                                      // position.
                                      e.revolution = true;
                                  },
                                  Bytes().Str("MONARCHY").Str("BREAKTHROUGH").I32(4).Bool(true)),
        Case<EventPlayLeader>(400007, "EventPlayLeader",
                              [](auto& e) {
                                  e.cardId = "LEADER_X";
                                  e.targetCardId = "PYRAMIDS";
                                  e.useOption = true;
                              },
                              Bytes().Str("LEADER_X").Str("PYRAMIDS").Bool(true)),
        Case<EventPlayActionCard>(400008, "EventPlayActionCard",
                                  [](auto& e) {
                                      e.cardId = "RICH_LAND";
                                      e.handPosition = 2;
                                      // A negative number checks the sign through storage: -5 is
                                      // 0xFFFFFFFB, stored as FB FF FF FF.
                                      e.value = -5;
                                  },
                                  Bytes().Str("RICH_LAND").I32(2).I32(-5)),
        Case<EventBuildWonder>(400009, "EventBuildWonder",
                               [](auto& e) {
                                   // The number comes before the text here, unlike in the
                                   // neighbouring rows that start with a card id.
                                   e.stages = 2;
                                   e.actionCardId = "ENGINEERING_GENIUS";
                                   e.actionCardPosition = 1;
                                   e.useTradeRoutes = true;
                               },
                               Bytes().I32(2).Str("ENGINEERING_GENIUS").I32(1).Bool(true)),
        Case<EventBuildStuff>(400010, "EventBuildStuff",
                              [](auto& e) {
                                  e.cardId = "IRRIGATION";
                                  // An empty text is not left out: its length 0 still takes four
                                  // bytes, so the fields after it keep their places.
                                  e.actionCardId = "";
                                  e.actionCardPosition = -1;
                                  e.useTradeRoutes = true;
                              },
                              Bytes().Str("IRRIGATION").Str("").I32(-1).Bool(true)),
        Case<EventIncreasePopulation>(400011, "EventIncreasePopulation",
                                      [](auto& e) {
                                          e.actionCardId = "URBAN_GROWTH";
                                          e.actionCardPosition = 6;
                                          // A false flag takes its byte as well, so the record
                                          // length does not depend on the value.
                                          e.useTradeRoutes = false;
                                      },
                                      Bytes().Str("URBAN_GROWTH").I32(6).Bool(false)),
        Case<EventDestroyStuff>(400012, "EventDestroyStuff", [](auto& e) { e.cardId = "WARRIORS"; },
                                Bytes().Str("WARRIORS")),
        Case<EventUpgradeStuff>(400013, "EventUpgradeStuff",
                                [](auto& e) {
                                    // The old card is stored before the new one. Two different ids
                                    // make a swap visible.
                                    e.fromCardId = "BRONZE";
                                    e.toCardId = "IRON";
                                    e.actionCardId = "EFFICIENT_UPGRADE";
                                    e.actionCardPosition = 0;
                                    e.useTradeRoutes = true;
                                },
                                Bytes().Str("BRONZE").Str("IRON").Str("EFFICIENT_UPGRADE").I32(0).Bool(true)),
        Case<EventVelmora>(400014, "EventVelmora",
                           [](auto& e) {
                               e.cardId = "KNIGHTS";
                               e.useTradeRoutes = true;
                           },
                           Bytes().Str("KNIGHTS").Bool(true)),
        Bare<EventLiner>(400015, "EventLiner"),
        Case<EventHalstren>(400016, "EventHalstren", [](auto& e) { e.option = 2; }, Bytes().I32(2)),
        Case<EventDiscardMilitaryCards>(400017, "EventDiscardMilitaryCards",
                                        [](auto& e) { e.militaryPositions = {4, 0, 2}; },
                                        Bytes().I32(3).I32(4).I32(0).I32(2)),
        Case<EventPlayTactic>(400018, "EventPlayTactic",
                              [](auto& e) {
                                  e.cardId = "PHALANX";
                                  e.militaryPosition = 1;
                              },
                              Bytes().Str("PHALANX").I32(1)),
        Case<EventChangeTactic>(400019, "EventChangeTactic",
                                [](auto& e) {
                                    e.cardId = "LEGION";
                                    // This field takes part in the record despite its name.
                                    // Dropping it would shorten the record by four bytes and break
                                    // the reading of stored ones.
                                    e.unused = 9;
                                },
                                Bytes().Str("LEGION").I32(9)),
        Case<EventPlayEvent>(400020, "EventPlayEvent",
                             [](auto& e) {
                                 e.cardId = "DEVELOPMENT_OF_TRADE";
                                 e.militaryPosition = 3;
                             },
                             Bytes().Str("DEVELOPMENT_OF_TRADE").I32(3)),
        Bare<EventPassPolitic>(400021, "EventPassPolitic"),
        Case<EventSendAnswer>(400022, "EventSendAnswer", [](auto& e) { e.answer = 5; }, Bytes().I32(5)),
        Case<EventSacrificeUnits>(400023, "EventSacrificeUnits",
                                  [](auto& e) {
                                      // Two lists follow each other, each with its own count: 3
                                      // and its texts, then 1 and its text. The repeated id checks
                                      // that the list keeps duplicates and their order instead of
                                      // merging them.
                                      e.unitCardIds = {"WARRIORS", "WARRIORS", "KNIGHTS"};
                                      e.militaryCardIds = {"COLONIZE_1"};
                                  },
                                  Bytes().I32(3).Str("WARRIORS").Str("WARRIORS").Str("KNIGHTS").I32(1).Str(
                                      "COLONIZE_1")),
        Case<EventPlayAggressionOrWar>(400024, "EventPlayAggressionOrWar",
                                       [](auto& e) {
                                           e.cardId = "RAID";
                                           e.militaryPosition = 2;
                                           e.targetPlayer = 1;
                                       },
                                       Bytes().Str("RAID").I32(2).I32(1)),
        Case<EventStealFoodAndResources>(400025, "EventStealFoodAndResources",
                                         [](auto& e) {
                                             // Three numbers in a row with nothing between them,
                                             // so distinct values are the only thing that shows a
                                             // swap.
                                             e.first = 11;
                                             e.second = 12;
                                             e.third = 13;
                                         },
                                         Bytes().I32(11).I32(12).I32(13)),
        // The acting player is stored a second time first.
        Case<EventSetSacrificeUnitState>(400026, "EventSetSacrificeUnitState",
                                         [](auto& e) {
                                             // Fills only what follows the repeated player id.
                                             // That id comes from player, which the write test
                                             // sets to kActing, so the row's bytes start with the
                                             // same value.
                                             e.first = 21;
                                             e.cardId = "SWORDSMEN";
                                             e.flag = true;
                                             e.second = 22;
                                         },
                                         Bytes().I32(kActing).I32(21).Str("SWORDSMEN").Bool(true).I32(22)),
        Case<EventAnex>(400027, "EventAnex",
                        [](auto& e) {
                            // The text stands between the two numbers, so first and second are not
                            // neighbours in the record.
                            e.first = 31;
                            e.cardId = "ISLAND";
                            e.second = 32;
                        },
                        Bytes().I32(31).Str("ISLAND").I32(32)),
        // The card id comes first.
        Case<EventDestroyOpponentBuildings>(400028, "EventDestroyOpponentBuildings",
                                            [](auto& e) {
                                                e.cardId = "TEMPLE";
                                                e.first = 41;
                                                e.second = 42;
                                                e.third = 43;
                                            },
                                            Bytes().Str("TEMPLE").I32(41).I32(42).I32(43)),
        Case<EventOfferPact>(400029, "EventOfferPact",
                             [](auto& e) {
                                 // Seat 0 is a real partner and differs from the default of -1, so
                                 // a field left at its default would be noticed.
                                 e.partnerPlayer = 0;
                                 e.pactCardId = "OPEN_BORDERS_AGREEMENT";
                                 e.militaryPosition = 4;
                                 e.sideFlag = true;
                             },
                             Bytes().I32(0).Str("OPEN_BORDERS_AGREEMENT").I32(4).Bool(true)),
        Case<EventRespondPact>(400030, "EventRespondPact", [](auto& e) { e.accept = true; }, Bytes().Bool(true)),
        Case<EventColonisationBid>(400031, "EventColonisationBid",
                                   [](auto& e) {
                                       // The bidder is stored in addition to the acting player and
                                       // differs from it here, 2 against 3, so writing one in
                                       // place of the other fails.
                                       e.bidder = 2;
                                       e.bid = 6;
                                       e.pass = true;
                                   },
                                   Bytes().I32(2).I32(6).Bool(true)),
        Case<EventEditCard>(400032, "EventEditCard",
                            [](auto& e) {
                                e.position = 5;
                                e.place = 1;
                                e.targetPlayer = 2;
                                // The step is signed; -1 is stored as four FF bytes.
                                e.step = -1;
                                // A single byte without a length, unlike a text. The fields come
                                // to 17 bytes: four numbers and this character.
                                e.kind = 'm';
                            },
                            Bytes().I32(5).I32(1).I32(2).I32(-1).Char('m')),
        Case<EventEditCubes>(400033, "EventEditCubes",
                             [](auto& e) {
                                 e.cardId = "BRONZE";
                                 e.targetPlayer = 1;
                                 e.delta = -1;
                                 // The character comes last, after the signed change.
                                 e.kind = 'y';
                             },
                             Bytes().Str("BRONZE").I32(1).I32(-1).Char('y')),
        Case<EventEditValues>(400034, "EventEditValues",
                              [](auto& e) {
                                  e.targetPlayer = 0;
                                  e.amount = 12;
                                  e.kind = 'c';
                              },
                              Bytes().I32(0).I32(12).Char('c')),
        Case<EventAggresionDefense>(400035, "EventAggresionDefense",
                                    [](auto& e) {
                                        // The list's count is what tells the reader where the flag
                                        // begins: 2, two positions, then one byte.
                                        e.militaryPositions = {1, 3};
                                        e.defend = true;
                                    },
                                    Bytes().I32(2).I32(1).I32(3).Bool(true)),
        Case<EventStealBlueTechs>(400036, "EventStealBlueTechs",
                                  [](auto& e) {
                                      // Four flags of one byte each with no count in front, so
                                      // their number is part of the format. Only 0 and 2 are set;
                                      // the zero bytes expected for 1 and 3 rely on those starting
                                      // out false in a new event.
                                      e.takeKind[0] = true;
                                      e.takeKind[2] = true;
                                  },
                                  Bytes().Bool(true).Bool(false).Bool(true).Bool(false)),
        Case<EventColonizeWithPeldramo>(400037, "EventColonizeWithPeldramo",
                                        [](auto& e) {
                                            e.cardId = "FERTILE_LAND";
                                            e.militaryPosition = 0;
                                        },
                                        Bytes().Str("FERTILE_LAND").I32(0)),
        Bare<EventConquerWithVordanik>(400038, "EventConquerWithVordanik"),
        Case<EventCancelPact>(400039, "EventCancelPact",
                              [](auto& e) {
                                  // Field for field the form of EventOfferPact, under another type
                                  // id. Here the position is -1 and the flag false, the values the
                                  // offer row does not cover.
                                  e.partnerPlayer = 1;
                                  e.pactCardId = "TRADE_AGREEMENT";
                                  e.militaryPosition = -1;
                                  e.sideFlag = false;
                              },
                              Bytes().I32(1).Str("TRADE_AGREEMENT").I32(-1).Bool(false)),
        Case<EventTutorialCommand>(400040, "EventTutorialCommand", [](auto& e) { e.command = 14; }, Bytes().I32(14)),
        Bare<EventResign>(400041, "EventResign"),
        Case<EventPretolinTake>(400042, "EventPretolinTake",
                                [](auto& e) {
                                    e.cardId = "ALCHEMY";
                                    e.rowPosition = 12;
                                },
                                Bytes().Str("ALCHEMY").I32(12)),
        Case<EventPretolinDevelop>(400043, "EventPretolinDevelop", [](auto& e) { e.cardId = "PHILOSOPHY"; },
                                   Bytes().Str("PHILOSOPHY")),
        Case<EventPretolinBuild>(400044, "EventPretolinBuild",
                                 [](auto& e) {
                                     e.cardId = "PRINTING_PRESS";
                                     e.useTradeRoutes = true;
                                 },
                                 Bytes().Str("PRINTING_PRESS").Bool(true)),
        Case<EventPretolinUpgrade>(400045, "EventPretolinUpgrade",
                                   [](auto& e) {
                                       // The upgrade form without the action card and its
                                       // position: two ids and the flag.
                                       e.fromCardId = "RELIGION";
                                       e.toCardId = "THEOLOGY";
                                       e.useTradeRoutes = true;
                                   },
                                   Bytes().Str("RELIGION").Str("THEOLOGY").Bool(true)),
        Case<EventPlayAggressionWithSacrifice>(400046, "EventPlayAggressionWithSacrifice",
                                               [](auto& e) {
                                                   e.cardId = "ENSLAVE";
                                                   e.militaryPosition = 1;
                                                   e.targetPlayer = 0;
                                                   // Stored after the three fields of the plain
                                                   // aggression form, which keep their order.
                                                   e.sacrificedUnitId = "KNIGHTS";
                                               },
                                               Bytes().Str("ENSLAVE").I32(1).I32(0).Str("KNIGHTS")),
        Case<EventAggresionDefenseWithSacrifice>(400047, "EventAggresionDefenseWithSacrifice",
                                                 [](auto& e) {
                                                     e.militaryPositions = {0};
                                                     e.defend = true;
                                                     // Appended after the plain defence form, so the text
                                                     // follows the flag byte directly.
                                                     e.sacrificedUnitId = "WARRIORS";
                                                 },
                                                 Bytes().I32(1).I32(0).Bool(true).Str("WARRIORS")),
        Case<EventSacrificeUnitInWar>(400048, "EventSacrificeUnitInWar", [](auto& e) { e.unitCardId = "CANNON"; },
                                      Bytes().Str("CANNON")),
        Case<EventEndTurnWithTovarik>(400049, "EventEndTurnWithTovarik", [](auto& e) { e.option = 1; },
                                      Bytes().I32(1)),
        Bare<EventMirvaynesExpansion>(400050, "EventMirvaynesExpansion"),
        Bare<EventUseLouvre>(400051, "EventUseLouvre"),
        Case<EventPlayTechnologyWoltrim>(400052, "EventPlayTechnologyWoltrim",
                                         [](auto& e) {
                                             // The same form as EventPlayTechnology, here with no
                                             // action card: an empty id, position -1 and the flag
                                             // false.
                                             e.cardId = "NAVIGATION";
                                             e.actionCardId = "";
                                             e.actionCardPosition = -1;
                                             e.revolution = false;
                                         },
                                         Bytes().Str("NAVIGATION").Str("").I32(-1).Bool(false)),
        Bare<EventPradoletOlympic>(400053, "EventPradoletOlympic"),
        Case<EventBuildWonderOtherPl>(400054, "EventBuildWonderOtherPl", [](auto& e) { e.otherPlayer = 2; },
                                      Bytes().I32(2)),
        Case<EventDevelopPretolin>(400055, "EventDevelopPretolin",
                                   [](auto& e) {
                                       e.cardId = "CODE_OF_LAWS";
                                       e.actionCardId = "REVOLUTIONARY_IDEA";
                                       e.actionCardPosition = 3;
                                       e.revolution = true;
                                   },
                                   Bytes().Str("CODE_OF_LAWS").Str("REVOLUTIONARY_IDEA").I32(3).Bool(true)),
        Case<EventBuildPretolin>(400056, "EventBuildPretolin",
                                 [](auto& e) {
                                     e.cardId = "ARENA";
                                     e.actionCardId = "IDEAL_BUILDING_SITE";
                                     e.actionCardPosition = 2;
                                     e.useTradeRoutes = false;
                                 },
                                 Bytes().Str("ARENA").Str("IDEAL_BUILDING_SITE").I32(2).Bool(false)),
        Case<EventUpgradePretolin>(400057, "EventUpgradePretolin",
                                   [](auto& e) {
                                       // The longest of the upgrade forms. With an empty action
                                       // card the fields take 30 bytes: 10 and 11 for the two ids,
                                       // 4 for the empty text, 4 for the position and 1 for the
                                       // flag.
                                       e.fromCardId = "FARM_A";
                                       e.toCardId = "FARM_II";
                                       e.actionCardId = "";
                                       e.actionCardPosition = -1;
                                       e.useTradeRoutes = true;
                                   },
                                   Bytes().Str("FARM_A").Str("FARM_II").Str("").I32(-1).Bool(true)),
        Case<EventUseLouvreN>(400058, "EventUseLouvreN", [](auto& e) { e.option = 3; }, Bytes().I32(3)),
        Case<EventChangeTacticNew>(400059, "EventChangeTacticNew",
                                   [](auto& e) {
                                       e.cardId = "MEDIEVAL_ARMY";
                                       // A position of -1 is stored like any other number; the
                                       // record has no special form for it.
                                       e.handPosition = -1;
                                       e.sideFlag = true;
                                   },
                                   Bytes().Str("MEDIEVAL_ARMY").I32(-1).Bool(true)),
    };
}

class GameEventFormatTest : public ::testing::Test {
protected:
    // The factory must be filled before Make is called; the tests here get their events from it by
    // number.
    void SetUp() override { factory.RegisterCreators(); }

    // Makes an event by number and answers it as a game event, or null when the factory makes
    // nothing or something that is not one. Callers therefore check the result before using it.
    Vesk::RefPtr<BaseGameEvent> Make(int32_t type)
    {
        Vesk::RefPtr<Vesk::BaseEvent> event(factory.CreateEvent(type));
        // The returned reference is counted before the local one is released, so the object
        // survives the change of pointer type.
        return dynamic_cast<BaseGameEvent*>(event.Get());
    }

    EventFactory factory;
};

TEST_F(GameEventFormatTest, TableCoversEveryTypeIdOnce)
{
    const auto cases = AllCases();
    ASSERT_EQ(59u, cases.size());
    // The count and the ids together prove the table complete: row i must hold 400001 + i, so 59
    // rows run from 400001 to 400059, and a gap, a duplicate or a row out of place fails at its
    // index.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(kFirstGameEventType + int32_t(i), cases[i].type);
}

TEST_F(GameEventFormatTest, EveryClassWritesTheHandAssembledRecordAtEveryVersion)
{
    for (const FormatCase& c : AllCases()) {
        // Both sides of each change in the header are covered: the user id appears at 256 and the
        // framework flag at 350. 0 and 400 stand for versions well away from the borders.
        for (int32_t version : {0, 255, 256, 349, 350, 400}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at version " << version);
            Vesk::RefPtr<BaseGameEvent> event = Make(c.type);
            ASSERT_TRUE(event);
            ASSERT_TRUE(c.fill(*event)) << "the factory made another class";
            // Header expects exactly these five values after the type id. They are set at every
            // version, also where the format has no place for them, so a field written too early
            // shows as extra bytes.
            event->applyAtOnce = true;
            event->senderPlayerId = eventtest::kSenderSeat;
            event->senderUserId = eventtest::kSenderUser;
            event->gameEventFlag = true;
            event->player = kActing;
            // Starts as a failure value, so a 0 can only have come from Serialize.
            int error = -1;
            const std::string written = eventtest::Write(*event, version, &error);
            EXPECT_EQ(0, error);
            // Compares whole records, so missing or surplus bytes at the end fail as well as wrong
            // ones.
            EXPECT_EQ(Header(c.type, version, kActing).Then(c.fields).data, written);
        }
    }
}

TEST_F(GameEventFormatTest, EveryClassReadsTheHandAssembledRecordWholeAndWritesItBackUnchanged)
{
    for (const FormatCase& c : AllCases()) {
        for (int32_t version : {0, 255, 256, 349, 350, 400}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at version " << version);
            // No fill here: the event starts with its defaults, and what it holds after reading
            // comes from these bytes.
            const std::string stored = Header(c.type, version, kActing).Then(c.fields).data;
            Vesk::RefPtr<BaseGameEvent> event = Make(c.type);
            ASSERT_TRUE(event);
            int left = -1;
            EXPECT_EQ(0, eventtest::Read(*event, stored, version, &left));
            // Nothing may be left over. A class that stops early would otherwise read without an
            // error and lose its last fields.
            EXPECT_EQ(0, left);
            EXPECT_EQ(c.type, event->typeId);
            EXPECT_EQ(kActing, event->player);
            EXPECT_EQ(eventtest::kSenderSeat, event->senderPlayerId);
            // Below 256 the record holds no user id, so the field keeps -1. In the same way the
            // framework flag below stays false under 350.
            EXPECT_EQ(version >= 256 ? eventtest::kSenderUser : -1, event->senderUserId);
            EXPECT_EQ(version >= 350, event->gameEventFlag);
            // Checks the class fields without naming them: a field that was misread or skipped
            // would come out differently. It has to be written at the version it was read at,
            // because another version may have another header.
            EXPECT_EQ(stored, eventtest::Write(*event, version));
        }
    }
}

TEST_F(GameEventFormatTest, EveryTruncatedRecordFails)
{
    // Cutting the last byte off must be noticed by every class.
    for (const FormatCase& c : AllCases()) {
        SCOPED_TRACE(c.name);
        std::string stored = Header(c.type, 350, kActing).Then(c.fields).data;
        // What goes missing depends on the class: a byte of the player id for a header-only event,
        // a flag, a byte of a number, or the last letter of a text whose length now promises one
        // byte too many.
        stored.pop_back();
        Vesk::RefPtr<BaseGameEvent> event = Make(c.type);
        // Any error code will do; the cut may be noticed by the header, a number, a list or a
        // text.
        EXPECT_NE(0, eventtest::Read(*event, stored, 350));
    }
}

TEST_F(GameEventFormatTest, HeaderNamingAnotherTypeIsRefused)
{
    // Written back, such an event would be stored under the other id.
    for (int32_t stored : {400004, 400060, 100002, 0}) {
        // The ids are that of another registered class, the first one past the range, and two far
        // outside it. Being a known type is therefore not enough: the id must be that of the
        // object reading the record.
        SCOPED_TRACE(stored);
        Vesk::RefPtr<BaseGameEvent> event = Make(kEventTakeCard);
        // The body fits EventTakeCard exactly, so the id alone can be the reason for refusal.
        const std::string bytes = Header(stored, 350, kActing).Then(Bytes().Str("AGRICULTURE").I32(7)).data;
        EXPECT_EQ(BaseGameEvent::kDamagedRecord, eventtest::Read(*event, bytes, 350));
        // The object keeps its own id: the foreign one must not be taken over even though the read
        // fails.
        EXPECT_EQ(kEventTakeCard, event->typeId);
    }
}

TEST_F(GameEventFormatTest, HeaderOnlyEventTakesEighteenBytesFromVersion350)
{
    EventEndTurn event;
    // Type 4, flag 1, seat 4, user 4, framework flag 1 and player 4 make 18. Below 350 the
    // framework flag is absent, which gives 17, and below 256 the user id as well, which gives 13.
    EXPECT_EQ(18u, eventtest::Write(event, 350).size());
    EXPECT_EQ(17u, eventtest::Write(event, 349).size());
    EXPECT_EQ(13u, eventtest::Write(event, 255).size());
}

TEST_F(GameEventFormatTest, RepeatedPlayerIdKeepsTheSecondValueRead)
{
    // The header says player 5 and the repeated id says 9. Real records hold the same value twice;
    // two different ones show which is kept.
    const std::string stored =
        Header(400026, 350, 5).Then(Bytes().I32(9).I32(21).Str("SWORDSMEN").Bool(false).I32(22)).data;
    EventSetSacrificeUnitState event;
    int left = -1;
    ASSERT_EQ(0, eventtest::Read(event, stored, 350, &left));
    // A reader that did not expect the second id would take 9 as first and lose its place in the
    // rest; reading to the exact end rules that out.
    EXPECT_EQ(0, left);
    EXPECT_EQ(9, event.player);
    EXPECT_EQ(21, event.first);
    EXPECT_STREQ("SWORDSMEN", event.cardId.CStr());
    EXPECT_EQ(22, event.second);
}

TEST_F(GameEventFormatTest, FactoryMakesEachClassWithItsDefaults)
{
    for (const FormatCase& c : AllCases()) {
        SCOPED_TRACE(c.name);
        Vesk::RefPtr<BaseGameEvent> event = Make(c.type);
        ASSERT_TRUE(event);
        EXPECT_EQ(c.type, event->typeId);
        // No acting player until one is set or read, since 0 is a real seat.
        EXPECT_EQ(-1, event->player);
        // The type name is the same for each of these classes, so it cannot tell them apart;
        // typeId or a cast has to.
        EXPECT_STREQ("BaseGameEvent", event->GetTypeName());
    }
    // The ids just below and just above the range make no event, and the factory answers null for
    // them.
    EXPECT_FALSE(factory.CreateEvent(400000));
    EXPECT_FALSE(factory.CreateEvent(400060));
    // 400019 and 400059 are separate tactic classes, and the lower id must go on making its own,
    // so that records stored under it can still be read.
    Vesk::RefPtr<Vesk::BaseEvent> old(factory.CreateEvent(400019));
    EXPECT_TRUE(dynamic_cast<EventChangeTactic*>(old.Get()));
    // The levels below stay registered.
    Vesk::RefPtr<Vesk::BaseEvent> chat(factory.CreateEvent(Vesk::kEventTypeChatMessage));
    EXPECT_TRUE(dynamic_cast<Vesk::EventChatMessage*>(chat.Get()));
    Vesk::RefPtr<Vesk::BaseEvent> framework(factory.CreateEvent(Duv::kEventTypeBaseGameEvent));
    ASSERT_TRUE(framework);
    // Both namespaces have a BaseGameEvent. The framework's id must make the framework's class,
    // not the game class of the same name, hence the full qualification.
    EXPECT_FALSE(dynamic_cast<Zov::BaseGameEvent*>(framework.Get()));

    // The defaults that are not 0 or empty.
    EventStealFoodAndResources steal;
    EXPECT_EQ(-1, steal.first);
    EventSetSacrificeUnitState state;
    EXPECT_EQ(-1, state.first);
    EventAnex anex;
    EXPECT_EQ(-1, anex.first);
    EventDestroyOpponentBuildings destroy;
    EXPECT_EQ(-1, destroy.first);
    // The defaults differ inside one class: first and second start at -1, third at 0.
    EXPECT_EQ(-1, destroy.second);
    EXPECT_EQ(0, destroy.third);
    // Seat fields start at -1 because 0 is a valid seat; with 0 as default a forgotten target
    // would quietly mean the first player.
    EXPECT_EQ(-1, EventOfferPact().partnerPlayer);
    EXPECT_EQ(-1, EventCancelPact().partnerPlayer);
    EventColonisationBid bid;
    EXPECT_EQ(-1, bid.bidder);
    EXPECT_EQ(0, bid.bid);
    EXPECT_FALSE(bid.pass);
    EXPECT_EQ(-1, EventEditCard().targetPlayer);
    EXPECT_EQ(-1, EventEditCubes().targetPlayer);
    EXPECT_EQ(-1, EventEditValues().targetPlayer);
    EXPECT_EQ(-1, EventBuildWonderOtherPl().otherPlayer);
    EXPECT_EQ(-1, EventPlayAggressionOrWar().targetPlayer);
    EXPECT_EQ(-1, EventPlayAggressionWithSacrifice().targetPlayer);
}

TEST_F(GameEventFormatTest, ClassesOfOneFormAreStillToldApart)
{
    // Handlers tell the variants of one stored form apart by class.
    Vesk::RefPtr<BaseGameEvent> woltrim = Make(kEventPlayTechnologyWoltrim);
    // The two share the base DevelopmentEvent but neither derives from the other, so a cast to
    // EventPlayTechnology does not catch the variant. Code meant for both has to cast to the base.
    EXPECT_FALSE(dynamic_cast<EventPlayTechnology*>(woltrim.Get()));
    EXPECT_TRUE(dynamic_cast<DevelopmentEvent*>(woltrim.Get()));
    Vesk::RefPtr<BaseGameEvent> pretolinTake = Make(kEventPretolinTake);
    // An equal stored form, a text and a number, does not make the classes related.
    EXPECT_FALSE(dynamic_cast<EventTakeCard*>(pretolinTake.Get()));
    Vesk::RefPtr<BaseGameEvent> cancel = Make(kEventCancelPact);
    EXPECT_FALSE(dynamic_cast<EventOfferPact*>(cancel.Get()));
    // The two sacrifice variants extend their plain forms.
    Vesk::RefPtr<BaseGameEvent> attack = Make(kEventPlayAggressionWithSacrifice);
    // Here the cast to the plain class succeeds too, so a chain of casts has to ask for the
    // sacrifice variant first, or the variant is handled as the plain form and its unit is
    // ignored.
    EXPECT_TRUE(dynamic_cast<EventPlayAggressionOrWar*>(attack.Get()));
    Vesk::RefPtr<BaseGameEvent> defence = Make(kEventAggresionDefenseWithSacrifice);
    EXPECT_TRUE(dynamic_cast<EventAggresionDefense*>(defence.Get()));
}

}  // namespace
