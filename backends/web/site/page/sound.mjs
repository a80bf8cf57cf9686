// The program's tones as square waves through the page's audio. Sound may only start after the
// player has touched the page; whoever shows whether it plays hears of each start.
import {state} from './page_state.mjs';

let audio = null;
let toneEnd = 0;
let soundChanged = () => {};

export function onSoundChange(callback) {
  soundChanged = callback;
}

export function startAudio() {
  if (!audio) {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio = new AudioContext();
  }
  if (audio.state === 'suspended') audio.resume().then(soundChanged);
  soundChanged();
}

export function audioState() {
  return audio ? audio.state : 'none';
}

export function playTone(frequency, seconds) {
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
}
