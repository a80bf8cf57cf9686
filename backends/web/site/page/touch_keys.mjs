// The page's keys under a finger or a pointer: the on-screen keys of touch screens, a replay's
// controls, and a tap on the picture.
import {state} from './page_state.mjs';
import {keyCode, pushKey} from './keys.mjs';
import {startAudio} from './sound.mjs';
import {picture} from './elements.mjs';

// A press is one key press; Left and Right repeat while held.
function sendsKeys(button) {
  // A replay's controls stand for the keys that steer it.
  const key = button.dataset.key || button.dataset.control;
  const code = keyCode({key, code: '', ctrlKey: false, altKey: false});
  const repeats = button.dataset.key === 'ArrowLeft' || button.dataset.key === 'ArrowRight';
  let timer = null;
  const release = () => {
    clearTimeout(timer);
    timer = null;
    button.classList.remove('held');
  };
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    startAudio();
    release();
    button.classList.add('held');
    pushKey(code, false);
    if (repeats) {
      const repeat = () => {
        pushKey(code, true);
        timer = setTimeout(repeat, 50);
      };
      timer = setTimeout(repeat, 400);
    }
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
    button.addEventListener(type, release);
  }
  button.addEventListener('contextmenu', (event) => event.preventDefault());
  // Pressed from the keyboard, with the focus on it.
  button.addEventListener('click', (event) => {
    if (event.detail === 0) pushKey(code, false);
  });
}

export function listenToTouchKeys() {
  document.querySelectorAll('#touch-keys button[data-key], #replay button').forEach(sendsKeys);
}

// A tap or click on the picture is a key press where no block is falling: a space, which the
// title, the help pages and the pause prompt take as "any key" and the menus, the configuration,
// the contribution screen and the end of a game pass over. While a block falls the picture
// takes no taps, so a thumb that strays from Left or Right does nothing.
// While a replay plays, a tap on the picture only lets its sound start, until it is over.
// Before the program runs the page does not know yet whether it plays a replay: the taps then are
// queued as keys, and taken back (forgetEarlyTaps) if it does.
const earlyTaps = [];

export function listenToTaps() {
  picture.addEventListener('click', () => {
    startAudio();
    if (state.replay ? state.replay.over : !state.playing) {
      if (!state.running && !state.ended) earlyTaps.push(state.keys.length);
      pushKey(32, false);
    }
  });
}

export function forgetEarlyTaps() {
  for (const at of earlyTaps.reverse()) state.keys.splice(at, 1);
  state.pressed -= earlyTaps.length;
  earlyTaps.length = 0;
}
