// The own actions of the leaders VORDANIK_THE_GREAT, MIRVAYNE and PRADOLET
// and of the wonder LOUVRE.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/questions/PendingQuestionsInternal.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;
using namespace question_detail;

namespace {
// Each of the four moves appends its steps to the transaction handed in and returns that same
// transaction. The image keeps the values from before the move, so logs and traces add the change
// themselves: a yellowBank of 5 is traced as 6. With explain false the same game steps are built,
// without log lines and traces.
Vesk::String ColoredName(const CardDefinition* card) { return card ? card->GetColoredName() : Vesk::String(""); }
}  // namespace

Transaction& PlayerImage::VordanikConquestTransaction(Transaction& t, bool explain)
{
    t.AddRemoveLeader();
    t.AddYellowBank(1);
    if (explain) {
        t.AddIndentedLine(FormatGameText("log-vordanik-conquer", GameTextArgs().P(player).S(ColoredName(leader))));
        t.AddTrace("P_VORDO", {yellowBank + 1});
    }
    return t;
}

// Each weaker opponent with a yellow token on the table loses one, while the player gains at most
// one, however many were taken.
Transaction& PlayerImage::MirvayneExpansionTransaction(Transaction& t, bool explain)
{
    PlayerImageEnvironment& env = Env();
    QuestionServices& services = GetQuestionServices();
    int taken = 0;
    int notTaken = 0;
    Vesk::String names("");
    for (int seat = 0; seat < env.GetPlayerCount(); ++seat) {
        Player* other = env.GetPlayerAt(seat);
        if (!other || other == player) continue;
        const PlayerImage* image = env.GetImageOf(other);
        // Equal strength is not weaker, so a tie counts as not taken. The null test has to stay
        // ahead of the strength test.
        if (services.IsPlayerRemoved(other) || !image || image->strength >= strength ||
            env.GetTableYellowTokenCount(other) <= 0) {
            ++notTaken;
            continue;
        }
        t.AddSwitchPlayer(other);
        t.AddYellowBank(-1);
        if (taken > 0) names += ", ";
        names += GetTransactionEnvironment().GetTextPlayer(other).name;
        ++taken;
    }
    // Steps after a switch belong to the player named in it. Without this one the gain and the
    // used mark would land on the last opponent.
    t.AddSwitchPlayer(player);
    const int players = env.GetPlayerCount();
    // With four players one token taken brings nothing and two bring the gain; with two or three
    // players one is enough.
    const bool gain = (players == 4 && taken >= 2) || (players < 4 && taken >= 1);
    if (gain) t.AddYellowBank(1);
    t.AddMirvayneExpansionUsed();
    if (explain) {
        t.AddIndentedLine(FormatGameText(gain ? "log-mirvayne-expansion-gain" : "log-mirvayne-expansion-nogain",
                                         GameTextArgs().P(player).S(ColoredName(leader)).S(names)));
        t.AddTrace("P_MIRVO", {gain ? 1 : 0, taken, notTaken, yellowBank + (gain ? 1 : 0)});
    }
    return t;
}

Transaction& PlayerImage::PradoletOlympicsTransaction(Transaction& t, bool explain)
{
    const int culture = leader ? leader->GetFirstGenericEffect() : 0;
    t.AddCulture(culture);
    t.AddDeclareOlympics();
    if (explain) {
        t.AddLine(FormatGameText("log-pradolet-olympic", GameTextArgs().P(player).N(culture).S(ColoredName(leader))));
        t.AddTrace("P_PRADU", {culture});
    }
    return t;
}

Transaction& PlayerImage::LouvreUseTransaction(Transaction& t, bool explain)
{
    t.AddItem(ChangeKind::UseLouvreToken);
    // Raised just while the gain is worked out, so that it counts one more token in the bank, then
    // lowered again to leave the image unchanged.
    ++blueBank;
    const int gained = AddResourceGain(t, 2);
    --blueBank;
    if (explain) {
        Vesk::String markup;
        FormatActionCost(markup, 0, 0);
        const CardDefinition* louvre = Env().FindCivilCard(CardIds::LOUVRE);
        t.AddLine(markup + FormatGameText("log-louvre-used", GameTextArgs().P(player).N(gained).S(ColoredName(louvre))));
        if (gained < 2) t.AddDetailLine(FormatGameText("log-louvre-shortage", GameTextArgs().P(player)));
        t.AddTrace("LOUV_RES", {2, gained});
    }
    return t;
}

}  // namespace Zov
