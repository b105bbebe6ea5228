// Browser tests of the web build in Debian's Chromium with a phone's viewport and touch.
//   node tests/web/browser-test.js --game build-web --probe build/web/tests/web/probe/web --out DIR
// Each suite serves one page folder and runs its checks in order on one page; a failed check
// ends its suite. Ends with "N passed, N failed"; exits 1 when anything failed.
'use strict';
const path = require('path');
const { launchBrowser, PageUnderTest, PHONE, ensureDir, withTimeout } = require('./lib/browser');
const { serveFolder } = require('./lib/server');
const { differingShare } = require('./lib/png');

// ---- The engine probe: the platform layer alone ------------------------------------------

// A check that takes longer than this has hung.
const CHECK_TIMEOUT_MS = 90000;

const probeChecks = [
  ['loads without console errors', async (t) => {
    await t.expectResponsive();
    await t.waitForDrawnFrames(3);
    t.expectNoConsoleErrors();
  }],
  ['draws a frame that is not blank', async (t) => {
    await t.waitForDrawnFrames(2);
    const shot = await t.expectNotBlank('first-frame');
    // The probe draws eight colour bands across the screen: the first and the fifth differ.
    const w = shot.width, y = Math.floor(shot.height / 2);
    const a = shot.pixel(Math.floor(w / 16), y), b = shot.pixel(Math.floor((9 * w) / 16), y);
    if (w !== 1688 || shot.height !== 780) throw new Error(`the screenshot is ${w}×${shot.height}, not 1688×780`);
    if (a.slice(0, 3).every((v, i) => Math.abs(v - b[i]) < 40)) {
      throw new Error(`bands 1 and 5 have the same colour ${a} / ${b}`);
    }
  }],
  ['back buffer is the page size times the pixel ratio', async (t) => {
    const s = await t.waitForState((v) => v.outputWidth !== undefined, 'the output size');
    const want = { w: PHONE.viewport.width * PHONE.deviceScaleFactor, h: PHONE.viewport.height * PHONE.deviceScaleFactor };
    if (Number(s.outputWidth) !== want.w || Number(s.outputHeight) !== want.h) {
      throw new Error(`output ${s.outputWidth}×${s.outputHeight}, expected ${want.w}×${want.h}`);
    }
  }],
  ['a pixel ratio of 3 is capped at 2', async (t) => {
    const dense = await PageUnderTest.open(t.browser, t.url, t.outDir, `${t.name}-ratio3`, { deviceScaleFactor: 3 });
    try {
      const s = await dense.waitForState((v) => v.outputWidth !== undefined, 'the output size at ratio 3');
      if (Number(s.outputWidth) !== 1688 || Number(s.outputHeight) !== 780) {
        throw new Error(`output ${s.outputWidth}×${s.outputHeight} at ratio 3, expected 1688×780`);
      }
      dense.expectNoConsoleErrors();
    } finally {
      await dense.close();
    }
  }],
  ['a tap reaches the input layer once, in back-buffer pixels', async (t) => {
    const before = Number((await t.state()).pointerDowns || 0);
    await t.tap(211, 97);
    const s = await t.waitForState((v) => Number(v.pointerUps || 0) > 0 && Number(v.pointerDowns) > before, 'the tap');
    await t.waitForDrawnFrames(5);
    const after = await t.state();
    if (Number(after.pointerDowns) !== before + 1) throw new Error(`one tap gave ${after.pointerDowns - before} presses`);
    const x = Number(s.pointerDownX), y = Number(s.pointerDownY);
    if (Math.abs(x - 211 * 2) > 2 || Math.abs(y - 97 * 2) > 2) throw new Error(`tap at (422, 194) px arrived at (${x}, ${y})`);
  }],
  ['the page follows a resize', async (t) => {
    await t.page.setViewportSize({ width: 700, height: 350 });
    await t.waitForState((v) => Number(v.outputWidth) === 1400 && Number(v.outputHeight) === 700, 'a 1400×700 back buffer');
    await t.page.setViewportSize(PHONE.viewport);
    await t.waitForState((v) => Number(v.outputWidth) === 1688, 'the back buffer back at 1688 wide');
  }],
  ['the save store survives a reload', async (t) => {
    const first = await t.waitForState((v) => v.visits !== undefined, 'the store to open');
    if (first.storePersistent !== '1') throw new Error('the store runs in memory: the save folder is not usable');
    await t.waitForState((v) => Number(v.savesCompleted) >= 1 && v.savePending === '0', 'the write-back to IndexedDB');
    await t.reload();
    const second = await t.waitForState((v) => v.visits !== undefined, 'the store to open after the reload');
    if (Number(second.visits) !== Number(first.visits) + 1) {
      throw new Error(`visits went from ${first.visits} to ${second.visits} over a reload`);
    }
    t.expectNoConsoleErrors();
  }],
  ['the save store survives a closed tab', async (t) => {
    const before = await t.waitForState((v) => v.visits !== undefined && v.savePending === '0' &&
                                             Number(v.savesCompleted) >= 1, 'the store written back');
    await t.reopenInNewTab();
    const after = await t.waitForState((v) => v.visits !== undefined, 'the store to open in a new tab');
    if (Number(after.visits) !== Number(before.visits) + 1) {
      throw new Error(`visits went from ${before.visits} to ${after.visits} in a new tab`);
    }
  }],
  ['frame rate', async (t) => {
    const fps = await t.measureFps(5);
    t.note(`${fps.drawn.toFixed(1)} frames drawn a second (${fps.animation.toFixed(1)} animation frames)`);
  }],
];

