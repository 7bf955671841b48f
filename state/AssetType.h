#pragma once
#include <vector>

namespace wp {

// Asset type ids; prop ids share this integer space.
enum class AssetType : int { MoneyCoin = 1001, MoneyGem = 1002 };

// One reward or cost line.
struct AwardItem {
  int ID = 0;
  int Amount = 0;
};

using AwardItemList = std::vector<AwardItem>;

}  // namespace wp
