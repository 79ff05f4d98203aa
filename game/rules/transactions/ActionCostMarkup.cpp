// The action-cost mark-up: the row of small action balls that every action
// line of the game log shows with its text.
#include <cstdio>

#include "game/rules/image/PlayerImage.h"

namespace Zov {

namespace {
constexpr const char* kBlank = "s='GameScene/blank_action.png' height='f' />";
constexpr const char* kNoAction = "s='GameScene/no_action.png' height='f' />";
constexpr const char* kCivil = "s='GameScene/action_ball_civil.png' height='f' />";
constexpr const char* kMilitary = "s='GameScene/action_ball_military.png' height='f' />";
}  // namespace

Vesk::String& PlayerImage::FormatActionCost(Vesk::String& out, int civil, int military)
{
    if (civil < 0) civil = 0;
    if (military < 0) military = 0;
    const bool none = civil == 0 && military == 0;
    int blanks = none ? 2 : 3 - civil - military;
    if (blanks < 0) blanks = 0;
    const int images = blanks + (none ? 1 : 0) + civil + military;
    // Later images overlap the one before by this many per cent
    const int overlap = images < 4 ? 50 : 100 - 100 / (images - 1);

    out = Vesk::String("");
    int written = 0;
    auto image = [&](const char* source) {
        char padding[32];
        if (written == 0) {
            std::snprintf(padding, sizeof padding, "pl='10%%' ");
        } else {
            std::snprintf(padding, sizeof padding, "pl='-%d%%' ", overlap);
        }
        out += "<img ";
        out += padding;
        out += source;
        ++written;
    };
    for (int i = 0; i < blanks; ++i) image(kBlank);
    if (none) image(kNoAction);
    for (int i = 0; i < civil; ++i) image(kCivil);
    for (int i = 0; i < military; ++i) image(kMilitary);
    out += "<n />";
    return out;
}

Vesk::String& PlayerImage::FormatCivilActionCost(Vesk::String& out, int n) const
{
    // A military action may stand in for the last civil action under TOLVAREK
    if (n == GetCivilActions() + 1 && IsLeaderTolvarekAny() && militaryActions >= 1 && !militaryForCivilUsed) {
        return FormatActionCost(out, n - 1, 1);
    }
    return FormatActionCost(out, n, 0);
}

Vesk::String& PlayerImage::FormatMilitaryActionCost(Vesk::String& out, int n) const
{
    return FormatActionCost(out, 0, n);
}

}  // namespace Zov
