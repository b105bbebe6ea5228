// Browser tests of the web build in Debian's Chromium with a phone's viewport and touch.
//   node tests/web/browser-test.js --game build-web --probe build/web/tests/web/probe/web --out DIR
//                                  [--native EXE]
// Each suite serves one page folder and runs its checks in order on one page; a failed check
// ends its suite. Ends with "N passed, N failed"; exits 1 when anything failed.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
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
  ['the benchmark crowd runs unpaused and times its frames by stage', async (t) => {
    const crowd = await PageUnderTest.open(t.browser, new URL('?bench-crowd&seed=1', t.url).href, t.outDir,
                                           `${t.name}-crowd`);
    try {
      const times = await crowd.waitForQuery('frame-times', (f) => f && f.frames >= 30, '30 timed frames', 60000);
      const game = await crowd.query('game');
      if (game.enemies_alive !== 300) throw new Error(`${game.enemies_alive} enemies, not the crowd's 300`);
      if (!(game.pickups_alive > 1500)) throw new Error(`only ${game.pickups_alive} of 2000 pickups lie`);
      if (!(game.run_seconds > 0)) throw new Error('the run stands still: a panel holds the crowd paused');
      for (const stage of ['update', 'physics', 'draw', 'total']) {
        const { median, p95 } = times[stage];
        if (!(Number.isFinite(median) && median >= 0 && p95 >= median)) {
          throw new Error(`${stage}: median ${median}, p95 ${p95}`);
        }
      }
      if (!(times.physics.p95 > 0 && times.draw.median > 0)) throw new Error(`stages not timed: ${JSON.stringify(times)}`);
      if (times.total.p95 + 1e-3 < times.physics.p95) throw new Error(`the total is under a part: ${JSON.stringify(times)}`);
      if (!(await crowd.page.evaluate(() => window.brackenholt.heapBytes()) > 1 << 20)) throw new Error('no heap size');
      crowd.expectNoConsoleErrors();
    } finally {
      await crowd.close();
    }
  }],
  ['the start screen plays its music, and every track and sound loaded', async (t) => {
    const sound = await t.waitForQuery('sound', (s) => s && s.music === 'Title', 'the title music');
    t.note(`sound: device ${sound.device}, ${sound.sounds} sounds, tracks ${sound.tracks.join(', ')}`);
    if (!sound.device) throw new Error('no sound device: the files were never decoded');
    if (sound.tracks.join() !== 'Boss,Run,Title') throw new Error(`the tracks that loaded: ${sound.tracks.join(', ')}`);
    if (sound.sounds !== 18) throw new Error(`${sound.sounds} sounds loaded, not 18`);
  }],
  ['a still start screen draws a few frames a second', async (t) => {
    await t.page.waitForTimeout(1000);
    const still = await t.measureCpu(4);
    t.note(`main thread: ${(still.share * 100).toFixed(1)}% of a core, ${still.drawn.toFixed(1)} frames drawn in ` +
           `${still.animation.toFixed(1)} animation frames a second`);
    if (still.drawn > 20 || still.drawn > still.animation / 2.5) throw new Error('a still menu draws at full rate');
  }],
  ['vibration is on in the settings of a phone that can vibrate', async (t) => {
    await t.tapElement('SettingsButton');
    const value = await t.waitForQuery('ui:VibrationValue', (r) => r && r.text, 'the vibration row');
    await t.screenshot('settings');
    if (value.text !== '开') throw new Error(`vibration shows "${value.text}"`);
    await t.tapElement('BtnClose');
    await t.waitForQuery('ui:VibrationValue', (r) => r === null, 'the settings to close');
    const store = await t.query('store');
    if ('settings.vibration' in store) throw new Error('looking at the settings stored a choice');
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
      // Short drags: the hero keeps to the middle of the field, where a slow machine's longer
      // frames cannot walk him into the first slimes before the check is done.
      await t.drag(centre, { x: centre.x + direction * 120, y: centre.y }, 12, 16, 500);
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
  ['a hurt hero makes the phone vibrate briefly', async (t) => {
    const hero = await t.waitForQuery('hero', (h) => h && h.hp < h.max_hp, 'an enemy to reach the hero', 110000);
    const device = await t.device();
    t.note(`hp ${hero.hp} of ${hero.max_hp}; vibrations asked: ${JSON.stringify(device.vibrations)}`);
    const hurts = hero.max_hp - hero.hp;
    if (device.vibrations.length < hurts) throw new Error(`${hurts} hurts, ${device.vibrations.length} vibrations`);
    if (!device.vibrations.every((v) => Number(v) > 0 && Number(v) <= 100)) throw new Error('a hurt is not a short pulse');
    if (device.wakeRequests < 1) throw new Error('the run did not ask to keep the screen awake');
  }, 120000],
  ['hiding the page pauses the run, and it stays paused when shown again', async (t) => {
    if ((await t.query('hero')).hp <= 0) throw new Error('the hero has fallen already');
    const before = await t.query('game');
    const state = await t.hideFor(1500);
    t.note(`the page was ${state} behind another tab${state === 'hidden' ? '' : ', so it was told it was hidden'}`);
    await t.waitForQuery('ui:BtnResume', (r) => r && r.w > 0, 'the pause overlay after coming back');
    const paused = await t.query('game');
    await t.page.waitForTimeout(2000);
    const later = await t.query('game');
    t.note(`run clock ${before.run_seconds.toFixed(2)} s before, ${paused.run_seconds.toFixed(2)} s on return, ` +
           `${later.run_seconds.toFixed(2)} s two seconds on`);
    if (later.run_seconds !== paused.run_seconds) throw new Error('the run clock goes on behind the overlay');
    if (paused.run_seconds - before.run_seconds > 0.5) throw new Error('the first frame back jumped ahead');
    const device = await t.device();
    if (device.wakeReleases < 1) throw new Error('a paused run still keeps the screen awake');
    await t.screenshot('paused-on-return');
  }],
  ['a paused page costs little', async (t) => {
    await t.page.waitForTimeout(1000);
    const paused = await t.measureCpu(5);
    await t.tapElement('BtnResume');
    await t.waitForQuery('ui:BtnResume', (r) => r === null, 'the overlay to close');
    const running = await t.measureCpu(5);
    const pct = (x) => `${(x * 100).toFixed(1)}%`;
    const rates = (m) => `${m.drawn.toFixed(1)} frames drawn in ${m.animation.toFixed(1)} animation frames a second`;
    t.note(`main thread: ${pct(paused.share)} of a core paused (${rates(paused)}), ${pct(running.share)} running ` +
           `(${rates(running)})`);
    // A loaded machine gives the page fewer than 60 animation frames a second, and the browser's
    // software GPU works outside the main thread: the share of animation frames drawn is the
    // sound measure here (one in four at rest).
    // The running figure is for the record only: a level-up choice may stop the run meanwhile.
    if (paused.drawn > 20 || paused.drawn > paused.animation / 2.5) throw new Error('a paused page draws at full rate');
  }],
  ['frame rate', async (t) => {
    const scene = (await t.query('scene')).name;
    const fps = await t.measureFps(5);
    t.note(`${fps.drawn.toFixed(1)} frames drawn a second (${fps.animation.toFixed(1)} animation frames) in scene ${scene}`);
  }],
  ['a run whose page is closed is continued from the start screen where it stood', async (t) => {
    await t.waitForQuery('scene', (s) => s && s.name === 'Game', 'a run in progress');
    // The earlier checks leave the hero standing still, and a hero who never moves may fall:
    // then this check plays a run of its own.
    if ((await t.query('game')).open_panels.includes('UIGameOverPanel')) {
      await t.reload();
      await t.waitForQuery('scene', (s) => s && s.name === 'GameStart', 'the start screen');
      await t.tapElement('BtnStartGame');
      await t.waitForQuery('scene', (s) => s && s.name === 'Game', 'a new run');
    }
    // A choice on screen is not kept (its offers were drawn): answer it first. Levels come every
    // few seconds, so one may open just before the page is hidden; then answer it and hide again.
    for (let tries = 0; ; ++tries) {
      for (const [panel, button] of [['ExpUpgradePanel', 'BtnExpUpgradeItemTemplate'], ['TreasureChestPanel', 'BtnSure']]) {
        if (await t.query(`ui:${panel}`)) {
          await t.tapElement(button);
          await t.waitForQuery(`ui:${panel}`, (r) => r === null, `the ${panel} to close`);
        }
      }
      // Hidden, the page keeps the run and pauses it: it stands still at what was kept.
      await t.hideFor(500);
      try {
        await t.waitForQuery('ui:BtnResume', (r) => r && r.w > 0, 'the pause overlay', 3000);
        break;
      } catch (e) {
        if (tries >= 5) throw new Error(`${e.message}; the game: ${JSON.stringify(await t.query('game'))}`);
      }
    }
    const left = await t.query('game');
    await waitForWriteBack(t);
    await t.reload();
    await t.waitForQuery('ui:BtnContinue', (r) => r && r.w > 0, 'the continue button');
    await t.tapElement('BtnContinue');
    const continued = await t.waitForQuery('continued', (c) => c && c.scene === 'Game', 'the run to go on');
    t.note(`continued at ${continued.run_seconds} s, level ${continued.level}, ` +
           `${continued.enemies_alive} enemies, in ${continued.restore_ms.toFixed(0)} ms`);
    for (const key of ['level', 'exp', 'run_seconds', 'hp', 'coin', 'hero', 'enemies_alive', 'pickups_alive']) {
      if (JSON.stringify(continued[key]) !== JSON.stringify(left[key])) {
        throw new Error(`${key} was ${JSON.stringify(left[key])} when the page closed, ${JSON.stringify(continued[key])} on`);
      }
    }
    t.expectNoConsoleErrors();
  }, 120000],
];

// Until what the store holds is in IndexedDB too.
async function waitForWriteBack(t) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const saves = await t.saves();
    if (saves && saves.completed > 0 && !saves.pending) return;
    if (Date.now() > deadline) throw new Error(`the store was not written back: ${JSON.stringify(saves)}`);
    await t.page.waitForTimeout(20);
  }
}

