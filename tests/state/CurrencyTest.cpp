// Coins, gems and props: balances, refusals, the Prop event, the session tallies, SceneName.
#include "StateFixture.h"

#include "state/SessionTally.h"

#include <map>

namespace wp::test {
namespace {

// A play session that records its tallies as the real one must: one line per id.
class Tally : public SessionTally {
 public:
  // Registers itself with the controller on construction and stays the play session while it
  // lives, so the braces in a test decide when a session exists.
  explicit Tally(AssetController& assets) { assets.SetPlaySession(this); }
  ~Tally() override = default;
  // A missing id starts at 0, so repeated gains add up: 1 and then 2 of the same prop read 3.
  void AddAddPropEvent(int propType, int count) override { gained[propType] += count; }
  // An entry is created even for an amount of 0, which lets a test tell a free spend that was made
  // from one that was refused.
  void AddMinusPropEvent(int propType, int count) override { spent[propType] += count; }
  std::map<int, int> gained;
  std::map<int, int> spent;
};

using CurrencyTest = StateTest;

TEST_F(CurrencyTest, AddingCoinsOrGemsWritesTheBalanceAndEmitsOneProp) {
  const struct {
    AssetType type;
    int start;
    int add;
    int after;
  } cases[] = {
      {AssetType::MoneyCoin, 1500, 30, 1530},
      {AssetType::MoneyGem, 500, 7, 507},
      {AssetType::MoneyCoin, 1530, 0, 1530},
      {AssetType::MoneyGem, 2147483600, 100, 2147483647},  // no wrap-around
  };
  // Adding 0 still counts as a write and emits once. In the last case 2147483600 + 100 would pass
  // the largest int, so the balance stops at 2147483647.
  for (const auto& c : cases) {
    const bool coins = c.type == AssetType::MoneyCoin;
    coins ? assets.SetMoneyCoin(c.start) : assets.SetGemCoin(c.start);
    // Created after the starting balance is set, so that write is not counted.
    PropCounter props;
    assets.AddPropCountEvent(c.type, c.add, "Test");
    EXPECT_EQ(coins ? assets.MoneyCoin() : assets.GemCoin(), c.after);
    EXPECT_EQ(props.count, 1);
  }
}

TEST_F(CurrencyTest, SpendingIsRefusedBeyondTheBalance) {
  const struct {
    AssetType type;
    int balance;
    int spend;
    bool made;
    int left;
  } cases[] = {
      {AssetType::MoneyCoin, 200, 200, true, 0},     {AssetType::MoneyCoin, 200, 201, false, 200},
      {AssetType::MoneyGem, 5, 5, true, 0},          {AssetType::MoneyGem, 5, 6, false, 5},
      {AssetType::MoneyCoin, 1500, 200, true, 1300}, {AssetType::MoneyCoin, 0, 0, true, 0},
      {AssetType::MoneyGem, 5, -3, false, 5},
  };
  // The cases sit on the border: spending all 200 succeeds and 201 is refused. Spending 0 works
  // even with nothing left. A negative amount is refused, since taking -3 from 5 would raise the
  // balance to 8.
  for (const auto& c : cases) {
    const bool coins = c.type == AssetType::MoneyCoin;
    coins ? assets.SetMoneyCoin(c.balance) : assets.SetGemCoin(c.balance);
    PropCounter props;
    Tally session(assets);
    EXPECT_EQ(assets.MinusPropCountEvent(c.type, c.spend, "PlayLevel"), c.made);
    EXPECT_EQ(coins ? assets.MoneyCoin() : assets.GemCoin(), c.left);
    EXPECT_EQ(props.count, c.made ? 1 : 0);
    // Counts ids and not amounts, so the accepted spend of 0 still leaves one entry, while a
    // refusal leaves none.
    EXPECT_EQ(session.spent.size(), c.made ? 1u : 0u);
  }
}

TEST_F(CurrencyTest, OnlyCoinsAndGemsCanBeSpent) {
  PropCounter props;
  // 1000 lies just below the coin id 1001, and 2001 can be gained, as the next test shows, but not
  // spent here.
  for (int id : {0, 1000, 1003, 2001, -1}) {
    EXPECT_FALSE(assets.MinusPropCountEvent(id, 1, "BuyProp")) << id;
  }
  EXPECT_EQ(props.count, 0);
  EXPECT_EQ(assets.MoneyCoin(), 1500);
}

TEST_F(CurrencyTest, PropsReachOnlyTheSessionTally) {
  PropCounter props;
  assets.AddPropCountEvent(2001, 1, "NoPropPopupBuyProp");  // no session: nothing at all happens
  {
    Tally session(assets);
    assets.AddPropCountEvent(2001, 1, "NoPropPopupBuyProp");
    assets.AddPropCountEvent(2001, 2, "WatchGetFreePropVideo");
    assets.AddPropCountEvent(AssetType::MoneyCoin, 50, "GetCoinInSettlement");
    assets.MinusPropCountEvent(AssetType::MoneyCoin, 200, "PlayLevel");
    // The map key 1001 is the number behind the coin type. The prop reads 1 + 2 = 3, without the
    // grant made before the session existed.
    EXPECT_EQ(session.gained, (std::map<int, int>{{1001, 50}, {2001, 3}}));
    EXPECT_EQ(session.spent, (std::map<int, int>{{1001, 200}}));
  }
  EXPECT_EQ(assets.PlaySession(), nullptr) << "a destroyed session unregisters itself";
  EXPECT_EQ(props.count, 2) << "only the two balance writes emit";
  // 1500 + 50 - 200. The prop grants touch neither balance.
  EXPECT_EQ(assets.MoneyCoin(), 1350);
  EXPECT_EQ(assets.GemCoin(), 500);
}

TEST_F(CurrencyTest, FailedStoreWriteGainsNothing) {
  // Written while the store is still open; taking the store away must come after this.
  assets.SetMoneyCoin(100);
  Tally session(assets);
  PropCounter props;
  support::LogCapture errors(log::kError);
  Engine().prefs = nullptr;
  assets.AddPropCountEvent(AssetType::MoneyCoin, 30, "Test");
  // A spend of 0 succeeds when there is a store, so this refusal comes from the failed write and
  // not from the balance.
  EXPECT_FALSE(assets.MinusPropCountEvent(AssetType::MoneyCoin, 0, "Test"));
  EXPECT_EQ(props.count, 0);
  EXPECT_TRUE(session.gained.empty());
  EXPECT_TRUE(session.spent.empty());
}

TEST_F(CurrencyTest, SceneNameFollowsTheScreensThatExist) {
  EXPECT_EQ(assets.SceneName(), "Quiz");
  {
    Tally session(assets);
    // A home screen wins over a running session, a session wins over nothing, and "Quiz" is what
    // remains. The steps pass through all four combinations of the two.
    EXPECT_EQ(assets.SceneName(), "Game");
    assets.SetHomeScreenExists(true);
    EXPECT_EQ(assets.SceneName(), "Home");
  }
  EXPECT_EQ(assets.SceneName(), "Home");
  assets.SetHomeScreenExists(false);
  EXPECT_EQ(assets.SceneName(), "Quiz");
}

TEST_F(CurrencyTest, VideoAmountsComeFromTheLoadedConstants) {
  // With no constants loaded, both amounts read 0 instead of failing.
  EXPECT_EQ(assets.VideoGetCoin(), 0);
  EXPECT_EQ(assets.VideoGetGem(), 0);
  auto constants = std::make_shared<GameDefaultAsset>();
  constants->VideoGetCoin = 120;
  constants->VideoGetGem = 4;
  assets.CurrentGameDefaultAsset = constants;
  EXPECT_EQ(assets.VideoGetCoin(), 120);
  EXPECT_EQ(assets.VideoGetGem(), 4);
}

}  // namespace
}  // namespace wp::test
