// The browser build's figures in headless Chromium (SwiftShader's software WebGL), on a phone's
// screen: bytes of a first visit and of a cached start, time to the first drawn frame and to the
// menu, the 14-letter board's frame time, and the page's memory after a full set.
//   LEXI_SITE=build-web/site node bench/web-bench.js [--runs N]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const L = require('../tests/web/lexipage');

const site = process.env.LEXI_SITE || path.join(L.root, 'build-web/site');
const runs = Number((process.argv.find(a => a.startsWith('--runs=')) || '--runs=3').split('=')[1]);
const median = v => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

function serveLogged(log) {
  return new Promise((resolve, reject) => {
    const p = spawn('/usr/bin/python3', [path.join(L.root, 'src/web/serve.py'), site, '--port', '0', '--quiet', '--log', log],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    p.on('error', reject);
    p.stdout.on('data', d => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve({ url: m[0], stop: () => p.kill() });
    });
  });
}

// Bytes the server sent since the log was last read.
function takeBytes(log) {
  if (!fs.existsSync(log)) return { bytes: 0, requests: 0 };
  const lines = fs.readFileSync(log, 'utf8').trim().split('\n').filter(Boolean);
  fs.writeFileSync(log, '');
  return { bytes: lines.reduce((n, l) => n + Number(l.split(' ')[2]), 0), requests: lines.length };
}

async function marks(page) {
  await page.waitForFunction(() => window.lexiPage.marks.menu !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => window.lexiPage.marks);
}

(async () => {
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'lexibench-')), 'served.log');
  const server = await serveLogged(log);
  const browser = await L.launch();
  const out = { first: [], cached: [], firstFrame: [], menu: [], cachedFrame: [], cachedMenu: [] };
  for (let r = 0; r < runs; ++r) {
    const context = await browser.newContext({ ...L.PHONE, locale: 'en-US' });
    takeBytes(log);
    const page = await L.open(context, server.url + '?noads');
    const m = await marks(page);
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await page.waitForTimeout(500);
    out.first.push(takeBytes(log));
    out.firstFrame.push(m.frame);
    out.menu.push(m.menu);
    await page.close();
    const again = await L.open(context, server.url + '?noads');
    const m2 = await marks(again);
    await again.waitForTimeout(500);
    out.cached.push(takeBytes(log));
    out.cachedFrame.push(m2.frame);
    out.cachedMenu.push(m2.menu);
    await context.close();
  }

  // The 14-letter board at 390x844 CSS pixels, canvas at device scale 2, stepped by the driver.
  const context = await browser.newContext({ ...L.PHONE, deviceScaleFactor: 2, locale: 'en-US' });
  const page = await L.open(context, server.url + '?driven&noads&lang=en&seed=5');
  for (const c of ['wait 1.5', 'set MenuScript.SelDiff 2', 'set MenuScript.SelLevel[2] 160', 'load MainGame', 'wait 8'])
    await L.send(page, c);
  const board = await L.state(page);
  const frame = await L.send(page, 'frametime 60');
  const stats = await L.send(page, 'stats');

  // Memory after a full set: three boards cleared and the test passed, all through the driver.
  for (const c of ['load Level', 'wait 1', 'set MenuScript.SelDiff 0', 'set MenuScript.SelLevel[0] 0', 'load MainGame']) await L.send(page, c);
  for (let k = 0; k < 3; ++k) {
    for (let i = 0; i < 200; ++i) {
      const s = await L.state(page);
      if (s.play && s.play.StartRunFlag && s.board && s.board.tiles.length) break;
      await L.send(page, 'step 6');
    }
    await L.clearBoard(page, { step: true });
    await L.send(page, 'wait 3');
  }
  let s = await L.state(page);
  for (let i = 0; i < 100 && !(s.play && s.play.RunStep === 19999); ++i) { await L.send(page, 'step 6'); s = await L.state(page); }
  const ms = s.statics.MenuScript;
  for (let i = 0; i < 3; ++i) {
    const q = s.ui[L.EXAM + 'Exams' + i + '/ExamText'] || '';
    await L.send(page, `click ${L.EXAM}Exams${i}/InputField`);
    await L.send(page, 'type ' + L.wordFor(q, ms.ExamString.slice(0, 3), ms.ExamExampleString.slice(0, 3)));
  }
  await L.send(page, 'step 40');
  await L.send(page, `click ${L.EXAM}PbSubmit`);
  await L.send(page, 'wait 4');
  s = await L.state(page);
  await page.waitForTimeout(500);
  const memory = await page.evaluate(() => ({ js: performance.memory.usedJSHeapSize, wasm: wasmMemory.buffer.byteLength }));
  await context.close();
  await browser.close();
  server.stop();

  const mb = b => (b / 1e6).toFixed(2);
  const result = {
    first_visit_bytes: median(out.first.map(x => x.bytes)),
    first_visit_requests: median(out.first.map(x => x.requests)),
    cached_start_bytes: median(out.cached.map(x => x.bytes)),
    cached_start_requests: median(out.cached.map(x => x.requests)),
    first_frame_ms: Math.round(median(out.firstFrame)),
    menu_ms: Math.round(median(out.menu)),
    cached_first_frame_ms: Math.round(median(out.cachedFrame)),
    cached_menu_ms: Math.round(median(out.cachedMenu)),
    board_word: board.board && board.board.word,
    board_tiles: board.board && board.board.tiles.length,
    board_canvas: `${stats.width}x${stats.height}`,
    board_frame_median_ms: +frame.median_ms.toFixed(2),
    board_frame_p90_ms: +frame.p90_ms.toFixed(2),
    draw_calls: frame.draw_calls,
    set_passed: !!(s.play && s.play.RunStep === 11002),
    memory_js_mb: +mb(memory.js),
    memory_wasm_mb: +mb(memory.wasm),
    memory_total_mb: +mb(memory.js + memory.wasm),
  };
  console.log(JSON.stringify(result, null, 2));
  console.log(`first visit ${mb(result.first_visit_bytes)} MB (target < 6), first frame ${result.first_frame_ms} ms ` +
    `(target < 1500), board median ${result.board_frame_median_ms} ms (target < 16.7), memory ` +
    `${result.memory_total_mb} MB (target < 128)`);
})().catch(e => { console.log(e.stack || e); process.exit(1); });
