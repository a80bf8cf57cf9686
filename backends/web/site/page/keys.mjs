// The keys on their way to the program: a browser key as the program's number, the queue the
// program takes them from and its waits for them, and the signals of a page that was hidden or
// lost the focus.
import {state} from './page_state.mjs';
import {startAudio} from './sound.mjs';
// The numbers of the keys as the program reads them, written by the build from web_keys.h.
import {BreakCode, PageKeys, PauseForgottenCode, PauseWantedCode, RepeatFlag} from './web_keys.mjs';

// What the program makes of a browser key, or null for a key the game has no use for. No screen
// of the game acts on a function key, on Tab or on a key held with Alt: they would only ever be
// "any key" there, so they stay the browser's (F5 reloads, Tab moves the focus, Alt+D goes to
// the address bar) and never reach the game.
export function keyCode(event) {
  if (event.ctrlKey && (event.key === 'Pause' || event.key === 'Cancel' ||
                        event.code === 'Pause' || event.code === 'CtrlBreak')) {
    return BreakCode;
  }
  // Keys held with Ctrl, Alt or the system key stay the browser's own shortcuts.
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  if (event.key in PageKeys) return PageKeys[event.key];
  if (event.key.length === 1 && event.key >= ' ' && event.key <= '~') {
    return event.key.charCodeAt(0);
  }
  return null;
}

function wakeProgram() {
  const wake = state.wake;
  state.wake = null;
  if (wake) wake();
}

export function pushKey(code, repeated) {
  if (state.ended) return;
  state.keys.push(code | (repeated ? RepeatFlag : 0));
  state.pressed += 1;
  wakeProgram();
}

// A hidden page or one that lost the focus pauses a falling block at the ESC prompt; the
// program knows whether a block is falling, and pauses it as soon as one is.
function signal(code) {
  if (state.ended) return;
  state.keys.push(code);
  wakeProgram();
}

export function listenToKeys() {
  document.addEventListener('keydown', (event) => {
    // Once the program has ended the keys are the page's again (Enter on "Play again"), and so
    // are Enter and Space on a button of the page that has the focus.
    if (state.ended) return;
    if (event.target.closest && event.target.closest('#bar, #replay') && (event.key === 'Enter' || event.key === ' ')) return;
    startAudio();
    const code = keyCode(event);
    if (code === null) return;
    // Keys of the game never scroll the page or reach the browser's own shortcuts.
    event.preventDefault();
    pushKey(code, event.repeat);
  });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) signal(PauseWantedCode);
  });
  window.addEventListener('blur', () => signal(PauseWantedCode));
  window.addEventListener('focus', () => signal(PauseForgottenCode));
}

export function takeKey() {
  return state.keys.length > 0 ? state.keys.shift() : -1;
}

export function sleep(milliseconds) {
  return new Promise((resolve) => {
    if (state.keys.length > 0) {
      resolve();
      return;
    }
    const timer = milliseconds >= 0 ? setTimeout(() => wakeProgram(), milliseconds) : null;
    // Whether the program waits for a key alone: what it shows then stays as it is.
    state.waitingForKey = milliseconds < 0;
    state.wake = () => {
      state.waitingForKey = false;
      clearTimeout(timer);
      resolve();
    };
  });
}
