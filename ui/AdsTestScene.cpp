/*
 * Builds a screen for trying rewarded, interstitial and banner ads by hand and shows what came of
 * each request. Awake creates the nodes in code and ties each button to a method that goes through
 * AssetController. Those methods and their ad callbacks report through SetResult, which stores a
 * line of text and redraws. Refresh also runs from the loop while the controller is enabled, so
 * the readiness flags stay current. It finds its labels by node name, so the names given in Awake
 * and those looked up there must agree.
 */
#include "ui/AdsTestScene.h"

#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/SceneManager.h"
#include "services/BridgeController.h"
#include "state/AssetController.h"

namespace wp {
namespace {

constexpr std::string_view kTag = "AdsTestScene";
constexpr float kW = 720;

const Color kInk{0x1F, 0x23, 0x40, 0xFF};
const Color kWhite{0xFF, 0xFF, 0xFF, 0xFF};
const Color kSoft{0xB0, 0xB8, 0xE8, 0xFF};
const Color kGold{0xFF, 0xD5, 0x4F, 0xFF};

// Leaves 40 units on each side of the 720-wide screen, so a label is 640 wide. The Text is
// returned for the caller to fill; labels left empty are filled by Refresh.
Text& Label(Node& parent, const char* name, float y, float h, float size, Color color, bool bold = false) {
  Node& node = parent.AddChild(name);
  node.SetRect(40, y, kW - 80, h);
  Text& text = node.Add<Text>();
  text.fontSize = size;
  text.color = color;
  text.bold = bold;
  text.align = HAlign::Center;
  text.valign = VAlign::Middle;
  text.wrap = true;
  return text;
}

// With 110 units on each side the button is 500 wide, and its label child covers the same area so
// that the text centres on the sprite. The Button is returned so the caller can set onClick.
Button& AddButton(Node& parent, const char* name, const char* label, const char* sprite, Color ink, float y) {
  Node& node = parent.AddChild(name);
  node.SetRect(110, y, kW - 220, 110);
  node.Add<Image>().sprite = sprite;
  Node& text = node.AddChild("Label");
  text.SetRect(0, 0, kW - 220, 110);
  Text& t = text.Add<Text>();
  t.text = label;
  t.fontSize = 36;
  t.bold = true;
  t.color = ink;
  t.align = HAlign::Center;
  t.valign = VAlign::Middle;
  return node.Add<Button>();
}

}  // namespace

void AdsTestController::Awake() {
  Node& root = GetNode();
  root.SetSize(kW, 1280);
  Image& background = root.Add<Image>();
  background.sprite = "stage";
  Label(root, "Title", 90, 80, 52, kWhite, true).text = "Test ads";
  Label(root, "Subtitle", 170, 60, 26, kSoft).text = "Local ad network · nothing here is real";
  Label(root, "Status", 250, 100, 28, kSoft);
  AddButton(root, "Rewarded", "Rewarded video", "button_primary", kInk, 400).onClick = {this,
                                                                                        [this] { ShowRewarded(); }};
  AddButton(root, "Interstitial", "Interstitial", "button_secondary", kWhite, 540).onClick = {
      this, [this] { ShowInterstitial(); }};
  AddButton(root, "Banner", "Banner on / off", "button_secondary", kWhite, 680).onClick = {this,
                                                                                           [this] { ToggleBanner(); }};
  Label(root, "Result", 830, 160, 32, kGold, true);
  Label(root, "Rewards", 1000, 60, 28, kSoft);
  // Fills the Status, Result and Rewards labels at once, without waiting for the first loop
  // update.
  Refresh();
}

// Without a running Loop the screen still works, but it then redraws only when a result is set.
void AdsTestController::OnEnable() {
  if (Loop* loop = Loop::Current()) m_update = loop->AddUpdate(Ref(), [this](double) { Refresh(); });
}

void AdsTestController::OnDisable() {
  if (Loop* loop = Loop::Current()) loop->Cancel(m_update);
}

void AdsTestController::SetResult(std::string text) {
  // Logged before the move, which leaves text without a dependable value.
  log::Info(kTag, "{}", text);
  m_result = std::move(text);
  Refresh();
}

void AdsTestController::ShowRewarded() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return SetResult("No game state: nothing to show ads from.");
  const bool shown = assets->ShowRewardVideoAds(
      RewardVideoType::FreeCoin,
      [this] {
        ++m_rewards;
        SetResult("Rewarded: watched to the end, reward granted.");
      },
      [this] { SetResult("Rewarded: closed before the end, no reward."); });
  // Stands until a later callback replaces it with the outcome. The reward count changes only in
  // the first callback, when the video was watched to the end.
  SetResult(shown ? "Rewarded: showing..." : "Rewarded: no video is ready.");
}

void AdsTestController::ShowInterstitial() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return SetResult("No game state: nothing to show ads from.");
  // As every caller does: clear the flag first and in both handlers.
  assets->SetGameIsPlayVideo(0);
  // Builds a callback that ends with the given text. Only the pointer is captured, so the text
  // must outlive the ad, as the string literals below do. The controller is looked up again when
  // the callback runs, since it may be gone by then.
  auto done = [this](const char* text) {
    return [this, text] {
      if (AssetController* a = AssetController::Instance()) a->SetGameIsPlayVideo(0);
      SetResult(text);
    };
  };
  const bool shown =
      assets->ShowInterstitialAds(done("Interstitial: closed."), done("Interstitial: failed to display."), "AdsTest");
  // When no ad was shown the flag is cleared here, without counting on either callback to run.
  if (!shown) assets->SetGameIsPlayVideo(0);
  SetResult(shown ? "Interstitial: showing..." : "Interstitial: none shown (below level 4, or none is ready).");
}

void AdsTestController::ToggleBanner() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return SetResult("No game state: nothing to show ads from.");
  // Flipped only after the null check, so a press without game state changes nothing. It records
  // what was last asked for, not whether a banner appeared.
  m_banner = !m_banner;
  if (m_banner) {
    assets->ShowBannerAds();
  } else {
    assets->HideBannerAds();
  }
  SetResult(m_banner ? "Banner: asked to show." : "Banner: hidden.");
}

// Copes with a missing label node by skipping it, and with missing game state by showing level 0.
void AdsTestController::Refresh() {
  Node& root = GetNode();
  BridgeController& bridge = BridgeController::Instance();
  auto yes = [](bool b) { return b ? "yes" : "no"; };
  const AssetController* assets = AssetController::Instance();
  if (Node* status = root.FindChild("Status")) {
    status->Get<Text>()->text = std::string("Ads started: ") + yes(bridge.IsAdsInitialized()) + " · level " +
                                std::to_string(assets ? assets->GameGradeNumber() : 0) +
                                "\nRewarded ready: " + yes(bridge.IsRewardedAvailable()) +
                                " · Interstitial ready: " + yes(bridge.IsInterstitialReady());
  }
  if (Node* result = root.FindChild("Result")) result->Get<Text>()->text = m_result;
  if (Node* rewards = root.FindChild("Rewards")) {
    rewards->Get<Text>()->text = "Rewards granted here: " + std::to_string(m_rewards);
  }
}

// Ties the scene name to a builder that only adds the controller to the root; the nodes come from
// its Awake.
bool RegisterAdsTestScene(SceneManager& scenes) {
  return scenes.Register(kAdsTestScene, [](Node& root) {
    root.AddBehaviour<AdsTestController>();
    return true;
  });
}

}  // namespace wp
