#pragma once
// Small helpers the play session's widgets share.
#include "engine/Node.h"

#include <string>
#include <string_view>

namespace wp {

// Sets the Text of a node; nothing when the node is gone or has no Text.
inline void SetText(const Observer<Node>& node, std::string text) {
  if (Node* n = node.Get()) {
    if (Text* t = n->Get<Text>()) t->text = std::move(text);
  }
}
inline std::string TextOf(const Observer<Node>& node) {
  if (Node* n = node.Get()) {
    if (Text* t = n->Get<Text>()) return t->text;
  }
  return {};
}
inline void SetActive(const Observer<Node>& node, bool active) {
  if (Node* n = node.Get()) n->SetActive(active);
}
inline bool IsActive(const Observer<Node>& node) {
  Node* n = node.Get();
  return n && n->Active();
}
inline void SetSprite(const Observer<Node>& node, std::string sprite) {
  if (Node* n = node.Get()) {
    if (Image* i = n->Get<Image>()) i->sprite = std::move(sprite);
  }
}

// The current language's text for the key, or the default.
std::string SessionText(std::string_view key, std::string_view defaultVal = "???");

}  // namespace wp
