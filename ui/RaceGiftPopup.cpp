/*
 * Settles the finished race and shows its outcome in one of two modules, chosen by whether any
 * gems were won. ShowRaceGiftPopupEvent does the settling: it ends the race, works out the place
 * and credits the gems before anything is shown. The buttons therefore only present the result,
 * run the stored follow-up and close the popup. Collecting waits for the flying gems before it
 * refreshes the balance, while OK hides the popup directly.
 */
#include "ui/RaceGiftPopup.h"

#include "engine/Log.h"
#include "engine/Tween.h"
#include "frame/EventListener.h"
#include "locale/NumberText.h"
#include "state/AssetController.h"
#include "ui/GameHeadController.h"
#include "ui/SceneController.h"
#include "ui/UiSound.h"

#include <algorithm>

namespace wp {
namespace {

constexpr const char* kTag = "RaceGiftPopup";

// Keeps the sprite name within trophy_1 to trophy_5 whatever place is passed: 0 gives trophy_1 and
// 7 gives trophy_5.
std::string Trophy(int place) { return "trophy_" + std::to_string(std::clamp(place, 1, 5)); }

// The header of the screen shown now.
GameHeadController* ScreenHeader() {
  // The home screen is preferred when both exist. Only direct children of the screen's root are
  // searched, so a header nested deeper would not be found.
  SceneController* screen = SceneController::HomeScene();
  if (!screen) screen = SceneController::GameScene();
  if (!screen) return nullptr;
  const Node& root = screen->GetNode();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    if (auto* head = root.Child(i)->GetBehaviour<GameHeadController>()) return head;
  }
  return nullptr;
}

}  // namespace

bool RaceGiftPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  GemBalanceText = BindLabel(bind, "BackImage/GemBalance/Text");
  TitleGroup = bind.Find("BackImage/TitleGroup");
  TitleText = BindLabel(bind, "BackImage/TitleGroup/Ribbon/Title");
  RewardModule = bind.Find("BackImage/RewardModule");
  RewardTrophy = bind.Find("BackImage/RewardModule/Trophy");
  RewardGroupTips = bind.Find("BackImage/RewardModule/TipsGroup");
  RewardTips = BindLabel(bind, "BackImage/RewardModule/TipsGroup/Tips");
  RewardAmount = BindLabel(bind, "BackImage/RewardModule/TipsGroup/Amount/Text");
  RewardGem = bind.Find("BackImage/RewardModule/TipsGroup/Amount/Gem");
  RewardButtons = bind.Find("BackImage/RewardModule/ButtonGroup");
  CollectText = BindLabel(bind, "BackImage/RewardModule/ButtonGroup/CollectButton/Text");
  OverModule = bind.Find("BackImage/OverModule");
  OverTrophy = bind.Find("BackImage/OverModule/Trophy");
  OverGroupTips = bind.Find("BackImage/OverModule/TipsGroup");
  OverTips = BindLabel(bind, "BackImage/OverModule/TipsGroup/Tips");
  OverButtons = bind.Find("BackImage/OverModule/ButtonGroup");
  OKText = BindLabel(bind, "BackImage/OverModule/ButtonGroup/OKButton/Text");
  // The results are dropped on purpose: asking for the images here lets the binder record a
  // missing one, and ShowRaceGiftPopupEvent later uses both without a null check.
  bind.Get<Image>("BackImage/RewardModule/Trophy");
  bind.Get<Image>("BackImage/OverModule/Trophy");
  if (Button* b = bind.Get<Button>("BackImage/RewardModule/ButtonGroup/CollectButton")) {
    b->onClick = {this, [this] { OnClickCollect(); }};
  }
  if (Button* b = bind.Get<Button>("BackImage/OverModule/ButtonGroup/OKButton")) {
    b->onClick = {this, [this] { ButtonOKClickEvent(); }};
  }
  return bind.Ok();
}