// ---- The game ----------------------------------------------------------------------------
// In the order a player meets them. The game is asked what is on screen through
// t.query/t.waitForQuery (BrowserTestQuery.h), so these checks need nothing of the game code.

const gameChecks = [
  ['loads without console errors', async (t) => {
    await t.expectResponsive();
    await t.waitForDrawnFrames(3);
    t.expectNoConsoleErrors();
    t.note(`first frame drawn ${Math.round((await t.frames()).firstDrawnMs)} ms after opening the page`);
  }],
  ['the start screen is not blank', async (t) => {
    await t.waitForDrawnFrames(10);
    t.startScreen = await t.expectNotBlank('start-screen');
  }],
  ['a second tab of the game says the save is in use and keeps nothing', async (t) => {
    // Same profile, same storage: the first tab holds the save's lock for as long as it is open.
    const tab = await t.context.newPage();
    const lines = [];
    tab.on('console', (message) => lines.push(message.text()));
    try {
      await tab.goto(t.url, { waitUntil: 'load' });
      const deadline = Date.now() + 30000;
      while (!lines.some((line) => line.includes('the save is in use by another game'))) {
        if (Date.now() > deadline) throw new Error(`the second tab did not say so: ${lines.slice(-5).join(' | ')}`);
        await tab.waitForTimeout(100);
      }
      const said = lines.filter((line) => line.includes('in use by another game')).length;
      if (said !== 1) throw new Error(`the second tab said it ${said} times`);
    } finally {
      await tab.close();
    }
    t.expectNoConsoleErrors();
  }],
  ['a page held in portrait asks to turn the phone', async (t) => {
    const shown = (page) => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    if (await shown(t.page)) throw new Error('the turn message shows in landscape');
    const upright = await PageUnderTest.open(t.browser, t.url, t.outDir, `${t.name}-portrait`,
                                             { viewport: { width: PHONE.viewport.height, height: PHONE.viewport.width } });
    try {
      if (!(await shown(upright.page))) throw new Error('no turn message in portrait');
      await upright.screenshot('portrait');
    } finally {
      await upright.close();
    }
  }],
  ['the start screen plays its music, and every track and sound loaded', async (t) => {
    const sound = await t.waitForQuery('sound', (s) => s && s.music === 'Title', 'the title music');
    t.note(`sound: device ${sound.device}, ${sound.sounds} sounds, tracks ${sound.tracks.join(', ')}`);
    if (!sound.device) throw new Error('no sound device: the files were never decoded');
    if (sound.tracks.join() !== 'Boss,Run,Title') throw new Error(`the tracks that loaded: ${sound.tracks.join(', ')}`);
    if (sound.sounds !== 18) throw new Error(`${sound.sounds} sounds loaded, not 18`);
  }],
  ['a tap on the start button starts a run on the weapon choice', async (t) => {
    await t.waitForQuery('scene', (s) => s && s.name === 'GameStart', 'the start screen');
    await t.tapElement('BtnStartGame');
    await t.waitForQuery('scene', (s) => s && s.name === 'Game', 'the run scene after the tap');
    await t.waitForQuery('sound', (s) => s && s.music === 'Run', 'the run music');
    const panel = await t.waitForQuery('ui:ExpUpgradePanel', (r) => r && r.w > 0, 'the weapon choice on screen');
    const choice = await t.waitForQuery('ui:BtnExpUpgradeItemTemplate', (r) => r && r.w > 0, 'a weapon to pick');
    if (choice.x < panel.x || choice.x + choice.w > panel.x + panel.w + 1) throw new Error('the weapon lies outside its panel');
    await t.waitForDrawnFrames(5);
    t.weaponChoice = await t.expectNotBlank('weapon-choice');
    const changed = differingShare(t.startScreen, t.weaponChoice);
    t.note(`the weapon choice differs from the start screen in ${(changed * 100).toFixed(0)}% of the pixels`);
    if (changed < 0.2) throw new Error(`only ${(changed * 100).toFixed(1)}% of the pixels changed after the tap`);
  }],
  ['a touch drag moves the hero', async (t) => {
    await t.tapElement('BtnExpUpgradeItemTemplate');
    await t.waitForQuery('ui:ExpUpgradePanel', (r) => r === null, 'the weapon choice to close');
    const hero = async () => (await t.waitForQuery('tag:Player', (a) => a && a.length === 1, 'one hero'))[0];
    const centre = { x: PHONE.viewport.width / 2, y: PHONE.viewport.height / 2 };
    // Right, then left: a drift of the scene alone cannot pass both.
    for (const direction of [1, -1]) {
      const from = await hero(), camera = await t.query('camera');
      await t.drag(centre, { x: centre.x + direction * 120, y: centre.y }, 12, 16, 1500);
      const to = await hero(), moved = await t.query('camera');
      const dx = (to.x - from.x) * direction, dy = Math.abs(to.y - from.y);
      t.note(`drag ${direction > 0 ? 'right' : 'left'}: hero (${from.x.toFixed(2)}, ${from.y.toFixed(2)}) → ` +
             `(${to.x.toFixed(2)}, ${to.y.toFixed(2)}), camera x ${camera.x.toFixed(2)} → ${moved.x.toFixed(2)}`);
      if (dx < 1 || dy > dx) throw new Error(`the hero moved (${dx.toFixed(2)}, ${dy.toFixed(2)}) along/across the drag`);
      if ((moved.x - camera.x) * direction < 0.5) throw new Error('the camera did not follow the hero');
    }
  }],
  ['a run in progress is drawn', async (t) => {
    const shot = await t.expectNotBlank('run');
    if (differingShare(t.weaponChoice, shot) < 0.2) throw new Error('the run looks like the weapon choice');
  }],
  ['frame rate', async (t) => {
    const scene = (await t.query('scene')).name;
    const fps = await t.measureFps(5);
    t.note(`${fps.drawn.toFixed(1)} frames drawn a second (${fps.animation.toFixed(1)} animation frames) in scene ${scene}`);
  }],
];

