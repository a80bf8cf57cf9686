// Where the picture, the page's buttons and the on-screen keys go as the page's size changes.
import {state} from './page_state.mjs';
import {Height, Width, drawView, view} from './pictures.mjs';
import {bar, keysHelp, picture, replayBox, stage, touchKeys} from './elements.mjs';

// The 4:3 shape of the monitor the game was made for, as large as the page allows; whole
// multiples into the canvas keep every pixel sharp, the browser scales smoothly the rest.
export function layout() {
  let width = Math.max(1, Math.min(picture.clientWidth, picture.clientHeight * 4 / 3));
  // Without on-screen keys the page's own buttons stand in the top right corner, with their
  // labels where the margin beside the picture has room for them, and only their signs where
  // it has not. Where even those would cover the picture, the picture gives way.
  // A replay's controls stand in the top left corner, and give way alike.
  if (touchKeys.hidden) {
    bar.classList.remove('narrow');
    const margin = (picture.clientWidth - width) / 2;
    if (margin < bar.offsetWidth) bar.classList.add('narrow');
    const side = Math.max(bar.offsetWidth, replayBox.offsetWidth);
    const top = Math.max(bar.offsetHeight, replayBox.offsetHeight);
    if (margin < side && (picture.clientHeight - width * 3 / 4) / 2 < top) {
      width = Math.max(1, Math.min(picture.clientWidth - 2 * side, picture.clientHeight * 4 / 3));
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
  if (touchKeys.hidden && (picture.clientHeight - height) / 2 < keysHelp.offsetHeight) {
    keysHelp.classList.add('unseen');
  }
  // Before the first picture there is nothing to draw, and the first layout comes before it.
  if (state.pictures.length > 0) drawView();
}

// On-screen keys for touch screens, shown from the first touch if not from the start.
function showTouchKeys() {
  if (touchKeys.hidden) {
    touchKeys.hidden = false;
    stage.classList.add('touch');
    layout();
  }
}

export function followThePageSize() {
  window.addEventListener('resize', layout);
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) {
    showTouchKeys();
  }
  window.addEventListener('touchstart', showTouchKeys, {passive: true});
}
