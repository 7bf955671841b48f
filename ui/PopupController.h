#pragma once
// The one popup factory. Callers ask for a kind of popup with a reason text, an optional
// continuation and the kind's arguments; the factory reports the request ("pop_show"), creates
// the popup on the current screen's popup layer the first time, brings it to the front when the
// kind says so, and hands it the arguments. A popup reports its outcome only through the
// continuation.
//
//   PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
//
// Popup classes plug in by kind with RegisterPopup (the built-in ones are registered when the
// factory is made). A kind of the table whose popup is not registered still sends "pop_show" as
// its row says (the request did happen), then logs one error line and opens nothing.
//
// One factory lives for the whole run, owned by the application. A second one made while the
// first is alive reports IsDuplicate() and does nothing; its owner discards it.
#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/Owner.h"
#include "frame/EventArgs.h"
#include "frame/EventListener.h"
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"
#include "ui/PopupKind.h"
#include "ui/UiLayouts.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace wp {

// One request, as the popup's open operation receives it.
struct PopupRequest {
  PopupKind kind = PopupKind::SettlementPop;
  std::string showReason;
  std::function<void()> nextEvent;
  EventArgs infos;

  // infos[i] as T, or nullptr with an error line naming the kind when it is absent or of
  // another type (the caller passed arguments the kind does not take).
  template <class T>
  const T* Info(std::size_t i) const {
    const T* value = ArgAs<T>(&infos, i);
    if (!value) ReportBadInfo(i);
    return value;
  }

 private:
  void ReportBadInfo(std::size_t i) const;
};

class PopupController : public Owned, public SingleInstance<PopupController> {
 public:
  // How the factory makes and opens the popup of one kind.
  struct Entry {
    std::string popupClass;
    std::function<BasePopup*()> live;               // the class's live instance, or null
    std::function<BasePopup*(Node& layer)> create;  // builds one under the layer; null on failure
    // Unpacks the request and opens the popup; false (nothing opened) when the arguments do
    // not fit the kind.
    std::function<bool(BasePopup&, const PopupRequest&)> open;
  };

  // An entry for popup class T, built from the layout file `layoutName` (see UiLayouts.h).
  // T derives from SingleInstance<T>; the factory claims its slot when it creates one.
  template <class T>
  static Entry EntryFor(std::string layoutName, std::function<bool(T&, const PopupRequest&)> open);
  // The open of kinds "opened with its own ShowPopupEvent and no completion action".
  template <class T>
  static Entry EntryFor(std::string layoutName) {
    return EntryFor<T>(std::move(layoutName), [](T& popup, const PopupRequest&) {
      popup.ShowPopupEvent(nullptr);
      return true;
    });
  }

  PopupController();
  ~PopupController() override;
  PopupController(const PopupController&) = delete;
  PopupController& operator=(const PopupController&) = delete;

  // --- registry
  // Makes `kind` open with `entry`, replacing any earlier one; false for a kind not in the table.
  bool RegisterPopup(PopupKind kind, Entry entry);
  bool HasPopup(PopupKind kind) const { return m_entries.count(kind) > 0; }

  // --- requests (forwarded to the live factory; with none, an error line and nothing else)
  static void ShowGamePopupEvent(PopupKind popupKind, std::string showReason = {}, std::function<void()> nextEvent = {},
                                 EventArgs infos = {});
  // The floating tip of the current screen; with isRewardVideo the text is the localized
  // "ScrollVisible" notice and tipsInfo is ignored.
  static void ShowGameTipsEvent(const std::string& tipsInfo, bool isRewardVideo);

  // --- where popups go
  // "Home" while the home screen controller exists, else "Game" while the game screen's does,
  // else "Quiz".
  static std::string SceneName();
  // The popup layer of the home screen if it exists, else of the game screen, else null.
  static Node* CurrentPopupModule();

  // Bus handler: POPUP_FLOATTXT_SHOW shows its text ([0], a string) as a floating tip.
  void HandleEvent(int key, const EventArgs* args);

 private:
  void Open(PopupKind popupKind, std::string showReason, std::function<void()> nextEvent, EventArgs infos);
  void SendPopShow(const PopupKindInfo& row, const std::string& reason) const;
  void RegisterBuiltInPopups();

  std::map<PopupKind, Entry> m_entries;
  EventSubscription m_floatTip;
};

// --- template

template <class T>
PopupController::Entry PopupController::EntryFor(std::string layoutName,
                                                 std::function<bool(T&, const PopupRequest&)> open) {
  Entry e;
  e.popupClass = layoutName;
  e.live = [] { return static_cast<BasePopup*>(T::Instance()); };
  e.create = [layoutName](Node& layer) -> BasePopup* {
    std::shared_ptr<const Layout> layout = LoadUiLayout(layoutName);
    if (!layout) return nullptr;
    Node& root = layout->Instantiate(layer);
    root.SetActive(false);
    root.SetScale(1);
    root.SetPosition(0, 0);
    T& popup = root.AddBehaviour<T>();
    Binder bind(root, layout->Source());
    if (!popup.Build(bind) || !bind.Ok()) {
      root.Destroy();
      return nullptr;
    }
    popup.ClaimInstance(&popup, layoutName);
    return &popup;
  };
  e.open = [open = std::move(open)](BasePopup& popup, const PopupRequest& request) {
    return open(static_cast<T&>(popup), request);
  };
  return e;
}

}  // namespace wp
