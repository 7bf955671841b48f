#pragma once
// The base of the two star popups (RatePop after the prompts, RateGamePopup from the settings):
// five stars, all lit when it opens; four or more stars open the store page, fewer open a
// feedback e-mail to the popup's support address and keep the popup open. Both share the layout
// "RatePop".
//
// Keys: Enter is the rate button, Escape the close button.
#include "ui/BasePopup.h"

#include <string>
#include <vector>

namespace wp {

class StarRatePopup : public BasePopup {
 public:
  static constexpr int kStars = 5;
  static constexpr int kStoreStars = 4;  // this many stars or more go to the store

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { OnCloseButton(); }
  void OnEnterKey() override { OnRateButton(); }

  int StarCount() const { return m_starCount; }
  // Star i shows lit (else dark).
  bool StarLit(int i) const;

  Observer<Node> TitleText, ReviewText, RateButtonText;
  std::vector<Observer<Node>> StarObjects;

 protected:
  virtual void OnStarButton(int index) = 0;  // 0-based
  virtual void OnRateButton() = 0;
  virtual void OnCloseButton() = 0;
  // Hides the stars, sets the texts, lights all five.
  void ResetPanel();
  // Lights the first `count` stars and darkens the rest.
  void LightStars(int count);
  // The store page, or the feedback e-mail to `address` when fewer than four stars are chosen;
  // true when the store page was asked for.
  bool RateWith(const std::string& address);

 private:
  int m_starCount = kStars;
};

}  // namespace wp
