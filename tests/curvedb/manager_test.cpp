// The manager's pure routines: list rows and numbers, where a search match is
// shown, the match rule, the point sort, and the database help file lines.
#include <gtest/gtest.h>

#include <cstring>

#include "curvedb/manager.h"

namespace {

using namespace curvedb;

TEST(ListRows, RowTextAndNumbers) {
  EXPECT_EQ(CommaNumber(480, 7), "    480");
  EXPECT_EQ(CommaNumber(13800, 7), " 13,800");
  // Numbers too wide for the column are shown in thousands, millions, ...
  struct Wide { double value; const char* text; };
  const Wide wide[] = {{999999, "999,999"},  {999999.5, " 1,000K"}, {1234567, " 1,235K"},
                       {-31073, "-31,073"},  {-999999, "-1,000K"}, {2e6, " 2,000K"},
                       {1e9, " 1,000M"},     {3e38, "*******"}};
  for (const Wide& w : wide) EXPECT_EQ(CommaNumber(w.value, 7), w.text) << w.value;
  ListRow row{"FRN-R-100", "ACME", 1, "", 600, 100, true};
  EXPECT_EQ(FormatListRow(12, row, false),
            "    12. FRN-R-100        ACME              FUSE                600      100   ");
  const std::string lit = FormatListRow(12, row, true);
  EXPECT_EQ(lit.front(), '>');
  EXPECT_EQ(lit.substr(75), "  <");
  row.rating = 0;
  EXPECT_EQ(FormatListRow(1, row, false).substr(68, 7), "    N/A");
  EXPECT_EQ(FormatListRow(3, ListRow{}, false), std::string(78, ' '));
}

TEST(Search, FoundPositionPlacement) {
  struct Case { int position, count, top, row; };
  const Case cases[] = {{3, 100, 1, 3}, {50, 100, 45, 6}, {5, 100, 1, 5}, {6, 100, 1, 6},
                        {96, 100, 88, 9}, {100, 100, 88, 13}, {10, 13, 1, 10}};
  for (const Case& c : cases) {
    int top = 0, row = 0;
    PlaceFoundPosition(c.position, c.count, top, row);
    EXPECT_EQ(top, c.top) << c.position;
    EXPECT_EQ(row, c.row) << c.position;
    EXPECT_EQ(top + row - 1, c.position);
  }
}

TEST(Search, MatchRule) {
  DeviceRecord record{};
  InitDeviceRecord(record);
  std::memcpy(record.Model, "KTK-R-30      ", 14);
  SearchCriteria criteria{0, "R-3", 0, 600};
  EXPECT_TRUE(DeviceMatches(record, criteria));
  criteria.model = "";
  EXPECT_FALSE(DeviceMatches(record, criteria));  // an empty pattern finds nothing
  criteria.model = "r-3";
  EXPECT_FALSE(DeviceMatches(record, criteria));  // case as stored
  criteria = {2, "KTK", 0, 600};
  EXPECT_FALSE(DeviceMatches(record, criteria));  // another type
  criteria = {1, "KTK", 480, 480};
  EXPECT_TRUE(DeviceMatches(record, criteria));   // the limits are inclusive
  criteria = {0, "KTK", 481, 600};
  EXPECT_FALSE(DeviceMatches(record, criteria));
}

TEST(Editing, PointsSortByCurrentWithEmptyPointsLast) {
  DeviceRecord record{};
  InitDeviceRecord(record);
  const float points[][2] = {{0, 0}, {300, 0.1f}, {100, 10}, {0, 0}, {200, 1}};
  for (int p = 0; p < 5; ++p) {
    record.CurveCurrent[p][0] = points[p][0];
    record.CurveTime[p][0] = points[p][1];
  }
  const int bands[] = {1};
  EXPECT_TRUE(SortCurveBandPoints(record, bands));
  EXPECT_EQ(record.CurveCurrent[0][0], 100);
  EXPECT_EQ(record.CurveCurrent[1][0], 200);
  EXPECT_EQ(record.CurveCurrent[2][0], 300);
  EXPECT_EQ(record.CurveTime[2][0], 0.1f);
  EXPECT_EQ(record.CurveCurrent[3][0], 0);
  // A time that rises with the current is out of order.
  record.CurveTime[2][0] = 50;
  EXPECT_FALSE(SortCurveBandPoints(record, bands));
}

}  // namespace
