// Games as links, in both directions, in headless Chromium or Firefox ESR: a game played on the
// page and shared replays natively to the picture the page showed and the tones it played; a
// recording made natively opens on the page as a link and replays to the native final picture;
// a refused link says so in one line and leaves the page usable.
//   node recording_test.mjs [--browser chromium|firefox] SITE-DIR NATIVE-QUORVEL
import {spawnSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync}
  from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';

import {Engines, canvasPixels, check, decodePng, differingPixels, expect, finishChecks, launchBrowser}
  from './browser_support.mjs';
import {serve} from '../../backends/web/serve.mjs';

const args = process.argv.slice(2);
let engine = 'chromium';
const chosen = args.indexOf('--browser');
if (chosen >= 0) engine = args.splice(chosen, 2)[1];
const [siteArg, nativeArg] = args;
if (!nativeArg || args.length !== 2 || !Engines.includes(engine)) {
  console.error('usage: node recording_test.mjs [--browser chromium|firefox] SITE-DIR NATIVE-QUORVEL');
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const TickSeconds = 65536 / 1193182;

const scratch = mkdtempSync(join(tmpdir(), 'quorvel-recording-test-'));
// Runs the native program in the scratch folder; its standard output, or a failure.
function runNative(programArgs) {
  const result = spawnSync(native, programArgs, {cwd: scratch, encoding: 'utf8'});
  if (result.status !== 0) throw new Error(`quorvel ${programArgs.join(' ')} failed: ${result.stderr}`);
  return result.stdout;
}
// Plays the script natively with a shot at its end: that shot as RGBA, and the tones as
// [frequency, duration in ticks].
function nativeFinal(name, script) {
  writeFileSync(join(scratch, name), `${script.trimEnd()}\nshot ${name}.png\n`);
  runNative(['--headless', '--script', name, '--tones', `${name}.tones`, '--printer', 'printer.txt']);
  const tones = readFileSync(join(scratch, `${name}.tones`), 'utf8').split('\n').filter(Boolean)
      .map((line) => line.split(' ').slice(1).map(Number));
  return {picture: decodePng(readFileSync(join(scratch, `${name}.png`))), tones};
}

// The site is served from a folder of the server, as on most hosts, so that a link that lost the
// page's folder would be found out.
const SiteFolder = 'games/quorvel';
mkdirSync(join(scratch, 'served', dirname(SiteFolder)), {recursive: true});
symlinkSync(site, join(scratch, 'served', SiteFolder));
const server = await serve(join(scratch, 'served'), 0);
const origin = `http://127.0.0.1:${server.address().port}/${SiteFolder}/`;
const downloads = mkdtempSync(join(tmpdir(), 'quorvel-downloads-'));
const {browser, profile} = await launchBrowser(engine, {downloads});
// Chromium's clipboard can be granted to the page; Firefox's driver has no such permission, and
// there the link is read from the control, where the page keeps it too.
const ReadsClipboard = engine === 'chromium';
if (ReadsClipboard) {
  await browser.defaultBrowserContext().overridePermissions(new URL(origin).origin, ['clipboard-read', 'clipboard-write',
                                                                     'clipboard-sanitized-write']);
}

const pageErrors = [];
async function openPage(address) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(`${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(`console: ${message.text()}`);
  });
  await page.evaluateOnNewDocument(() => {
    window.quorvelToneLog = [];
  });
  await page.goto(address, {waitUntil: 'load'});
  return page;
}
async function waitFor(page, test, what, timeout = 20000) {
  try {
    await page.waitForFunction(test, {timeout, polling: 50});
  } catch {
    throw new Error(`${what} within ${timeout / 1000} s`);
  }
}
async function waitForFile(file, timeout = 10000) {
  const end = Date.now() + timeout;
  while (!existsSync(file) && Date.now() < end) await new Promise((done) => setTimeout(done, 100));
  expect(existsSync(file), `no ${file} among ${readdirSync(downloads)}`);
  // A download is written whole under its name: Chromium and Firefox write under another first.
  return readFileSync(file, 'utf8');
}
// The page's tones as [frequency, duration in ticks] against the native log's, to the six
// figures the native log writes.
function sameTones(page, native) {
  if (page.length !== native.length) return `the page played ${page.length} tones, the native replay ${native.length}`;
  for (const [i, [frequency, seconds]] of page.entries()) {
    const ticks = seconds / TickSeconds;
    if (frequency !== native[i][0] || Math.abs(ticks - native[i][1]) > 1e-5 * Math.max(1, ticks)) {
      return `tone ${i} is ${frequency} Hz for ${ticks} ticks on the page, ${native[i]} natively`;
    }
  }
  return null;
}

await check('a game played on the page and shared replays natively to the picture it showed and the tones it played', async () => {
  const page = await openPage(`${origin}?start-time=43200`);
  await waitFor(page, 'quorvel.state.pictures.length > 0', 'no title');
  // The fastest delay, a game steered both ways for a while, and the pause prompt.
  for (const key of ['x', '2', '5', '5', '5', 'Escape', '1']) await page.keyboard.press(key);
  await waitFor(page, 'quorvel.state.playing', 'no game started');
  for (const [key, tones] of [['ArrowLeft', 20], ['ArrowLeft', 40], ['ArrowRight', 60], ['ArrowLeft', 80]]) {
    await waitFor(page, `quorvel.state.tonesScheduled > ${tones}`, `fewer than ${tones} tones`);
    await page.keyboard.press(key);
  }
  await waitFor(page, 'quorvel.state.tonesScheduled > 100', 'fewer than 100 tones');
  await page.keyboard.press('Escape');
  await waitFor(page, '!quorvel.state.playing && quorvel.state.waitingForKey', 'no pause prompt');
  const shown = await canvasPixels(page);
  const played = await page.evaluate(() => quorvel.state.toneLog);

  await page.click('[data-action="share"]');
  await waitFor(page, `document.querySelector('[data-action="share"]').dataset.link`, 'no link');
  const link = await page.$eval('[data-action="share"]', (button) => button.dataset.link);
  expect(link.startsWith(`${origin}#replay=Q1.`), `the link is ${link}`);
  if (ReadsClipboard) {
    await waitFor(page, `document.getElementById('bar-note').textContent.includes('copied')`, 'the link was not copied');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expect(copied === link, `the clipboard holds "${copied.slice(0, 80)}", not the link`);
  }
  await page.click('[data-action="save"]');
  const saved = await waitForFile(join(downloads, 'quorvel-game.rec'));
  rmSync(join(downloads, 'quorvel-game.rec'));
  expect(saved.startsWith('# Quorvel recording 1') && !/^shot/m.test(saved), `the recording reads "${saved.slice(0, 80)}"`);
  // The link and the file hold the same recording.
  writeFileSync(join(scratch, 'saved.rec'), saved);
  const shared = runNative(['--share', 'saved.rec']).trim();
  expect(link.endsWith(shared), `the saved recording's code ${shared.slice(0, 40)} is not the link's`);

  const replayed = nativeFinal('shared', saved);
  const differing = differingPixels(shown, replayed.picture);
  expect(differing === 0, `${differing} pixels of the native replay differ from what the page showed`);
  const tones = sameTones(played, replayed.tones);
  expect(tones === null, tones);
  expect(!(await page.evaluate(() => quorvel.state.ended)), 'sharing ended the program');
  // The link is the page's own address, in its folder, and replays there.
  const linked = await openPage(link);
  await waitFor(linked, 'quorvel.state.replay !== null && quorvel.state.playing', 'the shared link plays no replay');
  await linked.close();

  // Once the program has ended ("5" at the menu) the session can still be saved, whole.
  for (const key of ['Escape', '5']) await page.keyboard.press(key);
  await page.waitForSelector('#ended:not([hidden])', {timeout: 10000});
  await page.click('[data-action="save"]');
  const whole = await waitForFile(join(downloads, 'quorvel-game.rec'));
  rmSync(join(downloads, 'quorvel-game.rec'));
  expect(whole.startsWith(saved) && whole.trimEnd().endsWith('key 5'), `after the end the recording reads "...${whole.slice(-60)}"`);
  await page.close();
});

