#pragma once
// Shared pieces of the reward and offer tests: a home screen, videos watched (or left early) on
// the local ad network, a way to have no video at all, and the analytics read back by reason.
#include "UiFixture.h"

#include <string>
#include <string_view>
#include <vector>

namespace wp::uitest {

class RewardTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    m_assets->GetGameDefaultAsset();  // the video amounts come from the loaded constants
  }

  // The rewarded video on screen, watched to its end (or closed early), then a frame for the
  // callbacks; afterwards the unit loads its next video.
  void WatchVideo(bool toTheEnd = true) {
    ASSERT_TRUE(Ads().IsShowingAd());
    m_loop.Advance(toTheEnd ? Ads().GetSettings().adLength + 0.2 : 0.3);
    Ads().CloseAd();
    m_loop.Advance(0.2);
  }
  // From now on no video can be shown.
  void NoVideos() {
    LocalAdNetwork::Settings empty = Ads().GetSettings();
    empty.fillRate = 0;
    Ads().SetSettings(empty);
    Ads().Reset();
  }
  // Currency events ("coin_get" and the like) sent with this change reason.
  std::vector<nlohmann::json> ChangeEvents(std::string_view name, std::string_view reason) const {
    std::vector<nlohmann::json> found;
    for (auto& e : Events(name)) {
      if (e.value("change_reason", "?") == reason) found.push_back(e);
    }
    return found;
  }
  int PopShows(std::string_view popType) const {
    int n = 0;
    for (auto& e : Events("pop_show")) n += e.value("pop_type", "?") == popType;
    return n;
  }
  static std::string TextOf(const Node* node) {
    const Text* text = node ? node->Get<Text>() : nullptr;
    return text ? text->text : std::string("<no text>");
  }
  static void Click(Node* node) {
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->ActiveInHierarchy()) << node->Path() << " is not shown";
    node->Get<Button>()->Click();
  }
};

}  // namespace wp::uitest
