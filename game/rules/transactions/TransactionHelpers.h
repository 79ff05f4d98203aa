#pragma once
// Small helpers shared by the player image's transactions: detail lines,
// coloured card names, the played action card and the rules version of
// PRETOLIN's culture.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {
namespace image_detail {

// From this version PRETOLIN's technology ability also scores culture
constexpr int kRulesPretolinCulture = 273;

// A game-log line one level deeper than the move's own line
inline void Detail(Transaction& tx, const char* key, const GameTextArgs& args)
{
    tx.AddDetailLine(FormatGameText(key, args));
}

inline Vesk::String Name(const CardDefinition* card) { return card ? card->GetColoredName() : Vesk::String(""); }

// The coloured name of a card of the database (the identifier when it lacks it)
inline Vesk::String DatabaseName(const char* id)
{
    const CardDefinition* card = Env().FindCivilCard(id);
    return card ? card->GetColoredName() : Vesk::String(id);
}

// The action card played with a move (PlayerImage::AddActionCardPlay) and,
// with explain, the "n_actions" counter of a tracked player
inline void PlayActionCardOfMove(const PlayerImage& image, Transaction& tx, const CardDefinition* actionCard,
                                 int handIndex, bool explain, int choice)
{
    image.AddActionCardPlay(tx, actionCard, handIndex, explain, choice);
    if (explain && GetTransactionEnvironment().IsTrackedPlayer(image.player, true)) {
        tx.AddAchievementCounter(Vesk::String("n_actions"), Vesk::String(""), 1);
    }
}

// A military hand index from an event must hold the card the move names: a
// missing card or another card at the index fails the soft assertion with
// text, and the move records nothing.
inline bool MilitaryIndexHolds(const PlayerImage& image, int index, const MilitaryCardDefinition* card,
                               const char* text)
{
    const bool holds = card && image.GetMilitaryHandCard(index) == card;
    if (!holds) GetTransactionEnvironment().SoftAssert(false, Vesk::String(text));
    return holds;
}

}  // namespace image_detail
}  // namespace Zov
