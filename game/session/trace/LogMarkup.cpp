/*
 * Turns numbers and board state into the rich-text markup of the log and menus. The cost functions
 * ask the board whether an amount can be paid and then choose between the plain and the shortage
 * form. The action costs work out how many tokens are available, borrowed or missing, and leave
 * the drawing to FormatActionIcons. Food and resource checks briefly switch off a permission on
 * the board, which is why they take it as non-const.
 */
#include "game/session/trace/LogMarkup.h"

#include "engine/core/StringManager.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/transactions/TransactionEnvironment.h"

namespace Zov {

namespace {

constexpr const char* kRed = "ff8080";
constexpr const char* kFoodIcon = "<img src='GameScene/food.png' height='f' />";
constexpr const char* kResourceIcon = "<img src='GameScene/resources.png' height='f' />";
constexpr const char* kScienceIcon = "<img src='GameScene/science.png' height='f' />";

Vesk::String Number(int n)
{
    Vesk::String s;
    s += n;
    return s;
}

Vesk::String Amount(int n, const char* icon) { return Number(n) + Vesk::String(icon); }

// Only the number is coloured; the icon follows outside the coloured part.
Vesk::String Shortage(int n, const char* icon)
{
    return Vesk::String("<div color='") + Vesk::String(kRed) + Vesk::String("'>") + Number(n) +
           Vesk::String("</div>") + Vesk::String(icon);
}

// The text of a key with one text or a list of texts; the key and its
// arguments when the game has no string table (tests, tools).
Vesk::String FormatWithTexts(const char* key, const std::vector<Vesk::String>& texts, bool asList)
{
    // Without a table the result is the key and its texts joined by bars, such as
    // "log-ages-add|I|II".
    Vesk::StringManager* table = GetTransactionEnvironment().GetGameStrings();
    if (!table) {
        Vesk::String out(key);
        for (const auto& t : texts) out += Vesk::String("|") + t;
        return out;
    }
    // A list goes into vecS as a whole, while a single text fills the first numbered place. The
    // string behind the key must use the matching form.
    Vesk::TextArgs args;
    if (asList)
        args.vecS = texts;
    else if (!texts.empty())
        args.s[0] = texts[0];
    return table->Expand(table->Lookup(Vesk::String(key)), args);
}

// The board's trade-routes permission is off while a cost is checked, so
// the colour tells whether the cost is payable without the agreement; then
// it is what it was: a shown cost never changes the board.
class TradeRoutesOff {
public:
    explicit TradeRoutesOff(PlayerImage& board) : m_board(board), m_was(board.tradeRouteAvailable)
    {
        m_board.tradeRouteAvailable = false;
    }
    // Restoring in the destructor puts the old value back on every way out of the block, and a
    // permission that was already off stays off.
    ~TradeRoutesOff() { m_board.tradeRouteAvailable = m_was; }

private:
    PlayerImage& m_board;
    bool m_was;
};

}  // namespace

Vesk::String FormatColoredSignedNumber(int n)
{
    if (n > 0) return Vesk::String("<div color='c0ffc0'>+") + Number(n) + Vesk::String("</div>");
    if (n == 0) return Vesk::String("<div color='e0e0c0'>+0</div>");
    // Number already writes the minus sign, so only the positive and zero forms add a sign of
    // their own.
    return Vesk::String("<div color='ff8080'>") + Number(n) + Vesk::String("</div>");
}

Vesk::String FormatAgesText(const std::vector<int>& ages)
{
    if (ages.empty()) return Vesk::String("");
    std::vector<Vesk::String> texts;
    for (int age : ages) texts.push_back(GetAgeText(age));
    // A single age has its own key, which takes one text instead of a list.
    if (ages.size() == 1) return FormatWithTexts("log-age-add", texts, false);
    return FormatWithTexts("log-ages-add", texts, true);
}

Vesk::String FormatFoodAmount(int n) { return Amount(n, kFoodIcon); }
Vesk::String FormatResourceAmount(int n) { return Amount(n, kResourceIcon); }
Vesk::String FormatScienceAmount(int n) { return Amount(n, kScienceIcon); }
Vesk::String FormatFoodShortage(int n) { return Shortage(n, kFoodIcon); }
Vesk::String FormatResourceShortage(int n) { return Shortage(n, kResourceIcon); }

// The inner block ends the guard's life as soon as the answer is known, so the board has its
// permission back before the text is built.
Vesk::String FormatFoodCost(PlayerImage& board, int amount)
{
    bool payable;
    {
        TradeRoutesOff off(board);
        payable = board.CanPayFood(amount);
    }
    return payable ? FormatFoodAmount(amount) : FormatFoodShortage(amount);
}

Vesk::String FormatResourceCost(PlayerImage& board, int amount, const CardDefinition* card)
{
    bool payable;
    {
        TradeRoutesOff off(board);
        // The card goes into the check, so the answer is for paying for this card and not for the
        // bare amount.
        payable = board.CanPayResources(amount, card);
    }
    return payable ? FormatResourceAmount(amount) : FormatResourceShortage(amount);
}

Vesk::String FormatScienceCost(const PlayerImage& board, const CardDefinition* card, bool revolution)
{
    const int cost = board.GetScienceCost(card, revolution);
    // Cost and check get the same card and revolution flag, so the number shown is the one tested.
    // The trade-routes permission is not switched off here.
    return board.CanPayScience(card, revolution) ? Amount(cost, kScienceIcon) : Shortage(cost, kScienceIcon);
}

Vesk::String FormatYellowTokenIcon(const PlayerImage& board)
{
    return Vesk::String(board.HasFreeWorkers() ? "<img src='GameScene/TokenYellow.png' height='f' />"
                                               : "<img src='GameScene/TokenYellowX.png' height='f' />");
}

Vesk::String GetGrompelIconText() { return Vesk::String("<img src='GameScene/icon_grompel.png' height='f' />"); }

// Draws the leader icon, then available civil and military tokens, then missing civil and military
// ones. A count of zero or less draws nothing, and with nothing to draw the result is empty.
Vesk::String FormatActionIcons(int civil, int military, int missingCivil, int missingMilitary, bool leaderDiscount)
{
    // The doubled percent sign prints one, giving "pl='-50%' ". The first icon goes without it,
    // having nothing to its left to overlap.
    const Vesk::String overlap = Vesk::String::Format("pl='-%d%%' ", 50);
    Vesk::String out;
    bool first = true;
    auto image = [&](const char* source) {
        out += "<img ";
        if (!first) out += overlap;
        out += source;
        first = false;
    };
    if (leaderDiscount) image("s='GameScene/pretolin.png' height='f' />");
    for (int i = 0; i < civil; ++i) image("s='GameScene/action_ball_civil.png' height='f' />");
    for (int i = 0; i < military; ++i) image("s='GameScene/action_ball_military.png' height='f' />");
    for (int i = 0; i < missingCivil; ++i) image("s='GameScene/white_actionX.png' height='f' />");
    for (int i = 0; i < missingMilitary; ++i) image("s='GameScene/red_actionX.png' height='f' />");
    return out;
}

// Chooses between three cases. With 3 civil actions left a cost of 2 shows two civil tokens; with
// 2 left a cost of 3 shows two civil and one military, if a military action may stand in;
// otherwise the shortage row is drawn.
Vesk::String FormatCivilActionCost(const PlayerImage& board, int cost)
{
    const int left = board.GetCivilActions();
    const bool discount = board.buildDiscount;
    if (left >= cost) return FormatActionIcons(cost, 0, 0, 0, discount);
    // Only one military action can stand in, so the cost may exceed what is left by exactly one,
    // and cost - 1 equals the civil actions left.
    if (cost == left + 1 && board.CanUseMilitaryActionAsCivil()) return FormatActionIcons(cost - 1, 1, 0, 0, discount);
    return FormatCivilActionShortage(board, cost);
}

// Meant for costs that cannot be paid; a payable one gives the marker text instead of icons.
// FormatCivilActionCost has ruled out both payable cases before it calls this.
Vesk::String FormatCivilActionShortage(const PlayerImage& board, int cost)
{
    const int left = board.GetCivilActions();
    const bool militaryAsCivil = board.CanUseMilitaryActionAsCivil();
    if (left >= cost || (militaryAsCivil && left + 1 >= cost)) return Vesk::String("[ILLEGAL ACTION SHORTAGE]");
    int missing = cost - left;
    int military = 0;
    // The borrowed military action covers one of the missing ones. With 1 civil action left and a
    // cost of 3 the row is one civil, one military and one missing; without the permission it is
    // one civil and two missing.
    if (militaryAsCivil) {
        military = 1;
        missing -= 1;
    }
    return FormatActionIcons(left, military, missing, 0, board.buildDiscount);
}

Vesk::String FormatMilitaryActionCost(const PlayerImage& board, int cost)
{
    const int left = board.GetMilitaryActions();
    // With 1 left and a cost of 3 the row shows one military token and two missing ones.
    if (left < cost) return FormatActionIcons(0, left, 0, cost - left, board.buildDiscount);
    return FormatActionIcons(0, cost, 0, 0, board.buildDiscount);
}

// The same row as the cost, so unlike the civil version a payable cost gives normal icons and no
// marker text.
Vesk::String FormatMilitaryActionShortage(const PlayerImage& board, int cost)
{
    return FormatMilitaryActionCost(board, cost);
}

Vesk::String FormatMilitaryActionCostIfAny(const PlayerImage& board, int cost)
{
    // The zero test is needed because FormatMilitaryActionCost would still draw the leader icon at
    // cost 0 when the board has a build discount.
    return cost == 0 ? Vesk::String("") : FormatMilitaryActionCost(board, cost);
}

// The cost is the full total of actions, not those left, so an action already spent this turn
// shows as a shortage. This leader moves the cost from civil to military actions.
Vesk::String FormatRevolutionCost(const PlayerImage& board)
{
    if (board.HasLeader(CardKey::DEBRANIL_SELMARDO))
        return FormatMilitaryActionCost(board, board.GetMilitaryActionsTotal());
    return FormatCivilActionCost(board, board.GetCivilActionsTotal());
}

// Starts from the plain look in ActionFrame's defaults and overrides only what differs. The title
// style changes image, insets, colour and padding together; the larger padding also feeds the
// frame size, so a text 300 wide gets a frame of 470 instead of 374.
ActionFrame CreateActionFrame(const Vesk::String& text, float width, bool titleStyle, bool centred,
                              float fadeInDelay)
{
    ActionFrame frame;
    frame.text = text;
    frame.width = width;
    frame.titleStyle = titleStyle;
    frame.centred = centred;
    frame.fadeInDelay = fadeInDelay;
    frame.horizontalAlign = centred ? 2 : 1;
    if (titleStyle) {
        frame.frameImage = "common/ActionFrame_top.png";
        frame.insetLow = 0.45f;
        frame.insetHigh = 0.55f;
        const unsigned char title[4] = {201, 178, 136, 255};
        for (int i = 0; i < 4; ++i) frame.colour[i] = title[i];
        frame.padding = 80.0f;
    }
    return frame;
}

}  // namespace Zov
