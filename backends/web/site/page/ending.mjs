// How the page says that the program has ended, could not start or refused its replay link, and
// how it starts the program again.
import {state} from './page_state.mjs';
import {byId} from './elements.mjs';
import {describePicture} from './pictures.mjs';

// The ended program's message for the page: at most a short excerpt of a refused start-time,
// however long the address was, and no line longer than the page can show.
const ExcerptLength = 40;
const LongestLine = 200;
function excerpt(text, length) {
  return text.length > length ? `${text.slice(0, length)}\u2026` : text;
}

export function startTimeParameter() {
  return new URLSearchParams(location.search).get('start-time');
}

function shownErrors() {
  const refused = startTimeParameter() || '';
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

function showEnd(text, reason, button) {
  state.ended = true;
  state.playing = false;
  describePicture();
  byId('ended-text').textContent = text;
  byId('ended-reason').textContent = reason;
  byId('again').textContent = button;
  byId('ended').hidden = false;
  byId('again').focus();
}

// The program could not be loaded or started: the page says so in one sentence, whatever the
// program may have printed about it, and offers to try again.
function failToStart(sentence) {
  if (state.ended) return;
  state.status = -1;
  showEnd(sentence, '', 'Try again');
}

// The build the page belongs to, which assemble_site.mjs writes here, into the program's script
// and into its WebAssembly. A site half updated (the page or the script of one build, the module
// of another) would run the pair until it failed, often as a memory access out of bounds, and leave
// a black page: the page and the script check the build before the program runs and say so.
const Build = '@BUILD@';

export function checkBuild(build) {
  if (build !== Build) {
    failToStart('This copy of Quorvel is half updated: reload the page.');
    throw Error('half updated');
  }
}

// A program that fails once running has printed its own reason; one that never ran has not.
export function noteAbort() {
  if (state.ended) return;
  if (state.running) {
    showEnd('Quorvel stopped after an error.', shownErrors(), 'Play again');
  } else {
    failToStart('Quorvel could not start: its WebAssembly (quorvel-web.wasm) did not load or is damaged.');
  }
}

// A link whose code was refused: the page says why in one line, and the new game it offers
// starts from the address without the fragment.
export function refuseReplay(reason) {
  state.replayRefused = true;
  state.status = 2;
  showEnd(`This replay link cannot be played: ${excerpt(reason, LongestLine)}.`, '', 'New game');
}

export function noteEnded(status) {
  if (state.replayRefused) return;
  state.status = status;
  showEnd(status === 0 ? 'Quorvel has ended.' : 'Quorvel stopped after an error.', shownErrors(),
          'Play again');
}

export function offerToStartAgain() {
  byId('again').addEventListener('click', () => {
    const address = addressToStartAgain();
    if (address === location.href) location.reload();
    else location.assign(address);
  });
}

// A script that cannot be fetched reports only to listeners on the window that capture.
export function watchTheStart() {
  window.addEventListener('error', (event) => {
    const source = event.target && event.target.tagName === 'SCRIPT' ? event.target.src : '';
    if (source.endsWith('/quorvel-web.js')) {
      failToStart('Quorvel could not start: its program (quorvel-web.js) did not load.');
    }
  }, true);
  if (typeof WebAssembly !== 'object') {
    failToStart('Quorvel needs WebAssembly, which this browser does not offer.');
  }
}
