// The page around the game: shows its pictures, queues its keys, plays its tones, hands over its
// printed forms and says when it has ended. The program (quorvel-web.js) calls the functions of
// `quorvel`; everything here is plain browser code, one module for each of the page's jobs, and
// this one wires them and starts the program.
import {state} from './page_state.mjs';
import {keyCode, listenToKeys, sleep, takeKey} from './keys.mjs';
import {audioState, onSoundChange, playTone} from './sound.mjs';
import {checksum, describePicture, showPicture} from './pictures.mjs';
import {followThePageSize, layout} from './layout.mjs';
import {listenToTaps, listenToTouchKeys} from './touch_keys.mjs';
import {noteReplay, showReplay, showReplayControls} from './replay_controls.mjs';
import {listenToBar, offerDownload, offerSharing, takeRecording} from './share_save.mjs';
import {checkBuild, noteAbort, noteEnded, offerToStartAgain, refuseReplay, startTimeParameter,
  watchTheStart} from './ending.mjs';
import {keepOfflineAfterLoading} from './offline_copy.mjs';

function notePlaying(playing) {
  state.playing = playing;
  describePicture();
  if (playing) offerSharing(false);
}

window.quorvel = {
  state, keyCode, checksum, showPicture, takeKey, sleep, notePlaying, noteReplay,
  noteGameOver: () => offerSharing(true),
  takeRecording, playTone, offerDownload, refuseReplay, startTimeParameter, noteEnded,
  // The program reads whether the address is a replay link, and which, from its fragment.
  addressFragment: () => location.hash,
  noteRunning: () => {
    state.running = true;
    if (_quorvel_replay_linked()) showReplayControls();
  },
  noteAbort, layout, audioState, checkBuild,
};

listenToKeys();
// Until a replay's sound plays, its controls say how to start it.
onSoundChange(() => state.replay && showReplay());
followThePageSize();
listenToTouchKeys();
listenToBar();
listenToTaps();
offerToStartAgain();
watchTheStart();
keepOfflineAfterLoading();

// What the program prints goes to the console; its error lines are shown when it ends.
window.Module = {
  print: (text) => console.log(text),
  printErr: (text) => {
    console.warn(text);
    state.errors.push(text);
  },
  onRuntimeInitialized: () => quorvel.noteRunning(),
  onAbort: () => quorvel.noteAbort(),
};

// The program's WebAssembly has been compiling since the page's head (index.html); once it is
// compiled, and is of the page's build (its custom section "quorvel" names it), the program's
// script is started with it (its runtime instantiates Module.wasm as the script runs). The script
// checks its own build first thing (assemble_site.mjs writes the call). The page's head declares
// quorvelCompiled always, as null in a browser without WebAssembly.
if (quorvelCompiled) {
  quorvelCompiled.then((module) => {
    checkBuild(new TextDecoder().decode(WebAssembly.Module.customSections(module, 'quorvel')[0]));
    Module.wasm = module;
    const script = document.createElement('script');
    script.src = 'quorvel-web.js';
    document.body.appendChild(script);
  }, (error) => {
    Module.printErr(`the program could not be loaded: ${error.message || error}`);
    noteAbort();
  });
}

layout();
