// The game in a phone-class browser: Debian's Chromium at 844x390, pixel ratio 2, the CPU
// slowed 4x, playing the crowd of --bench-crowd; and the page opened cold on a phone's network.
//   node bench/web/web-bench.js --game build-web [--runs 3] [--seconds 10] [--profile FILE] [--json FILE]
// Prints each run's figures and the medians. A benchmark, not a test: it judges nothing.
'use strict';
const fs = require('fs');
const { launchBrowser, PageUnderTest, withTimeout } = require('../../tests/web/lib/browser');
const { serveFolder } = require('../../tests/web/lib/server');

const CPU_SLOWDOWN = 4;
// A phone on a fair mobile connection: 9 Mbit/s down, 150 ms round trip.
const PHONE_NETWORK = { offline: false, latency: 150, downloadThroughput: (9e6 / 8), uploadThroughput: (3e6 / 8) };
const WARM_UP_MS = 3000;

function parseArgs(argv) {
  const args = { game: null, runs: 3, seconds: 10, profile: null, json: null, only: null };
  for (let i = 0; i < argv.length; i++) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    switch (argv[i]) {
      case '--game': args.game = value(); break;
      case '--runs': args.runs = Number(value()); break;
      case '--seconds': args.seconds = Number(value()); break;
      case '--profile': args.profile = value(); break;
      case '--json': args.json = value(); break;
      case '--only': args.only = value(); break;  // "crowd", "fixed" or "start"
      default: throw new Error(`unknown option ${argv[i]}`);
    }
  }
  if (!args.game) throw new Error('--game DIR is required');
  if (!(args.runs >= 1) || !(args.seconds > 0)) throw new Error('--runs and --seconds must be positive');
  return args;
}

