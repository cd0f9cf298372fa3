// Keeps the window alive while the main thread waits for another thread or works through a list of loads.
//
// Meanwhile only what ends the player cuts the loads short: a close, Esc released and the quit are held back,
// and so is a command that the rule of `SetCommandsDuringLoads` says replaces what loads. Every other command
// is held back until the loads are done, unless the rule lets it run at once: a question that it asks then
// comes up while the loads wait for the answer. Once the loads are to be cut short, every command waits. What
// is held back is what a dialog holds back (`platform::HeldBelowTheMainLoop`), less the commands that run at
// once. Held messages are in the queue again when a wait returns, ahead of any that came later: what asks for
// the end first, so that the player ends before any held command runs, and then the others, each in the order
// in which they came.
#pragma once

#include <cstdint>
#include <functional>

namespace kq {

enum class DuringLoads {
  RunAfter,  // held back until the loads are done
  RunAtOnce,
  CutShort,  // held back, and the loads that are left are given up
};

// Null, as at the start: every command runs after the loads.
void SetCommandsDuringLoads(DuringLoads (*rule)(int command));

// Dispatches messages until `done`, which is asked every millisecond. No tick or frame runs meanwhile. True
// when the loads are to be cut short.
bool PumpMessagesUntil(const std::function<bool()>& done);

// Dispatches the messages that wait, as above. True when the user waits for the player, to end it or to play
// something else: the caller then starts no further load and returns as soon as it can.
bool UserIsWaiting();

// How many waits have been cut short so far. Work that sees it change stops short.
uint64_t CutShortCount();

// The loads of one list, each of which the user may be waiting for: once a wait has been cut short since the
// list began, in one of its loads or between two, every load that is left is given up.
class LoadList {
 public:
  // Dispatches the messages that wait, until the list has been cut short. True from then on.
  bool CutShort();

  // Runs `load`, or `forget`, which leaves the item naming nothing, once the list has been cut short.
  template <class Load, class Forget>
  void Next(const Load& load, const Forget& forget) {
    CutShort() ? forget() : load();
  }

 private:
  uint64_t cutShortsBefore_ = CutShortCount();
  bool cutShort_ = false;
};

}  // namespace kq
