// A replay's controls and state while a replay link is watched, until the replay hands over to
// the game: the page then is as any other game's.
import {state} from './page_state.mjs';
import {audioState} from './sound.mjs';
import {layout} from './layout.mjs';
import {forgetEarlyTaps} from './touch_keys.mjs';
import {byId, keysHelp, replayBox, stage} from './elements.mjs';

const replayState = byId('replay-state');
const gameKeys = keysHelp.textContent;

// Whether the page's address is a replay link is the program's to say (quorvel_replay_linked),
// once it is loaded and before it starts.
export function showReplayControls() {
  forgetEarlyTaps();
  state.replay = {speed: 1, paused: false, over: false};
  state.watched = true;
  replayBox.hidden = false;
  stage.classList.add('replaying');
  keysHelp.textContent = 'Keys: Space pauses the replay or goes on, Left and Right slow it down and speed it up, ESC stops it.';
  showReplay();
  layout();
}

// The replay's state, and until its sound plays how to start it.
export function showReplay() {
  const {speed, paused, over} = state.replay;
  const sound = audioState() === 'running' ? '' : ' (tap or press a key for sound)';
  replayState.textContent = over ? 'Replay over: any key plays on' : `Replay ${paused ? 'paused' : `at ${speed}x`}${sound}`;
}

// The replay's pace and whether it is paused or over; a replay that has handed over to the game
// leaves the page as any other game's.
export function noteReplay(speed, status) {
  if (!state.replay) return;
  // The states of the program's ReplayStatus: playing, paused, over, and handed over.
  if (status === 3) {
    state.replay = null;
    replayBox.hidden = true;
    stage.classList.remove('replaying');
    keysHelp.textContent = gameKeys;
    layout();
    return;
  }
  state.replay = {speed, paused: status === 1, over: status === 2};
  showReplay();
}
