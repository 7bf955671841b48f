#pragma once

namespace wp {

// Localized picture slots, an index into a language's sprite list.
enum class LanguageImageType : int {
  GameLogo = 0,
  Faith = 1,
  SpecialOfferTag = 2,
  CardAngel = 3,
  GameFinish = 4,
  TurnTable = 5,
  LoginTitle = 6,
  LoginSurprise = 7,
  PropFree = 8,
  Get = 9,
  OK = 10,
  Level = 11,
  Area = 12,
  NewArea = 13,
  AreaView = 14,
  Areas = 15,
  ShopMore = 16,
  Free = 17,
  LevelComplete = 18,
  RoundLogo = 19,
  Points = 20,
};

}  // namespace wp