// ---- A phone with a notch: safe-area insets --------------------------------------------------

// In CSS pixels: a notch on the left, rounded corners on the right, the home bar below.
const INSETS = { top: 0, left: 44, right: 34, bottom: 21 };

const safeAreaChecks = [
  ['the HUD and the pause button stay inside the safe area at 844×390', async (t) => {
    const client = await t.context.newCDPSession(t.page);
    await client.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS });
    await t.reload();
    await t.expectResponsive();
    const inset = await t.page.evaluate(() => getComputedStyle(document.getElementById('safe-area')).paddingLeft);
    if (inset !== `${INSETS.left}px`) throw new Error(`the page sees a left inset of ${inset}`);
    await t.waitForQuery('scene', (s) => s && s.name === 'GameStart', 'the start screen');
    await t.tapElement('BtnStartGame');
    await t.tapElement('BtnExpUpgradeItemTemplate');
    await t.waitForQuery('ui:ExpUpgradePanel', (r) => r === null, 'the weapon choice to close');
    const ratio = await t.pixelRatio();
    const w = PHONE.viewport.width * ratio, h = PHONE.viewport.height * ratio;
    for (const name of ['PauseButton', 'LevelText', 'CoinText', 'TimeText']) {
      const r = await t.waitForQuery(`ui:${name}`, (e) => e && e.w > 0, `${name} on screen`);
      const inside = r.x >= INSETS.left * ratio - 1 && r.x + r.w <= w - INSETS.right * ratio + 1 &&
                     r.y >= INSETS.top * ratio - 1 && r.y + r.h <= h - INSETS.bottom * ratio + 1;
      t.note(`${name}: x ${r.x.toFixed(0)}..${(r.x + r.w).toFixed(0)}, y ${r.y.toFixed(0)}..${(r.y + r.h).toFixed(0)} of ${w}×${h}`);
      if (!inside) throw new Error(`${name} reaches outside the safe area`);
    }
    await t.expectNotBlank('safe-area-run');
    await client.detach();
  }],
];