function median(values) {
  const sorted = values.filter((v) => typeof v === 'number' && Number.isFinite(v)).sort((a, b) => a - b);
  if (!sorted.length) return null;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// The self time of each function in a CPU profile, the largest first.
function topFunctions(profile, count) {
  const self = new Map();
  const dt = profile.timeDeltas || [];
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  (profile.samples || []).forEach((id, i) => {
    const node = byId.get(id);
    const f = node.callFrame;
    const name = `${f.functionName || '(anonymous)'} ${f.url ? f.url.split('/').pop() : ''}`.trim();
    self.set(name, (self.get(name) || 0) + (dt[i] || 0));
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0) || 1;
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, count)
    .map(([name, us]) => ({ name, share: us / total }));
}

async function slowCpu(client) {
  await client.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
}

// The crowd: frames a second and the game's own frame time by stage, then the memory.
async function crowdRun(browser, url, args, run) {
  const t = await PageUnderTest.open(browser, 'about:blank', '.', 'bench');
  try {
    const client = await t.context.newCDPSession(t.page);
    await slowCpu(client);
    await client.send('Performance.enable');
    await t.page.goto(`${url}?bench-crowd&seed=1`, { waitUntil: 'load' });
    await t.waitForQuery('scene', (s) => s && s.name === 'Game' && s.frames > 0, 'the crowd scene', 120000);
    await t.page.waitForTimeout(WARM_UP_MS);
    if (args.profile && run === 0) {
      await client.send('Profiler.enable');
      await client.send('Profiler.setSamplingInterval', { interval: 200 });
      await client.send('Profiler.start');
    }
    // How fast the run went meanwhile: a game that cannot keep up runs slower than real time.
    const before = await t.query('game');
    const t0 = Date.now();
    const fps = await t.measureFps(args.seconds);
    const after = await t.query('game');
    const gameSpeed = (after.run_seconds - before.run_seconds) / ((Date.now() - t0) / 1000);
    if (args.profile && run === 0) {
      const { profile } = await client.send('Profiler.stop');
      fs.writeFileSync(args.profile, JSON.stringify(profile));
      console.log(`profile written to ${args.profile}; the most self time:`);
      for (const f of topFunctions(profile, 25)) console.log(`  ${(f.share * 100).toFixed(1).padStart(5)}%  ${f.name}`);
    }
    const split = await t.query('frame-times');
    const game = await t.query('game');
    const enemies = await t.query('tag:Enemy');
    const heapBytes = await t.page.evaluate(() => window.brackenholt.heapBytes());
    const jsHeap = await client.send('Runtime.getHeapUsage');
    const { metrics } = await client.send('Performance.getMetrics');
    const metric = (name) => (metrics.find((m) => m.name === name) || {}).value;
    t.expectNoConsoleErrors();
    await client.detach();
    return {
      fps: fps.drawn,
      animationFps: fps.animation,
      gameSpeed,
      frames: split.frames,
      update: split.update, physics: split.physics, draw: split.draw, total: split.total,
      enemies: Array.isArray(enemies) ? enemies.length : null,
      gameState: game,
      wasmHeapMB: heapBytes / 1048576,
      jsHeapUsedMB: jsHeap.usedSize / 1048576,
      jsHeapTotalMB: jsHeap.totalSize / 1048576,
      documents: metric('Documents'),
      nodes: metric('Nodes'),
    };
  } finally {
    await t.close();
  }
}

// The same crowd headless, one fixed step a frame and nothing drawn: the game's own work per
// frame without the catching up that slow frames cause, which compares builds more steadily.
async function fixedStepRun(browser, url) {
  const t = await PageUnderTest.open(browser, 'about:blank', '.', 'bench-fixed');
  try {
    const client = await t.context.newCDPSession(t.page);
    await slowCpu(client);
    await t.page.goto(`${url}?bench-crowd&headless&seed=1&frames=100000`, { waitUntil: 'load' });
    const split = await t.waitForQuery('frame-times', (f) => f && f.frames >= 600, '600 timed frames', 240000);
    t.expectNoConsoleErrors();
    await client.detach();
    return split;
  } finally {
    await t.close();
  }
}

// The page opened cold on the phone's network with the slow CPU: the time to the first frame
// the game drew and the bytes that came over the network before it.
async function startRun(browser, url, served) {
  const t = await PageUnderTest.open(browser, 'about:blank', '.', 'bench-start');
  try {
    const client = await t.context.newCDPSession(t.page);
    await slowCpu(client);
    await client.send('Network.enable');
    await client.send('Network.setCacheDisabled', { cacheDisabled: true });
    await client.send('Network.emulateNetworkConditions', PHONE_NETWORK);
    const requests = new Map();
    // The network events carry a monotonic clock, and the request's start also the wall clock:
    // their difference puts the end of each load on the page's clock.
    client.on('Network.requestWillBeSent', (e) => {
      requests.set(e.requestId, { url: e.request.url, wallOffset: e.wallTime * 1000 - e.timestamp * 1000 });
    });
    client.on('Network.loadingFinished', (e) => {
      const r = requests.get(e.requestId);
      if (r) Object.assign(r, { bytes: e.encodedDataLength, endWall: e.timestamp * 1000 + r.wallOffset });
    });
    client.on('Network.responseReceived', (e) => {
      const r = requests.get(e.requestId);
      if (r) Object.assign(r, { fromServiceWorker: e.response.fromServiceWorker, encoding: e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] });
    });
    served.length = 0;
    await t.page.goto(`${url}`, { waitUntil: 'commit' });
    await t.page.waitForFunction(() => window.__brackenholtFrames && window.__brackenholtFrames.firstDrawnMs !== null,
                                 null, { timeout: 120000, polling: 20 });
    const firstFrameMs = await t.page.evaluate(() => window.__brackenholtFrames.firstDrawnMs);
    const { result } = await client.send('Runtime.evaluate', { expression: 'performance.timeOrigin + window.__brackenholtFrames.firstDrawnMs', returnByValue: true });
    const firstFrameWall = result.value;
    // When each file had arrived, on the page's clock: the rest of the wait is compiling and starting.
    const arrivals = await t.page.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => ({ file: e.name.split('/').pop().split('?')[0], ms: e.responseEnd })));
    const navigation = await t.page.evaluate(() => performance.getEntriesByType('navigation')[0].responseEnd);
    arrivals.unshift({ file: 'index.html', ms: navigation });
    // What loads after the first frame (music, the offline copy) still counts as transfer, later.
    await t.page.waitForTimeout(15000);
    await client.detach();
    const files = [...requests.values()].filter((r) => r.bytes !== undefined);
    const name = (r) => new URL(r.url).pathname.replace(/^\//, '') || 'index.html';
    const finishedBefore = (r) => r.endWall <= firstFrameWall;
    // The server's view: every file it sent before the first frame, the service worker's too.
    const servedBefore = served.filter((s) => s.at <= firstFrameWall);
    const before = files.filter(finishedBefore);
    return {
      firstFrameMs,
      arrivals,
      bytesBeforeFirstFrame: before.reduce((a, r) => a + r.bytes, 0),
      bytesTotal: files.reduce((a, r) => a + r.bytes, 0),
      servedBeforeFirstFrame: servedBefore.reduce((a, s) => a + s.bytes, 0),
      servedFilesBeforeFirstFrame: servedBefore.length,
      files: files.map((r) => ({ file: name(r), bytes: r.bytes, beforeFirstFrame: finishedBefore(r),
                                 encoding: r.encoding || '', serviceWorker: !!r.fromServiceWorker })),
    };
  } finally {
    await t.close();
  }
}