// A game the headless program plays from a script, made a link by the native program.
const NativeGame = `start-time 50000.5
key x 2 5 5 5 ESC 1
wait 2
key LEFT LEFT
wait 3
key RIGHT
wait 4
`;
await check('a native recording opened as a link replays at 8x to the native final picture, ignoring the address\'s start-time and what the fragment carries after the code, and hands over to the main menu', async () => {
  writeFileSync(join(scratch, 'native.script'), NativeGame);
  const fragment = runNative(['--share', 'native.script']).trim();
  expect(fragment.startsWith('#replay=Q1.'), `--share printed "${fragment.slice(0, 40)}"`);
  const final = nativeFinal('native', NativeGame);
  const menu = nativeFinal('menu', 'key x');
  const page = await openPage(`${origin}?start-time=1234${fragment}&from=mail`);
  await waitFor(page, 'quorvel.state.replay !== null && quorvel.state.pictures.length > 0', 'no replay');
  // Paused and on again by its on-screen button, then faster by keys and by its button.
  const stateLine = (words) => `document.getElementById('replay-state').textContent.includes('${words}')`;
  await page.click('#replay [aria-label="Pause or go on"]');
  await waitFor(page, stateLine('paused'), 'the replay did not pause');
  await page.keyboard.press(' ');
  await waitFor(page, stateLine('at 1x'), 'the replay did not go on');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.click('#replay [aria-label="Faster"]');
  await waitFor(page, stateLine('at 8x'), 'the replay is not at 8x');
  await waitFor(page, 'quorvel.state.replay.over && quorvel.state.waitingForKey', 'the replay did not end', 30000);
  let differing = differingPixels(await canvasPixels(page), final.picture);
  expect(differing === 0, `${differing} pixels of the replay's last picture differ from the native one`);
  expect(/over/.test(await page.$eval('#replay-state', (line) => line.textContent)), 'the page does not say the replay is over');
  await page.keyboard.press(' ');
  await waitFor(page, 'quorvel.state.replay === null && quorvel.state.waitingForKey', 'no hand-over');
  differing = differingPixels(await canvasPixels(page), menu.picture);
  expect(differing === 0, `after the hand-over ${differing} pixels differ from the native main menu`);
  expect(await page.$eval('#replay', (box) => box.hidden), 'the replay\'s controls are still shown');

  // The game the player then plays is the page's to share, as any other.
  const tonesBefore = await page.evaluate(() => quorvel.state.toneLog.length);
  for (const key of ['2', '5', '5', '5', 'Escape', '1']) await page.keyboard.press(key);
  await waitFor(page, 'quorvel.state.playing', 'no game started after the hand-over');
  await waitFor(page, 'quorvel.state.tonesScheduled > 40', 'too few tones');
  await page.keyboard.press('ArrowLeft');
  await waitFor(page, 'quorvel.state.tonesScheduled > 60', 'too few tones');
  await page.keyboard.press('Escape');
  await waitFor(page, '!quorvel.state.playing && quorvel.state.waitingForKey', 'no pause prompt');
  const shown = await canvasPixels(page);
  await page.click('[data-action="save"]');
  const saved = await waitForFile(join(downloads, 'quorvel-game.rec'));
  rmSync(join(downloads, 'quorvel-game.rec'));
  const live = nativeFinal('live', saved);
  differing = differingPixels(shown, live.picture);
  expect(differing === 0, `${differing} pixels of the native replay of the game after the hand-over differ from the page's`);
  const tones = sameTones((await page.evaluate(() => quorvel.state.toneLog)).slice(tonesBefore), live.tones);
  expect(tones === null, `after the hand-over ${tones}`);
  await page.close();
});

