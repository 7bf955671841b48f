/*
 * Keeps the settlement of a finished level as one JSON record in the store and finishes it after
 * an interruption. Settle writes the record before it touches the counters, and Resume reads it
 * back and decides from the stage what is left to do. Counters are written as absolute values, so
 * repeating them is harmless; payments and charges are judged by comparing the coin balance with
 * the one recorded beforehand. That works only if the in-flight stage is saved before the balance
 * changes.
 */
#include "state/PendingSettlement.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "frame/StoreKeys.h"
#include "state/AssetController.h"

#include <nlohmann/json.hpp>

#include <iterator>
#include <stdexcept>

namespace wp {
namespace {

constexpr const char* kTag = "PendingSettlement";
constexpr const char* kRewardReason = "LevelReward";
// Indexed by the numeric value of Stage, so the order must match the enum. The names are what the
// store holds: renaming one makes records saved under the old name unreadable.
constexpr const char* kStageNames[] = {"Settling", "Picking", "Turned", "Paying", "Paid", "Charging", "Charged"};

std::string Key() {
  // Without a controller there is no current language to ask for, so the English key is used.
  AssetController* assets = AssetController::Instance();
  return assets ? assets->KeyOf(StoreKeys::PendingSettlement)
                : ScopedKey(StoreKeys::PendingSettlement, LanguageType::English);
}

}  // namespace

std::optional<PendingSettlement> PendingSettlement::Load() {
  const Prefs* prefs = Engine().prefs;
  if (!prefs) return std::nullopt;
  const std::string text = prefs->GetString(Key());
  if (text.empty()) return std::nullopt;
  // The fields read with at() are required: a missing one throws, as does a wrong type, and the
  // catch below turns it into no record.
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    PendingSettlement r;
    const std::string stage = j.at("stage").get<std::string>();
    bool known = false;
    for (int i = 0; i < static_cast<int>(std::size(kStageNames)); ++i) {
      if (stage == kStageNames[i]) {
        r.stage = static_cast<Stage>(i);
        known = true;
      }
    }
    if (!known) throw std::runtime_error("unknown stage \"" + stage + "\"");
    r.grade = j.at("grade").get<int>();
    r.rounds = j.at("rounds").get<std::array<int, 3>>();
    r.passBefore = j.at("passBefore").get<int>();
    r.starBefore = j.at("starBefore").get<int>();
    r.picked = j.at("picked").get<int>();
    r.multiplier = j.at("multiplier").get<int>();
    r.others = j.at("others").get<std::array<int, 2>>();
    r.paid = j.at("paid").get<int>();
    r.cost = j.at("cost").get<int>();
    r.coinsBefore = j.at("coinsBefore").get<int>();
    r.videoWatched = j.at("videoWatched").get<bool>();
    // Records written before the tenth-level gift was recorded lack these two.
    r.tenthGift = j.value("tenthGift", 0);
    r.giftCoinsBefore = j.value("giftCoinsBefore", 0);
    // -1 means no card picked yet; 0 to 2 are the three cards.
    if (r.picked < -1 || r.picked > 2) throw std::runtime_error("card index out of range");
    return r;
  } catch (const std::exception& e) {
    log::Error(kTag, "The pending settlement \"{}\" cannot be read ({}); it is dropped.", text, e.what());
    return std::nullopt;
  }
}

bool PendingSettlement::Save() const {
  Prefs* prefs = Engine().prefs;
  if (!prefs) return false;
  const nlohmann::json j{{"stage", kStageNames[static_cast<int>(stage)]},
                         {"grade", grade},
                         {"rounds", rounds},
                         {"passBefore", passBefore},
                         {"starBefore", starBefore},
                         {"picked", picked},
                         {"multiplier", multiplier},
                         {"others", others},
                         {"paid", paid},
                         {"cost", cost},
                         {"coinsBefore", coinsBefore},
                         {"videoWatched", videoWatched},
                         {"tenthGift", tenthGift},
                         {"giftCoinsBefore", giftCoinsBefore}};
  return prefs->SetString(Key(), j.dump());
}

void PendingSettlement::Clear() {
  if (Prefs* prefs = Engine().prefs; prefs && prefs->HasKey(Key())) prefs->DeleteKey(Key());
}

void PendingSettlement::ApplyCounters(AssetController& assets) const {
  // Computed from the recorded values, not the live ones, so a second run changes nothing. With
  // grade 7, passBefore 6, starBefore 100 and rounds 30, 40, 50 it writes 8, 7 and 220 each time.
  assets.SetGameGradeNumber(grade + 1);
  assets.SetTotalPassNum(passBefore + 1);
  assets.SetTotalStar(starBefore + Points());
}

bool PendingSettlement::Settle(AssetController& assets) {
  PendingSettlement r;
  r.stage = Stage::Settling;
  // The counters must be read before ApplyCounters moves them, since the record holds the state
  // before the level was added.
  r.grade = assets.GameGradeNumber();
  r.rounds = {assets.RoundFirst(), assets.RoundSecond(), assets.RoundThird()};
  r.passBefore = assets.TotalPassNum();
  r.starBefore = assets.TotalStar();
  const bool kept = r.Save();
  if (!kept) log::Error(kTag, "The settlement of level {} could not be recorded.", r.grade);
  r.ApplyCounters(assets);
  r.stage = Stage::Picking;
  // Save stands first so that the Picking record is attempted even when the first write failed;
  // the other way round, short-circuiting would skip it.
  return r.Save() && kept;
}

std::optional<PendingSettlement> PendingSettlement::Resume(AssetController& assets) {
  std::optional<PendingSettlement> r = Load();
  if (!r) return r;
  switch (r->stage) {
    case Stage::Settling:
      log::Warn(kTag, "Finishing the settlement of level {} cut short.", r->grade);
      r->ApplyCounters(assets);
      r->stage = Stage::Picking;
      r->Save();
      break;
    case Stage::Paying:
      // An unchanged balance means the reward never arrived. With coinsBefore 500 and paid 200, a
      // balance of 500 is paid now, while 700 is only marked as Paid. A kill between paying and
      // saving is covered too, as the next Resume sees the moved balance.
      if (assets.MoneyCoin() == r->coinsBefore) {
        log::Warn(kTag, "Paying the reward of level {} ({} coins) cut short.", r->grade, r->paid);
        assets.AddPropCountEvent(AssetType::MoneyCoin, r->paid, kRewardReason);
      }
      r->stage = Stage::Paid;
      r->Save();
      break;
    case Stage::Charging:
      // Nothing is charged here: an unchanged balance goes back to Paid so the charge can be
      // started again.
      r->stage = assets.MoneyCoin() == r->coinsBefore ? Stage::Paid : Stage::Charged;
      r->Save();
      break;
    // The remaining stages have no step in flight and are returned as loaded.
    default: break;
  }
  return r;
}

}  // namespace wp
