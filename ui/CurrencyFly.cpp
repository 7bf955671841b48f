/*
 * Flies a fixed set of reusable pieces from one point to another and reports back through a
 * continuation. Awake creates the pieces hidden, InitFlyGoldShow places and animates them in one
 * sequence, and Reset hides them for the next flight.
 */
#include "ui/CurrencyFly.h"

#include "engine/Loop.h"
#include "engine/Tween.h"

namespace wp {

CurrencyFly& CurrencyFly::Create(Node& parent, const std::string& name) {
  Node& root = parent.AddChild(name);
  return root.AddBehaviour<CurrencyFly>();
}

void CurrencyFly::Awake() {
  Node& root = GetNode();
  for (int i = 0; i < kPieces; ++i) {
    const std::string name = "Piece" + std::to_string(i);
    // Pieces already present are kept, so another run adds no duplicates; Piece finds them by the
    // same names.
    if (root.FindChild(name)) continue;
    Node& piece = root.AddChild(name);
    piece.SetSize(kPieceSize, kPieceSize);
    piece.SetPivot({0.5f, 0.5f});
    piece.Add<Image>().sprite = _Sprite[0];
    piece.SetActive(false);
  }
}

Node* CurrencyFly::Piece(int i) const { return GetNode().FindChild("Piece" + std::to_string(i)); }

void CurrencyFly::InitFlyGoldShow(Vec2 startPos, Vec2 endPos, bool isGem, std::function<void()> endEvent) {
  // Has to come before the set-up below, or the older flight's reset would hide pieces already
  // placed for the new one.
  if (m_flight) m_flight->Kill(true);  // the older flight ends now, its continuation included
  Node& root = GetNode();
  root.SetAsLastSibling();
  // With the root on the start point, a piece at local (0, 0) begins there.
  root.SetWorldPosition(startPos);
  const Vec2 d = endPos - startPos;

  m_flight = Sequence::Create(Ref());
  for (int i = 0; i < kPieces; ++i) {
    Node* piece = Piece(i);
    if (!piece) continue;
    piece->Get<Image>()->sprite = _Sprite[isGem ? 1 : 0];
    piece->SetPosition(0, 0);
    piece->SetScale(0);
    piece->SetActive(true);
    // From (100, 200) to (300, 600), piece 2 with factors (-0.25, 0.3) passes (50, 320), so it
    // first swings away from the target sideways.
    const Vec2 waypoint{startPos.x + d.x * kWaypoints[i].x, startPos.y + d.y * kWaypoints[i].y};
    m_flight->Insert(0, Tween::Scale(*piece, 1.0f, PieceSeconds(i)));
    m_flight->Insert(0, Tween::Path(*piece, {waypoint, endPos}, PieceSeconds(i)));
  }
  m_flight->InsertCallback(kEndEventSeconds, [done = std::move(endEvent)] {
    if (done) done();
  });
  m_flight->InsertCallback(kResetSeconds, [this] { Reset(); });
}

void CurrencyFly::Reset() {
  for (int i = 0; i < kPieces; ++i) {
    if (Node* piece = Piece(i)) {
      piece->SetActive(false);
      piece->SetPosition(0, 0);
    }
  }
  if (destroyWhenDone) {
    // Reset runs inside the flight's own sequence, which this component holds, so the node is
    // destroyed by a separate zero-delay call. That call is tied to the parent when there is one,
    // and checks that the node still exists.
    Observer<Node> node(&GetNode());
    if (Loop* loop = Loop::Current())
      loop->Delay(node->Parent() ? node->Parent()->Ref() : OwnerRef(), 0, [node] {
        if (node) node->Destroy();
      });
  }
}

}  // namespace wp
