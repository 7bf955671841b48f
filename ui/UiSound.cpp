/*
 * Plays an effect through the audio controller when one exists, and otherwise hands the effect's
 * name to the engine's sink as a clip name. The name table therefore serves both as the text for a
 * type and as the fallback's clip lookup.
 */
#include "ui/UiSound.h"

#include "audio/AudioController.h"
#include "engine/AudioSink.h"
#include "engine/Engine.h"

#include <iterator>

namespace wp {

// The enumerator's value is the index into this table, so the order here has to follow the
// enumeration; inserting a name in the middle shifts every later one. The spellings reach the sink
// unchanged, so editing one also changes which clip is requested. The views point at string
// literals and stay valid after the call.
std::string_view CustomAudioName(CustomAudioType type) {
  static constexpr std::string_view kNames[] = {"Tap",
                                                "CoinAdd",
                                                "AnswerWrong",
                                                "RightFlip",
                                                "WordRight",
                                                "WordWrong",
                                                "QuestionSwitch",
                                                "InputDelete",
                                                "InputLetter",
                                                "LetterHintShow",
                                                "LetterHintFly",
                                                "LetterHintDown",
                                                "LetterTap",
                                                "PropTap",
                                                "PropLock",
                                                "PropUnlock",
                                                "PropTips",
                                                "PropAppear",
                                                "PropCollect",
                                                "PropFly",
                                                "ShowNewProp",
                                                "NewPropOther",
                                                "PropChooseTap",
                                                "PropClearTap",
                                                "PropRandomTap",
                                                "PropBulbTap",
                                                "Fireworks",
                                                "PopupGameFinish",
                                                "GradeSliderAdd",
                                                "GiftBoxOpen",
                                                "Turntable",
                                                "TurntableSpecial",
                                                "TaleOpen",
                                                "TalePopup",
                                                "TaleUnlcok",
                                                "GoldLevelFlyCoin",
                                                "Check",
                                                "Star"};
  // An enum can hold a value without an enumerator, so the index is checked at both ends. With 38
  // names, 0 gives "Tap", 37 gives "Star", and 38 or -1 gives an empty view.
  const int i = static_cast<int>(type);
  return (i >= 0 && i < static_cast<int>(std::size(kNames))) ? kNames[i] : std::string_view();
}

void PlayUiSound(CustomAudioType type) {
  // Returns once the controller has been asked, whether or not it made a sound. Falling through
  // would let the sink play an effect that the player's sound switch had silenced.
  if (AudioController* audio = AudioController::Instance()) {
    audio->PlaySound(type);
    return;
  }
  std::string_view name = CustomAudioName(type);
  // An empty name marks a value outside the table, so no clip is requested for it.
  if (Engine().audio && !name.empty()) Engine().audio->PlayClip(name);
}

}  // namespace wp
