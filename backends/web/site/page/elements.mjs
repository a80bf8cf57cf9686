// The elements of index.html that more than one of the page's modules works on.
export const stage = document.getElementById('stage');
export const picture = document.getElementById('picture');
export const bar = document.getElementById('bar');
export const keysHelp = document.getElementById('keys-help');
export const touchKeys = document.getElementById('touch-keys');
// A page opened from a replay link shows the replay's controls and state until the replay hands
// over to the game.
export const replayBox = document.getElementById('replay');
