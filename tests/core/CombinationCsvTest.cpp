// The CSV the combinations window saves, against its literal text.

#include "combinations/CombinationTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kestrum;

// A name comes from the frame file as typed, so it may hold what splits a field or a record.
TEST(CombinationCsv, QuotesAGoverningNameThatWouldSplitTheLine) {
    const std::vector<LoadCombination> combinations = {
        {"1.35G + 1.5Q", 1.35, 1.5, 0}, {"G, Q", 1, 1, 0},         {"say \"W\"", 1, 0, 1},
        {"two\rlines", 1, 0, -1},       {"two\nlines", 1, 0.5, 0}, {"two\r\nlines", 0, 1, 0},
    };
    std::vector<CombinationRow> rows;
    for (int c = 0; c < int(combinations.size()); ++c)
        rows.push_back({1, "beam 1-2", "Left end moment", true, -720, -500.5, -1500.25, 0.48, c});
    rows.push_back({2, "column 3", "Axial force", false, 10, 20, 5, std::nullopt, -1});

    EXPECT_EQ(CombinationCsv(rows, combinations),
              "storey,member,quantity,unit,approximate,elastic_max,elastic_min,ratio,governing\n"
              "1,beam 1-2,Left end moment,kgm,-720,-500.5,-1500.25,0.48,1.35G + 1.5Q\n"
              "1,beam 1-2,Left end moment,kgm,-720,-500.5,-1500.25,0.48,\"G, Q\"\n"
              "1,beam 1-2,Left end moment,kgm,-720,-500.5,-1500.25,0.48,\"say \"\"W\"\"\"\n"
              "1,beam 1-2,Left end moment,kgm,-720,-500.5,-1500.25,0.48,\"two\rlines\"\n"
              "1,beam 1-2,Left end moment,kgm,-720,-500.5,-1500.25,0.48,\"two\nlines\"\n"
              "1,beam 1-2,Left end moment,kgm,-720,-500.5,-1500.25,0.48,\"two\r\nlines\"\n"
              "2,column 3,Axial force,kg,10,20,5,,\n");
}
