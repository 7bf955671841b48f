/*
 * Runs an interactive showcase scene with a word typed on on-screen keys, a flying coin reward, a
 * flipping answer row, a language and avatar switch, and a scrolling grid of the sprites.
 * RegisterGallery loads the two layouts and registers a factory that instantiates the main one,
 * adds the controller and calls Bind. Bind stores the node pointers and attaches the callbacks,
 * and the other methods use those pointers mostly unchecked, so it has to succeed first. Physical
 * keys click the on-screen buttons, so both kinds of typing change the word by one path.
 */
#include "app/Gallery.h"

#include "app/Sprites.h"
#include "engine/AudioSink.h"
#include "engine/Engine.h"
#include "engine/KeyInput.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "engine/Utf8.h"
#include "locale/NumberText.h"

#include <algorithm>
#include <filesystem>

namespace wp::app {
namespace {

constexpr std::string_view kTag = "Gallery";
// Counted with utf8::Length rather than in bytes, so "ñ" uses up one place; spaces count too.
constexpr std::size_t kWordLimit = 12;
constexpr int kColumns = 4;
constexpr float kCellW = 168, kCellH = 150;

// A sprite name for the logo and the text for the language button; NextLanguage steps through the
// table in order.
struct LanguageChoice {
  const char* logo;
  const char* label;
};
constexpr LanguageChoice kLanguages[] = {{"logo_en", "ENGLISH"}, {"logo_es", "ESPAÑOL"}, {"logo_pt", "PORTUGUÊS"}};

// A quick squash and spring back, as a finger press.
void Bounce(Node& n, float down = 0.9f) {
  // Back to full size first, so a bounce begun during another does not start from a half-squashed
  // node. A `down` above 1 makes the node swell instead.
  n.SetScale(1);
  Sequence::Create(n.Ref(), {
                                Tween::Scale(n, down, 0.06)->SetEase(Ease::OutQuad),
                                Tween::Scale(n, 1.0f, 0.18)->SetEase(Ease::OutBack),
                            });
}

}  // namespace

bool GalleryController::Bind() {
  Node& root = GetNode();
  Binder b(root, "Gallery");
  coinsIcon_ = b.Find("Header/Coins/Icon");
  coinsText_ = b.Get<Text>("Header/Coins/Amount");
  play_ = b.Find("Buttons/Play");
  flyCoin_ = b.Find("FlyCoin");
  row_ = b.Find("Board/Row1");
  wordBar_ = b.Find("WordBar");
  word_ = b.Get<Text>("WordBar/Word");
  hint_ = b.Find("WordBar/Hint");
  logo_ = b.Get<Image>("Header/Logo");
  language_ = b.Get<Text>("Buttons/Language/Label");
  avatar_ = b.Find("Header/Avatar");
  playerName_ = b.Get<Text>("Header/PlayerName");
  volumeLabel_ = b.Get<Text>("Controls/VolumeLabel");
  keys_ = b.Find("Keys");
  Button* playButton = b.Get<Button>("Buttons/Play");
  Button* languageButton = b.Get<Button>("Buttons/Language");
  Button* rowButton = b.Get<Button>("Board/Row1");
  Button* avatarButton = b.Get<Button>("Header/Avatar");
  Slider* volume = b.Get<Slider>("Controls/Volume");
  InputField* name = b.Get<InputField>("Controls/NameBox/Name");
  ScrollView* catalogue = b.Get<ScrollView>("Catalogue");
  // The lookups above are checked together here, before any of the pointers is used. A false
  // result makes the scene factory fail.
  if (!b.Ok() || !catalogue->Content()) return false;

  playButton->onClick = {this, [this] { Play(); }};
  languageButton->onClick = {this, [this] { NextLanguage(); }};
  rowButton->onClick = {this, [this] { FlipRow(); }};
  avatarButton->onClick = {this, [this] { NextAvatar(); }};
  volume->onChange = {this, [this](float v) {
                        // Adding 0.5 before the cast rounds to the nearest percent: 0.456 gives
                        // 46.1, shown as 46%.
                        volumeLabel_->text = "Music " + std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%";
                        if (AudioSink* audio = Engine().audio) audio->SetMusicVolume(v);
                      }};
  name->onChange = {this, [this](const std::string& text) { playerName_->text = text.empty() ? "Player" : text; }};
  // A key's node name is the text it types, apart from "Del" and "Space". Children without a
  // Button are passed over.
  for (std::size_t i = 0; i < keys_->ChildCount(); ++i) {
    Node* key = keys_->Child(i);
    if (Button* button = key->Get<Button>()) {
      button->onClick = {this, [this, key] {
                           const std::string& k = key->Name();
                           Bounce(*key);
                           if (k == "Del") {
                             if (!typed_.empty()) {
                               // Removes a whole character, not a byte, so a two-byte letter does
                               // not leave a broken half behind.
                               utf8::PopBack(typed_);
                               Sound("input_delete");
                             }
                           } else if (k == "Space") {
                             TypeLetter(" ");
                           } else {
                             TypeLetter(k);
                           }
                           ShowWord();
                         }};
    }
  }
  FillCatalogue(*catalogue->Content());
  ShowWord();
  return true;
}

void GalleryController::OnEnable() {
  // The physical keyboard presses the on-screen keys; Enter submits the word.
  keyHandler_ = KeyInput::Register(Ref(), [this](std::string_view key) {
    if (key == "Enter") {
      Submit();
      return true;
    }
    // Key nodes are found by name, so "a" must become "A" while "Del" and "Space" keep their
    // spelling. Only the bytes a to z change; those of a multi-byte letter pass through intact.
    const std::string name = key == "Del" || key == "Space" ? std::string(key) : [&] {
      std::string up(key);
      for (char& c : up) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      return up;
    }();
    Node* k = keys_ ? keys_->FindChild(name) : nullptr;
    Button* b = k ? k->Get<Button>() : nullptr;
    // A key with no visible button here is reported as not taken.
    if (!b || !k->ActiveInHierarchy()) return false;
    return b->Click();
  });
  if (AudioSink* audio = Engine().audio) {
    audio->SetMusicVolume(0.6f);
    audio->PlayMusic("music_home", true);
  }
}

void GalleryController::OnDisable() {
  KeyInput::Unregister(keyHandler_);
  if (AudioSink* audio = Engine().audio) audio->StopMusic();
}

void GalleryController::FillCatalogue(Node& content) {
  // Without a cell layout the catalogue stays empty, and Bind still succeeds.
  if (!cell_) return;
  const std::vector<std::string>& names = sprites_.Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    Node& cell = cell_->Instantiate(content);
    cell.SetName(names[i]);
    // Fills row by row: index 5 is column 1, row 1, at (168, 150).
    cell.SetPosition(static_cast<float>(i % kColumns) * kCellW, static_cast<float>(i / kColumns) * kCellH);
    Binder b(cell, "GalleryCell");
    Node* sprite = b.Find("Sprite");
    Image* image = b.Get<Image>("Sprite");
    Text* label = b.Get<Text>("Name");
    // An incomplete cell keeps its place in the grid, so the later ones do not shift.
    if (!b.Ok()) continue;
    image->sprite = names[i];
    label->text = names[i];
    // Fit the sprite's own shape into the cell's picture box.
    if (const SpriteDef* def = sprites_.Find(names[i])) {
      const Vec2 box = sprite->Size(), at = sprite->Position();
      // The cap of 1 means small sprites are centred but not enlarged. A 200x100 sprite in a
      // 100x100 box gets k = 0.5, becoming 100x50 and moved down by 25.
      const float k = std::min({1.0f, box.x / def->size.x, box.y / def->size.y});
      const Vec2 size{def->size.x * k, def->size.y * k};
      sprite->SetRect(at.x + (box.x - size.x) / 2, at.y + (box.y - size.y) / 2, size.x, size.y);
    }
  }
  // Rounds up so a part-filled last row counts: 9 names make 3 rows, a height of 3 * 150 + 8 =
  // 458.
  const auto rows = (names.size() + kColumns - 1) / kColumns;
  content.SetSize(content.Size().x, static_cast<float>(rows) * kCellH + 8);
  if (ScrollView* view = content.Parent() ? content.Parent()->Get<ScrollView>() : nullptr) view->SetOffset(0);
}

