// What the page knows of the program and the player: shared by the page's modules, and read by
// tests and benchmarks as quorvel.state.
export const state = {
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
