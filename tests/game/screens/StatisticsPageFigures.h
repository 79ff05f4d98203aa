#pragma once
// The statistics page's figures as the screen wrote them, and the check of
// the figures a filter choice shows, for the statistics screen's tests.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/statistics/StatisticsScene.h"

namespace statstest {

// The page's value of a figure, by its cell's id.
inline std::string PageValue(const Zov::StatisticsScene& scene, const char* id)
{
    const std::string page = scene.GetPageText().CStr();
    const std::string mark = std::string("id=\"") + id + "\">";
    const size_t at = page.find(mark);
    if (at == std::string::npos) return "(none)";
    const size_t start = at + mark.size();
    return page.substr(start, page.find('<', start) - start);
}

// A row of a filter's list and the figures the page shows once it is chosen.
struct FilterCase {
    Zov::StatisticsScene::Filter filter;
    int row;
    const char *finished, *resigned, *victories, *rate;
};

inline void ExpectFigures(const Zov::StatisticsScene& scene, const FilterCase& c)
{
    SCOPED_TRACE("filter " + std::to_string(c.filter) + ", row " + std::to_string(c.row));
    EXPECT_EQ(c.finished, PageValue(scene, "gameFinished"));
    EXPECT_EQ(c.resigned, PageValue(scene, "gameResigned"));
    EXPECT_EQ(c.victories, PageValue(scene, "victories"));
    EXPECT_EQ(c.rate, PageValue(scene, "victoryRate"));
}

}  // namespace statstest
