// Debian's Chromium through playwright-core with a phone's context, and the page helpers the
// checks share: console watching, frame counting, screenshots, touch, the test values.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { decodePng, colourStats } = require('./png');

const PHONE = {
  viewport: { width: 844, height: 390 },  // a phone held in landscape
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};

async function launchBrowser() {
  const args = [
    // Software WebGL, since CI has no GPU.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
}

// Counts WebGL draw calls, and the animation frames that had any: "the canvas drew a frame".
function instrumentWebGl() {
  const stats = { draws: 0, drawnFrames: 0, animationFrames: 0, firstDrawnMs: null };
  window.__brackenholtFrames = stats;
  const wrap = (context) => {
    if (!context || context.__brackenholtCounted) return context;
    context.__brackenholtCounted = true;
    for (const name of ['drawArrays', 'drawElements']) {
      const original = context[name].bind(context);
      context[name] = (...a) => {
        stats.draws++;
        return original(...a);
      };
    }
    return context;
  };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(type, ...rest) {
    const context = getContext.call(this, type, ...rest);
    return type === 'webgl' || type === 'webgl2' || type === 'experimental-webgl' ? wrap(context) : context;
  };
  let drawsBefore = 0;
  const tick = () => {
    stats.animationFrames++;
    if (stats.draws > drawsBefore) {
      stats.drawnFrames++;
      // Milliseconds from the start of the navigation: the page's start-up time.
      if (stats.firstDrawnMs === null) stats.firstDrawnMs = performance.now();
    }
    drawsBefore = stats.draws;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// A phone's vibration motor and wake lock, counted: each call is kept in window.__device.
function stubDeviceApis() {
  const device = { vibrations: [], wakeRequests: 0, wakeReleases: 0 };
  window.__device = device;
  Object.defineProperty(navigator, 'vibrate', {
    configurable: true,
    value: (pattern) => {
      device.vibrations.push(pattern);
      return true;
    },
  });
  Object.defineProperty(navigator, 'wakeLock', {
    configurable: true,
    value: {
      request: () => {
        device.wakeRequests++;
        const sentinel = new EventTarget();
        sentinel.release = () => {
          device.wakeReleases++;
          return Promise.resolve();
        };
        return Promise.resolve(sentinel);
      },
    },
  });
}

// Main-thread time the page's renderer spent in tasks, in seconds (Chromium's TaskDuration).
async function taskSeconds(client) {
  const { metrics } = await client.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms waiting for ${what}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

class PageUnderTest {
  constructor(context, page, url, outDir, name) {
    this.context = context;
    this.page = page;
    this.url = url;
    this.outDir = outDir;
    this.name = name;
    this.consoleErrors = [];
    this.consoleLines = [];
    this.watch(page);
  }

  watch(page) {
    this.page = page;
    page.on('console', (message) => {
      const line = `${message.type()}: ${message.text()}`;
      this.consoleLines.push(line);
      if (message.type() === 'error') this.consoleErrors.push(message.text());
    });
    page.on('pageerror', (error) => this.consoleErrors.push(`uncaught: ${error.message}`));
    page.on('requestfailed', (request) => this.consoleErrors.push(`request failed: ${request.url()}`));
    page.on('response', (response) => {
      if (response.status() >= 400) this.consoleErrors.push(`HTTP ${response.status()}: ${response.url()}`);
    });
  }

  // `contextOptions` override the phone's (another pixel ratio, say).
  static async open(browser, url, outDir, name, contextOptions = {}) {
    const context = await browser.newContext({ ...PHONE, ...contextOptions });
    await context.addInitScript(instrumentWebGl);
    await context.addInitScript(stubDeviceApis);
    const page = await context.newPage();
    const under = new PageUnderTest(context, page, url, outDir, name);
    under.browser = browser;
    await page.goto(url, { waitUntil: 'load' });
    return under;
  }

  // A page whose main thread is stuck (a blocking loop) can hang the close: give up after a while;
  // the browser goes at the end of the run anyway.
  async close() {
    await withTimeout(this.context.close(), 10000, 'closing the page').catch(() => {});
  }

  // Fails when the page's main thread does not answer: a frame loop that never returns to the
  // browser (instead of one callback per animation frame) freezes the tab.
  async expectResponsive(timeoutMs = 5000) {
    try {
      await withTimeout(this.page.waitForFunction(() => window.Module && window.Module.calledRun, null,
                                                  { timeout: 30000, polling: 50 }),
                        timeoutMs + 30000, 'the program to start');
    } catch (error) {
      throw new Error('the program did not start within 30 s, or its main thread is blocked ' +
                      `(a frame loop that never returns to the browser?): ${error.message}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await withTimeout(this.page.evaluate(() => true), timeoutMs,
                      'the page to answer: its main thread is blocked (a loop that never yields?)');
  }

  expectNoConsoleErrors() {
    if (this.consoleErrors.length) throw new Error(`console errors:\n    ${this.consoleErrors.join('\n    ')}`);
  }

  frames() {
    return this.page.evaluate(() => ({ ...window.__brackenholtFrames }));
  }

  // Waits until the canvas has drawn in `count` more animation frames than now.
  async waitForDrawnFrames(count, timeoutMs = 20000) {
    const start = (await this.frames()).drawnFrames;
    await this.page.waitForFunction(
      ([from, n]) => window.__brackenholtFrames.drawnFrames >= from + n, [start, count],
      { timeout: timeoutMs, polling: 50 });
  }

  // The values the engine publishes through PublishTestValue (strings).
  state() {
    return this.page.evaluate(() => ({ ...((window.brackenholt || {}).state || {}) }));
  }

  // An answer of the running engine to a question of BrowserTestQuery.h ("ui:NAME", "camera",
  // "tag:TAG", "scene", "store"); null before the program runs.
  query(question) {
    return this.page.evaluate((q) => (window.brackenholt && window.brackenholt.query ? window.brackenholt.query(q) : null),
                              question);
  }

  async waitForQuery(question, predicate, description, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    let last = null;
    while (Date.now() < deadline) {
      last = await this.query(question);
      if (predicate(last)) return last;
      await this.page.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${description}; "${question}" answers ${JSON.stringify(last)}`);
  }

  // Back-buffer pixels per CSS pixel (the device ratio, capped by the page).
  pixelRatio() {
    return this.page.evaluate(() => document.querySelector('canvas').width / window.innerWidth);
  }

  // Taps the middle of a laid-out screen element, found by its object's name.
  async tapElement(name) {
    let rect = await this.waitForQuery(`ui:${name}`, (r) => r && r.w > 0 && r.h > 0, `${name} on screen`);
    // A button still sliding into place would be tapped where it was: tap it once it stands still.
    const same = (a, b) => a && b && a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h;
    for (let tries = 0; tries < 100; ++tries) {
      await this.waitForDrawnFrames(2);
      const again = await this.query(`ui:${name}`);
      if (same(again, rect)) break;
      if (again && again.w > 0 && again.h > 0) rect = again;
    }
    const ratio = await this.pixelRatio();
    await this.tap((rect.x + rect.w / 2) / ratio, (rect.y + rect.h / 2) / ratio);
    return rect;
  }

  // The write-backs of the save folder to IndexedDB: {completed, pending, ready}.
  saves() {
    return this.page.evaluate(() => (window.brackenholt && window.brackenholt.saves ? window.brackenholt.saves() : null));
  }

  async waitForState(predicate, description, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    let last = {};
    while (Date.now() < deadline) {
      last = await this.state();
      if (predicate(last)) return last;
      await this.page.waitForTimeout(50);
    }
    throw new Error(`timed out waiting for ${description}; state: ${JSON.stringify(last)}`);
  }

  // A screenshot saved as <name>-<label>.png, with its colour statistics.
  async screenshot(label) {
    const file = path.join(this.outDir, `${this.name}-${label}.png`);
    const buffer = await this.page.screenshot({ path: file });
    const image = decodePng(buffer);
    const pixel = (x, y) => Array.from(image.rgba.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 4));
    return { file, width: image.width, height: image.height, rgba: image.rgba, pixel, ...colourStats(image) };
  }

  async expectNotBlank(label, minColours = 8) {
    const shot = await this.screenshot(label);
    if (shot.distinct <= minColours || shot.topShare > 0.995) {
      throw new Error(`${shot.file} looks blank: ${shot.distinct} colours, the commonest covers ` +
                      `${(shot.topShare * 100).toFixed(1)}%`);
    }
    return shot;
  }

  // Touch in CSS pixels of the viewport.
  async tap(x, y) {
    await this.page.touchscreen.tap(x, y);
  }

  // `holdMs`: the finger stays down at `to` that long before it lifts.
  async drag(from, to, steps = 12, stepMs = 16, holdMs = 0) {
    const client = await this.context.newCDPSession(this.page);
    const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
    for (let i = 1; i <= steps; i++) {
      const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
      await this.page.waitForTimeout(stepMs);
      await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    }
    if (holdMs > 0) await this.page.waitForTimeout(holdMs);
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await client.detach();
  }

  // Closes the page's tab and opens the page again in a new one (same browser profile).
  async reopenInNewTab() {
    const tab = await this.context.newPage();
    await this.page.close();
    this.watch(tab);
    await tab.goto(this.url, { waitUntil: 'load' });
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
  }

  // The share of one core the page's main thread used over `seconds`, with the frame rates.
  async measureCpu(seconds = 5) {
    const client = await this.context.newCDPSession(this.page);
    await client.send('Performance.enable');
    const before = await taskSeconds(client), frames = await this.frames(), t0 = Date.now();
    await this.page.waitForTimeout(seconds * 1000);
    const busy = (await taskSeconds(client)) - before, after = await this.frames();
    const elapsed = (Date.now() - t0) / 1000;
    await client.detach();
    return {
      share: busy / elapsed,
      animation: (after.animationFrames - frames.animationFrames) / elapsed,
      drawn: (after.drawnFrames - frames.drawnFrames) / elapsed,
    };
  }

  device() {
    return this.page.evaluate(() => JSON.parse(JSON.stringify(window.__device)));
  }

  // Puts another tab in front for `ms`, so that this page is hidden, then brings it back.
  // Returns the page's visibility while the other tab was in front.
  async hideFor(ms) {
    const other = await this.context.newPage();
    await other.bringToFront();
    await this.page.waitForTimeout(200);
    const state = await this.page.evaluate(() => document.visibilityState);
    // A headless browser may keep a background tab visible: then the page is told it is
    // hidden as a browser tells it, by its visibility state and the event.
    const tell = (hidden) => this.page.evaluate((h) => {
      for (const [name, value] of [['hidden', h], ['visibilityState', h ? 'hidden' : 'visible']]) {
        if (h) Object.defineProperty(document, name, { configurable: true, get: () => value });
        else delete document[name];
      }
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    if (state !== 'hidden') await tell(true);
    await this.page.waitForTimeout(ms);
    await this.page.bringToFront();
    await other.close();
    if (state !== 'hidden') await tell(false);
    return state;
  }

  // Animation frames and drawn frames a second, over `seconds`.
  async measureFps(seconds = 5) {
    const before = await this.frames();
    const t0 = Date.now();
    await this.page.waitForTimeout(seconds * 1000);
    const after = await this.frames();
    const elapsed = (Date.now() - t0) / 1000;
    return {
      animation: (after.animationFrames - before.animationFrames) / elapsed,
      drawn: (after.drawnFrames - before.drawnFrames) / elapsed,
    };
  }
}

function ensureDir(dir) {
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

module.exports = { PHONE, launchBrowser, PageUnderTest, ensureDir, withTimeout };