// ---- Installed and offline ---------------------------------------------------------------

const offlineChecks = [
  ['the page installs a service worker that keeps every file', async (t) => {
    await t.expectResponsive();
    await t.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null,
                                 { timeout: 60000, polling: 100 });
    const caches = await t.page.evaluate(async () => {
      const names = await caches.keys();
      const out = {};
      for (const n of names) out[n] = (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname);
      return out;
    });
    const names = Object.keys(caches);
    const build = (await (await fetch(`${t.url}build-id.txt`)).text()).trim();
    t.note(`caches: ${names.join(', ')}: ${names.length ? caches[names[0]].length : 0} files`);
    if (names.length !== 1 || names[0] !== `brackenholt-${build}`) throw new Error(`expected one cache of build ${build}`);
    for (const f of ['/', '/index.html', '/brackenholt.js', '/brackenholt.wasm', '/brackenholt.data', '/manifest.webmanifest',
                     '/icons/192.png', '/icons/512.png']) {
      if (!caches[names[0]].includes(f)) throw new Error(`${f} is not kept`);
    }
    const manifest = await t.page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    if (manifest.display !== 'fullscreen' || manifest.orientation !== 'landscape' || manifest.icons.length < 2) {
      throw new Error(`the manifest says ${JSON.stringify(manifest)}`);
    }
  }, 90000],
  ['with the server gone, a reload starts the game and a run can be played', async (t) => {
    await t.stopServer();
    await t.reload();
    await t.expectResponsive();
    await t.waitForQuery('scene', (s) => s && s.name === 'GameStart', 'the start screen offline');
    await t.tapElement('BtnStartGame');
    await t.tapElement('BtnExpUpgradeItemTemplate');
    const first = await t.waitForQuery('game', (g) => g && g.run_seconds > 0, 'the run clock offline');
    await t.page.waitForTimeout(1500);
    const later = await t.query('game');
    if (!(later.run_seconds > first.run_seconds)) throw new Error('the run does not go on offline');
    await t.expectNotBlank('offline-run');
  }],
];

