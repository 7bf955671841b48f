/*
 * Drives one answer row through a round: OnInit clears it, OnRefesh puts an answer under the cover
 * and OnAnswer uncovers it. Cover switches between cover and face so that one of them shows. The
 * video offer lies inside the cover and is counted in the game screen's VideoAnsNumber, raised by
 * ShowAds and lowered by WithdrawOffer. Bind has to run first, since the other methods use the
 * nodes and colours it stores.
 */
#include "session/AnswerNodeItem.h"

#include "engine/Layout.h"
#include "engine/Tween.h"
#include "locale/NumberText.h"
#include "quiz/TextCase.h"
#include "session/GameController.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "ui/UiSound.h"

#include <string>

namespace wp {

bool AnswerNodeItem::Bind() {
  Binder bind(GetNode(), "GameScene");
  _Mask = bind.Find("Mask");
  _MaskNode = bind.Find("Mask/MaskNode");
  _Ads = bind.Find("Mask/Ads");
  _AnswerNode = bind.Find("AnswerNode");
  _Answer = bind.Find("AnswerNode/Answer");
  _Grade = bind.Find("AnswerNode/Grade");
  _Index = bind.Find("Index");
  _Effect = bind.Find("Effect");
  bind.Get<Text>("AnswerNode/Answer");
  bind.Get<Text>("AnswerNode/Grade");
  bind.Get<Text>("Index");
  if (Button* ads = bind.Get<Button>("Mask/Ads")) ads->onClick = {this, [this] { OnClickToWathcVideo(); }};
  _Ani.clear();
  if (_AnswerNode) _Ani.push_back(_AnswerNode);
  m_offerText = GetNode().Find("Mask/Ads/Text");  // presentation only: may be missing
  // The layout's own colours are kept as the normal ones, so Bind belongs before any
  // ShowMissed(true); run on a muted row, it would store the muted colours.
  if (const Image* face = _AnswerNode ? _AnswerNode->Get<Image>() : nullptr) m_faceColor = face->color;
  if (const Text* answer = _Answer ? _Answer->Get<Text>() : nullptr) m_inkColor = answer->color;
  return bind.Ok();
}

// --- round life

void AnswerNodeItem::OnInit(int index, bool isShowMask) {
  SetText(_Index, std::to_string(index));
  SetText(_Answer, "");
  SetText(_Grade, "");
  hasItem_ = false;
  _IsRight = false;
  // With no action and no item, a tap on an offer in a freshly cleared row only withdraws the
  // offer.
  _Call = nullptr;
  if (_Ads) _Ads->SetActive(false);
  if (_MaskNode) _MaskNode->SetActive(true);
  ShowMissed(false);
  Cover(isShowMask);
}

void AnswerNodeItem::OnRefesh(const AnswerItem& answer, double time, std::function<void(const AnswerItem&)> action) {
  item = answer;
  hasItem_ = true;
  _Call = std::move(action);
  // The ShowMissed(false) below restores the colours but not the text, so the points written here
  // stay.
  ShowPoints(answer.Score);
  SetText(_Answer, "");
  ShowMissed(false);
  _IsRight = false;
  if (_Ads) _Ads->SetActive(false);
  Cover(true);
  if (_MaskNode) {
    _MaskNode->SetActive(true);
    // A growth still running from the last refresh would work against the new one on the same
    // scale.
    if (maskGrow_) maskGrow_->Kill();
    _MaskNode->SetScale(0);
    maskGrow_ = Tween::Scale(*_MaskNode, 1, time);
  }
}

void AnswerNodeItem::OnAnswer(const std::string& text) {
  // Upper-casing depends on the language; without an AssetController the English rules are used.
  AssetController* assets = AssetController::Instance();
  SetText(_Answer, ToUpper(text, assets ? assets->CurrentLanguageType() : LanguageType::English));
  // An offer still open is taken back, so a row that has been answered no longer counts in
  // VideoAnsNumber.
  if (IsOfferingVideo()) WithdrawOffer();
  Cover(false);
  _IsRight = true;
  PlayUiSound(CustomAudioType::RightFlip);
}

void AnswerNodeItem::ShowPoints(int points) { SetText(_Grade, FormatNumber(points)); }

void AnswerNodeItem::ShowMissed(bool missed) {
  m_missed = missed;
  if (Node* face = _AnswerNode.Get()) {
    if (Image* image = face->Get<Image>()) image->color = missed ? kMissedFace : m_faceColor;
  }
  for (Node* label : {_Answer.Get(), _Grade.Get()}) {
    if (Text* t = label ? label->Get<Text>() : nullptr) t->color = missed ? kMissedInk : m_inkColor;
  }
  if (missed) SetText(_Grade, "–");  // uncovered, but it counted nothing
}

void AnswerNodeItem::Cover(bool covered) {
  if (_Mask) _Mask->SetActive(covered);
  if (_AnswerNode) {
    _AnswerNode->SetActive(!covered);
    // PlayAnimation squashes the face to a height of 0.05, so the scale is put back for a face
    // that was left partway.
    _AnswerNode->SetScale(1);
  }
}

// --- video offer

void AnswerNodeItem::ShowAds() {
  // Call this once per offer: each call adds one, while withdrawing takes away one however often
  // the row was counted.
  if (GameController* game = GameController::Instance.Get()) ++game->VideoAnsNumber;
  if (_Ads) _Ads->SetActive(true);
  if (_MaskNode) _MaskNode->SetActive(false);
  SetText(m_offerText, SessionText("WatchToReveal", "Watch to reveal"));
}

// The offer has no flag of its own: the active state of its node is the state. A row without that
// node never offers.
bool AnswerNodeItem::IsOfferingVideo() const { return _Ads && _Ads->Active(); }

void AnswerNodeItem::WithdrawOffer() {
  if (GameController* game = GameController::Instance.Get()) --game->VideoAnsNumber;
  if (_Ads) _Ads->SetActive(false);
  if (_MaskNode) {
    _MaskNode->SetActive(true);
    _MaskNode->SetScale(1);
  }
}

void AnswerNodeItem::OnClickToWathcVideo() {
  // A second tap finds the offer gone, so one offer runs the action at most once.
  if (!IsOfferingVideo()) return;
  // The offer is taken: the row goes back to its plain cover whatever the video's outcome, so a
  // failed video leaves no dead button and a later offer can be made.
  WithdrawOffer();
  if (_Call && hasItem_) {
    // The action may refresh or clear this row and so replace _Call; the copy keeps the running
    // function alive.
    auto call = _Call;
    call(item);
  }
}

// --- effects

void AnswerNodeItem::ShowEffect(std::function<void()> action) {
  // Without a highlight node the action still runs, at once, so a caller waiting for it can go on.
  if (!_Effect) {
    if (action) action();
    return;
  }
  if (effect_) effect_->Kill();
  Node& effect = *_Effect;
  effect.SetActive(true);
  effect.SetOpacity(0);
  // The action may destroy the node, so it is watched and checked again before being hidden.
  Observer<Node> node(&effect);
  effect_ = Sequence::Create(Ref(), {
                                        Tween::Fade(effect, 1, 1.5),
                                        Tween::Fade(effect, 0, 1.5),
                                        [node, action] {
                                          if (action) action();
                                          if (node) node->SetActive(false);
                                        },
                                    });
}

void AnswerNodeItem::PlayAnimation() {
  if (!_AnswerNode) return;
  Node& face = *_AnswerNode;
  if (flip_) flip_->Kill();
  // Only the height is squashed. It grows to 1.08 in 0.18 s and settles at 1 in another 0.1 s,
  // 0.28 s in all.
  face.SetScale(Vec2{1, 0.05f});
  flip_ = Sequence::Create(Ref(), {
                                      Tween::Scale(face, Vec2{1, 1.08f}, 0.18),
                                      Tween::Scale(face, Vec2{1, 1}, 0.1),
                                  });
}

}  // namespace wp
