#pragma once
// The gallery scene: every sprite, the text styles and each kind of control, so the whole front
// end can be seen and driven before the game's own screens exist. Built from the layouts
// "Gallery" and "GalleryCell" (one catalogue cell per sprite).
#include "engine/Layout.h"
#include "engine/Node.h"

#include <memory>
#include <string>

namespace wp {
class SceneManager;
}

namespace wp::app {

class SpriteRegistry;

inline constexpr const char* kGalleryScene = "GalleryScene";

class GalleryController : public Behaviour {
 public:
  GalleryController(std::shared_ptr<const Layout> cell, const SpriteRegistry& sprites)
      : cell_(std::move(cell)), sprites_(sprites) {}

  // False when the layout lacked a node the gallery needs (each one is logged).
  bool Bind();
  int Coins() const { return coins_; }
  const std::string& Typed() const { return typed_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FillCatalogue(Node& content);
  void PressKey(Node& key);
  void TypeLetter(const std::string& letter);
  void Submit();
  void ShowWord();
  void Play();
  void FlipRow();
  void NextLanguage();
  void NextAvatar();
  void Sound(const char* clip, float volume = 1.0f);

  std::shared_ptr<const Layout> cell_;
  const SpriteRegistry& sprites_;

  Node* coinsIcon_ = nullptr;
  Text* coinsText_ = nullptr;
  Node* play_ = nullptr;
  Node* flyCoin_ = nullptr;
  Node* row_ = nullptr;
  Node* wordBar_ = nullptr;
  Text* word_ = nullptr;
  Node* hint_ = nullptr;
  Image* logo_ = nullptr;
  Text* language_ = nullptr;
  Node* avatar_ = nullptr;
  Text* playerName_ = nullptr;
  Text* volumeLabel_ = nullptr;
  Node* keys_ = nullptr;

  int coins_ = 1250;
  int avatarIndex_ = 0;
  int languageIndex_ = 0;
  bool rowOpen_ = false;
  std::string typed_;
  Handle keyHandler_;
};

// Registers the gallery scene, reading its layouts from `layoutsFolder`.
bool RegisterGallery(SceneManager& scenes, const std::string& layoutsFolder, std::string* error);

}  // namespace wp::app
