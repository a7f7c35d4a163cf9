/*
 * Each Battle method builds a short-lived Engine over this battle and the given observer and hands
 * the work to it. The field, generator, masks and ending stay in Battle, so the engines keep no
 * state between calls.
 */
#include "battle/rules/battle.h"

#include "battle/rules/engine.h"

namespace talvanor {

// Instantiated here so the engine's templates are compiled once for these three observer types.
template class Engine<NullObserver>;
template class Engine<BattleObserver>;
template class Engine<EventsOnly>;

std::string_view EndingName(Ending ending) {
  switch (ending) {
    case Ending::kNorth:
      return "north";
    case Ending::kSouth:
      return "south";
    case Ending::kTimeNorth:
      return "time-north";
    case Ending::kTimeSouth:
      return "time-south";
    case Ending::kDraw:
      return "draw";
  }
  // Reached only for a value outside the named enumerators.
  return "draw";
}

// The state is masked to 24 bits by CellDraws, and the field copies that masked value.
Battle::Battle(uint32_t start_state) : draws_(start_state) { state_.random_state = draws_.state(); }

Battle::Battle(const ArmyFile& south, const ArmyFile& north, uint32_t start_state) : Battle(start_state) {
  PlaceArmies(state_, south, north);
  // The masks are rebuilt after placement so the first click's scan sees every placed piece.
  masks_.Rebuild(state_);
}

Battle Battle::WithStartState(uint32_t start_state) const {
  Battle battle = *this;
  // Only the generator is replaced; the placed field and masks are copied as they stand.
  battle.draws_ = CellDraws(start_state);
  battle.state_.random_state = battle.draws_.state();
  return battle;
}

Progress Battle::RunClick() {
  NullObserver nobody;
  return Engine<NullObserver>(*this, nobody).RunClick();
}

Progress Battle::RunClick(BattleObserver& observer) { return Engine<BattleObserver>(*this, observer).RunClick(); }

Progress Battle::RunClickWithoutVisits(BattleObserver& observer) {
  EventsOnly events{observer};
  return Engine<EventsOnly>(*this, events).RunClick();
}

Outcome Battle::Run() {
  NullObserver nobody;
  Engine<NullObserver> engine(*this, nobody);
  // One engine serves every click; the loop stops on kEnded or kStopped.
  while (engine.RunClick() == Progress::kGoesOn) {
  }
  return outcome();
}

Progress Battle::DispatchCell(BattleObserver& observer) {
  return Engine<BattleObserver>(*this, observer).DispatchCell();
}
Progress Battle::TakeTurn(BattleObserver& observer) { return Engine<BattleObserver>(*this, observer).TakeTurn(); }
Progress Battle::ResolveStep(BattleObserver& observer) {
  return Engine<BattleObserver>(*this, observer).ResolveStep();
}
Progress Battle::FireShell(BattleObserver& observer) { return Engine<BattleObserver>(*this, observer).FireShell(); }
Progress Battle::SelfDestruct(BattleObserver& observer) {
  return Engine<BattleObserver>(*this, observer).SelfDestruct();
}

Outcome Battle::outcome() const {
  // A battle that has not ended reads as a draw.
  return {ending_.value_or(Ending::kDraw), state_.click_counter, state_.north_score, state_.south_score};
}

Outcome PlayBattle(const ArmyFile& south, const ArmyFile& north, uint32_t start_state) {
  return Battle(south, north, start_state).Run();
}

}  // namespace talvanor
