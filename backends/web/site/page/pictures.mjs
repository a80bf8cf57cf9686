// The program's pictures: kept at their own size on a hidden canvas and drawn enlarged into the
// one the player sees, with a checksum of the first few for tests and benchmarks, and the
// picture's description for assistive technology.
import {state} from './page_state.mjs';
import {byId} from './elements.mjs';
import {keepOffline} from './offline_copy.mjs';

export const Width = 640;
export const Height = 350;

const screen = byId('screen');
const screenContext = screen.getContext('2d');
export const view = byId('view');
const viewContext = view.getContext('2d');

// Draws the area of the picture (all of it by default) enlarged into the view.
export function drawView(left = 0, top = 0, width = Width, height = Height) {
  const across = view.width / Width;
  const down = view.height / Height;
  viewContext.imageSmoothingEnabled = false;
  viewContext.drawImage(screen, left, top, width, height,
                        left * across, top * down, width * across, height * down);
}

// A cheap checksum of a picture, kept for the first few so that tests and benchmarks can tell
// when a given frame first appeared: `time` when it was put on the canvas, `frame` when the
// browser's next frame began (the one that paints it), and `checksum`, which stays null until
// that frame is over, so that working it out never holds back the first picture.
export function checksum(bytes) {
  let hash = 0x811c9dc5;
  const words = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
  for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 0x01000193);
  return hash >>> 0;
}

// The program sends its whole picture but only the area that changed is copied: while a block
// falls that is a few dozen pixels.
export function showPicture(bytes, left, top, width, height) {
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
}

// The description of the picture for assistive technology: the page knows only whether a game
// is in play.
export function describePicture() {
  view.setAttribute('aria-label', state.playing ? 'Quorvel: a game in play'
                                                : 'Quorvel: the title, menus and screens of the game');
}
