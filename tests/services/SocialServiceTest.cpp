// The social layer's app events.
#include "services/SocialService.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

// Checks that app events are refused before initialisation, without a name or with array
// parameters, while null parameters are stored as an empty object.
TEST(SocialServiceTest, AppEventsAreRecordedOnlyOnceInitialisedAndStayBounded) {
  SocialService social;
  EXPECT_FALSE(social.LogAppEvent("level_start", {{"level", 1}}));
  social.SetInitializedForTesting(true);
  EXPECT_FALSE(social.LogAppEvent("", {}));
  EXPECT_FALSE(social.LogAppEvent("level_start", nlohmann::json::array()));
  EXPECT_TRUE(social.LogAppEvent("level_start", nullptr));
  ASSERT_EQ(social.AppEvents().size(), 1u);
  EXPECT_EQ(social.AppEvents()[0].parameters, nlohmann::json::object());

  for (std::size_t i = 0; i < SocialService::kMaxKeptAppEvents + 5; ++i) social.LogAppEvent("e", {{"i", i}});
  ASSERT_EQ(social.AppEvents().size(), SocialService::kMaxKeptAppEvents);
  // The last i logged is the limit plus 4, so a full list still takes the newest event.
  EXPECT_EQ(social.AppEvents().back().parameters["i"], SocialService::kMaxKeptAppEvents + 4);
}

}  // namespace
}  // namespace wp
