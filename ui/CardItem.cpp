/*
 * Runs one card through a round: ResetCard lays it face down, a tap only announces its index, Turn
 * flips it with a given multiplier, and Claim announces that multiplier. The flag m_turned ties
 * these together, since it blocks further taps and permits the claim. Build must have succeeded
 * first, because ResetCard and Turn use the bound nodes unchecked.
 */
#include "ui/CardItem.h"

#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "frame/EventListener.h"
#include "ui/UiSound.h"

#include <string>

namespace wp {

bool CardItem::Build(Binder& bind, int index) {
  m_index = index;
  m_back = bind.Find("Back");
  m_face = bind.Find("Face");
  Text* text = bind.Get<Text>("Face/Multiplier");
  m_multiplierText = text ? &text->GetNode() : nullptr;
  Button* button = bind.Get<Button>("");
  if (button) button->onClick = {this, [this] { OnClickCard(); }};
  return m_back && m_face && m_multiplierText && button;
}

void CardItem::ResetCard() {
  // Killed first, or the rest of a running flip would swap the sides again after the reset. It may
  // stop half squeezed or dimmed, hence the scale and opacity below.
  if (m_flip) m_flip->Kill();
  m_flip.reset();
  m_turned = false;
  m_multiplier = 1;
  GetNode().SetScale(1);
  GetNode().SetOpacity(1);
  m_back->SetActive(true);
  m_face->SetActive(false);
  SetTappable(true);
}

void CardItem::SetTappable(bool tappable) {
  if (Button* button = GetNode().Get<Button>()) button->interactable = tappable;
}

// Changes the label only: a card turned at 2 and then shown as "x4" still claims 2.
void CardItem::ShowMultiplier(int multiplier) {
  if (Text* t = m_multiplierText ? m_multiplierText->Get<Text>() : nullptr) t->text = "x" + std::to_string(multiplier);
}

void CardItem::Turn(int multiplier, bool picked, double delay) {
  // Set before the delay and the flip, so taps are ignored and Claim works from this moment on.
  m_turned = true;
  m_multiplier = multiplier;
  m_multiplierText->Get<Text>()->text = "x" + std::to_string(multiplier);
  if (Image* face = m_face->Get<Image>())
    face->color = picked ? Color{0xFF, 0xD5, 0x4F, 255} : Color{0xE8, 0xEA, 0xF6, 255};

  // Flip: squeeze to an edge, swap sides, open out again.
  Node& card = GetNode();
  Observer<Node> back(m_back.Get()), face(m_face.Get());
  const float opacity = picked ? 1.0f : 0.7f;
  if (m_flip) m_flip->Kill();
  // With a delay of 0.5 s the sound plays at 0.5, the sides swap at 0.65 while the card has no
  // width, and it is open again at 0.8, fading to its final opacity as it widens.
  m_flip = Sequence::Create(
      Ref(), {
                 Sequence::Interval{delay},
                 [] { PlayUiSound(CustomAudioType::RightFlip); },
                 Tween::Scale(card, Vec2{0, 1}, kTurnSeconds / 2)->SetEase(Ease::InQuad),
                 [back, face] {
                   if (back) back->SetActive(false);
                   if (face) face->SetActive(true);
                 },
                 {Tween::Scale(card, Vec2{1, 1}, kTurnSeconds / 2), Tween::Fade(card, opacity, kTurnSeconds / 2)},
             });
}

void CardItem::OnClickCard() {
  // Looks at m_turned alone; SetTappable acts on the Button and does not stop a direct call.
  if (m_turned) return;
  PlayUiSound(CustomAudioType::Tap);
  EventListener::Instance().Emit(EnumEvent::CardItemSelect, m_index);
}

bool CardItem::Claim() const {
  if (!m_turned) return false;
  EventListener::Instance().Emit(EnumEvent::CardItemClaim, m_multiplier);
  return true;
}

}  // namespace wp