void RaceGiftPopup::ShowRaceGiftPopupEvent(std::function<void()> nextEvent) {
  m_nextEvent = std::move(nextEvent);
  ResetClick();
  // FadeOut lowers this opacity, so a popup reopened during or after a fade must be made opaque
  // again.
  if (Node* root = PopupCanvasGroup.Get()) root->SetOpacity(1);
  AssetController* assets = AssetController::Instance();
  // Fifth place without gems is the starting assumption; it stands when the time has run out or
  // there is no AssetController.
  m_place = 5;
  m_gems = 0;
  if (assets) {
    int remaining = 0;
    // The remaining time is read before GameRaceOverEvent ends the race, because it decides below
    // whether the standings count.
    assets->GetIsPlayingRace(remaining);
    assets->GameRaceOverEvent();
    if (remaining != 0) {
      int index = 0;
      assets->GetRacePlayersInfo(index);
      // Turns the zero-based row into a place: index 0 is place 1, index 4 is place 5, and
      // anything beyond stays 5.
      m_place = std::min(index + 1, 5);
    }
    // The label is set before the gems are added, so it shows the old balance until the collected
    // gems arrive. With 200 gems and a first place paying 150, it reads 200 now and 350 after
    // collecting.
    SetLabel(GemBalanceText, FormatNumber(assets->GemCoin()));
    m_gems = Race::RewardGems(m_place);
    if (m_gems > 0) assets->AddPropCountEvent(AssetType::MoneyGem, m_gems, "RaceReward");
  } else {
    log::Error(kTag, "Opened without an AssetController: no race to settle.");
  }
  log::Info(kTag, "Race over: place {}, {} gems.", m_place, m_gems);

  const bool won = m_gems > 0;
  SetLabel(TitleText, GetLocaleTextForKey("RaceOfStars"));
  RewardModule->SetActive(won);
  OverModule->SetActive(!won);
  if (won) {
    RewardTrophy->Get<Image>()->sprite = Trophy(m_place);
    SetLabel(RewardTips, GetLocaleTextForKey(m_place == 1 ? "WinFirst" : "WinReward"));
    SetLabel(RewardAmount, "+" + FormatNumber(m_gems));
    SetLabel(CollectText, GetLocaleTextForKey("Get"));
    PlayGroups({TitleGroup.Get(), RewardGroupTips.Get(), RewardButtons.Get()});
  } else {
    OverTrophy->Get<Image>()->sprite = Trophy(m_place);
    SetLabel(OverTips, GetLocaleTextForKey("NotWin"));
    SetLabel(OKText, GetLocaleTextForKey("OK"));
    PlayGroups({TitleGroup.Get(), OverGroupTips.Get(), OverButtons.Get()});
  }
  ShowPopupEvent(nullptr);
}

// Each group starts 100 lower and transparent, and slides up while it fades in, in turn.
void RaceGiftPopup::PlayGroups(std::initializer_list<Node*> groups) {
  // An earlier run must be ended first, or two sequences would move the same groups.
  if (m_groups) m_groups->Kill(true);
  m_groups = Sequence::Create(Ref());
  m_groups->AppendInterval(0.125);  // the panel appears
  for (Node* group : groups) {
    // The current y is taken as the resting position, so a group should be at rest here. At y 40
    // it jumps to 140 and slides back to 40. Join runs the fade alongside the slide, so three
    // groups take 0.125 + 3 × 0.3 = 1.025 s.
    const float y = group->Position().y;
    group->SetPosition(group->Position().x, y + kSlideDistance);
    group->SetOpacity(0);
    m_groups->Append(Tween::LocalMoveY(*group, y, kSlideSeconds));
    m_groups->Join(Tween::Fade(*group, 1, kSlideSeconds));
  }
}

void RaceGiftPopup::OnClickCollect() {
  if (!TakeClick()) return;
  PlayUiSound(CustomAudioType::GoldLevelFlyCoin);
  // The gems land later, when the popup may already be gone; the observer lets the callback notice
  // that and do nothing.
  Observer<RaceGiftPopup> self(this);
  auto arrived = [self] {
    if (!self) return;
    if (AssetController* assets = AssetController::Instance()) {
      SetLabel(self->GemBalanceText, FormatNumber(assets->GemCoin()));
    }
    EventListener::Instance().Emit(EnumEvent::Prop);
    // Moving the follow-up out before calling it leaves nothing of it in use by the popup, even if
    // it opens this popup again with a new one.
    if (auto next = std::move(self->m_nextEvent)) next();
    self->FadeOut();
  };
  Node* gem = RewardGem.Get();
  GameHeadController* head = ScreenHeader();
  // Without a header or a gem node there is nothing to animate, so the arrival steps run at once
  // and the follow-up is not lost.
  if (!head || !gem) {
    arrived();
    return;
  }
  head->AddGemFlyEvent(gem->ToWorld({gem->Size().x / 2, gem->Size().y / 2}), arrived);
}

void RaceGiftPopup::ButtonOKClickEvent() {
  if (!TakeClick()) return;
  HidePopupEvent(std::move(m_nextEvent));
}

void RaceGiftPopup::OnEnterKey() {
  // The visible module tells which button Enter stands for, matching the choice made on opening.
  if (RewardModule->Active())
    OnClickCollect();
  else
    ButtonOKClickEvent();
}

void RaceGiftPopup::FadeOut() {
  Node* root = PopupCanvasGroup.Get();
  if (!root) {
    GetNode().SetActive(false);
    return;
  }
  Observer<Node> node(root);
  Sequence::Create(Ref(), {Tween::Fade(*root, 0, kFadeOutSeconds), [node] {
                             if (!node) return;
                             node->SetActive(false);
                             // Opacity is restored only after the node is inactive, so the popup
                             // does not flash back into view.
                             node->SetOpacity(1);
                           }});
}

}  // namespace wp
