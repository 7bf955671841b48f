// The event bus: callback identity, the emission rules (above all what a callback may do to the
// list while it is being emitted), the EventListener forms and the scoped subscription token.
#include "frame/ButtonInfo.h"
#include "frame/EventListener.h"
#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wp {
namespace {

using Trace = std::vector<std::string>;

// A subscriber that records each call in a shared trace, then runs its action (if any).
struct Probe : Owned {
  Probe(std::string n, Trace* t) : name(std::move(n)), trace(t) {}

  std::string name;
  Trace* trace;
  std::function<void()> action;
  std::vector<int> keys;

  void Handle(int key, const EventArgs*) {
    // Key and name are recorded before the action runs, so in a nested emission the outer call
    // stands first in the trace.
    keys.push_back(key);
    trace->push_back(name);
    if (action) action();
  }
  void Other(int, const EventArgs*) { trace->push_back(name + ".Other"); }
  // Builds a new callback on each call. Removal with it still works, because callbacks compare by
  // owner and method and not by which object was passed to AddHandler.
  OnHandleEventCallback Cb() { return {this, &Probe::Handle}; }
};

// --- callback identity

struct Base : Owned {
  virtual ~Base() = default;
  void Handle(int, const EventArgs*) {}
  virtual void Virtual(int, const EventArgs*) {}
  int padding = 0;
};
struct Derived : Base {
  void Virtual(int, const EventArgs*) override { ++overrides; }
  int overrides = 0;
};

TEST(OnHandleEventCallback, EqualWhenOwnerAndMethodAreTheSame) {
  Trace trace;
  Probe p{"P", &trace}, q{"Q", &trace};
  EXPECT_EQ(OnHandleEventCallback(&p, &Probe::Handle), OnHandleEventCallback(&p, &Probe::Handle));
  EXPECT_NE(OnHandleEventCallback(&p, &Probe::Handle), OnHandleEventCallback(&p, &Probe::Other));
  EXPECT_NE(OnHandleEventCallback(&p, &Probe::Handle), OnHandleEventCallback(&q, &Probe::Handle));

  // A method declared in a base class binds the same whether named through the base or not.
  Derived d;
  EXPECT_EQ(OnHandleEventCallback(&d, &Base::Handle), OnHandleEventCallback(static_cast<Base*>(&d), &Base::Handle));
  // Bound through &Base::Virtual, yet the override in Derived runs, as for any call through a
  // pointer to a virtual member.
  OnHandleEventCallback(&d, &Base::Virtual)(1, nullptr);  // dispatches virtually
  EXPECT_EQ(d.overrides, 1);
}

// --- mutation during emission

// A, B and C subscribed in that order; D ready to be added.
struct Dispatch {
  Trace trace;
  EventCallbackHandler handler;
  // The handler's callbacks point at these probes and the installed actions refer to the Dispatch
  // itself, so a Dispatch must stay where it was constructed.
  Probe a{"A", &trace}, b{"B", &trace}, c{"C", &trace}, d{"D", &trace};
  // Lets an action emit again just once; without it, A would start a nested emission from within
  // each nested emission without end.
  bool nested = false;

