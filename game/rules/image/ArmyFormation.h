#pragma once
// The records of a tactic's army formation.
//
// Selection modes name the units that count on each unit slot: only the ones
// selected for the colonisation in progress, all but those, or every unit.
namespace Zov {

namespace UnitSelection {
enum : int { Selected = 0, Unselected = 1, All = 2 };
}

// Units per row (0 infantry, 1 cavalry, 2 artillery, 3 farm workers under the
// leader HORMAK) and column: for an ordinary tactic column 0 holds every unit
// and column 1 the modern ones; for an age-dependent tactic column g holds the
// units of age g. air: the age-III air forces that count.
struct UnitTable {
    int units[4][4] = {};
    int air = 0;
};

// Armies per column (ordinary tactic: 0 all, 1 modern; age-dependent: per
// age) and the air forces attached to each column.
struct Armies {
    int count[4] = {};
    int air[4] = {};
};

// A tactic whose second value is below 0 forms its armies by age.
inline bool IsAgeDependentTacticValue(int secondValue) { return secondValue < 0; }

}  // namespace Zov
