// The page around the game: shows its pictures, queues its keys, plays its tones, hands over its
// printed forms and says when it has ended. The program (quorvel-web.js) calls the functions of
// `quorvel`; everything here is plain browser code. The site's assembly bundles this module with
// those it imports into one classic script, so what the program and the tests reach is set on the
// window.
window.quorvel = (() => {
  const Width = 640;
  const Height = 350;
  // Codes of the keys as the program reads them (see web_keys.h).
  const ExtendedBase = 256;
  const BreakCode = 1024;
  const PauseWantedCode = 1025;
  const PauseForgottenCode = 1026;
  const RepeatFlag = 2048;

  const screen = document.getElementById('screen');
  const screenContext = screen.getContext('2d');
  const view = document.getElementById('view');
  const viewContext = view.getContext('2d');

  const state = {
    keys: [],
    wake: null,
    playing: false,
    ended: false,
    running: false,
    tonesScheduled: 0,
    pressed: 0,
    pictures: [],
    printed: 0,
    errors: [],
    // Tests set window.quorvelToneLog to an array before the page loads to have every tone
    // logged as [frequency, seconds].
    toneLog: window.quorvelToneLog || null,
  };

  // What the program makes of a browser key, or null for a key the game has no use for. No screen
  // of the game acts on a function key, on Tab or on a key held with Alt: they would only ever be
  // "any key" there, so they stay the browser's (F5 reloads, Tab moves the focus, Alt+D goes to
  // the address bar) and never reach the game.
  const plainKeys = {Escape: 27, Enter: 13, Backspace: 8};
  const extendedKeys = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  };
  function keyCode(event) {
    if (event.ctrlKey && (event.key === 'Pause' || event.key === 'Cancel' ||
                          event.code === 'Pause' || event.code === 'CtrlBreak')) {
      return BreakCode;
    }
    // Keys held with Ctrl, Alt or the system key stay the browser's own shortcuts.
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    if (event.key in plainKeys) return plainKeys[event.key];
    if (event.key in extendedKeys) return ExtendedBase + extendedKeys[event.key];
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

  function pushKey(code, repeated) {
    if (state.ended) return;
    state.keys.push(code | (repeated ? RepeatFlag : 0));
    state.pressed += 1;
    wakeProgram();
  }

  // Sound may only start after the player has touched the page.
  let audio = null;
  let toneEnd = 0;
  function startAudio() {
    if (!audio) {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      audio = new AudioContext();
    }
    if (audio.state === 'suspended') audio.resume().then(() => state.replay && showReplay());
    if (state.replay) showReplay();
  }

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

  // A hidden page or one that lost the focus pauses a falling block at the ESC prompt; the
  // program knows whether a block is falling, and pauses it as soon as one is.
  function signal(code) {
    if (state.ended) return;
    state.keys.push(code);
    wakeProgram();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) signal(PauseWantedCode);
  });
  window.addEventListener('blur', () => signal(PauseWantedCode));
  window.addEventListener('focus', () => signal(PauseForgottenCode));

  const touchKeys = document.getElementById('touch-keys');
  const keysHelp = document.getElementById('keys-help');
  const bar = document.getElementById('bar');
  // A page opened from a replay link shows the replay's controls and state until the replay
  // hands over to the game.
  const replayBox = document.getElementById('replay');
  const replayState = document.getElementById('replay-state');
  const stage = document.getElementById('stage');
  const gameKeys = keysHelp.textContent;
  if (location.hash.startsWith('#replay=')) {
    state.replay = {speed: 1, paused: false, over: false};
    state.watched = true;
    replayBox.hidden = false;
    stage.classList.add('replaying');
    keysHelp.textContent = 'Keys: Space pauses the replay or goes on, Left and Right slow it down and speed it up, ESC stops it.';
  }

  // The 4:3 shape of the monitor the game was made for, as large as the page allows; whole
  // multiples into the canvas keep every pixel sharp, the browser scales smoothly the rest.
  function layout() {
    const area = document.getElementById('picture');
    let width = Math.max(1, Math.min(area.clientWidth, area.clientHeight * 4 / 3));
    // Without on-screen keys the page's own buttons stand in the top right corner, with their
    // labels where the margin beside the picture has room for them, and only their signs where
    // it has not. Where even those would cover the picture, the picture gives way.
    // A replay's controls stand in the top left corner, and give way alike.
    if (touchKeys.hidden) {
      bar.classList.remove('narrow');
      const margin = (area.clientWidth - width) / 2;
      if (margin < bar.offsetWidth) bar.classList.add('narrow');
      const side = Math.max(bar.offsetWidth, replayBox.offsetWidth);
      const top = Math.max(bar.offsetHeight, replayBox.offsetHeight);
      if (margin < side && (area.clientHeight - width * 3 / 4) / 2 < top) {
        width = Math.max(1, Math.min(area.clientWidth - 2 * side, area.clientHeight * 4 / 3));
      }
    }
    const height = width * 3 / 4;
    const ratio = window.devicePixelRatio || 1;
    const across = Math.max(1, Math.floor(width * ratio / Width));
    const down = Math.max(1, Math.floor(height * ratio / Height));
    if (view.width !== Width * across || view.height !== Height * down) {
      view.width = Width * across;
      view.height = Height * down;
    }
    view.style.width = `${width}px`;
    view.style.height = `${height}px`;
    // Without on-screen keys the line that names the keys is seen only where the picture leaves
    // room below it; with them the grid always keeps a row for it.
    keysHelp.classList.remove('unseen');
    if (touchKeys.hidden && (area.clientHeight - height) / 2 < keysHelp.offsetHeight) {
      keysHelp.classList.add('unseen');
    }
    // Before the first picture there is nothing to draw, and the first layout comes before it.
    if (state.pictures.length > 0) drawView();
  }
  // Draws the area of the picture (all of it by default) enlarged into the view.
  function drawView(left = 0, top = 0, width = Width, height = Height) {
    const across = view.width / Width;
    const down = view.height / Height;
    viewContext.imageSmoothingEnabled = false;
    viewContext.drawImage(screen, left, top, width, height,
                          left * across, top * down, width * across, height * down);
  }
  window.addEventListener('resize', layout);

  // On-screen keys for touch screens: a tap is one key press; Left and Right repeat while held.
  function showTouchKeys() {
    if (touchKeys.hidden) {
      touchKeys.hidden = false;
      document.getElementById('stage').classList.add('touch');
      layout();
    }
  }
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) {
    showTouchKeys();
  }
  window.addEventListener('touchstart', showTouchKeys, {passive: true});
  for (const button of document.querySelectorAll('#touch-keys button[data-key], #replay button')) {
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

  // A cheap checksum of a picture, kept for the first few so that tests and benchmarks can tell
  // when a given frame first appeared: `time` when it was put on the canvas, `frame` when the
  // browser's next frame began (the one that paints it), and `checksum`, which stays null until
  // that frame is over, so that working it out never holds back the first picture.
  function checksum(bytes) {
    let hash = 0x811c9dc5;
    const words = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
    for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 0x01000193);
    return hash >>> 0;
  }

  // Sharing and saving the session. The program hands its recording over when the page asks
  // (quorvel_offer_recording), also after it has ended; the link is the page's own address with
  // the recording's code as its fragment.
  const barNote = document.getElementById('bar-note');
  const shareLink = document.getElementById('share-link');
  const shareButton = bar.querySelector('[data-action="share"]');
  let handed = null;
  function takeRecording() {
    handed = null;
    if (state.running && typeof _quorvel_offer_recording === 'function') _quorvel_offer_recording();
    return handed || {error: 'the game has not started yet'};
  }
  function note(text) {
    barNote.textContent = text;
    shareLink.hidden = true;
  }
  function share() {
    const {code, error} = takeRecording();
    if (error) return note(`This game cannot be shared: ${error}.`);
    const link = `${location.origin}${location.pathname}#replay=${code}`;
    shareButton.dataset.link = link;
    const offerToCopy = () => {
      note('Copy the link to this game:');
      shareLink.value = link;
      shareLink.hidden = false;
      shareLink.select();
    };
    if (navigator.share) {
      navigator.share({title: 'Quorvel', text: 'A game of Quorvel', url: link}).catch((failure) => {
        if (failure.name !== 'AbortError') offerToCopy();
      });
    } else if (navigator.clipboard) {
      navigator.clipboard.writeText(link).then(() => note('The link to this game is copied.'), offerToCopy);
    } else {
      offerToCopy();
    }
  }
  function save() {
    const {text, error} = takeRecording();
    if (error) return note(`This game cannot be saved: ${error}.`);
    download('quorvel-game.rec', text);
    note('The recording is saved as quorvel-game.rec.');
  }
  const actions = {share, save};
  for (const button of bar.querySelectorAll('button')) {
    button.addEventListener('click', (event) => {
      startAudio();
      actions[button.dataset.action]();
      // Clicked, the button gives the keys back to the game; pressed from the keyboard, it keeps
      // the focus it was given.
      if (event.detail > 0) button.blur();
    });
  }
  function offerSharing(offered) {
    bar.classList.toggle('offer', offered);
    if (offered) note('Game over: share this game, or save its recording.');
    else if (!shareLink.hidden || barNote.textContent) note('');
  }

  if (state.replay) showReplay();

  // A tap or click on the picture is a key press where no block is falling: a space, which the
  // title, the help pages and the pause prompt take as "any key" and the menus, the configuration,
  // the contribution screen and the end of a game pass over. While a block falls the picture
  // takes no taps, so a thumb that strays from Left or Right does nothing.
  // While a replay plays, a tap on the picture only lets its sound start, until it is over.
  document.getElementById('picture').addEventListener('click', () => {
    startAudio();
    if (state.replay ? state.replay.over : !state.playing) pushKey(32, false);
  });

  function showReplay() {
    const {speed, paused, over} = state.replay;
    const sound = audio && audio.state === 'running' ? '' : ' (tap or press a key for sound)';
    replayState.textContent = over ? 'Replay over: any key plays on' : `Replay ${paused ? 'paused' : `at ${speed}x`}${sound}`;
  }

  // The description of the picture for assistive technology: the page knows only whether a game
  // is in play.
  function describePicture() {
    view.setAttribute('aria-label', state.playing ? 'Quorvel: a game in play'
                                                  : 'Quorvel: the title, menus and screens of the game');
  }

  // The ended program's message for the page: at most a short excerpt of a refused start-time,
  // however long the address was, and no line longer than the page can show.
  const ExcerptLength = 40;
  const LongestLine = 200;
  function excerpt(text, length) {
    return text.length > length ? `${text.slice(0, length)}\u2026` : text;
  }
  function shownErrors() {
    const refused = new URLSearchParams(location.search).get('start-time') || '';
    return state.errors.map((line) => {
      const shortened = refused.length > ExcerptLength ? line.split(refused).join(excerpt(refused, ExcerptLength)) : line;
      return excerpt(shortened, LongestLine);
    }).join('\n');
  }
  // After a refused start-time, starting again from the same address would only fail again: the
  // new start goes to the address without it.
  function addressToStartAgain() {
    const address = new URL(location.href);
    // A refused link would only be refused again, and a replay that was watched is over.
    if (state.replayRefused || state.watched) address.hash = '';
    const refused = state.status !== 0 && address.searchParams.has('start-time') &&
                    state.errors.some((line) => line.includes('start-time'));
    if (refused) address.searchParams.delete('start-time');
    return address.href;
  }
  document.getElementById('again').addEventListener('click', () => {
    const address = addressToStartAgain();
    if (address === location.href) location.reload();
    else location.assign(address);
  });

  function showEnd(text, reason, button) {
    state.ended = true;
    state.playing = false;
    describePicture();
    document.getElementById('ended-text').textContent = text;
    document.getElementById('ended-reason').textContent = reason;
    document.getElementById('again').textContent = button;
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
  // The program could not be loaded or started: the page says so in one sentence, whatever the
  // program may have printed about it, and offers to try again.
  function failToStart(sentence) {
    if (state.ended) return;
    state.status = -1;
    showEnd(sentence, '', 'Try again');
  }
  // A program that fails once running has printed its own reason; one that never ran has not.
  function noteAbort() {
    if (state.ended) return;
    if (state.running) {
      showEnd('Quorvel stopped after an error.', shownErrors(), 'Play again');
    } else {
      failToStart('Quorvel could not start: its WebAssembly (quorvel-web.wasm) did not load or is damaged.');
    }
  }
  // A script that cannot be fetched reports only to listeners on the window that capture.
  window.addEventListener('error', (event) => {
    const source = event.target && event.target.tagName === 'SCRIPT' ? event.target.src : '';
    if (source.endsWith('/quorvel-web.js')) {
      failToStart('Quorvel could not start: its program (quorvel-web.js) did not load.');
    }
  }, true);
  if (typeof WebAssembly !== 'object') {
    failToStart('Quorvel needs WebAssembly, which this browser does not offer.');
  }

  function download(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The service worker that keeps the site for playing offline is registered only once the first
  // picture has been painted (or a while after loading, for a program that never shows one): its
  // start-up would hold back the first picture on a first visit.
  let offlineKept = false;
  function keepOffline() {
    if (offlineKept || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    offlineKept = true;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  window.addEventListener('load', () => setTimeout(keepOffline, 3000));

  return {
    state,
    keyCode,
    checksum,

    // The program sends its whole picture but only the area that changed is copied: while a
    // block falls that is a few dozen pixels.
    showPicture(bytes, left, top, width, height) {
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
      screenContext.putImageData(new ImageData(pixels, Width, Height), 0, 0, left, top, width, height);
      drawView(left, top, width, height);
      if (state.pictures.length < 16) {
        const picture = {time: performance.now(), frame: null, checksum: null};
        state.pictures.push(picture);
        const copy = bytes.slice();
        const settle = () => {
          if (picture.checksum === null) picture.checksum = checksum(copy);
        };
        requestAnimationFrame(() => {
          picture.frame = performance.now();
          setTimeout(settle, 0);
          keepOffline();
        });
        // A hidden page has no frames.
        setTimeout(settle, 1000);
      }
    },
    takeKey() {
      return state.keys.length > 0 ? state.keys.shift() : -1;
    },
    sleep(milliseconds) {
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
    },
    notePlaying(playing) {
      state.playing = playing;
      describePicture();
      if (playing) offerSharing(false);
    },
    // The replay's pace and whether it is paused or over; a replay that has handed over to the
    // game leaves the page as any other game's.
    noteReplay(speed, status) {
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
    },
    noteGameOver() {
      offerSharing(true);
    },
    takeRecording(recording) {
      handed = recording;
    },
    playTone(frequency, seconds) {
      state.tonesScheduled += 1;
      if (state.toneLog) state.toneLog.push([frequency, seconds]);
      if (!audio || audio.state !== 'running') return;
      const now = audio.currentTime;
      // Tones follow each other; a queue that fell far behind (a busy page) starts afresh.
      let start = Math.max(now, toneEnd);
      if (start > now + 0.25) start = now;
      toneEnd = start + seconds;
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      // Short fades at both ends keep the tones from clicking.
      const fade = Math.min(0.002, seconds / 4);
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(0.12, start + fade);
      gain.gain.setValueAtTime(0.12, toneEnd - fade);
      gain.gain.linearRampToValueAtTime(0, toneEnd);
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(toneEnd);
    },
    offerDownload(name, bytes) {
      state.printed += 1;
      download(name, bytes);
    },
    // What a link's fragment carries after the code (another "&name=value") is not part of it,
    // as for the native program.
    replayCode() {
      return location.hash.startsWith('#replay=') ? location.hash.slice(8).split('&')[0] : null;
    },
    // A link whose code was refused: the page says why in one line, and the new game it offers
    // starts from the address without the fragment.
    refuseReplay(reason) {
      state.replayRefused = true;
      state.status = 2;
      showEnd(`This replay link cannot be played: ${excerpt(reason, LongestLine)}.`, '', 'New game');
    },
    startTimeParameter() {
      return new URLSearchParams(location.search).get('start-time');
    },
    noteEnded(status) {
      if (state.replayRefused) return;
      state.status = status;
      showEnd(status === 0 ? 'Quorvel has ended.' : 'Quorvel stopped after an error.', shownErrors(),
              'Play again');
    },
    noteRunning() {
      state.running = true;
    },
    noteAbort,
    layout,
    audioState: () => (audio ? audio.state : 'none'),
  };
})();

// What the program prints goes to the console; its error lines are shown when it ends.
window.Module = {
  print: (text) => console.log(text),
  printErr: (text) => {
    console.warn(text);
    quorvel.state.errors.push(text);
  },
  onRuntimeInitialized: () => quorvel.noteRunning(),
  onAbort: () => quorvel.noteAbort(),
};

// The program's WebAssembly has been compiling since the page's head (index.html); once it is
// compiled, the program's script is started with it (its runtime instantiates Module.wasm as the
// script runs). A module that does not fit the script (a site half updated) fails to instantiate
// inside the script's own promise, which only the page hears of.
if (typeof quorvelCompiled === 'object' && quorvelCompiled !== null) {
  quorvelCompiled.then((module) => {
    Module.wasm = module;
    const script = document.createElement('script');
    script.src = 'quorvel-web.js';
    document.body.appendChild(script);
  }, (error) => {
    Module.printErr(`the program could not be loaded: ${error.message || error}`);
    quorvel.noteAbort();
  });
  window.addEventListener('unhandledrejection', (event) => {
    if (event.reason instanceof WebAssembly.LinkError) {
      Module.printErr(`the program could not be loaded: ${event.reason.message}`);
      quorvel.noteAbort();
    }
  });
}

quorvel.layout();
