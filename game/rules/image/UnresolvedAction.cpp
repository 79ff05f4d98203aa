// Pending questions and their answer options.
#include "game/rules/image/UnresolvedAction.h"

#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

// --- answer options ------------------------------------------------------

AnswerOption::AnswerOption(int f, int r, bool avail, const Vesk::String& text)
    : available(avail), resources(r), food(f), label(text)
{
}

// Type stays at its default, Answer, for an option built from a card this way. An option that
// stands for a move such as Build needs the constructor that takes a type.
AnswerOption::AnswerOption(const CardDefinition* c, const Vesk::String& text, bool avail)
    : available(avail), card(c), label(text)
{
}

AnswerOption::AnswerOption(const MilitaryCardDefinition* c, const Vesk::String& text, bool avail)
    : available(avail), militaryCard(c), label(text)
{
}

AnswerOption::AnswerOption(Player* p, const Vesk::String& text) : available(true), player(p), label(text) {}

AnswerOption::AnswerOption(int t, bool avail, const CardDefinition* c) : available(avail), card(c), type(t) {}

AnswerOption::AnswerOption(bool yes, bool avail, const Vesk::String& text)
    : available(avail), affirmative(yes), label(text)
{
}

// --- unresolved action ----------------------------------------------------

UnresolvedAction::UnresolvedAction(int t, const MilitaryCardDefinition* c) : type(t), card(c) {}

// Both amounts are cut to 16 bits, so they must lie between 0 and 65535; -1 would be stored as
// 65535.
UnresolvedAction::UnresolvedAction(const MilitaryCardDefinition* c, int a1, int a2)
    : type(BlueTokenShortage), card(c), amount1((uint16_t)a1), amount2((uint16_t)a2)
{
}

UnresolvedAction::UnresolvedAction(int t, const MilitaryCardDefinition* c, Player* o, Player* tg, int a1)
    : type(t), card(c), owner(o), target(tg), amount1((uint16_t)a1)
{
}

UnresolvedAction::UnresolvedAction(int t, const MilitaryCardDefinition* c, const Vesk::String& s)
    : type(t), card(c), text(s)
{
}

// The player taking side A goes into extraPlayer; the number in extra stays 0.
UnresolvedAction::UnresolvedAction(const MilitaryCardDefinition* c, Player* o, Player* tg, Player* sideA)
    : type(PactOffer), card(c), owner(o), target(tg), extraPlayer(sideA)
{
}

// The base is built afresh instead of copied, so the copy starts with its own reference count.
// Cards and players are shared by pointer, while the lists of players and answers are separate
// from then on.
UnresolvedAction::UnresolvedAction(const UnresolvedAction& o)
    : Vesk::RefCount(),
      type(o.type),
      card(o.card),
      owner(o.owner),
      target(o.target),
      extra(o.extra),
      extraPlayer(o.extraPlayer),
      players(o.players),
      chosen(o.chosen),
      amount1(o.amount1),
      amount2(o.amount2),
      step(o.step)
{
}

// Null once step has passed the last player, and also when the question has no player list.
Player* UnresolvedAction::GetCurrentPlayer() const
{
    return step < players.size() ? players[step] : nullptr;
}

Vesk::String UnresolvedAction::GetCardId() const { return card ? card->GetId() : Vesk::String(""); }

// Tells whether another step follows the current one. It is the card that decides, so a question
// without a card, or with a card not named here, has a single step.
bool UnresolvedAction::HasNextStep() const
{
    if (!card) return false;
    if (type == AggressionLoot && (IdIs(card, CardKey::RAID_2) || IdIs(card, CardKey::RAID_3))) return step == 0;
    // One step for each listed player: with three players there is a next step at 0 and 1, but not
    // at 2.
    if (IdIs(card, CardKey::TERRORISM)) return step + 1 < (int)players.size();
    // The second step exists only if the first answer picked a card, so the answer must be stored
    // with SetChosenAnswer before this is asked.
    if (IdIs(card, CardKey::FREEDOM_OF_MOVEMENT)) return step == 0 && !chosen.empty() && chosen[0].card != nullptr;
    if (IdIs(card, CardKey::REVOLUTION_IN_WARFARE_2)) {
        return step == 0 && !chosen.empty() && chosen[0].militaryCard != nullptr;
    }
    return false;
}

int UnresolvedAction::GetPriority() const
{
    const int rules = Rules();
    switch (type) {
    case Event:
        if (card && card->GetType() == MilitaryTerritory) return 0;
        // Under rules before kRulesEventPriorities these cards fall through to 4, like other
        // events. From then on they rank 0, 1 or 3 by card.
        if (card && card->GetType() == MilitaryEvent && rules >= kRulesEventPriorities) {
            if (IdIs(card, CardKey::INTERNATIONAL_AGREEMENT)) return 1;
            if (IdIs(card, CardKey::INTERNATIONAL_NEGOTIATIONS)) return 0;
            return 3;
        }
        return 4;
    case Aggression:
    case PactOffer:
    case WonderBlueShortage:
    case Suez:
    case UnitedNations:
    case ChooseOpponent:
    case Olympics:
    case AutonomousTerritory:
        return 0;
    case AggressionLoot:
    case BlueTokenShortage:
        return 1;
    case LosePopulation:
        return rules >= kRulesEventPriorities ? 3 : 2;
    case GainPopulation:
        return rules >= kRulesGainPopulationLate ? 3 : 4;
    default:
        return 4;
    }
}

// Stores the answer for the current step. Answering an earlier step again drops the answers after
// it, since they may rest on the old one: with three answers and step 1, two remain. A new answer
// is appended, which puts it at index step only if all earlier steps have theirs.
void UnresolvedAction::SetChosenAnswer(const AnswerOption& answer)
{
    if (step < chosen.size()) {
        chosen[step] = answer;
        chosen.erase(chosen.begin() + step + 1, chosen.end());
    } else {
        chosen.push_back(answer);
    }
}

// Takes out the first match and does nothing if there is none. Step is left alone, so removing the
// current player makes the one after them current without NextStep.
void UnresolvedAction::RemovePlayer(Player* p)
{
    auto it = std::find(players.begin(), players.end(), p);
    if (it != players.end()) players.erase(it);
}

}  // namespace Zov
