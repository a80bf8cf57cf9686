// The site in headless Chromium or Firefox ESR, against the native headless program run in the
// same test: the canvas shows exactly the native shots for the same keys, a game plays, the
// printed form downloads, the on-screen keys work on a touch screen, hiding the page pauses a
// game, the end of the program offers a new start, the site plays offline, and no page error
// occurs anywhere.
//   node browser_test.mjs [--browser chromium|firefox] SITE-DIR NATIVE-QUORVEL
// What an engine cannot be tested for headless is said where it is left out.
import {existsSync, mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

import {Engines, canvasPixels, check, differingPixels, expect, finishChecks, launchBrowser, nativeRun}
  from './browser_support.mjs';
import {serve} from '../../backends/web/serve.mjs';

const args = process.argv.slice(2);
let engine = 'chromium';
const chosen = args.indexOf('--browser');
if (chosen >= 0) engine = args.splice(chosen, 2)[1];
const [siteArg, nativeArg] = args;
if (!nativeArg || args.length !== 2 || !Engines.includes(engine)) {
  console.error('usage: node browser_test.mjs [--browser chromium|firefox] SITE-DIR NATIVE-QUORVEL');
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const StartTime = 43200;

// The native shots of one run of keys, as RGBA pictures, and what it printed.
const shots = nativeRun(native, StartTime, `
shot title.png
key x
shot menu.png
key 2
shot configuration.png
key ESC 3
shot help.png
key 1
shot help-page.png
key x ESC 4
shot contribution.png
key P
shot contribution-printed.png
`);
const touchShots = nativeRun(native, StartTime, `
key ESC
shot menu.png
key 3
shot help.png
key 7
shot help-page.png
`);
// The score of an unsteered game at the fastest delay is the same wherever it is played: the
// first picture of the score that differs from the start is the first score.
const ScoreArea = {left: 300, top: 280, right: 640, bottom: 330};
const scoreShots = nativeRun(native, StartTime, 'key x 2 5 5 5 ESC 1\nshot 0.png\n' +
    Array.from({length: 30}, (_, i) => `wait 0.5\nshot ${i + 1}.png`).join('\n'));
const startScore = area(scoreShots['0.png'], ScoreArea);
const firstScore = Object.keys(scoreShots).filter((name) => name.endsWith('.png'))
    .sort((a, b) => parseFloat(a) - parseFloat(b))
    .map((name) => area(scoreShots[name], ScoreArea)).find((pixels) => !pixels.equals(startScore));

function area(rgba, box) {
  const rows = [];
  for (let y = box.top; y < box.bottom; ++y) rows.push(rgba.subarray((y * 640 + box.left) * 4, (y * 640 + box.right) * 4));
  return Buffer.concat(rows);
}

const server = await serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const downloads = mkdtempSync(join(tmpdir(), 'quorvel-downloads-'));
const {browser, profile} = await launchBrowser(engine, {downloads});
// Headless Firefox has no sound output here (it would need a sound server), so its audio never
// starts running; the tones are still scheduled, and counted.
const HasSoundOutput = engine === 'chromium';

const pageErrors = [];
async function openPage(options = {}, opener = browser) {
  const page = await opener.newPage();
  page.on('pageerror', (error) => pageErrors.push(`${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(`console: ${message.text()}`);
  });
  if (options.touch) {
    await page.emulate({
      viewport: {width: 412, height: 860, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
    });
  }
  await page.goto(`${origin}?start-time=${StartTime}`, {waitUntil: 'load'});
  return page;
}
const canvas = canvasPixels;
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
// Waits until the canvas shows the picture; the number of pixels still different, 0 on success.
async function waitForPicture(page, expected, box, timeout = 10000) {
  const end = Date.now() + timeout;
  let differing;
  for (;;) {
    const shown = await canvas(page);
    differing = box ? differingPixels(area(shown, box), area(expected, box)) : differingPixels(shown, expected);
    if (differing === 0 || Date.now() > end) return differing;
    await pause(50);
  }
}


const page = await openPage();

await check('the canvas equals the native shots after the title, menu, configuration, help and contribution keys', async () => {
  const steps = [
    [[], 'title.png'], [['x'], 'menu.png'], [['2'], 'configuration.png'],
    [['Escape', '3'], 'help.png'], [['1'], 'help-page.png'], [['x', 'Escape', '4'], 'contribution.png'],
  ];
  for (const [keys, shot] of steps) {
    for (const key of keys) await page.keyboard.press(key);
    const differing = await waitForPicture(page, shots[shot]);
    expect(differing === 0, `${differing} of 224000 pixels differ from the native ${shot}`);
  }
});

await check('"P" downloads quorvel-printer.txt with the bytes the native printer writes', async () => {
  await page.keyboard.press('P');
  const differing = await waitForPicture(page, shots['contribution-printed.png']);
  expect(differing === 0, `${differing} pixels differ from the native contribution-printed.png`);
  const file = join(downloads, 'quorvel-printer.txt');
  for (let waited = 0; !existsSync(file) && waited < 5000; waited += 100) await pause(100);
  expect(existsSync(file), `no download among ${readdirSync(downloads)}`);
  const bytes = readFileSync(file);
  expect(bytes.equals(shots.printer), `the download holds ${bytes.length} bytes, the native form ${shots.printer.length}`);
});

await check('a game plays: blocks fall and land, tones are scheduled and the score changes as natively', async () => {
  const tonesBefore = await page.evaluate(() => quorvel.state.tonesScheduled);
  for (const key of ['Escape', '2', '5', '5', '5', 'Escape', '1']) await page.keyboard.press(key);
  await pause(1500);
  const early = await canvas(page);
  await pause(1000);
  const later = await canvas(page);
  const tank = {left: 20, top: 30, right: 270, bottom: 340};
  expect(differingPixels(area(early, tank), area(later, tank)) > 0, 'nothing moves in the Tank');
  const bottomRow = {left: 30, top: 300, right: 270, bottom: 320};
  expect(differingPixels(area(later, bottomRow), area(scoreShots['0.png'], bottomRow)) > 0,
         'no block has landed on the bottom row');
  const end = Date.now() + 30000;
  let score;
  do {
    score = area(await canvas(page), ScoreArea);
    if (!score.equals(startScore)) break;
    await pause(100);
  } while (Date.now() < end);
  expect(!score.equals(startScore), 'the score never changed');
  expect(score.equals(firstScore), 'the first score differs from the native game\'s');
  const tones = await page.evaluate(() => quorvel.state.tonesScheduled);
  expect(tones > tonesBefore + 10, `only ${tones - tonesBefore} tones were scheduled`);
  if (HasSoundOutput) {
    const audio = await page.evaluate(() => quorvel.audioState());
    expect(audio === 'running', `the audio is ${audio}`);
  }
});

await check('hiding the page pauses a falling block, and a key resumes it', async () => {
  const playing = await page.evaluate(() => quorvel.state.playing);
  expect(playing, 'no block is falling');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await pause(600);
  const first = await canvas(page);
  await pause(800);
  const second = await canvas(page);
  expect(differingPixels(first, second) === 0, 'the game goes on behind the pause');
  await page.keyboard.press(' ');
  await pause(800);
  expect(differingPixels(second, await canvas(page)) > 0, 'the game did not resume');
});

await check('"5" ends the program; the page says so and starts again', async () => {
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await pause(300);
  await page.keyboard.press('5');
  await page.waitForSelector('#ended:not([hidden])', {timeout: 5000});
  const text = await page.$eval('#ended-text', (element) => element.textContent);
  expect(text === 'Quorvel has ended.', `the page says "${text}"`);
  await Promise.all([page.waitForNavigation(), page.click('#again')]);
  const differing = await waitForPicture(page, shots['title.png']);
  expect(differing === 0, `${differing} pixels differ from the title after starting again`);
});

await check('Ctrl+Break ends the program at once, and Enter on the page starts it again', async () => {
  const broken = await openPage();
  await waitForPicture(broken, shots['title.png']);
  await broken.keyboard.down('Control');
  await broken.keyboard.press('Pause');
  await broken.keyboard.up('Control');
  await broken.waitForSelector('#ended:not([hidden])', {timeout: 5000});
  expect(await broken.evaluate(() => quorvel.state.status) === 0, 'the program did not end with status 0');
  await Promise.all([broken.waitForNavigation(), broken.keyboard.press('Enter')]);
  const differing = await waitForPicture(broken, shots['title.png']);
  expect(differing === 0, `${differing} pixels differ from the title after starting again`);
  await broken.close();
});

await check('a start-time that is no time of day ends the program with a report on the page', async () => {
  const bad = await browser.newPage();
  await bad.goto(`${origin}?start-time=90000`, {waitUntil: 'load'});
  await bad.waitForSelector('#ended:not([hidden])', {timeout: 5000});
  const text = await bad.$eval('#ended', (element) => element.innerText);
  expect(text.includes('stopped after an error') && text.includes('start-time needs seconds from 0 to below 86400'),
         `the page says "${text}"`);
  await bad.close();
});

await check('keys of the game neither scroll the page nor reach the browser', async () => {
  const prevented = await page.evaluate(() => ['ArrowLeft', 'ArrowDown', ' ', 'Home', 'PageDown', '/']
      .map((key) => !document.dispatchEvent(new KeyboardEvent('keydown', {key, cancelable: true}))));
  expect(prevented.every(Boolean), `not prevented: ${prevented}`);
  const left = await page.evaluate(() => !document.dispatchEvent(
      new KeyboardEvent('keydown', {key: 'r', ctrlKey: true, cancelable: true})));
  expect(!left, 'Ctrl+R was taken from the browser');
});

// Chromium emulates a touch screen in the page. Headless Firefox can only be told that the
// screen has touch points, in a browser of its own as that holds for all its pages, and cannot
// make touch input (its WebDriver touch actions fail without a touch device): there the on-screen
// keys are pressed with the mouse, which gives the same pointer events.
await check('on a touch screen the on-screen keys are shown and work as the keys they stand for', async () => {
  const touchBrowser = engine === 'firefox' ? (await launchBrowser(engine, {touchPoints: 5})) : null;
  const touch = await openPage({touch: true}, touchBrowser ? touchBrowser.browser : browser);
  const press = engine === 'firefox' ? {
    tap: (selector) => touch.click(selector),
    start: async (x, y) => {
      await touch.mouse.move(x, y);
      await touch.mouse.down();
    },
    end: () => touch.mouse.up(),
  } : {
    tap: (selector) => touch.tap(selector),
    start: (x, y) => touch.touchscreen.touchStart(x, y),
    end: () => touch.touchscreen.touchEnd(),
  };
  try {
    const shown = await touch.$$eval('#touch-keys button[data-key]', (buttons) =>
        buttons.filter((button) => button.offsetParent !== null).map((button) => button.dataset.key));
    const wanted = ['ArrowLeft', 'ArrowRight', 'Escape', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'p'];
    expect(wanted.every((key) => shown.includes(key)), `shown keys: ${shown}`);
    for (const [key, shot] of [['Escape', 'menu.png'], ['3', 'help.png'], ['7', 'help-page.png']]) {
      await press.tap(`button[data-key="${key}"]`);
      const differing = await waitForPicture(touch, touchShots[shot]);
      expect(differing === 0, `${differing} pixels differ from the native ${shot} after tapping ${key}`);
    }
    // Holding Right gives repeats, as a held key does.
    const before = await touch.evaluate(() => quorvel.state.pressed);
    const box = await (await touch.$('button[data-key="ArrowRight"]')).boundingBox();
    await press.start(box.x + box.width / 2, box.y + box.height / 2);
    await pause(1000);
    await press.end();
    const presses = (await touch.evaluate(() => quorvel.state.pressed)) - before;
    expect(presses >= 5, `holding Right gave ${presses} presses`);
    await pause(200);
    const after = await touch.evaluate(() => quorvel.state.pressed);
    expect(after === before + presses, 'the key went on repeating after it was let go');
  } finally {
    await touch.close();
    if (touchBrowser) {
      await touchBrowser.browser.close();
      rmSync(touchBrowser.profile, {recursive: true, force: true});
    }
  }
});

await check('the picture has the 4:3 shape, as large as the page allows, centred, enlarged by whole multiples', async () => {
  const shaped = await openPage();
  await shaped.setViewport({width: 1000, height: 700});
  await pause(200);
  const box = await shaped.$eval('#view', (view) => {
    const r = view.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height, across: view.width, down: view.height};
  });
  expect(Math.abs(box.width - 933.33) < 1 && Math.abs(box.height - 700) < 1, `shown at ${box.width} x ${box.height}`);
  expect(Math.abs(box.left - (1000 - box.width) / 2) < 1 && Math.abs(box.top) < 1, `placed at ${box.left}, ${box.top}`);
  expect(box.across === 640 && box.down === 700, `enlarged to ${box.across} x ${box.down}, not 640 x 700`);
  await shaped.close();
});

// A static host that sends the WebAssembly as plain bytes cannot have it streamed, and one that
// has lost it cannot start the program: the first still plays, the second says it could not start.
await check('the program starts from a host without WebAssembly\'s media type, and reports a missing one', async () => {
  const cases = [
    {name: 'plain bytes', body: (file) => readFileSync(file), expected: 'title'},
    {name: 'missing', body: () => null, expected: 'quorvel-web.wasm'},
  ];
  for (const {name, body, expected} of cases) {
    const host = createServer((request, response) => {
      const path = new URL(request.url, 'http://localhost').pathname;
      const file = join(site, path === '/' ? 'index.html' : path.slice(1));
      const bytes = path === '/quorvel-web.wasm' ? body(file) : (existsSync(file) ? readFileSync(file) : null);
      if (bytes === null) {
        response.writeHead(404).end();
        return;
      }
      const type = path === '/' ? 'text/html' : path.endsWith('.js') ? 'text/javascript' : 'application/octet-stream';
      response.writeHead(200, {'Content-Type': type}).end(bytes);
    });
    await new Promise((done) => host.listen(0, '127.0.0.1', done));
    const plain = await browser.newPage();
    try {
      await plain.goto(`http://127.0.0.1:${host.address().port}/?start-time=${StartTime}`, {waitUntil: 'load'});
      if (expected === 'title') {
        const differing = await waitForPicture(plain, shots['title.png']);
        expect(differing === 0, `${name}: ${differing} pixels differ from the title`);
      } else {
        await plain.waitForSelector('#ended:not([hidden])', {timeout: 5000});
        const text = await plain.$eval('#ended', (element) => element.innerText);
        expect(text.includes('could not start') && text.includes(expected), `${name}: the page says "${text}"`);
      }
    } finally {
      await plain.close();
      host.close();
      host.closeAllConnections();
    }
  }
});

// Offline here means the server is gone: the browsers' own offline switches are not all
// reachable through WebDriver BiDi. So this comes last of the checks that load pages.
await check('the site can be installed and played offline', async () => {
  const manifest = await (await fetch(`${origin}manifest.webmanifest`)).json();
  expect(manifest.name === 'Quorvel' && manifest.start_url && manifest.display, 'an incomplete manifest');
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, origin));
    expect(response.ok, `the icon ${icon.src} is missing`);
  }
  const offline = await openPage();
  await offline.evaluate(() => navigator.serviceWorker.ready);
  await offline.reload({waitUntil: 'load'});
  expect(await offline.evaluate(() => navigator.serviceWorker.controller !== null), 'no service worker serves the page');
  await new Promise((done) => {
    server.close(done);
    server.closeAllConnections();
  });
  expect((await fetch(origin).catch(() => null)) === null, 'the server still answers');
  await offline.reload({waitUntil: 'load'});
  const differing = await waitForPicture(offline, shots['title.png']);
  expect(differing === 0, `offline, ${differing} pixels differ from the title`);
  await offline.close();
});

await check('no page errors', async () => {
  expect(pageErrors.length === 0, pageErrors.join('; '));
});

await browser.close();
if (server.listening) server.close();
rmSync(profile, {recursive: true, force: true});
rmSync(downloads, {recursive: true, force: true});
finishChecks('browser tests');