// ---- The built-in player, started from the page's address --------------------------------

// Frame times are measured, so the run differs from one machine to the next: the first level-up
// came after 47 s on an idle machine and after 137 s on a loaded two-core one; hence the long waits.
const AUTOPLAY_QUERY = '?autoplay&seed=7&difficulty=0';
const levelOf = (element) => Number(((element && element.text) || '').replace(/^\D*/, '')) || 0;
const coinsIn = (store) => Number((store && store.coin) || 0);

const autoplayChecks = [
  ['loads without console errors and starts a run', async (t) => {
    await t.expectResponsive();
    await t.waitForQuery('scene', (s) => s && s.name === 'Game', 'the built-in player to start a run');
    t.expectNoConsoleErrors();
  }],
  ['the built-in player reaches a level-up', async (t) => {
    const start = Date.now();
    const level = await t.waitForQuery('ui:LevelText', (r) => levelOf(r) >= 2, 'level 2 on the HUD', 280000);
    t.note(`"${level.text}" after ${((Date.now() - start) / 1000).toFixed(0)} s`);
    await t.screenshot('autoplay-level-up');
  }, 300000],
  ['frame rate of the built-in player\'s run', async (t) => {
    const fps = await t.measureFps(5);
    t.note(`${fps.drawn.toFixed(1)} frames drawn a second (${fps.animation.toFixed(1)} animation frames)`);
  }],
  ['coins earned survive a reload', async (t) => {
    await t.waitForQuery('store', (s) => coinsIn(s) > 0, 'coins in the store', 280000);
    let saved = 0;
    const deadline = Date.now() + 20000;
    for (;;) {
      // Between write-backs: what the store holds now is in IndexedDB too.
      const saves = await t.saves();
      const coins = coinsIn(await t.query('store'));
      if (saves && saves.completed > 0 && !saves.pending && coinsIn(await t.query('store')) === coins) {
        saved = coins;
        break;
      }
      if (Date.now() > deadline) throw new Error(`the store was not written back: ${JSON.stringify(saves)}`);
      await t.page.waitForTimeout(20);
    }
    await t.reload();
    const after = coinsIn(await t.waitForQuery('store', (s) => s && s.coin !== undefined, 'the store after the reload'));
    const hud = await t.waitForQuery('ui:CoinText', (r) => r && r.text, 'the coins on the HUD after the reload');
    t.note(`${saved} coins before the reload, ${after} after; the HUD shows "${hud.text}"`);
    if (after < saved) throw new Error(`${saved} coins before the reload, ${after} after`);
    if (levelOf(hud) < saved) throw new Error(`the HUD shows "${hud.text}" after ${saved} coins were saved`);
    t.expectNoConsoleErrors();
  }, 320000],
];

