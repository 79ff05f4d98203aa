#pragma once
// Where a dragged worker may go and what it costs: while the person drags a
// free worker out of his pool, or a worker off a building of his board, the
// faces that cannot take it fade and each candidate carries a cost badge (a
// resource number, or a picture that says why the move is not possible).
// Everything here is a question to the board model; nothing is changed.
#include <string>
#include <vector>

#include "engine/core/RefCount.h"

namespace Duv {
class Area;
}

namespace Zov {

class CardDefinition;
class PlayerImage;

// One picture of a badge, placed relative to the badge's top-left corner
// (centred on the point when centred is set).
struct BadgePicture {
    std::string image;
    float width = 0, height = 0, x = 0, y = 0;
    bool centred = false;
    bool operator==(const BadgePicture& other) const = default;
};

// A badge of 210 x 132: its pictures in drawing order and the cost number
// (none when cost is below 0) centred at (numberX, numberY).
struct CostBadge {
    static constexpr float kWidth = 210, kHeight = 132;
    std::vector<BadgePicture> pictures;
    int cost = -1;
    float numberX = 0, numberY = 0;
    bool IsEmpty() const { return pictures.empty() && cost < 0; }
};

// A face takes a free worker: the build is possible now, with an action card
// of the hand, or with the leader's lab discount and one resource short.
bool IsBuildHintAllowed(PlayerImage& board, const CardDefinition* card);
CostBadge MakeBuildCostBadge(PlayerImage& board, const CardDefinition* card);

// The worker pool refuses a worker dragged off this building: no action of
// the kind the building needs is left.
bool IsDestroyHintDenied(const PlayerImage& board, const CardDefinition* from);
// A face is judged for a worker dragged off 'from' when it is of the same
// building kind and may hold it; it takes the worker when the upgrade is
// possible now or with an action card of the hand.
bool IsUpgradeCandidate(const PlayerImage& board, const CardDefinition* from, const CardDefinition* to);
bool IsUpgradeHintAllowed(PlayerImage& board, const CardDefinition* from, const CardDefinition* to);
// Only later ages of the same kind carry an upgrade badge.
bool GetsUpgradeBadge(const CardDefinition* from, const CardDefinition* to);
// With no target, the badge of sending the worker back to the pool.
CostBadge MakeUpgradeCostBadge(PlayerImage& board, const CardDefinition* from, const CardDefinition* to);

// The badge as an area of 210 x 132 with its pictures and the cost's digits.
Vesk::RefPtr<Duv::Area> MakeCostBadgeArea(const CostBadge& badge);

}  // namespace Zov