void GalleryController::TypeLetter(const std::string& letter) {
  if (utf8::Length(typed_) >= kWordLimit) return;
  // Refuses a leading or doubled space, so the word never consists of spaces alone. Comparing the
  // last byte is enough, as no byte of a multi-byte UTF-8 character equals a space.
  if (letter == " " && (typed_.empty() || typed_.back() == ' ')) return;
  typed_ += letter;
  // The clip follows the letter's position: letter_0 for the first, letter_11 for the twelfth and
  // anything beyond.
  const int index = static_cast<int>(std::min<std::size_t>(utf8::Length(typed_) - 1, 11));
  Sound(("letter_" + std::to_string(index)).c_str());
}

void GalleryController::ShowWord() {
  word_->text = typed_;
  hint_->SetActive(typed_.empty());
}

// Any non-empty word is accepted; nothing is looked up.
void GalleryController::Submit() {
  if (typed_.empty()) {
    Sound("word_wrong");
    return;
  }
  Sound("word_right");
  typed_.clear();
  ShowWord();
  Bounce(*wordBar_, 1.06f);
}

void GalleryController::Play() {
  Sound("tap");
  Bounce(*play_, 1.08f);
  // The coin's own visibility is the flag: it is shown at take-off and hidden on landing. Presses
  // in between still get the tap and the bounce, but no coins.
  if (flyCoin_->ActiveInHierarchy()) return;  // one coin in the air at a time
  flyCoin_->SetActive(true);
  // The previous flight left the coin at 0.8 of its size.
  flyCoin_->SetScale(1);
  flyCoin_->SetOpacity(1);
  flyCoin_->SetWorldPosition(play_->WorldPosition());
  const Vec2 target = coinsIcon_->WorldPosition();
  Sequence::Create(flyCoin_->Ref(), {
                                        {Tween::Move(*flyCoin_, target, 0.55)->SetEase(Ease::InOutQuad),
                                         Tween::Scale(*flyCoin_, 0.8f, 0.55)},
                                        [this] {
                                          // The coins are credited on landing, not at the press;
                                          // hiding the coin lets Play() launch the next.
                                          flyCoin_->SetActive(false);
                                          coins_ += 25;
                                          coinsText_->text = FormatNumber(coins_);
                                          Sound("coin_add");
                                          Bounce(*coinsIcon_, 1.25f);
                                        },
                                    });
}

