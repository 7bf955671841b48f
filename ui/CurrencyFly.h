#pragma once
// Ten coins or gems flying from a point on screen into a counter. Piece i grows to full size
// over t(i) = 0.4 + 0.05 i seconds while it moves over the same time, at constant speed, along a
// Catmull-Rom curve from the start through its own waypoint (start + d * kWaypoints[i] per axis,
// d = end - start) to the end; the last piece lands at 0.85 s. The continuation runs at 1.0 s;
// at 1.1 s the pieces hide and go back to the component's origin.
//
// A flight started while one is still running first finishes the older one at once (its
// continuation runs, nothing is lost).
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sequence.h"

#include <array>
#include <functional>
#include <string>

namespace wp {

class CurrencyFly : public Behaviour {
 public:
  static constexpr int kPieces = 10;
  static constexpr double kEndEventSeconds = 1.0;
  static constexpr double kResetSeconds = 1.1;
  static constexpr float kPieceSize = 56;
  // Waypoint factors per piece (x, y); the curve is drawn on the screen plane.
  static constexpr std::array<Vec2, kPieces> kWaypoints = {{
      {0.4f, 0.4f},
      {0.3f, 0.3f},
      {-0.25f, 0.3f},
      {0.05f, 0.05f},
      {-0.15f, 0.25f},
      {0.1f, 0.1f},
      {0.2f, 0.2f},
      {-0.15f, 0.25f},
      {0.25f, 0.25f},
      {-0.05f, 0.4f},
  }};
  static double PieceSeconds(int i) { return 0.4 + 0.05 * i; }

  // Builds a flight node (ten hidden pieces) as the last child of parent, with the component.
  static CurrencyFly& Create(Node& parent, const std::string& name = "CurrencyFly");

  // Two pictures: [0] coin, [1] gem.
  std::array<std::string, 2> _Sprite = {"coin", "gem"};
  // When set, the flight's node destroys itself after the reset (one-off flights).
  bool destroyWhenDone = false;

  // Plays the flight between two world positions; endEvent (may be empty) runs 1.0 s after.
  void InitFlyGoldShow(Vec2 startPos, Vec2 endPos, bool isGem, std::function<void()> endEvent);

  bool Flying() const { return m_flight && m_flight->IsPlaying(); }
  Node* Piece(int i) const;

 protected:
  void Awake() override;

 private:
  void Reset();

  Sequence::Ptr m_flight;
};

}  // namespace wp