await check('a page that loses the player pauses its replay; ESC stops it, and the next tap hands over to the main menu', async () => {
  const fragment = runNative(['--share', 'native.script']).trim();
  const page = await openPage(`${origin}${fragment}`);
  await waitFor(page, 'quorvel.state.replay !== null && quorvel.state.playing', 'the replayed game did not start');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await waitFor(page, 'quorvel.state.replay.paused', 'losing the player did not pause the replay');
  await page.keyboard.press('Escape');
  await waitFor(page, 'quorvel.state.replay.over && quorvel.state.waitingForKey', 'the replay did not stop');
  await page.click('#view');
  await waitFor(page, 'quorvel.state.replay === null && quorvel.state.waitingForKey', 'no hand-over');
  // The replayed game was stopped while its block fell: the player's program at the menu is not in play.
  expect(!(await page.evaluate(() => quorvel.state.playing)), 'after the hand-over the page still counts a game in play');
  const differing = differingPixels(await canvasPixels(page), nativeFinal('menu', 'key x').picture);
  expect(differing === 0, `after the hand-over ${differing} pixels differ from the native main menu`);
  // Once the player's program ends, "Play again" starts a new game, not the replay again.
  await page.keyboard.press('5');
  await page.waitForSelector('#ended:not([hidden])', {timeout: 10000});
  await Promise.all([page.waitForNavigation(), page.click('#again')]);
  expect(new URL(page.url()).hash === '', `"Play again" went to ${page.url()}`);
  await waitFor(page, 'quorvel.state.running && quorvel.state.pictures.length > 0', 'no new game');
  expect(await page.evaluate(() => !quorvel.state.replay && document.getElementById('replay').hidden),
         '"Play again" replays the link again');
  await page.close();
});

