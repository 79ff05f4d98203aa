// The one owner of the table parts' fades: the phase's marks and a dragged
// worker's judgement meet on one part, and the part's looks follow both.
#include <gtest/gtest.h>

#include "framework/ui/core/Area.h"
#include "game/table/input/TableFades.h"

namespace {

TEST(TableFadesTest, ADragsJudgementHoldsOverTheMarksUntilItsDropAndTheMarksThenDecideAgain)
{
    Vesk::RefPtr<Duv::Area> temple(new Duv::Area()), farm(new Duv::Area()), lab(new Duv::Area());
    Zov::TableFades fades;
    auto faded = [](Duv::Area* part) { return part->HasEffect("fade"); };

    fades.BeginMarks();
    fades.Mark(temple.Get());
    fades.Mark(farm.Get());
    fades.EndMarks();
    EXPECT_TRUE(faded(temple.Get()) && faded(farm.Get()));
    EXPECT_FALSE(faded(lab.Get()));

    // A worker dragged: the farm may take it, the temple and the lab may not.
    fades.Judge(farm.Get(), false);
    fades.Judge(temple.Get(), true);
    fades.Judge(lab.Get(), true);
    EXPECT_FALSE(faded(farm.Get())) << "the drag's clear outranks the mark";
    EXPECT_TRUE(faded(temple.Get()) && faded(lab.Get()));

    // A refresh of the marks while the worker is dragged keeps the drag's looks.
    fades.BeginMarks();
    fades.Mark(farm.Get());
    fades.EndMarks();
    EXPECT_FALSE(faded(farm.Get()));
    EXPECT_TRUE(faded(temple.Get())) << "judged faded though no longer marked";
    EXPECT_TRUE(fades.IsMarked(farm.Get()) && !fades.IsMarked(temple.Get()));

    // The drop: the marks alone decide again.
    fades.ClearJudgements();
    EXPECT_TRUE(faded(farm.Get()));
    EXPECT_FALSE(faded(temple.Get()));
    EXPECT_FALSE(faded(lab.Get()));

    // A part both reasons fade stays faded when one of them goes.
    fades.Judge(farm.Get(), true);
    fades.ClearJudgements();
    EXPECT_TRUE(faded(farm.Get()));
    fades.Clear();
    EXPECT_FALSE(faded(farm.Get()));
}

}  // namespace
