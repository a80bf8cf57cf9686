// The page around the game in a headless browser: on a phone held either way, the keys are large
// enough to touch and the picture as large as the page allows; a tap on the picture is "any key"
// and no key in play, nor on a replay link before the program runs; a program that cannot load
// or start is reported on the page; the page can be zoomed, describes its picture and leaves the
// browser its own keys; the icons are the window's icon enlarged; a site half updated says so and
// is never kept offline. The site is the one scripts/web builds, beside the program it was
// assembled from (build-web/site and build-web/bin): a second build is assembled from that.
//   node page_test.mjs SITE-DIR NATIVE-QUORVEL [--browser NAME]
import {execFileSync} from 'node:child_process';
import {appendFileSync, copyFileSync, cpSync, mkdtempSync, readFileSync, rmSync, truncateSync, statSync, writeFileSync}
  from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import * as support from './browser_support.mjs';
import {check, expect, finishChecks} from './browser_support.mjs';
import {serve} from '../../backends/web/serve.mjs';

const {canvasPixels, decodePng, differingPixels, nativeRun} = support;

const args = process.argv.slice(2);
const browserAt = args.indexOf('--browser');
const browserName = browserAt >= 0 ? args.splice(browserAt, 2)[1] : undefined;
const [siteArg, nativeArg] = args;
if (!nativeArg || (browserAt >= 0 && !browserName)) {
  console.error('usage: node page_test.mjs SITE-DIR NATIVE-QUORVEL [--browser NAME]');
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const StartTime = 43200;

const shots = nativeRun(native, StartTime, 'shot title.png\nkey x\nshot menu.png\n');

// Sites of their own for the pages that must fail, each served at an origin of its own.
const scratch = mkdtempSync(join(tmpdir(), 'quorvel-page-test-'));
const servers = [];
async function serveSite(folder) {
  const server = await serve(folder, 0);
  servers.push(server);
  return `http://127.0.0.1:${server.address().port}/`;
}
function brokenSite(name, breakIt) {
  const folder = join(scratch, name);
  cpSync(site, folder, {recursive: true});
  breakIt(folder);
  return folder;
}
const origin = await serveSite(site);

// Another build of the site: the same program with a custom section more in its WebAssembly, as a
// build of other code would differ, assembled as scripts/web assembles it.
const otherSite = join(scratch, 'other-build');
{
  const program = join(scratch, 'other-program');
  cpSync(join(site, '..', 'bin'), program, {recursive: true});
  appendFileSync(join(program, 'quorvel-web.wasm'), Buffer.from([0, 6, 5, ...Buffer.from('other')]));
  const backend = fileURLToPath(new URL('../../backends/web/', import.meta.url));
  execFileSync(process.execPath, [join(backend, 'assemble_site.mjs'), join(backend, 'site'), program, otherSite],
               {env: {...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs'}, stdio: 'ignore'});
}
const buildOf = (folder) => /checkBuild\("(\w+)"\)/.exec(readFileSync(join(folder, 'quorvel-web.js'), 'utf8'))[1];

// The browser asked for; the phone checks need Chromium's touch emulation, so it is the default.
const {browser, profile} = await support.launchBrowser(browserName ?? 'chromium');

const pageErrors = [];
async function newPage() {
  const page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(`${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(`console: ${message.text()}`);
  });
  return page;
}
async function openPage(address, viewport) {
  const page = await newPage();
  if (viewport) {
    await page.emulate({
      viewport: {deviceScaleFactor: 2, isMobile: true, hasTouch: true, ...viewport},
      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile',
    });
  }
  await page.goto(address, {waitUntil: 'load'});
  return page;
}
const gamePage = (viewport) => openPage(`${origin}?start-time=${StartTime}`, viewport);
// Opens the address with the program's script held back until `whileHeld` has acted on the page.
// The site's service worker, which earlier pages installed, would serve the script unseen.
async function openWithProgramHeld(address, whileHeld) {
  const page = await newPage();
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  const held = [];
  let holding = true;
  page.on('request', (request) => {
    if (holding && request.url().endsWith('/quorvel-web.js')) held.push(request);
    else request.continue();
  });
  await page.goto(address, {waitUntil: 'domcontentloaded'});
  await whileHeld(page);
  expect(!(await page.evaluate(() => quorvel.state.running)), 'the program ran before its script was let through');
  holding = false;
  for (const request of held) await request.continue();
  return page;
}
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Waits until the canvas shows the picture; the number of pixels still different, 0 on success.
async function waitForPicture(page, expected, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const differing = differingPixels(await canvasPixels(page), expected);
    if (differing === 0 || Date.now() > end) return differing;
    await pause(50);
  }
}
async function waitFor(page, test, what, timeout = 10000, ...args) {
  try {
    await page.waitForFunction(test, {timeout, polling: 50}, ...args);
  } catch {
    throw new Error(`${what} within ${timeout / 1000} s`);
  }
}


const Phones = [{width: 844, height: 390}, {width: 390, height: 844}];

// A replay link of a short game, as the native program makes it.
const scriptFile = join(scratch, 'replay.script');
writeFileSync(scriptFile, 'key x 1\nwait 1\n');
const replayFragment = execFileSync(native, ['--share', scriptFile], {encoding: 'utf8'}).trim();

await check('on a phone held either way every key is at least 44 x 44 px, nothing overlaps or scrolls, and sideways the picture fills 85 % of the height with Left and Right at the edges', async () => {
  for (const phone of Phones) {
    const page = await gamePage(phone);
    const where = `at ${phone.width} x ${phone.height}`;
    const boxes = await page.evaluate(() => {
      const box = (element) => {
        const r = element.getBoundingClientRect();
        return {name: element.dataset.key || element.dataset.action || element.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                touchAction: getComputedStyle(element).touchAction};
      };
      return {keys: [...document.querySelectorAll('#touch-keys button, #bar button')].map(box),
              view: box(document.getElementById('view')), help: box(document.getElementById('keys-help')),
              scroll: [document.scrollingElement.scrollWidth - innerWidth, document.scrollingElement.scrollHeight - innerHeight]};
    });
    expect(boxes.keys.length === 16, `${where} ${boxes.keys.length} keys are shown`);
    for (const key of boxes.keys) {
      const [width, height] = [key.right - key.left, key.bottom - key.top];
      expect(width >= 44 && height >= 44, `${where} the key ${key.name} is ${width} x ${height} px`);
    }
    const all = [...boxes.keys, boxes.view, boxes.help];
    for (const [i, a] of all.entries()) {
      expect(a.left >= 0 && a.top >= 0 && a.right <= phone.width && a.bottom <= phone.height, `${where} ${a.name} lies off the page`);
      for (const b of all.slice(i + 1)) {
        const overlap = Math.min(a.right, b.right) > Math.max(a.left, b.left) && Math.min(a.bottom, b.bottom) > Math.max(a.top, b.top);
        expect(!overlap, `${where} ${a.name} and ${b.name} overlap`);
      }
    }
    expect(boxes.scroll[0] <= 0 && boxes.scroll[1] <= 0, `${where} the page scrolls by ${boxes.scroll}`);
    for (const box of [...boxes.keys, boxes.view]) {
      expect(box.touchAction === 'manipulation', `${where} ${box.name} has touch-action ${box.touchAction}`);
    }
    if (phone.width > phone.height) {
      const height = boxes.view.bottom - boxes.view.top;
      expect(height >= 0.85 * phone.height, `${where} the picture is only ${height} px high`);
      const [left, right] = ['ArrowLeft', 'ArrowRight'].map((name) => boxes.keys.find((key) => key.name === name));
      expect(left.left < 0.05 * phone.width && left.bottom > phone.height / 2, `${where} Left is at ${left.left}, ${left.top}`);
      expect(right.right > 0.95 * phone.width && right.bottom > phone.height / 2, `${where} Right is at ${right.left}, ${right.top}`);
    }
    await page.close();
  }
});

await check('watching a replay on a phone held either way, its controls and the page\'s buttons are at least 44 x 44 px, nothing overlaps or scrolls, and the picture fills 85 % of the height sideways', async () => {
  for (const phone of Phones) {
    const page = await openPage(`${origin}${replayFragment}`, phone);
    const where = `at ${phone.width} x ${phone.height}`;
    // The program says whether its address is a replay link once it is loaded.
    await waitFor(page, 'quorvel.state.replay', `${where} the replay's controls never came`);
    const boxes = await page.evaluate(() => {
      const box = (element) => {
        const r = element.getBoundingClientRect();
        return {name: element.id || element.getAttribute('aria-label'), left: r.left, top: r.top, right: r.right, bottom: r.bottom};
      };
      const shown = [...document.querySelectorAll('button, #view, #keys-help, #replay-state')].filter((element) => element.offsetParent !== null);
      return {shown: shown.map(box), scroll: [document.scrollingElement.scrollWidth - innerWidth, document.scrollingElement.scrollHeight - innerHeight]};
    });
    const buttons = boxes.shown.filter((box) => !['view', 'keys-help', 'replay-state'].includes(box.name));
    const names = buttons.map((box) => box.name).sort().join(', ');
    expect(names === 'Faster, Pause or go on, Save recording, Share this game, Slower, Stop', `${where} the buttons shown are ${names}`);
    for (const key of buttons) {
      const [width, height] = [key.right - key.left, key.bottom - key.top];
      expect(width >= 44 && height >= 44, `${where} the button ${key.name} is ${width} x ${height} px`);
    }
    for (const [i, a] of boxes.shown.entries()) {
      expect(a.left >= 0 && a.top >= 0 && a.right <= phone.width && a.bottom <= phone.height, `${where} ${a.name} lies off the page`);
      for (const b of boxes.shown.slice(i + 1)) {
        const overlap = Math.min(a.right, b.right) > Math.max(a.left, b.left) && Math.min(a.bottom, b.bottom) > Math.max(a.top, b.top);
        expect(!overlap, `${where} ${a.name} and ${b.name} overlap`);
      }
    }
    expect(boxes.scroll[0] <= 0 && boxes.scroll[1] <= 0, `${where} the page scrolls by ${boxes.scroll}`);
    const view = boxes.shown.find((box) => box.name === 'view');
    if (phone.width > phone.height) {
      expect(view.bottom - view.top >= 0.85 * phone.height, `${where} the picture is only ${view.bottom - view.top} px high`);
    }
    await page.close();
  }
});

const phone = await gamePage(Phones[0]);

await check('a tap on the picture leaves the title, passes over at the menu and is no key while a block falls', async () => {
  let differing = await waitForPicture(phone, shots['title.png']);
  expect(differing === 0, `${differing} pixels differ from the native title`);
  await phone.tap('#view');
  differing = await waitForPicture(phone, shots['menu.png']);
  expect(differing === 0, `after a tap on the title, ${differing} pixels differ from the native menu`);
  const beforeMenuTap = await phone.evaluate(() => quorvel.state.pressed);
  await phone.tap('#view');
  await waitFor(phone, `quorvel.state.pressed > ${beforeMenuTap} && quorvel.state.keys.length === 0`,
                'the program did not read the tap at the menu');
  differing = await waitForPicture(phone, shots['menu.png']);
  expect(differing === 0, `after a tap at the menu, ${differing} pixels differ from the native menu`);
  await phone.tap('button[data-key="1"]');
  await waitFor(phone, 'quorvel.state.playing', 'no game started');
  const beforePlayTap = await phone.evaluate(() => quorvel.state.pressed);
  await phone.tap('#view');
  const afterPlayTap = await phone.evaluate(() => quorvel.state.pressed);
  expect(afterPlayTap === beforePlayTap, 'a tap on the picture in play was sent as a key');
});

await check('the picture is described as an image, as a game in play and as the menus and screens', async () => {
  const described = () => phone.$eval('#view', (view) => [view.getAttribute('role'), view.getAttribute('aria-label')]);
  const [role, playing] = await described();
  expect(role === 'img', `the picture has the role ${role}`);
  expect(/game in play/.test(playing), `in play the picture is described as "${playing}"`);
  await phone.tap('button[data-key="Escape"]');
  await phone.tap('button[data-key="Escape"]');
  await waitFor(phone, '!quorvel.state.playing', 'the game did not end');
  const [, menus] = await described();
  expect(/menus/.test(menus) && !/in play/.test(menus), `at the menu the picture is described as "${menus}"`);
  const help = await phone.$eval('#keys-help', (line) => line.textContent);
  for (const word of ['1 to 5', 'Left', 'Right', 'ESC', 'P']) expect(help.includes(word), `the line of keys "${help}" names no ${word}`);
});
await phone.close();

await check('a tap on the picture before the program runs is a key on a game\'s page, and on a replay link it only lets the sound start', async () => {
  const game = await openWithProgramHeld(`${origin}?start-time=${StartTime}`, (page) => page.click('#view'));
  const differing = await waitForPicture(game, shots['menu.png']);
  expect(differing === 0, `after an early tap ${differing} pixels differ from the native menu`);
  await game.close();
  const replay = await openWithProgramHeld(`${origin}${replayFragment}`, (page) => page.click('#view'));
  // The replay is a second long: paused by the tap, it would never end.
  await waitFor(replay, 'quorvel.state.replay && quorvel.state.replay.over',
                'after an early tap the replay did not play to its end (did the tap pause it?)');
  await replay.close();
});

await check('the page can be zoomed', async () => {
  const page = await gamePage();
  const viewport = await page.$eval('meta[name="viewport"]', (meta) => meta.content);
  const settings = Object.fromEntries(viewport.split(',').map((item) => item.trim().split('=').map((part) => part.trim())));
  expect(!['no', '0'].includes(settings['user-scalable']), `the viewport is "${viewport}"`);
  expect(!('maximum-scale' in settings) || Number(settings['maximum-scale']) >= 2, `the viewport is "${viewport}"`);
  await page.close();
});

await check('F5, F1, F12, Tab and Alt+D at the menu are the browser\'s and no key of the game; the game\'s own keys are not', async () => {
  const page = await gamePage();
  await waitForPicture(page, shots['title.png']);
  await page.keyboard.press('x');
  expect(await waitForPicture(page, shots['menu.png']) === 0, 'the menu did not come');
  const before = await page.evaluate(() => quorvel.state.pressed);
  const sent = (keys) => page.evaluate((keys) => keys.map(([key, code, altKey]) =>
      !document.dispatchEvent(new KeyboardEvent('keydown', {key, code, altKey, cancelable: true}))), keys);
  const browserKeys = [['F5', 'F5'], ['F1', 'F1'], ['F12', 'F12'], ['Tab', 'Tab'], ['d', 'KeyD', true]];
  const prevented = await sent(browserKeys);
  expect(prevented.every((taken) => !taken), `taken from the browser: ${browserKeys.filter((_, i) => prevented[i]).map(([key]) => key)}`);
  expect(await page.evaluate(() => quorvel.state.pressed) === before, 'a key of the browser reached the game');
  const gameKeys = await sent([['ArrowLeft', 'ArrowLeft'], ['Escape', 'Escape']]);
  expect(gameKeys.every(Boolean), 'the game\'s own keys reach the browser');
  await page.close();
});

await check('a site whose program cannot load says so in one sentence and offers to try again', async () => {
  const cases = [
    ['without its WebAssembly', (folder) => rmSync(join(folder, 'quorvel-web.wasm')), /could not start.*WebAssembly/],
    ['with half its WebAssembly', (folder) => {
      const file = join(folder, 'quorvel-web.wasm');
      truncateSync(file, Math.floor(statSync(file).size / 2));
    }, /could not start.*WebAssembly/],
    // Whole, valid modules and scripts that are not of the page's build (a site half updated):
    // one that asks for a function the script does not have, and the other build's.
    ['with the WebAssembly of another program', (folder) => writeFileSync(join(folder, 'quorvel-web.wasm'),
        Buffer.from('0061736d01000000010401600000020801016102' + '7a7a0000', 'hex')), /half updated/],
    ['with the WebAssembly of another build', (folder) => copyFileSync(join(otherSite, 'quorvel-web.wasm'),
                                                                       join(folder, 'quorvel-web.wasm')), /half updated/],
    ['with the script of another build', (folder) => copyFileSync(join(otherSite, 'quorvel-web.js'),
                                                                  join(folder, 'quorvel-web.js')), /half updated/],
    ['without its script', (folder) => rmSync(join(folder, 'quorvel-web.js')), /could not start.*quorvel-web\.js/],
    ['in a browser without WebAssembly', null, /needs WebAssembly/],
  ];
  for (const [name, breakIt, said] of cases) {
    const address = breakIt ? await serveSite(brokenSite(name.replaceAll(' ', '-'), breakIt)) : origin;
    const page = await browser.newPage();
    if (!breakIt) await page.evaluateOnNewDocument(() => delete window.WebAssembly);
    await page.goto(address, {waitUntil: 'load'});
    await page.waitForSelector('#ended:not([hidden])', {timeout: 10000}).catch(() => {
      throw new Error(`a site ${name} shows no message`);
    });
    const [text, reason, button] = await page.evaluate(() =>
        ['ended-text', 'ended-reason', 'again'].map((id) => document.getElementById(id).textContent.trim()));
    expect(said.test(text), `a site ${name} says "${text}"`);
    expect(text.split(/[.!?](?:\s|$)/).filter(Boolean).length === 1 && reason === '',
           `a site ${name} says more than a sentence: "${text}" "${reason}"`);
    expect(button === 'Try again', `a site ${name} offers "${button}"`);
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    await page.waitForSelector('#ended:not([hidden])', {timeout: 10000});
    await page.close();
  }
});

await check('the offline copy is never a site half updated: a new worker whose files are of two builds does not install, and installs once they are one', async () => {
  const folder = brokenSite('upload', () => {});
  const address = await serveSite(folder);
  const page = await browser.newPage();
  // The caches of the site's origin once the browser has looked for a new worker and none is
  // installing or waiting.
  const settled = async (what) => {
    await page.evaluate(() => navigator.serviceWorker.getRegistration()
        .then((registration) => registration.update()).catch(() => {}));
    await waitFor(page, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !registration.installing && !registration.waiting && registration.active?.state === 'activated';
    }, what, 20000);
    return page.evaluate(() => caches.keys());
  };
  const works = async (build, when) => {
    await page.reload({waitUntil: 'load'});
    await waitFor(page, 'quorvel.state.running && quorvel.state.pictures.length > 0', `${when}: the page shows nothing`);
    expect(!(await page.evaluate(() => quorvel.state.ended)), `${when}: the page has ended`);
    const html = await page.evaluate(() => document.documentElement.innerHTML);
    expect(html.includes(build), `${when}: the page is not of build ${build}`);
  };
  await page.goto(address, {waitUntil: 'load'});
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 'no worker took the page', 20000);
  const kept = await settled('the first worker did not install');
  expect(kept.length === 1, `the first worker keeps ${kept}`);

  // The new page, script and worker are uploaded, the WebAssembly not yet.
  for (const name of ['index.html', 'sw.js', 'quorvel-web.js']) copyFileSync(join(otherSite, name), join(folder, name));
  await works(buildOf(site), 'half updated');
  const halfway = await settled('the half updated site\'s worker is still installing');
  expect(halfway.join() === kept.join(), `a half updated site is kept as ${halfway}, not ${kept}`);
  await works(buildOf(site), 'half updated, after the new worker tried');

  copyFileSync(join(otherSite, 'quorvel-web.wasm'), join(folder, 'quorvel-web.wasm'));
  const updated = await settled('the updated site\'s worker is still installing');
  expect(updated.length === 1 && updated[0] !== kept[0], `the updated site is kept as ${updated}, not as a new copy`);
  await works(buildOf(otherSite), 'updated');
  await page.close();
});

await check('a refused start-time is shown only in part, and "Play again" starts from the address without it', async () => {
  const refused = '1'.repeat(5000);
  const page = await openPage(`${origin}?start-time=${refused}`);
  await page.waitForSelector('#ended:not([hidden])', {timeout: 10000});
  const reason = await page.$eval('#ended-reason', (element) => element.textContent);
  expect(reason.length <= 200, `the reason is ${reason.length} characters long`);
  expect(reason.includes(`${refused.slice(0, 40)}\u2026`) && !reason.includes(refused.slice(0, 41)),
         `the reason does not show the first 40 characters and an ellipsis: "${reason}"`);
  await Promise.all([page.waitForNavigation(), page.click('#again')]);
  expect(!new URL(page.url()).searchParams.has('start-time'), `started again at ${page.url()}`);
  await waitFor(page, 'quorvel.state.pictures.length > 0', 'no picture came after starting again');
  expect(!(await page.evaluate(() => quorvel.state.ended)), 'the program ended again');
  await page.close();
});

await check('the icons are the window\'s icon enlarged: 192 and 512 px, and a maskable one with the picture in its safe circle', async () => {
  const manifest = await (await fetch(`${origin}manifest.webmanifest`)).json();
  const icon = decodePng(readFileSync(join(dirname(native), '..', 'share', 'icons', '64x64', 'quorvel.png')));
  const at = (rgba, size, x, y) => rgba.readUInt32LE((y * size + x) * 4);
  const magenta = Buffer.from([0xaa, 0x00, 0xaa, 0xff]).readUInt32LE(0);
  const wanted = [['192x192', 'any', 3, 0], ['512x512', 'any', 8, 0], ['512x512', 'maskable', 5, 96]];
  for (const [sizes, purpose, factor, offset] of wanted) {
    const entry = manifest.icons.find((item) => item.sizes === sizes && item.purpose === purpose && item.type === 'image/png');
    expect(entry, `the manifest lists no ${purpose} PNG of ${sizes}`);
    const response = await fetch(new URL(entry.src, origin));
    expect(response.ok, `${entry.src} is missing`);
    const rgba = decodePng(Buffer.from(await response.arrayBuffer()));
    const size = Number(sizes.split('x')[0]);
    expect(rgba.length === size * size * 4, `${entry.src} is not ${sizes}`);
    let differing = 0;
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < size; ++x) {
        const [u, v] = [x - offset, y - offset];
        const inside = u >= 0 && v >= 0 && u < 64 * factor && v < 64 * factor;
        differing += at(rgba, size, x, y) !== (inside ? at(icon, 64, Math.floor(u / factor), Math.floor(v / factor)) : magenta);
      }
    }
    expect(differing === 0, `${differing} pixels of ${entry.src} differ from the native icon enlarged ${factor} times`);
    if (purpose === 'maskable') {
      // Everything that is not the frame's magenta lies within 40 % of the size from the centre.
      let farthest = 0;
      for (let y = 0; y < size; ++y) {
        for (let x = 0; x < size; ++x) {
          if (at(rgba, size, x, y) !== magenta) farthest = Math.max(farthest, Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2));
        }
      }
      expect(farthest <= 0.4 * size, `the maskable icon reaches ${farthest} px from its centre`);
    }
  }
  expect(manifest.icons.some((item) => item.type === 'image/svg+xml'), 'the SVG icon is gone');
});

await check('no page errors where the program loads', async () => {
  expect(pageErrors.length === 0, pageErrors.join('; '));
});

await browser.close();
for (const server of servers) server.close();
rmSync(profile, {recursive: true, force: true});
rmSync(scratch, {recursive: true, force: true});
finishChecks('page tests');
