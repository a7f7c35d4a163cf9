// What a battle lets its watcher see. The rules call these at the moments
// the battle program draws, sounds, pauses and reads keys, so a program that
// draws in them shows the battle exactly as it happens; the rules themselves
// never draw, wait or read a key. Cells are (column, row), both 1-40.
#pragma once

namespace talvanor {

class BattleObserver {
 public:
  virtual ~BattleObserver() = default;
  static constexpr bool kSeesVisits = true;

  // The scan of a click reaches row y, and leaves it.
  virtual void RowBegins(int y) = 0;
  virtual void RowEnds(int y) = 0;
  // An occupied cell is handed to dispatch (mines, barriers and unknown codes
  // too, though they take no turn).
  virtual void CellVisited(int x, int y) = 0;
  // Before every attempted step of a piece. False stops the battle at once,
  // with nothing of the step done.
  virtual bool StepBegins() = 0;
  // The mover has left (from_x, from_y) for (to_x, to_y), where it shows as
  // `code`; the destination cell is written after this.
  virtual void PieceMoved(int from_x, int from_y, int to_x, int to_y, float code) = 0;
  // The mover died on its step; its cell (x, y) is empty.
  virtual void MoverDestroyed(int x, int y) = 0;
  // A shell crosses the empty cell (x, y).
  virtual void ShellFlies(int x, int y, bool north_shell) = 0;
  // A shell from (shooter_x, shooter_y) hits the piece at (x, y); if that was
  // a key piece the battle ends here, otherwise TargetDestroyed follows.
  virtual void ShellHits(int shooter_x, int shooter_y, int x, int y) = 0;
  virtual void TargetDestroyed(int x, int y) = 0;
  // The piece at (x, y) blows itself up; each occupied row neighbour follows
  // as NeighbourDestroyed unless a key piece beside it ends the battle first.
  virtual void SelfDestructs(int x, int y) = 0;
  virtual void NeighbourDestroyed(int x, int y) = 0;
};

// Watches nothing: a battle run with it compiles down to the rules alone.
struct NullObserver {
  static constexpr bool kSeesVisits = false;
  void RowBegins(int) {}
  void RowEnds(int) {}
  void CellVisited(int, int) {}
  bool StepBegins() { return true; }
  void PieceMoved(int, int, int, int, float) {}
  void MoverDestroyed(int, int) {}
  void ShellFlies(int, int, bool) {}
  void ShellHits(int, int, int, int) {}
  void TargetDestroyed(int, int) {}
  void SelfDestructs(int, int) {}
  void NeighbourDestroyed(int, int) {}
};

// Hands a watcher every event of the battle but the scan's visits (rows and
// cells), for a watcher that shows no field: the scan then passes over the
// cells that take no turn, as it does for NullObserver.
struct EventsOnly {
  static constexpr bool kSeesVisits = false;
  BattleObserver& watcher;

  void RowBegins(int) {}
  void RowEnds(int) {}
  void CellVisited(int, int) {}
  bool StepBegins() { return watcher.StepBegins(); }
  void PieceMoved(int from_x, int from_y, int to_x, int to_y, float code) {
    watcher.PieceMoved(from_x, from_y, to_x, to_y, code);
  }
  void MoverDestroyed(int x, int y) { watcher.MoverDestroyed(x, y); }
  void ShellFlies(int x, int y, bool north_shell) { watcher.ShellFlies(x, y, north_shell); }
  void ShellHits(int shooter_x, int shooter_y, int x, int y) { watcher.ShellHits(shooter_x, shooter_y, x, y); }
  void TargetDestroyed(int x, int y) { watcher.TargetDestroyed(x, y); }
  void SelfDestructs(int x, int y) { watcher.SelfDestructs(x, y); }
  void NeighbourDestroyed(int x, int y) { watcher.NeighbourDestroyed(x, y); }
};

}  // namespace talvanor
