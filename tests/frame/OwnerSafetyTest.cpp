// Callbacks bound to owners: an owner destroyed without unsubscribing or clearing its handlers is
// never called afterwards (run under the sanitizers, a call would be a use-after-free), and the
// single-live-instance slot.
#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "frame/EventListener.h"
#include "frame/SingleInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace wp {
namespace {

struct Subscriber : Owned {
  // Points to a counter outside the object, so the test can still read it once the subscriber is
  // destroyed.
  int* calls;
  explicit Subscriber(int* c) : calls(c) {}
  void Handle(int, const EventArgs*) { ++*calls; }
  OnHandleEventCallback Cb() { return {this, &Subscriber::Handle}; }
};

TEST(OwnerSafety, ABusSubscriberDestroyedWithoutOffIsNeverCalled) {
  EventListener bus;
  int gone = 0, kept = 0;
  auto forgetful = std::make_unique<Subscriber>(&gone);
  Subscriber stays(&kept);
  bus.On(EnumEvent::Answer, forgetful->Cb());
  bus.On(EnumEvent::Answer, stays.Cb());
  // Declared after the subscriber but outlives it, as the subscriber is destroyed by hand below.
  EventSubscription token = bus.Subscribe(EnumEvent::Prop, forgetful->Cb());
  forgetful.reset();  // neither Off nor the token's end

  bus.Emit(EnumEvent::Answer, MakeArgs(1));
  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(kept, 1);
  // Counts the living subscriber; the entry of the destroyed one is no longer included.
  EXPECT_EQ(bus.Count(EnumEvent::Answer), 1u);
  EXPECT_EQ(bus.Count(EnumEvent::Prop), 0u);
  token.Reset();  // ending the dead subscription later is harmless
}

TEST(OwnerSafety, AnOwnerDestroyedDuringAnEmissionIsNotCalledLater) {
  EventListener bus;
  int first = 0, second = 0;
  auto victim = std::make_unique<Subscriber>(&second);
  // Subscribed ahead of the victim, it destroys the victim in the middle of the emission that was
  // about to reach it.
  struct Killer : Owned {
    std::unique_ptr<Subscriber>* victim;
    int* calls;
    void Handle(int, const EventArgs*) {
      ++*calls;
      victim->reset();
    }
  } killer;
  killer.victim = &victim;
  killer.calls = &first;
  bus.On(EnumEvent::Input, {&killer, &Killer::Handle});
  bus.On(EnumEvent::Input, victim->Cb());
  bus.Emit(EnumEvent::Input);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST(OwnerSafety, ANewOwnerAtADeadOwnersAddressIsANewSubscriber) {
  EventListener bus;
  int calls = 0;
  // Raw storage that lets two subscribers be built one after the other at the very same address,
  // which ordinary allocation would not guarantee.
  alignas(Subscriber) unsigned char storage[sizeof(Subscriber)];
  auto* first = new (storage) Subscriber(&calls);
  bus.On(EnumEvent::Input, first->Cb());
  first->~Subscriber();  // forgot Off
  auto* second = new (storage) Subscriber(&calls);
  // If identity were address and method alone, the dead entry could pass for this one and the new
  // subscriber would be refused as a duplicate. One call and a count of 1 show that the old entry
  // is out and the new one is in.
  bus.On(EnumEvent::Input, second->Cb());  // same address, same method: still a new callback
  bus.Emit(EnumEvent::Input);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bus.Count(EnumEvent::Input), 1u);
  bus.Off(EnumEvent::Input, second->Cb());
  second->~Subscriber();
}

struct Screen : Owned {
  int clicks = 0, downs = 0, ups = 0;
};

TEST(OwnerSafety, AButtonOwnerDestroyedWithoutClearingItsHandlersIsNeverCalled) {
  Node stage("Stage");
  stage.SetSize(720, 1280);
  Node& node = stage.AddChild("Play");
  node.SetRect(0, 0, 100, 100);
  Button& button = node.Add<Button>();
  auto screen = std::make_unique<Screen>();
  // The handlers capture this raw pointer, which dangles after the reset. It is also given as the
  // owner beside each lambda, and that is what keeps the lambda from running later.
  Screen* s = screen.get();
  button.onClick = {s, [s] { ++s->clicks; }};
  button.onPointerDown = {s, [s] { ++s->downs; }};
  button.onPointerUp = {s, [s] { ++s->ups; }};
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(s->clicks, 1);

  screen.reset();  // the button keeps its handlers
  // With its owner gone the handler counts as empty: Click reports false, and the handler itself
  // tests false although nobody cleared it.
  EXPECT_FALSE(button.Click());
  EXPECT_FALSE(button.onClick);
  PointerInput input(stage);  // a real tap: down, up, click
  input.Down({50, 50});
  input.Up({50, 50});
}

TEST(OwnerSafety, FieldSliderAndScrollOwnersDestroyedWithoutClearingAreNeverCalled) {
  Node stage("Stage");
  InputField& field = stage.AddChild("Name").Add<InputField>();
  Slider& slider = stage.AddChild("Volume").Add<Slider>();
  Node& list = stage.AddChild("List");
  list.SetSize(300, 100);
  // Content of 1000 in a view of 100 leaves room to scroll, so ScrollBy(10) produces a real
  // change.
  list.AddChild("Content").SetSize(300, 1000);
  ScrollView& scroll = list.Add<ScrollView>();
  scroll.SetContent(list.FindChild("Content"));
  auto screen = std::make_unique<Screen>();
  Screen* s = screen.get();
  field.onChange = {s, [s](const std::string&) { ++s->clicks; }};
  field.onEndEdit = {s, [s](const std::string&) { ++s->ups; }};
  slider.onChange = {s, [s](float) { ++s->downs; }};
  // Shares the downs counter with the slider, hence the expected 2: one call from each widget.
  scroll.onScroll = {s, [s](float) { ++s->downs; }};
  field.Type("a");
  field.EndEdit();
  slider.SetValue(0.5f);
  scroll.ScrollBy(10);
  EXPECT_EQ(s->clicks, 1);
  EXPECT_EQ(s->ups, 1);
  EXPECT_EQ(s->downs, 2);

  screen.reset();  // the widgets keep their handlers; under ASan a call would be a use after free
  // Typing still succeeds without a live handler; the owner's death silences the callback and does
  // not disable the field.
  EXPECT_TRUE(field.Type("b"));
  field.EndEdit();
  // Differs from the 0.5 set before, so the slider has a change to report.
  slider.SetValue(0.7f);
  scroll.ScrollBy(10);
  EXPECT_FALSE(field.onChange);
  EXPECT_FALSE(slider.onChange);
  EXPECT_FALSE(scroll.onScroll);
}

class Unique : public Owned, public SingleInstance<Unique> {
 public:
  // Claims the slot while being constructed. A second live object fails to get it and is marked as
  // a duplicate, but is otherwise constructed normally.
  Unique() { ClaimInstance(this, "Unique"); }
};

TEST(SingleInstance, TheFirstLiveObjectKeepsTheSlotUntilItIsDestroyed) {
  EXPECT_EQ(Unique::Instance(), nullptr);
  auto first = std::make_unique<Unique>();
  {
    Unique second;
    EXPECT_TRUE(second.IsDuplicate());
    EXPECT_FALSE(first->IsDuplicate());
    EXPECT_EQ(Unique::Instance(), first.get());
  }
  EXPECT_EQ(Unique::Instance(), first.get()) << "a duplicate's end leaves the slot alone";
  // The holder's end empties the slot, so the next object constructed can claim it and is no
  // duplicate.
  first.reset();
  EXPECT_EQ(Unique::Instance(), nullptr);
  Unique third;
  EXPECT_FALSE(third.IsDuplicate());
  EXPECT_EQ(Unique::Instance(), &third);
}

}  // namespace
}  // namespace wp
