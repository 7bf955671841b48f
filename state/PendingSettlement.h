#pragma once
// The settlement of the last finished level, kept in the store from the moment the level is
// settled until the next level's first board, so a killed process brings the settlement back
// where it was: the same scores, the same picked card, the reward paid once, the next level
// charged once.
//
// Every change is one store write. A step that changes the store elsewhere too (the level's
// counters, the reward, the next level's cost) is written first as "in flight" with what is
// needed to finish it, then done, then written as finished; Resume finishes a step a kill cut
// short, and never does it twice:
//   Settling  the level counters: finished by writing their settled values again
//   Paying    the reward: paid unless the balance already moved away from coinsBefore
//   Charging  the next level's cost: taken when the balance moved, else back to Paid
#include <array>
#include <optional>

namespace wp {

class AssetController;

struct PendingSettlement {
  enum class Stage { Settling, Picking, Turned, Paying, Paid, Charging, Charged };

  Stage stage = Stage::Picking;
  int grade = 0;                       // the level settled
  std::array<int, 3> rounds{};         // the round scores shown
  int passBefore = 0, starBefore = 0;  // TotalPassNum and TotalStar before the level was added
  int picked = -1;                     // the card picked, its multiplier and the other two values
  int multiplier = 0;
  std::array<int, 2> others{};
  int paid = 0;         // the reward paid (or being paid)
  int cost = 0;         // the next level's cost being charged
  int coinsBefore = 0;  // the coin balance before the payment or charge in flight
  bool videoWatched = false;
  // The every-tenth-level gift: 0 not offered, 1 open (giftCoinsBefore is the balance before it
  // paid), 2 paid. A gift open at a kill counts as paid once the balance has moved.
  int tenthGift = 0;
  int giftCoinsBefore = 0;

  int Points() const { return rounds[0] + rounds[1] + rounds[2]; }

  // The record of the current language, or nothing (none, or unreadable: logged).
  static std::optional<PendingSettlement> Load();
  bool Save() const;
  static void Clear();

  // Loads the record and finishes a step a kill cut short (see above); the record is then in
  // Picking, Turned, Paid or Charged. Nothing when there is none.
  static std::optional<PendingSettlement> Resume(AssetController& assets);
  // Settles the level: the record as Settling, then the grade + 1, TotalPassNum + 1 and the
  // stars in their usual order, then the record as Picking. The counters are written even when
  // the store refuses the record (then false).
  static bool Settle(AssetController& assets);
  // Writes the level counters of a Settling record (again).
  void ApplyCounters(AssetController& assets) const;
};

}  // namespace wp
