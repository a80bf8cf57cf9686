// The elements of index.html that more than one of the page's modules works on, and the way each
// module finds its own.
export const byId = (id) => document.getElementById(id);

export const stage = byId('stage');
export const picture = byId('picture');
export const bar = byId('bar');
export const keysHelp = byId('keys-help');
export const touchKeys = byId('touch-keys');
// A page opened from a replay link shows the replay's controls and state until the replay hands
// over to the game.
export const replayBox = byId('replay');
