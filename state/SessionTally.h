#pragma once
// What the currency operations tell the running play session: every gain and spend of the level,
// for its "level_end" report. The session implements this and registers itself on the
// AssetController while it exists; destroying it unregisters it, so the pointer never dangles.
namespace wp {

class SessionTally {
 public:
  SessionTally() = default;
  SessionTally(const SessionTally&) = delete;
  SessionTally& operator=(const SessionTally&) = delete;

  // Adds to the line of this id in the level's gains (a new line for a new id).
  virtual void AddAddPropEvent(int propType, int count) = 0;
  // Adds to the line of this id in the level's spending.
  virtual void AddMinusPropEvent(int propType, int count) = 0;

 protected:
  // Clears AssetController's session pointer if it still names this object.
  virtual ~SessionTally();
};

}  // namespace wp
