// Sharing and saving the session, and the printed forms. The program hands its recording over
// when the page asks (quorvel_offer_recording), also after it has ended; the link is the page's
// own address with the fragment the program writes for the recording.
import {state} from './page_state.mjs';
import {startAudio} from './sound.mjs';
import {byId, bar} from './elements.mjs';

const barNote = byId('bar-note');
const shareLink = byId('share-link');
const shareButton = bar.querySelector('[data-action="share"]');
let handed = null;

function askForRecording() {
  handed = null;
  if (state.running && typeof _quorvel_offer_recording === 'function') _quorvel_offer_recording();
  return handed || {error: 'the game has not started yet'};
}

// What the program hands over when asked: the recording, or why there is none.
export function takeRecording(recording) {
  handed = recording;
}

function note(text) {
  barNote.textContent = text;
  shareLink.hidden = true;
}

function share() {
  const {fragment, error} = askForRecording();
  if (error) return note(`This game cannot be shared: ${error}.`);
  const link = `${location.origin}${location.pathname}${fragment}`;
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
  const {text, error} = askForRecording();
  if (error) return note(`This game cannot be saved: ${error}.`);
  download('quorvel-game.rec', text);
  note('The recording is saved as quorvel-game.rec.');
}

const actions = {share, save};

export function listenToBar() {
  bar.querySelectorAll('button').forEach((button) => button.addEventListener('click', (event) => {
    startAudio();
    actions[button.dataset.action]();
    // Clicked, the button gives the keys back to the game; pressed from the keyboard, it keeps
    // the focus it was given.
    if (event.detail > 0) button.blur();
  }));
}

// Once a game is over the page offers to share or save it, until the next game starts.
export function offerSharing(offered) {
  bar.classList.toggle('offer', offered);
  if (offered) note('Game over: share this game, or save its recording.');
  else if (!shareLink.hidden || barNote.textContent) note('');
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

// A printed form goes to the player as a downloaded file.
export function offerDownload(name, bytes) {
  state.printed += 1;
  download(name, bytes);
}