  Dispatch() {
    handler.AddHandler(a.Cb());
    handler.AddHandler(b.Cb());
    handler.AddHandler(c.Cb());
  }
  // Clears the trace first, so the result describes one emission. Nested emissions call
  // handler.Emit directly, as going through here would wipe the outer trace.
  Trace EmitOnce() {
    trace.clear();
    handler.Emit(1, nullptr);
    return trace;
  }
  void Remove(Probe& p) { handler.RemoveHandler(p.Cb()); }
  void Add(Probe& p) { handler.AddHandler(p.Cb()); }
};

struct MutationCase {
  const char* name;
  // A plain function pointer, so the table's lambdas capture nothing; they are handed the
  // Dispatch, and the inner action captures it.
  void (*install)(Dispatch&);
  Trace during;  // the emission in which the actions run
  Trace after;   // the next emission
};

// Actions stay installed for the second emission and run again there. In
// AdditionRunsInTheSameEmission, for example, A adds D a second time, which is refused as a
// duplicate, so D still appears once.
const MutationCase kMutationCases[] = {
    {"MiddleRemovesItself", [](Dispatch& f) { f.b.action = [&f] { f.Remove(f.b); }; }, {"A", "B", "C"}, {"A", "C"}},
    {"FirstRemovesItself", [](Dispatch& f) { f.a.action = [&f] { f.Remove(f.a); }; }, {"A", "B", "C"}, {"B", "C"}},
    {"LastRemovesItself", [](Dispatch& f) { f.c.action = [&f] { f.Remove(f.c); }; }, {"A", "B", "C"}, {"A", "B"}},
    {"RemovedBeforeItsTurnIsNotCalled",
     [](Dispatch& f) { f.a.action = [&f] { f.Remove(f.c); }; },
     {"A", "B"},
     {"A", "B"}},
    {"RemovingAnEarlierOneLeavesTheRest",
     [](Dispatch& f) { f.c.action = [&f] { f.Remove(f.a); }; },
     {"A", "B", "C"},
     {"B", "C"}},
    {"RemovesItselfAndItsSuccessor",
     [](Dispatch& f) {
       // Two entries go while the first of them is running; C must neither be skipped nor called
       // twice.
       f.a.action = [&f] {
         f.Remove(f.a);
         f.Remove(f.b);
       };
     },
     {"A", "C"},
     {"C"}},
    {"AdditionRunsInTheSameEmission",
     [](Dispatch& f) { f.a.action = [&f] { f.Add(f.d); }; },
     {"A", "B", "C", "D"},
     {"A", "B", "C", "D"}},
    {"AdditionByTheLastRunsInTheSameEmission",
     [](Dispatch& f) { f.c.action = [&f] { f.Add(f.d); }; },
     {"A", "B", "C", "D"},
     {"A", "B", "C", "D"}},
    {"RemovedAndAddedAgainMovesToTheEnd",
     [](Dispatch& f) {
       // Adding appends, so B loses its old place: the list becomes A, C, B, and B still gets its
       // turn in this emission. The second emission repeats the move and ends in the same order.
       f.a.action = [&f] {
         f.Remove(f.b);
         f.Add(f.b);
       };
     },
     {"A", "C", "B"},
     {"A", "C", "B"}},
    {"ClearStopsTheEmission", [](Dispatch& f) { f.b.action = [&f] { f.handler.ClearAll(); }; }, {"A", "B"}, {}},
    {"ClearThenAddRunsOnlyTheNewOne",
     [](Dispatch& f) {
       // C is dropped before its turn, while D, added to the same handler after the clear, is
       // reached by the emission already under way.
       f.b.action = [&f] {
         f.handler.ClearAll();
         f.Add(f.d);
       };
     },
     {"A", "B", "D"},
     {"D"}},
    {"NestedEmissionRunsTheWholeListInside",
     [](Dispatch& f) {
       // The outer A starts a complete inner run A, B, C; then the outer emission goes on with B,
       // C. The flag stays set, so the next emission is a plain A, B, C.
       f.a.action = [&f] {
         if (!f.nested) {
           f.nested = true;
           f.handler.Emit(1, nullptr);
         }
       };
     },
     {"A", "A", "B", "C", "B", "C"},
     {"A", "B", "C"}},
    {"RemovalInsideANestedEmissionHoldsForTheOuterOne",
     [](Dispatch& f) {
       // The outer A starts an inner run of A and B, where B removes C. The inner run ends there,
       // the outer one continues with B, and C is called by neither: A, A, B, B.
       f.a.action = [&f] {
         if (!f.nested) {
           f.nested = true;
           f.handler.Emit(1, nullptr);
         }
       };
       f.b.action = [&f] { f.Remove(f.c); };
     },
     {"A", "A", "B", "B"},
     {"A", "B"}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure output
// instead of the raw bytes of the struct.
void PrintTo(const MutationCase& mutation, std::ostream* out) { *out << mutation.name; }

class MutationDuringEmit : public ::testing::TestWithParam<MutationCase> {};

TEST_P(MutationDuringEmit, FollowsTheEmissionRules) {
  const MutationCase& mutation = GetParam();
  Dispatch f;
  mutation.install(f);
  EXPECT_EQ(f.EmitOnce(), mutation.during);
  EXPECT_EQ(f.EmitOnce(), mutation.after);
  // The count can be compared with the trace length because in no case does the second emission
  // call a callback twice.
  EXPECT_EQ(f.handler.Count(), mutation.after.size());
}

// The case name becomes part of the test name, so names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EventCallbackHandler, MutationDuringEmit, ::testing::ValuesIn(kMutationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventCallbackHandler, FailureInACallbackStopsTheEmissionAndReachesTheEmitter) {
  Dispatch f;
  bool fail = true;
  // A change made before the throw: it has to be settled even though the emission is left by an
  // exception and not by reaching its end.
  f.a.action = [&f] { f.Remove(f.a); };
  f.b.action = [&fail] {
    if (fail) throw std::runtime_error("boom");
  };
  f.trace.clear();
  // The exception passes through Emit to the caller, and C, which comes after B, is not called.
  EXPECT_THROW(f.handler.Emit(1, nullptr), std::runtime_error);
  EXPECT_EQ(f.trace, (Trace{"A", "B"}));
  // The removal made before the failure has taken effect and the list still works.
  EXPECT_EQ(f.handler.Count(), 2u);
  fail = false;
  EXPECT_EQ(f.EmitOnce(), (Trace{"B", "C"}));
}

TEST(EventCallbackHandler, DuplicateIsRefusedAndRemovalTakesTheEqualOne) {
  Dispatch f;
  EXPECT_FALSE(f.handler.AddHandler(f.b.Cb()));
  // Same owner but another method, so it counts as a different callback and is accepted. The list
  // is now A, B, C, B.Other.
  EXPECT_TRUE(f.handler.AddHandler(OnHandleEventCallback(&f.b, &Probe::Other)));
  f.handler.RemoveHandler(f.d.Cb());  // not subscribed: nothing happens
  // Takes out B's Handle entry and leaves its Other entry, giving A, C, B.Other.
  f.handler.RemoveHandler(f.b.Cb());
  EXPECT_EQ(f.EmitOnce(), (Trace{"A", "C", "B.Other"}));
}

// --- lifetime: owners that die during an emission

// Owns its subscription through a token, and deletes itself when called if told to.
struct Disposable : Owned {
  // With del set to true the object must come from new, since Handle then deletes it.
  Disposable(std::string n, Trace* t, bool del = false) : name(std::move(n)), trace(t), deleteSelf(del) {}

  std::string name;
  Trace* trace;
  bool deleteSelf = false;
  EventSubscription token;

  void Handle(int, const EventArgs*) {
    trace->push_back(name);
    // Has to be the last statement: after it, neither name nor trace may be touched.
    if (deleteSelf) delete this;  // the destructor's token ends the subscription mid-emission
  }
};

TEST(EventListener, SubscriberDestroyedDuringItsOwnCallback) {
  EventListener bus;
  Trace trace;
  Probe a{"A", &trace}, c{"C", &trace};
  bus.On(EnumEvent::Prop, a.Cb());
  // Held by a raw pointer because the object deletes itself in the first emission; an owning
  // pointer would delete it again.
  auto* x = new Disposable{"X", &trace, true};
  x->token = bus.Subscribe(EnumEvent::Prop, {x, &Disposable::Handle});
  bus.On(EnumEvent::Prop, c.Cb());

  bus.Emit(EnumEvent::Prop);
  // C follows X in the list and must still be called after X has gone.
  EXPECT_EQ(trace, (Trace{"A", "X", "C"}));
  trace.clear();
  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(trace, (Trace{"A", "C"}));
}

TEST(EventListener, SubscriberDestroyedBeforeItsTurnIsNotCalled) {
  EventListener bus;
  Trace trace;
  auto* x = new Disposable{"X", &trace};
  Probe a{"A", &trace};
  // Captures the pointer by reference so that it can be nulled; a further call would then delete
  // nothing.
  a.action = [&x] {
    delete x;
    x = nullptr;
  };
  bus.On(EnumEvent::Prop, a.Cb());
  x->token = bus.Subscribe(EnumEvent::Prop, {x, &Disposable::Handle});

  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(trace, (Trace{"A"}));
  EXPECT_EQ(bus.Count(EnumEvent::Prop), 1u);
}

// --- EventListener

struct Receiver : Owned {
  int calls = 0;
  int key = -1;
  bool gotList = false;
  // A copy, because the emitted lists are temporaries that are gone by the time the tests read
  // them. An emission without a list leaves the former copy in place, so gotList has to be checked
  // first.
  EventArgs args;
  void Handle(int k, const EventArgs* a) {
    ++calls;
    key = k;
    gotList = a != nullptr;
    if (a) args = *a;
  }
  OnHandleEventCallback Cb() { return {this, &Receiver::Handle}; }
};

TEST(EventListener, EmitFormsDeliverTheirLists) {
  EventListener bus;
  Receiver r;
  bus.On(EnumEvent::CardItemSelect, r.Cb());

  bus.Emit(EnumEvent::CardItemSelect);
  EXPECT_FALSE(r.gotList) << "the key alone delivers no list at all";

  // A bare value is delivered as a list of one element.
  bus.Emit(EnumEvent::CardItemSelect, 7);
  ASSERT_TRUE(r.gotList);
  ASSERT_EQ(r.args.size(), 1u);
  EXPECT_EQ(ArgInt(&r.args, 0), 7);

  bus.Emit(EnumEvent::CardItemSelect, EventArgs{});
  EXPECT_TRUE(r.gotList) << "an empty list is still a list";
  EXPECT_TRUE(r.args.empty());

  ButtonInfo info{30, true, "CAT", 2, 17, false, 2};
  bus.Emit(EnumEvent::CardItemSelect, MakeArgs(info, "Del", true));
  ASSERT_EQ(r.args.size(), 3u);
  // Points into r.args, so it is valid only until the next emission replaces that list.
  const ButtonInfo* got = ArgAs<ButtonInfo>(&r.args, 0);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(*got, info);
  EXPECT_EQ(ArgString(&r.args, 1), "Del");
  EXPECT_TRUE(ArgBool(&r.args, 2));
  EXPECT_EQ(r.calls, 4);
}

// Keys of both enumerations end up as plain integers in one bus, so an enumerator's value must be
// unique across the two; equal values would share subscribers.
TEST(EventListener, BothEnumerationsShareTheBusByValue) {
  EventListener bus;
  Receiver r;
  bus.On(EventKey::ON_APP_FOCUS, r.Cb());
  bus.On(EnumEvent::Answer, r.Cb());
  bus.Emit(EventKey::ON_APP_FOCUS, MakeArgs(true));
  EXPECT_EQ(r.key, 9201);
  bus.Emit(EnumEvent::Answer);
  EXPECT_EQ(r.key, 260);
  bus.Emit(EnumEvent::Input);  // nobody subscribed: nothing happens
  EXPECT_EQ(r.calls, 2);
}

TEST(EventListener, DuplicateSubscriptionIsOneAndOneOffRemovesIt) {
  EventListener bus;
  Receiver r;
  bus.On(EnumEvent::Input, r.Cb());
  bus.On(EnumEvent::Input, OnHandleEventCallback(&r, &Receiver::Handle));  // a fresh, equal one
  EXPECT_EQ(bus.Count(EnumEvent::Input), 1u);
  bus.Emit(EnumEvent::Input);
  EXPECT_EQ(r.calls, 1);
  bus.Off(EnumEvent::Input, r.Cb());
  bus.Off(EnumEvent::Input, r.Cb());      // again: ignored
  bus.Off(EnumEvent::RoundOver, r.Cb());  // key never used: ignored
  bus.Emit(EnumEvent::Input);
  EXPECT_EQ(r.calls, 1);
}

TEST(EventListener, ClearAllThenOnWorksAsOnAFreshBus) {
  EventListener bus;
  Receiver r, s;
  bus.On(EnumEvent::Prop, r.Cb());
  bus.On(EventKey::ADS_SHOW, r.Cb());
  bus.ClearAll();
  bus.Emit(EnumEvent::Prop);
  bus.Emit(EventKey::ADS_SHOW);
  EXPECT_EQ(r.calls, 0);
  bus.On(EnumEvent::Prop, s.Cb());
  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(s.calls, 1);
  EXPECT_EQ(r.calls, 0);
}

TEST(EventListener, ClearAllDuringAnEmission) {
  EventListener bus;
  Trace trace;
  Probe a{"A", &trace}, b{"B", &trace}, c{"C", &trace}, d{"D", &trace};
  // Differs from clearing a single handler, where a callback added afterwards still runs in the
  // current emission: here the trace stops at A, B, and D waits for the next one.
  b.action = [&] {
    bus.ClearAll();
    bus.On(EnumEvent::Prop, d.Cb());  // lands on the fresh map, not in this emission
  };
  for (Probe* p : {&a, &b, &c}) bus.On(EnumEvent::Prop, p->Cb());
  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(trace, (Trace{"A", "B"}));
  trace.clear();
  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(trace, (Trace{"D"}));
}

TEST(EventListener, DebugLinePerCallbackOnlyWhenDebugLinesAreKept) {
  EventListener bus;
  Receiver r, s;
  bus.On(EnumEvent::Input, r.Cb());
  bus.On(EnumEvent::Input, s.Cb());
  {
    // Kept in its own block so that this capture has ended, and the level is restored, before the
    // next one starts.
    support::LogCapture capture(log::kDebug);
    bus.Emit(EnumEvent::Input, MakeArgs("Del"));
    // Nobody listens to this key yet, so no line is written. The three lines are two for Input,
    // one per receiver, and one for the later Prop emission.
    bus.Emit(EnumEvent::Prop);
    bus.On(EnumEvent::Prop, r.Cb());
    bus.Emit(EnumEvent::Prop);
    auto lines = capture.WithTag("EventCallbackHandler");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, log::kDebug);
    EXPECT_EQ(lines[0].message, "Emit event key=250 hander=[\"Del\"]");
    EXPECT_EQ(lines[2].message, "Emit event key=200 hander=null");
  }
  {
    support::LogCapture capture(log::kInfo);
    bus.Emit(EnumEvent::Input, MakeArgs("Del"));
    EXPECT_TRUE(capture.WithTag("EventCallbackHandler").empty());
  }
}

// --- scoped subscription token

TEST(EventSubscription, EndsTheSubscriptionWhenDestroyedOrReset) {
  EventListener bus;
  Receiver r, s;
  {
    EventSubscription token = bus.Subscribe(EnumEvent::Prop, r.Cb());
    EXPECT_TRUE(token.Active());
    bus.Emit(EnumEvent::Prop);
  }
  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(r.calls, 1);

  EventSubscription token = bus.Subscribe(EnumEvent::Prop, s.Cb());
  // The second call finds nothing left to end, so a token may be reset any number of times.
  token.Reset();
  token.Reset();
  EXPECT_FALSE(token.Active());
  EXPECT_EQ(bus.Count(EnumEvent::Prop), 0u);
}

TEST(EventSubscription, MovesOwnershipAndAssignmentEndsTheOldOne) {
  EventListener bus;
  Receiver r, s;
  EventSubscription first = bus.Subscribe(EnumEvent::Prop, r.Cb());
  // Hands over the duty to unsubscribe; the source becomes inactive, and r stays subscribed just
  // once.
  EventSubscription moved = std::move(first);
  EXPECT_FALSE(first.Active());
  first = EventSubscription();  // an emptied token ends nothing
  EXPECT_EQ(bus.Count(EnumEvent::Prop), 1u);

  // Subscribe runs before the assignment, so for a moment both r and s are subscribed; the
  // assignment then ends r's entry.
  moved = bus.Subscribe(EnumEvent::Prop, s.Cb());  // r's subscription ends here
  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(r.calls, 0);
  EXPECT_EQ(s.calls, 1);
}

TEST(EventSubscription, LeavesAnEarlierEqualSubscriptionAlone) {
  EventListener bus;
  Receiver r;
  bus.On(EnumEvent::Prop, r.Cb());
  {
    // Refused as a duplicate, so the token owns nothing. Were it active, leaving this block would
    // remove the subscription made by On.
    EventSubscription token = bus.Subscribe(EnumEvent::Prop, r.Cb());
    EXPECT_FALSE(token.Active()) << "the callback was already subscribed";
  }
  EXPECT_EQ(bus.Count(EnumEvent::Prop), 1u);
}

TEST(EventSubscription, OutlivingClearAllIsHarmless) {
  EventListener bus;
  Receiver r, s;
  EventSubscription token = bus.Subscribe(EnumEvent::Prop, r.Cb());
  bus.ClearAll();
  bus.On(EnumEvent::Prop, s.Cb());
  token.Reset();  // its key is gone; removes nothing of the new subscription
  bus.Emit(EnumEvent::Prop);
  EXPECT_EQ(s.calls, 1);
}

// --- argument accessors

TEST(EventArgs, MissingArgumentsGiveTheFallbackSilently) {
  const EventArgs empty;
  const EventArgs one = MakeArgs(5);
  // Three ways for an argument to be absent; each gives the caller's fallback, or null from ArgAs,
  // without a log line, so callbacks can treat arguments as optional.
  struct Case {
    const char* name;
    const EventArgs* args;
    std::size_t index;
  } cases[] = {{"no list", nullptr, 0}, {"empty list", &empty, 0}, {"past the end", &one, 1}};
  support::LogCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArgInt(c.args, c.index, -1), -1);
    EXPECT_TRUE(ArgBool(c.args, c.index, true));
    EXPECT_EQ(ArgString(c.args, c.index), "");
    EXPECT_EQ(ArgAs<int>(c.args, c.index), nullptr);
  }
  EXPECT_TRUE(capture.lines.empty());
}

