#pragma once
// Helpers shared by the sources of the questions, answers, aggressions and
// wars: labels, cost mark-up, trace lines with an acting player and the
// parties of the negotiation event.
#include <initializer_list>

#include "engine/core/String.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/questions/PendingQuestions.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

class Player;
class PlayerImage;
class Transaction;
class UnresolvedAction;
struct AnswerOption;

namespace question_detail {

// Rules versions from which looting places what it can when the supply runs
// short, and from which Toselda's bonus also follows events
inline constexpr int kRulesLootShortage = 245;
inline constexpr int kRulesToseldaOnEvents = 266;

// Names of a card for log lines; empty for no card
inline Vesk::String Accusative(const CardDefinition* card)
{
    return card ? card->GetAccusativeName() : Vesk::String("");
}
inline Vesk::String Colored(const CardDefinition* card) { return card ? card->GetColoredName() : Vesk::String(""); }
inline Vesk::String Colored(const MilitaryCardDefinition* card)
{
    return card ? card->GetColoredName() : Vesk::String("");
}

inline int SeatOf(const Player* player) { return GetTransactionEnvironment().GetSeatOf(player); }

// A label text, or the empty text when texts were not asked for
inline Vesk::String Label(bool withTexts, const char* key, const GameTextArgs& args)
{
    return withTexts ? FormatGameText(key, args) : Vesk::String("");
}

enum CostKind { CostResources = 0, CostFood = 1, CostScience = 2 };

// The amount and the icon of its kind; the amount in red when it cannot be paid
Vesk::String CostMarkup(int amount, int kind, bool payable);

// The payer (weakest by strength and leader counter) and the receiver
// (strongest by strength) of the negotiation event
void FindNegotiationParties(Player** payer, Player** receiver);

// A trace line whose acting player is the given one (none: the record's own)
void AddTraceAs(Transaction& transaction, const Player* actor, const char* key, std::initializer_list<int> values);

// The indented shortage lines of a gain where less than asked was placed
void AddGainShortageLines(Transaction& transaction, const Player* player, int food, int foodPlaced, int resources,
                          int resourcesPlaced);

// The frame of one answer's application: the record, whether texts are
// wanted and the prefix of every log line
struct AnswerContext {
    PlayerImage& image;
    Transaction& t;
    bool texts;
    Vesk::String prefix;

    // plain: without the prefix (lines that name other players first)
    void Line(const char* key, const GameTextArgs& args, bool plain = false);
    void Indented(const char* key, const GameTextArgs& args);
    void Trace(const char* key, std::initializer_list<int> values);
    void TraceAs(const Player* actor, const char* key, std::initializer_list<int> values);
};

// The player of a question other than the given one
Player* OtherPlayerOf(const UnresolvedAction& question, const Player* self);

// The answers to the question types other than Event
void ApplyOtherAnswer(PlayerImage& image, AnswerContext& context, UnresolvedAction& question,
                      const AnswerOption& answer, int answerIndex);

}  // namespace question_detail
}  // namespace Zov
