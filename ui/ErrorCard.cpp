/*
 * Assembles an error card from plain nodes and waits for one press. Show removes an older card,
 * logs the error, builds backdrop, panel, texts and button, and only then adds the behaviour that
 * holds the callback; Press destroys the card and runs that callback.
 */
#include "ui/ErrorCard.h"

#include "engine/Components.h"
#include "engine/Log.h"
#include "ui/SceneController.h"
#include "ui/UiSound.h"

namespace wp {
namespace {

Text& AddText(Node& parent, const char* name, float x, float y, float w, float h, const std::string& text, float size,
              bool bold) {
  Node& node = parent.AddChild(name);
  node.SetRect(x, y, w, h);
  Text& t = node.Add<Text>();
  t.text = text;
  t.fontSize = size;
  t.bold = bold;
  t.color = Color{0x1F, 0x23, 0x40, 255};
  t.align = HAlign::Center;
  t.valign = VAlign::Middle;
  t.wrap = true;
  t.shrinkToFit = true;
  return t;
}

}  // namespace

ErrorCard& ErrorCard::Show(Node& parent, const std::string& title, const std::string& message,
                           const std::string& button, std::function<void()> onButton) {
  if (Node* old = parent.FindChild(kNodeName)) old->Destroy();
  log::Error("ErrorCard", "{}: {}", title, message);

  constexpr float W = SceneController::kStageWidth, H = SceneController::kStageHeight;
  Node& root = parent.AddChild(kNodeName);
  root.SetRect(0, 0, W, H);
  root.SetInputMask(true);
  root.Add<Image>().color = Color{0, 0, 0, 0x99};

  Node& panel = root.AddChild("Panel");
  panel.SetRect(60, 380, W - 120, 480);
  panel.Add<Image>().sprite = "panel";
  AddText(panel, "Title", 30, 30, W - 180, 70, title, 40, true);
  AddText(panel, "Message", 40, 110, W - 200, 220, message, 30, false);

  Node& press = panel.AddChild("Button");
  // Centres a 320 wide button in the panel, which is W - 120 wide: a 600 wide panel leaves 140 on
  // each side.
  press.SetRect((W - 120 - 320) / 2, 350, 320, 96);
  press.Add<Image>().sprite = "button_primary";
  AddText(press, "Text", 10, 0, 300, 96, button, 36, true);

  ErrorCard& card = root.AddBehaviour<ErrorCard>();
  card.m_message = message;
  card.m_onButton = std::move(onButton);
  press.Add<Button>().onClick = {&card, [&card] { card.Press(); }};
  return card;
}

ErrorCard* ErrorCard::Find(const Node& parent) {
  Node* node = parent.FindChild(kNodeName);
  return node ? node->GetBehaviour<ErrorCard>() : nullptr;
}

void ErrorCard::Press() {
  // Moved to a local before Destroy, because the member goes with the card; after that line only
  // the local is used. Clearing the member makes a second press do nothing, and a card shown with
  // no callback stays up when pressed.
  std::function<void()> then = std::move(m_onButton);
  m_onButton = nullptr;
  if (!then) return;
  PlayUiSound(CustomAudioType::Tap);
  GetNode().Destroy();
  then();
}

}  // namespace wp