TEST(EventArgs, WrongTypeGivesTheFallbackWithAnErrorLine) {
  // No conversion takes place: the text "7" does not read as an int, nor the int 7 as a bool or as
  // text. Each of the three reads writes one error line.
  const EventArgs args = MakeArgs(std::string("7"), 7);
  support::LogCapture capture;
  EXPECT_EQ(ArgInt(&args, 0, -1), -1);
  EXPECT_FALSE(ArgBool(&args, 1));
  EXPECT_EQ(ArgString(&args, 1, "none"), "none");
  ASSERT_EQ(capture.lines.size(), 3u);
  EXPECT_EQ(capture.lines[0].level, log::kError);
}

TEST(EventArgs, TextOfAnyKindReadsAsString) {
  const char* raw = "A";
  // MakeArgs stores each kind of text as a std::string, so the list does not depend on the
  // lifetime of the caller's characters.
  const EventArgs built = MakeArgs(raw, std::string_view("B"), std::string("C"));
  for (const std::any& value : built) EXPECT_EQ(value.type(), typeid(std::string));
  EXPECT_EQ(ArgString(&built, 0) + ArgString(&built, 1) + ArgString(&built, 2), "ABC");

  // Holds a const char* and not a std::string, a type that ArgString has to accept as well.
  const EventArgs handMade{std::any(raw)};  // built without MakeArgs
  EXPECT_EQ(ArgString(&handMade, 0), "A");
}

TEST(EventArgs, DescribeForLogLines) {
  const EventArgs empty;
  const EventArgs mixed = MakeArgs(7, false, "A");
  EXPECT_EQ(DescribeArgs(nullptr), "null");
  EXPECT_EQ(DescribeArgs(&empty), "[]");
  EXPECT_EQ(DescribeArgs(&mixed), "[7, false, \"A\"]");
}

}  // namespace
}  // namespace wp
