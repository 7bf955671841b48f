// The economy constants reader: integers are read as integers; anything else keeps the default.
#include "state/GameDefaultAsset.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

namespace wp::test {
namespace {

TEST(GameDefaultAsset, ReadsOnlyIntegersInRangeAndKeepsTheDefaultOtherwise) {
  struct Case {
    const char* json;
    int levelCost;
    bool errorLine;
  };
  // A null or absent value keeps the default of 200 in silence; a value of the wrong kind keeps it
  // with an error. 300.0 is refused although it is whole, because it is written as a
  // floating-point number. 2147483648 is one past the largest int, and 18446744073709551615 is the
  // largest unsigned 64-bit value, which a careless cast would turn into -1.
  const Case cases[] = {
      {R"({"LevelCostCoin": 350})", 350, false},
      {R"({"LevelCostCoin": -5})", -5, false},
      {R"({"LevelCostCoin": 2147483647})", 2147483647, false},
      {R"({"LevelCostCoin": null})", 200, false},
      {R"({})", 200, false},
      // A double converted to int out of range is undefined behaviour; these keep 200.
      {R"({"LevelCostCoin": 1e61})", 200, true},
      {R"({"LevelCostCoin": -1e61})", 200, true},
      {R"({"LevelCostCoin": 2147483648})", 200, true},
      {R"({"LevelCostCoin": 18446744073709551615})", 200, true},
      {R"({"LevelCostCoin": 12.5})", 200, true},
      {R"({"LevelCostCoin": 300.0})", 200, true},
      {R"({"LevelCostCoin": "300"})", 200, true},
      {R"({"LevelCostCoin": true})", 200, true},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so an error from one cannot count for the next.
    support::LogCapture log;
    std::optional<GameDefaultAsset> asset = ParseGameDefaultAsset(c.json, "test");
    // One bad number must not make the whole parse fail.
    ASSERT_TRUE(asset) << c.json;
    EXPECT_EQ(asset->LevelCostCoin, c.levelCost) << c.json;
    EXPECT_EQ(log.Errors() > 0, c.errorLine) << c.json;
  }
}

TEST(GameDefaultAsset, BadNumbersInsideListsAndAwardsAreRefusedOneByOne) {
  support::LogCapture log;
  std::optional<GameDefaultAsset> asset = ParseGameDefaultAsset(R"({
      "HintTipGem": 1e300, "VideoGetCoin": 40,
      "EveryTenLevelAward": {"ID": 1001, "Amount": 1e20},
      "SignInAwardItems": [{"ID": 9.5, "AwardItems": [{"ID": 1002, "Amount": 3}]}],
      "RobotTimeLengths": [30, 4e40, -7, 1.25]})",
                                                                "test");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->HintTipGem, 0);
  EXPECT_EQ(asset->VideoGetCoin, 40);
  ASSERT_TRUE(asset->EveryTenLevelAward);
  EXPECT_EQ(asset->EveryTenLevelAward->ID, 1001);
  EXPECT_EQ(asset->EveryTenLevelAward->Amount, 0);
  ASSERT_EQ(asset->SignInAwardItems.size(), 1u);
  // A bad ID falls back to 0 but does not drop its item; the awards nested in it are still read.
  EXPECT_EQ(asset->SignInAwardItems[0].ID, 0);
  EXPECT_EQ(asset->SignInAwardItems[0].AwardItems[0].Amount, 3);
  // In a list, bad entries are left out, not replaced by 0, and the order of the rest is kept.
  EXPECT_EQ(asset->RobotTimeLengths, (std::vector<int>{30, -7}));
  // One error for each refused number: 1e300, 1e20, 9.5, 4e40 and 1.25. The negative -7 is a valid
  // integer and logs none.
  EXPECT_EQ(log.Errors(), 5);
}

}  // namespace
}  // namespace wp::test
