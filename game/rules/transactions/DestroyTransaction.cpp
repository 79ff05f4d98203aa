// Destroying a building or disbanding a unit, discarding military cards and
// losing a colony.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/questions/PendingQuestions.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

void PlayerImage::AddBigIndentedLine(Transaction& t, const Vesk::String& line) const { t.AddDetailLine(line); }

// Puts the cost mark-up and the sentence on one log line; two AddLine calls would split them.
void PlayerImage::AddJoinedLine(Transaction& t, const Vesk::String& first, const Vesk::String& second) const
{
    t.AddLine(first + second);
}

// Disbanding a unit costs a military action and returns early; destroying a building costs a civil
// action. Both take one worker off the card, and withLog decides on texts and traces, not on the
// moves themselves.
Transaction& PlayerImage::DestroyingTransaction(Transaction& t, const CardDefinition* card, bool withLog)
{
    SoftAssert(card && HasTechnology(card) &&
                   (card->IsProductionTech() || card->IsUrbanTech() || card->IsMilitaryUnitTech()),
               Vesk::String("DestroyingTransaction - target tech not buildable or developed"));
    SoftAssert(card && CanDestroy(card),
               Vesk::String("DestroyingTransaction - performing action that should not be possible"));
    if (withLog) t.AddTrace("A_DST", {TraceValue(card)});

    // A null card fails this test and takes the civil branch, which is why the texts there check
    // card again.
    if (card && card->IsMilitaryUnitTech()) {
        t.AddUseMilitaryActions(1);
        t.AddMoveWorkers(card, -1);
        if (withLog) {
            Vesk::String markup;
            FormatMilitaryActionCost(markup, 1);
            AddJoinedLine(t, markup,
                          FormatGameText("log-a-disband",
                                         GameTextArgs().P(player).S(WrapInColor(card->GetGenitiveName(),
                                                                                card->GetCategoryColor()))));
        }
        return t;
    }
    // The mark-up is read before the spending so that it shows the same stand-in rule
    Vesk::String markup;
    if (withLog) FormatCivilActionCost(markup, 1);
    SpendCivilActions(t, 1, withLog);
    t.AddMoveWorkers(card, -1);
    if (withLog) {
        AddJoinedLine(t, markup,
                      FormatGameText("log-a-destroy",
                                     GameTextArgs().P(player).S(card ? card->GetAccusativeName() : Vesk::String(""))));
    }
    return t;
}

Transaction& PlayerImage::DiscardMilitaryCards(Transaction& t, const std::vector<int>& indices, bool markBonusCards,
                                               bool withLog)
{
    std::vector<int> ages;
    // Goes from the last index to the first, so that taking out one card does not shift those
    // still to come. With indices 1 and 3, card 3 goes first and index 1 still points at the same
    // card. This needs the indices in ascending order.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        const MilitaryCardDefinition* card = GetMilitaryHandCard(*it);
        // A card is discarded face up only if the caller asks for marks and the card is a bonus
        // card; an index without a card counts as face down and as age 0.
        const bool faceUp = markBonusCards && card && card->IsBonus();
        t.AddDiscardMilitaryHandCard(card, *it, faceUp);
        if (withLog) t.AddTrace("DSC", {TraceValue(card)});
        ages.push_back(card ? card->GetAge() : 0);
    }
    const int n = (int)indices.size();
    // OSMINDRA gives one culture for each card, so 3 discards give 3 culture, but only in the
    // discard phase and with at least one card.
    const bool osmindra = GetQuestionServices().IsDiscardPhase(false) && HasOsmindra(*this) && n >= 1;
    if (osmindra) t.AddCulture(n);
    if (withLog) {
        // This text tells just the number of cards. It is used for the open line and again as the
        // start of the private line, which adds the ages.
        const Vesk::String text = FormatGameText("log-discard-military", GameTextArgs().P(player).N(n));
        t.AddLine(text);
        // The ages stand in the order of the discards, which is the reverse of the indices passed
        // in.
        Vesk::String ageList("");
        for (size_t i = 0; i < ages.size(); ++i) {
            if (i > 0) ageList += ", ";
            ageList += GetAgeText(ages[i]);
        }
        // The singular text is for exactly one card.
        const char* ageKey = ages.size() == 1 ? "log-age-add" : "log-ages-add";
        t.AddPrivateLogLine(text + Vesk::String(" ") + FormatGameText(ageKey, GameTextArgs().S(ageList)));
        if (osmindra) {
            t.AddIndentedLine(FormatGameText("log-discard-military-osmindra",
                                             GameTextArgs().P(player).N(n).S(leader ? leader->GetColoredName()
                                                                                    : Vesk::String(""))));
            t.AddTrace("OSMU_CULT", {n});
        }
    }
    return t;
}

Transaction& PlayerImage::LoseColony(Transaction& t, int colonyIndex, bool withLog)
{
    // An index outside the list gives no colony, and the token and action changes below then come
    // to 0.
    const MilitaryCardDefinition* colony =
        colonyIndex >= 0 && colonyIndex < (int)colonies.size() ? colonies[colonyIndex] : nullptr;
    t.AddLoseColony(colonyIndex);
    // What the colony granted is taken away with the sign turned: a colony with 2 blue tokens
    // changes the blue bank by -2. Yellow tokens and both kinds of actions follow the same
    // pattern.
    AddBlueBankChange(t, colony ? -colony->GetBlueTokens() : 0, withLog);
    AddYellowBankChange(t, colony ? -colony->GetYellowTokens() : 0, withLog);
    t.AddCivilActions(colony ? -colony->GetCivilActions() : 0);
    t.AddMilitaryActions(colony ? -colony->GetMilitaryActions() : 0);
    return t;
}

}  // namespace Zov