await check('a replay whose keys come with no time between them lets the page paint every few frames', async () => {
  // Keys the main menu does not take, as many as a long link holds, with nothing between them.
  const keys = `key x\n${'key LEFT\n'.repeat(40000)}`;
  writeFileSync(join(scratch, 'keys.script'), keys);
  const fragment = runNative(['--share', 'keys.script']).trim();
  const page = await browser.newPage();
  // The animation frames while the replay plays, and the longest time between two of them.
  await page.evaluateOnNewDocument(() => {
    window.replayFrames = {count: 0, longestGap: 0};
    let last = null;
    const frame = (now) => {
      const replay = window.quorvel?.state.replay;
      if (replay && !replay.over) {
        if (last !== null) replayFrames.longestGap = Math.max(replayFrames.longestGap, now - last);
        replayFrames.count += 1;
        last = now;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await page.goto(`${origin}${fragment}`, {waitUntil: 'load'});
  await waitFor(page, 'quorvel.state.replay && quorvel.state.replay.over', 'the replay did not end', 120000);
  const {count, longestGap} = await page.evaluate(() => window.replayFrames);
  expect(count >= 10 && longestGap <= 100,
         `the page painted ${count} frames while the replay played, at most ${longestGap} ms apart`);
  const differing = differingPixels(await canvasPixels(page), nativeFinal('keys-end', keys).picture);
  expect(differing === 0, `${differing} pixels of the replay's last picture differ from the native one`);
  await page.close();
});

await check('a refused link says why in one line with at most an excerpt of the code, and offers a new game without it', async () => {
  const cases = [
    ['damaged', `Q1.${'!'.repeat(3000)}`],
    ['of an unknown version', 'Q9.AAAA'],
    ['cut short', 'Q1.A'],
  ];
  for (const [name, code] of cases) {
    const page = await openPage(`${origin}?start-time=43200#replay=${code}`);
    await page.waitForSelector('#ended:not([hidden])', {timeout: 10000}).catch(() => {
      throw new Error(`a link ${name} shows no message`);
    });
    const [text, reason, button] = await page.evaluate(() =>
        ['ended-text', 'ended-reason', 'again'].map((id) => document.getElementById(id).textContent.trim()));
    const message = `${text} ${reason}`.trim();
    expect(!message.includes('\n') && message.length <= 200, `a link ${name} says "${message}"`);
    expect(/replay/i.test(message), `a link ${name} says "${message}"`);
    expect(!message.includes(code.slice(0, 60)) || code.length < 60, `a link ${name} shows the whole code`);
    expect(/new game/i.test(button), `a link ${name} offers "${button}"`);
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    const address = new URL(page.url());
    expect(address.hash === '' && address.searchParams.get('start-time') === '43200', `a new game starts at ${page.url()}`);
    await waitFor(page, 'quorvel.state.pictures.length > 0 && !quorvel.state.ended', 'no new game');
    await page.close();
  }
});

await check('no page errors', async () => {
  expect(pageErrors.length === 0, pageErrors.join('; '));
});

await browser.close();
server.close();
rmSync(profile, {recursive: true, force: true});
rmSync(downloads, {recursive: true, force: true});
rmSync(scratch, {recursive: true, force: true});
finishChecks('recording tests');
