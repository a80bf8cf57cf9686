#include "realtime/realtime_machine.h"

namespace quorvel::realtime {

RealtimeMachine::RealtimeMachine(RealtimeState& machineState, Host& host, ToneSink* tones,
                                 KeyLog* log, const std::optional<recording::Recording>& watched)
    : state(machineState),
      yield(machineState.timeline, host, machineState.keyQueue),
      keySource(machineState.timeline, machineState.keyQueue, yield, machineState.playState, log),
      replay(watched ? std::make_unique<ReplayKeySource>(
                           machineState.timeline, machineState.keyQueue, yield,
                           machineState.playState, *watched, keySource)
                     : nullptr),
      keyboard(replay ? static_cast<KeySource&>(*replay) : keySource),
      clock(machineState.timeline, yield),
      speaker(machineState.timeline, yield, tones) {}

void RealtimeMachine::callOnKeyboardRead(const std::function<void()>& call) {
    // A replay hands every read to the live keyboard once the player has taken over, and then
    // calls nothing itself: each read calls exactly one of the two.
    keySource.callOnKeyboardRead(call);
    if (replay)
        replay->callOnKeyboardRead(call);
}

}  // namespace quorvel::realtime