const fmt = (v, d = 2) => (typeof v === 'number' && Number.isFinite(v) ? v.toFixed(d) : String(v));

function printCrowd(r, label) {
  console.log(`crowd ${label}: ${fmt(r.fps, 1)} fps drawn (${fmt(r.animationFps, 1)} animation frames), ` +
              `${r.enemies} enemies, ${r.frames} frames timed, the run at ${fmt(r.gameSpeed)}x real time`);
  for (const stage of ['update', 'physics', 'draw', 'total']) {
    console.log(`  ${stage.padEnd(8)} median ${fmt(r[stage].median)} ms, p95 ${fmt(r[stage].p95)} ms`);
  }
  console.log(`  memory: wasm heap ${fmt(r.wasmHeapMB, 1)} MB, JS heap ${fmt(r.jsHeapUsedMB, 1)} MB used of ` +
              `${fmt(r.jsHeapTotalMB, 1)} MB`);
}

function printStart(r, label) {
  console.log(`start ${label}: first frame after ${fmt(r.firstFrameMs, 0)} ms; ` +
              `${r.bytesBeforeFirstFrame} bytes before it, ${r.bytesTotal} in the first 15 s after it`);
  for (const f of r.files) {
    console.log(`  ${f.file.padEnd(28)} ${String(f.bytes).padStart(9)} bytes ${f.encoding.padEnd(5)}` +
                `${f.beforeFirstFrame ? '' : ' (after the first frame)'}${f.serviceWorker ? ' (service worker)' : ''}`);
  }
  console.log(`  the server sent ${r.servedBeforeFirstFrame} bytes in ${r.servedFilesBeforeFirstFrame} files before it`);
  console.log(`  arrived: ${r.arrivals.map((a) => `${a.file} ${fmt(a.ms, 0)} ms`).join(', ')}`);
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const served = [];
  const server = await serveFolder(args.game, () => {},
                                   { gzip: true, sent: (file, bytes, at) => served.push({ file, bytes, at }) });
  const browser = await launchBrowser();
  const crowds = [], starts = [], fixed = [];
  const want = (part) => !args.only || args.only === part;
  try {
    for (let run = 0; run < args.runs; run++) {
      if (want('crowd')) {
        const r = await withTimeout(crowdRun(browser, server.url, args, run), 300000, 'the crowd run');
        printCrowd(r, `run ${run + 1}`);
        crowds.push(r);
      }
      if (want('fixed')) {
        const r = await withTimeout(fixedStepRun(browser, server.url), 300000, 'the fixed-step run');
        console.log(`fixed steps run ${run + 1}: update ${fmt(r.update.median)}/${fmt(r.update.p95)} ms, ` +
                    `physics ${fmt(r.physics.median)}/${fmt(r.physics.p95)} ms, draw ${fmt(r.draw.median)}/${fmt(r.draw.p95)} ms, total ${fmt(r.total.median)}/${fmt(r.total.p95)} ms ` +
                    `(median/p95 of ${r.frames} frames)`);
        fixed.push(r);
      }
      if (want('start')) {
        const r = await withTimeout(startRun(browser, server.url, served), 300000, 'the start run');
        printStart(r, `run ${run + 1}`);
        starts.push(r);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  const summary = {};
  if (crowds.length) {
    const m = (get) => median(crowds.map(get));
    summary.crowd = {
      fps: m((r) => r.fps),
      gameSpeed: m((r) => r.gameSpeed),
      update: { median: m((r) => r.update.median), p95: m((r) => r.update.p95) },
      physics: { median: m((r) => r.physics.median), p95: m((r) => r.physics.p95) },
      draw: { median: m((r) => r.draw.median), p95: m((r) => r.draw.p95) },
      total: { median: m((r) => r.total.median), p95: m((r) => r.total.p95) },
      wasmHeapMB: m((r) => r.wasmHeapMB), jsHeapUsedMB: m((r) => r.jsHeapUsedMB),
    };
  }
  if (fixed.length) {
    const m = (get) => median(fixed.map(get));
    summary.fixed = {};
    for (const stage of ['update', 'physics', 'draw', 'total']) {
      summary.fixed[stage] = { median: m((r) => r[stage].median), p95: m((r) => r[stage].p95) };
    }
  }
  if (starts.length) {
    summary.start = {
      firstFrameMs: median(starts.map((r) => r.firstFrameMs)),
      bytesBeforeFirstFrame: median(starts.map((r) => r.bytesBeforeFirstFrame)),
      bytesTotal: median(starts.map((r) => r.bytesTotal)),
    };
  }
  console.log(`\nmedians of ${args.runs} run(s) (CPU slowed ${CPU_SLOWDOWN}x):`);
  if (summary.crowd) {
    const c = summary.crowd;
    console.log(`  crowd: ${fmt(c.fps, 1)} fps, the run at ${fmt(c.gameSpeed)}x real time; game frame median ${fmt(c.total.median)} ms, p95 ${fmt(c.total.p95)} ms ` +
                `(update ${fmt(c.update.median)}/${fmt(c.update.p95)}, physics ${fmt(c.physics.median)}/${fmt(c.physics.p95)}, ` +
                `draw ${fmt(c.draw.median)}/${fmt(c.draw.p95)}); wasm heap ${fmt(c.wasmHeapMB, 1)} MB, JS heap ${fmt(c.jsHeapUsedMB, 1)} MB`);
  }
  if (summary.fixed) {
    const f = summary.fixed;
    console.log(`  fixed steps, headless: update ${fmt(f.update.median)}/${fmt(f.update.p95)} ms, physics ` +
                `${fmt(f.physics.median)}/${fmt(f.physics.p95)} ms, draw (no GL) ${fmt(f.draw.median)}/${fmt(f.draw.p95)} ms, ` +
                `total ${fmt(f.total.median)}/${fmt(f.total.p95)} ms`);
  }
  if (summary.start) {
    const s = summary.start;
    console.log(`  start: first frame ${fmt(s.firstFrameMs, 0)} ms on 9 Mbit/s, 150 ms; ${s.bytesBeforeFirstFrame} bytes ` +
                `before it, ${s.bytesTotal} in all`);
  }
  if (args.json) fs.writeFileSync(args.json, JSON.stringify({ summary, crowds, fixed, starts }, null, 2));
}

main().catch((error) => {
  console.error(`web-bench: ${error.stack || error}`);
  process.exit(1);
});