// ---- A new build replacing an installed one ------------------------------------------------

const MAKE_SERVICE_WORKER = path.join(__dirname, '..', '..', 'src', 'platform', 'web', 'make-service-worker.py');

async function cacheNames(t) {
  return t.page.evaluate(() => caches.keys());
}

// Polls through the page's reloads, which end the evaluation of a plain wait.
async function waitThroughReloads(t, fn, description, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    try {
      if (await t.page.evaluate(fn)) return;
    } catch (error) { /* the page is reloading */ }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`timed out waiting for ${description}`);
}

const updateChecks = [
  ['the first build is installed', async (t) => {
    await t.expectResponsive();
    await waitThroughReloads(t, () => !!navigator.serviceWorker.controller, 'the service worker to take the page');
    t.firstBuild = fs.readFileSync(path.join(t.folder, 'build-id.txt'), 'utf8').trim();
    const names = await cacheNames(t);
    if (names.join() !== `brackenholt-${t.firstBuild}`) throw new Error(`caches: ${names.join(', ')}`);
  }, 90000],
  ['a new build takes over on the start screen, whole, and the old cache goes', async (t) => {
    const index = path.join(t.folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</html>', '<!-- the next build -->\n</html>'));
    execFileSync('python3', [MAKE_SERVICE_WORKER, t.folder]);
    const next = fs.readFileSync(path.join(t.folder, 'build-id.txt'), 'utf8').trim();
    if (next === t.firstBuild) throw new Error('a changed file kept the build id');
    await t.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await waitThroughReloads(t, () => document.documentElement.outerHTML.includes('the next build'),
                             'the page to reload onto the new build');
    await t.expectResponsive();
    await t.waitForQuery('scene', (s) => s && s.name === 'GameStart', 'the start screen of the new build');
    const names = await cacheNames(t);
    t.note(`build ${t.firstBuild} → ${next}; caches now: ${names.join(', ')}`);
    if (names.join() !== `brackenholt-${next}`) throw new Error(`caches: ${names.join(', ')}`);
  }, 90000],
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

// ---- The golden run: the same fixed-seed run as the desktop builds, with the same hash ---

const GOLDEN = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'game', 'reliability', 'GoldenRun.json'), 'utf8'));

