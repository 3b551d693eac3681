// Shared by the browser test and the browser benchmark: the page's server, a phone in headless
// Chromium, the driver on window.lexitiles, real touches, and screenshots checked for blankness.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');

const root = path.resolve(__dirname, '..', '..');
const R_EN = 'MenuGroup/Canvas/MenuEn/', R_ZH = 'MenuGroup/Canvas/MenuZh/';
const LESSONS = 'MenuPanel/Canvas/ScrollList/ListViewPort/ListContent/';
const EXAM = 'UiGroup/Canvas/ExamPanel/';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Serves the site on a free port; resolves to { url, stop }.
function serve(site) {
  return new Promise((resolve, reject) => {
    const p = spawn('/usr/bin/python3', [path.join(root, 'src/web/serve.py'), site, '--port', '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    p.on('error', reject);
    p.stdout.on('data', d => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve({ url: m[0], stop: () => p.kill() });
    });
  });
}

async function launch() {
  return chromium.launch({ executablePath: process.env.LEXI_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-precise-memory-info'] });
}

// A page with its console kept, to show when something fails.
async function open(context, url) {
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', m => page.consoleLines.push(m.text()));
  page.on('pageerror', e => page.consoleLines.push('page error: ' + e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.lexitiles && window.lexitiles.ready, null, { timeout: 60000 });
  return page;
}

async function send(page, line) {
  const text = await page.evaluate(l => window.lexitiles.send(l), line);
  const answer = JSON.parse(text);
  return answer;
}

async function state(page) { return send(page, 'state'); }

// Polls the live page until pred(state) holds.
async function until(page, what, pred, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (await pred(s)) return s;
    await page.waitForTimeout(100);
  }
  const syncing = await page.evaluate(() => window.lexiPage.store.syncing());
  throw new Error('timed out waiting for ' + what + '; last state: scene ' + (s && s.scene) + ', frame ' + (s && s.frame) +
    (syncing ? ', the store still writing' : '') +
    ', play ' + JSON.stringify(s && s.play) + '\n' + page.consoleLines.slice(-15).join('\n'));
}

// Fingers on the screen through the browser's own touch input (CSS pixels). A finger stays
// down as long as a person's does (Playwright's own tap lifts it in the same instant, which no
// finger does and the game does not take for a tap).
async function fingers(page, strokes, stepMs = 16) {
  if (!page.cdp) page.cdp = await page.context().newCDPSession(page);
  const frames = Math.max(...strokes.map(s => s.length));
  for (let f = 0; f < frames; ++f) {
    const points = strokes.filter(s => f < s.length).map((s, id) => ({ x: s[f][0], y: s[f][1], id }));
    await page.cdp.send('Input.dispatchTouchEvent', { type: f === 0 ? 'touchStart' : 'touchMove', touchPoints: points });
    await page.waitForTimeout(stepMs);
  }
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function touch(page, x, y, holdMs = 80) {
  await fingers(page, [[[x, y], [x, y]]], holdMs);
}

// A real touch at the centre of a widget (CSS pixels from the page's own rect command).
async function tapWidget(page, widgetPath) {
  const r = await send(page, 'rect ' + widgetPath);
  if (r.error || !r.active) throw new Error('no active widget at ' + widgetPath + ': ' + JSON.stringify(r));
  await touch(page, r.cx, r.cy);
  return r;
}

// Where a tile is on the page (CSS pixels), from the driver's screen position.
async function tileAt(page, name) {
  const at = await send(page, 'tile ' + name);
  if (at.error) throw new Error('tile ' + name + ': ' + at.error);
  const k = (await send(page, 'stats')).pixels_per_css;
  return { x: at.x / k, y: at.y / k };
}

// A real touch on a tile.
async function tapTile(page, name) {
  const at = await tileAt(page, name);
  await touch(page, at.x, at.y);
}

// Screenshot, refused when it is all one colour (or nearly), or, for a scene with a backdrop,
// when much of it is black (a backdrop that failed to draw).
async function shot(page, dir, name, { backdrop = false } = {}) {
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, name + '.png');
  await page.screenshot({ path: file, scale: 'css' });
  const png = PNG.sync.read(fs.readFileSync(file));
  const seen = new Map();
  let sum = 0, sum2 = 0, n = 0, black = 0;
  for (let i = 0; i < png.data.length; i += 4 * 7) {
    const lum = 0.299 * png.data[i] + 0.587 * png.data[i + 1] + 0.114 * png.data[i + 2];
    sum += lum; sum2 += lum * lum; ++n;
    if (lum < 8) ++black;
    const key = (png.data[i] >> 3) << 10 | (png.data[i + 1] >> 3) << 5 | png.data[i + 2] >> 3;
    seen.set(key, (seen.get(key) || 0) + 1);
  }
  const sd = Math.sqrt(Math.max(0, sum2 / n - (sum / n) * (sum / n)));
  if (seen.size < 20 || sd < 3) throw new Error(`${file} is blank (${seen.size} colours, spread ${sd.toFixed(1)})`);
  if (backdrop && black > n * 0.2) throw new Error(`${file} is ${Math.round(100 * black / n)}% black: no backdrop`);
  return file;
}

// The free pairs of the open letter, by face type.
function freePairs(s) {
  const b = s.board;
  const byType = new Map();
  for (const t of b.tiles)
    if (t.letter === b.SeledMastId && t.free) byType.set(t.type, (byType.get(t.type) || []).concat([t]));
  return [...byType.values()].filter(v => v.length >= 2);
}

// Plays the current board to its end through the game's own messages (the driver's shortcut
// for what taps do), as the playing bot does.
async function clearBoard(page, { step } = {}) {
  const advance = async n => (step ? send(page, 'step ' + n) : page.waitForTimeout(n * 17));
  for (let guard = 0; guard < 4000; ++guard) {
    const s = await state(page);
    const b = s.board, play = s.play || {};
    if (!b || play.GameOverType || !play.StartRunFlag || !b.tiles.length) return s;
    const mc = s.statics.MakeCube;
    if (mc.BusyTime > 0 || mc.RepTime > 0) { await advance(3); continue; }
    if (!b.tiles.some(t => t.letter === b.SeledMastId)) {
      const first = b.tiles.reduce((a, t) => (t.letter < a.letter ? t : a));
      await send(page, 'message Scripts SeledObject ' + first.name);
      await advance(1);
      continue;
    }
    const pairs = freePairs(s);
    if (!pairs.length) { await advance(6); continue; }
    await send(page, 'message Scripts SeledObject ' + pairs[0][0].name);
    await send(page, 'message Scripts SeledObject ' + pairs[0][1].name);
    await advance(1);
  }
  throw new Error('the board did not end');
}

// The word a question asks for: the example with the word blanked out.
function wordFor(question, words, examples) {
  const body = question.replace(/^\d+\.\s+/, '');
  for (let i = 0; i < words.length; ++i) {
    const w = words[i], ex = examples[i], low = ex.toLowerCase(), at = low.indexOf(w.toLowerCase());
    if (at < 0) continue;
    const end = low.indexOf(w.toLowerCase(), at + w.length);
    const rest = end < 0 ? ex.slice(at + w.length) : ex.slice(at + w.length, end);
    if (body === ex.slice(0, at) + '____' + rest) return w;
  }
  return words[0];
}

module.exports = { root, R_EN, R_ZH, LESSONS, EXAM, PHONE, serve, launch, open, send, state, until, fingers, touch,
  tapWidget, tileAt, tapTile,
  shot, freePairs, clearBoard, wordFor };