void GalleryController::FlipRow() {
  Sound("right_flip");
  rowOpen_ = !rowOpen_;
  // Copied for the sequence, so its middle step shows the state chosen by its own press even if
  // another press changes rowOpen_ meanwhile.
  const bool open = rowOpen_;
  Node& row = *row_;
  Sequence::Create(
      row.Ref(),
      {
          Tween::Scale(row, Vec2{1, 0}, 0.12)->SetEase(Ease::InQuad),
          [&row, open] {
            // Runs while the row is squashed to zero height, so the change of face is not seen.
            // The row needs an Image and the children Answer, Points and Number, the last with a
            // Text.
            row.Get<Image>()->sprite = open ? "answer_face" : "answer_cover";
            row.Find("Answer")->SetActive(open);
            row.Find("Points")->SetActive(open);
            row.Find("Number")->Get<Text>()->color = open ? Color{0x1A, 0x23, 0x7E, 255} : Color{0x1F, 0x23, 0x40, 255};
          },
          Tween::Scale(row, Vec2{1, 1}, 0.16)->SetEase(Ease::OutBack),
      });
}

void GalleryController::NextLanguage() {
  Sound("tap");
  languageIndex_ = (languageIndex_ + 1) % static_cast<int>(std::size(kLanguages));
  logo_->sprite = kLanguages[languageIndex_].logo;
  language_->text = kLanguages[languageIndex_].label;
  Bounce(logo_->GetNode(), 1.05f);
}

void GalleryController::NextAvatar() {
  Sound("tap");
  // Cycles through avatar_0 to avatar_11, then back to 0.
  avatarIndex_ = (avatarIndex_ + 1) % 12;
  avatar_->Get<Image>()->sprite = "avatar_" + std::to_string(avatarIndex_);
  Bounce(*avatar_);
}

void GalleryController::Sound(const char* clip, float volume) {
  if (AudioSink* audio = Engine().audio) audio->PlayClip(clip, volume);
}

// Loads both layouts up front, so a missing or bad one is reported here and not when the scene is
// opened. `error` may be null.
bool RegisterGallery(SceneManager& scenes, const std::string& layoutsFolder, std::string* error) {
  const std::string main = (std::filesystem::path(layoutsFolder) / "Gallery.json").string();
  const std::string cellPath = (std::filesystem::path(layoutsFolder) / "GalleryCell.json").string();
  std::string why;
  auto layout = Layout::Load(main, &why);
  if (!layout) {
    if (error) *error = why.empty() ? "cannot load " + main : why;
    return false;
  }
  auto cell = Layout::Load(cellPath, &why);
  if (!cell) {
    if (error) *error = why.empty() ? "cannot load " + cellPath : why;
    return false;
  }
  // Captures the layouts by value, so the factory does not depend on this function's locals.
  return scenes.Register(kGalleryScene, [layout, cell](Node& sceneRoot) {
    Node& root = layout->Instantiate(sceneRoot);
    auto& controller = root.AddBehaviour<GalleryController>(cell, GameSprites());
    if (!controller.Bind()) {
      log::Error(kTag, "the gallery layout lacks nodes it needs");
      return false;
    }
    return true;
  });
}

}  // namespace wp::app
