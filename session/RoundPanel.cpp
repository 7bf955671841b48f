/*
 * Runs the title banner that leads into a round and then hands over to the game screen.
 * PlayAnimator picks the pictures from the stored round, animates the title for 1.5 seconds, and
 * in its last step clears the per-question lists, has GameController build the round and hides the
 * panel. When there is no level to play it skips all that and shows the all-levels card.
 */
#include "session/RoundPanel.h"

#include "engine/Layout.h"
#include "engine/Tween.h"
#include "locale/LocalizationController.h"
#include "locale/NumberText.h"
#include "quiz/LevelRules.h"
#include "session/GameController.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"

namespace wp {

// Returns the binder's verdict on the whole layout, but Awake ignores it, so PlayAnimator checks
// the title node again.
bool RoundPanel::Bind() {
  Binder bind(GetNode(), "GameScene");
  _Round = bind.Find("Round");
  _LogoRound = bind.Find("LogoRound");
  _Double = bind.Find("Double");
  bind.Get<Image>("Round");
  bind.Get<Image>("LogoRound");
  bind.Get<Image>("Double");
  return bind.Ok();
}

bool RoundPanel::IsPlaying() const { return m_seq && m_seq->IsPlaying(); }

// Only ever deactivates the panel's node, never activates it.
void RoundPanel::PlayAnimator(bool isClear) {
  AssetController* assets = AssetController::Instance();
  GameController* game = GameController::Instance.Get();
  // With nothing left to play the banner does not run: the screen shows its card instead.
  if (assets && !assets->GetCurrentLevelInfo()) {
    GetNode().SetActive(false);
    if (game) game->ShowAllLevelsCard();
    return;
  }
  Node* title = _Round.Get();
  if (!title) return;
  // The previous run is stopped before the scale is reset, so two sequences do not drive the same
  // title.
  if (m_seq) m_seq->Kill();
  title->SetScale(0);

  const int round = assets ? assets->Round() : 0;
  const bool first = isClear || round == 0;
  // Rounds count from 0: round 1 shows badge_round_2, and a stored 5 is clamped to badge_round_3.
  // A new level shows the first badge whatever the store says.
  const std::size_t picture = first ? 0 : static_cast<std::size_t>(std::clamp(round, 0, 2));
  SetSprite(_Round, _RoundSprite[picture]);
  // Round 0 and a freshly cleared level both count as a level start; later rounds of the same
  // level do not report one.
  if (first && game) game->TrackEventWhenLevelStart();

  if (auto logo = LocalizationController::GetLoacalImageForType(LanguageImageType::RoundLogo))
    SetSprite(_LogoRound, *logo);
  // A new level is never played at double points, whatever round the store still holds.
  const bool doubled = !isClear && IsDoubledRound(round);
  SetActive(_Double, doubled);
  if (doubled) {
    if (auto points = LocalizationController::GetLoacalImageForType(LanguageImageType::Points))
      SetSprite(_Double, *points);
  }

  m_seq = Sequence::Create(Ref(), {
                                      Tween::Scale(*title, 1.1f, 0.5),
                                      Tween::Scale(*title, 1.0f, 0.5),
                                      Sequence::Interval{0.5},
                                      [this, isClear] {
                                        if (AssetController* a = AssetController::Instance()) {
                                          // Both lists are emptied before the game screen builds
                                          // the round, so it does not see the finished question's
                                          // entries.
                                          a->ResetCurrentScores();
                                          a->ResetCurrentAnswer();
                                          // Looked up again because the level was last checked
                                          // before the animation began.
                                          if (a->GetCurrentLevelInfo()) {
                                            if (GameController* g = GameController::Instance.Get())
                                              g->InitGameInfoAndShow(isClear);
                                          }
                                        }
                                        GetNode().SetActive(false);
                                      },
                                  });
}

void RoundItem::RefeshGrade(int num) {
  if (Text* text = GetNode().Get<Text>()) text->text = FormatNumber(num);
}

}  // namespace wp