// "--seed 11 --autoplay" → "?seed=11&autoplay": the page's address is its command line.
function goldenQuery() {
  const parts = [];
  for (let i = 0; i < GOLDEN.options.length; i++) {
    const name = GOLDEN.options[i].replace(/^--/, '');
    const next = GOLDEN.options[i + 1];
    if (next !== undefined && !next.startsWith('--')) parts.push(`${name}=${encodeURIComponent(GOLDEN.options[++i])}`);
    else parts.push(name);
  }
  return '?' + parts.join('&');
}

// The hash a desktop executable gives for the golden run, on a fresh save folder.
function nativeGoldenHash(exe) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brackenholt-golden-'));
  try {
    const report = path.join(dir, 'report.json');
    childProcess.execFileSync(exe, [...GOLDEN.options, '--data-dir', path.join(dir, 'data'), '--report', report],
                              { stdio: ['ignore', 'ignore', 'inherit'] });
    return JSON.parse(fs.readFileSync(report, 'utf8')).run_hash;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function goldenChecks(nativeExe) {
  const frames = Number(GOLDEN.options[GOLDEN.options.indexOf('--frames') + 1]);
  return [
    ['the golden run gives the hash of the desktop builds', async (t) => {
      const run = await t.waitForQuery('run', (r) => r && r.frames >= frames, `${frames} frames run`, 150000);
      const native = nativeExe ? nativeGoldenHash(nativeExe) : null;
      t.note(`hash ${run.hash} after ${run.frames} frames; GoldenRun.json holds ${GOLDEN.hash}` +
             (native ? `, ${path.basename(nativeExe)} gives ${native}` : ''));
      if (native && run.hash !== native) throw new Error(`the web build gives ${run.hash}, the desktop build ${native}`);
      if (run.hash !== GOLDEN.hash) throw new Error(`the web build gives ${run.hash}, GoldenRun.json holds ${GOLDEN.hash}`);
      t.expectNoConsoleErrors();
    }, 180000],
  ];
}

// ------------------------------------------------------------------------------------------

function parseArgs(argv) {
  const options = { out: path.resolve('build/web-test') };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i].replace(/^--/, '');
    if (!['game', 'probe', 'out', 'native'].includes(name) || i + 1 >= argv.length) {
      throw new Error(`usage: browser-test.js [--game DIR] [--probe DIR] [--out DIR] [--native EXE] (at ${argv[i]})`);
    }
    options[name] = path.resolve(argv[++i]);
  }
  return options;
}

async function runSuite(browser, name, folder, query, checks, outDir, totals) {
  // BRACKENHOLT_BROWSER_SUITE names the one suite to run, for working on it.
  const only = process.env.BRACKENHOLT_BROWSER_SUITE;
  if (only && only !== name) return;
  console.log(`== ${name} (${folder})`);
  const missing = [];
  const server = await serveFolder(folder, (file) => missing.push(file));
  let page = null;
  try {
    const start = Date.now();
    page = await PageUnderTest.open(browser, server.url + query, outDir, name.replace(/\W+/g, '-'));
    page.note = (text) => console.log(`     ${text}`);
    page.stopServer = () => server.close();
    page.folder = folder;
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
      await runSuite(browser, 'game offline', options.game, '', offlineChecks, options.out, totals);
      await runSuite(browser, 'game with safe areas', options.game, '', safeAreaChecks, options.out, totals);
      // On a copy, since the check makes a new build of it.
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'brackenholt-update-'));
      fs.cpSync(options.game, copy, { recursive: true });
      try {
        await runSuite(browser, 'game update', copy, '', updateChecks, options.out, totals);
      } finally {
        fs.rmSync(copy, { recursive: true, force: true });
      }
      await runSuite(browser, 'game autoplay', options.game, AUTOPLAY_QUERY, autoplayChecks, options.out, totals);
      await runSuite(browser, 'golden run', options.game, goldenQuery(), goldenChecks(options.native), options.out,
                     totals);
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