// ------------------------------------------------------------------------------------------

function parseArgs(argv) {
  const options = { out: path.resolve('build/web-test') };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i].replace(/^--/, '');
    if (!['game', 'probe', 'out'].includes(name) || i + 1 >= argv.length) {
      throw new Error(`usage: browser-test.js [--game DIR] [--probe DIR] [--out DIR] (at ${argv[i]})`);
    }
    options[name] = path.resolve(argv[++i]);
  }
  return options;
}

async function runSuite(browser, name, folder, query, checks, outDir, totals) {
  console.log(`== ${name} (${folder})`);
  const missing = [];
  const server = await serveFolder(folder, (file) => missing.push(file));
  let page = null;
  try {
    const start = Date.now();
    page = await PageUnderTest.open(browser, server.url + query, outDir, name.replace(/\W+/g, '-'));
    page.note = (text) => console.log(`     ${text}`);
    console.log(`     page loaded in ${Date.now() - start} ms`);
    for (const [label, check, timeoutMs] of checks) {
      const t0 = Date.now();
      try {
        await withTimeout(check(page), timeoutMs || CHECK_TIMEOUT_MS, label);
        totals.passed++;
        console.log(`  ok   ${label} (${Date.now() - t0} ms)`);
      } catch (error) {
        totals.failed++;
        console.log(`  FAIL ${label}: ${error.message}`);
        const skipped = checks.length - checks.findIndex(([l]) => l === label) - 1;
        if (skipped > 0) {
          totals.skipped += skipped;
          console.log(`  skip ${skipped} later check(s) of ${name}`);
        }
        console.log(`     console of the page:\n       ${page.consoleLines.slice(-20).join('\n       ') || '(empty)'}`);
        if (missing.length) console.log(`     files asked for but missing: ${missing.join(', ')}`);
        break;
      }
    }
  } catch (error) {
    totals.failed++;
    totals.skipped += checks.length;
    console.log(`  FAIL ${name} could not be opened: ${error.message}`);
  } finally {
    if (page) await page.close();
    await server.close();
  }
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  ensureDir(options.out);
  const totals = { passed: 0, failed: 0, skipped: 0 };
  const browser = await launchBrowser();
  try {
    if (options.probe) await runSuite(browser, 'engine probe', options.probe, '', probeChecks, options.out, totals);
    if (options.game) {
      await runSuite(browser, 'game', options.game, '', gameChecks, options.out, totals);
      await runSuite(browser, 'game autoplay', options.game, AUTOPLAY_QUERY, autoplayChecks, options.out, totals);
    }
  } finally {
    await withTimeout(browser.close(), 15000, 'the browser to close').catch(() => {});
  }
  console.log(`screenshots in ${options.out}`);
  if (totals.skipped) console.log(`${totals.skipped} check(s) not run after a failure in their suite`);
  console.log(`${totals.passed} passed, ${totals.failed} failed`);
  process.exitCode = totals.failed === 0 && totals.passed > 0 ? 0 : 1;
}

main().then(() => process.exit(), (error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  // Exiting takes the browser along, even one stuck on a frozen page.
  process.exit(1);
});
