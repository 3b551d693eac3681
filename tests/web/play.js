// The browser build played as a person plays it, on a phone in headless Chromium: the menus,
// the first lesson's board with real taps, the typed test through the page's input and the
// keyboard, a passed lesson; a reload that shows its record and the next lesson open; a failed
// lesson whose missed words are still in the review deck after a reload; the same page again
// with the network off. Then the page's driver against `lexitiles --headless` on
// one seeded transcript, and screenshots in both languages and orientations.
//   LEXI_SITE=build-web/site LEXI_BINARY=build/lexitiles node tests/web/play.js
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const L = require('./lexipage');

const site = process.env.LEXI_SITE || path.join(L.root, 'build-web/site');
const binary = process.env.LEXI_BINARY || path.join(L.root, 'build/lexitiles');
const shots = process.env.LEXI_SHOTS || path.join(L.root, 'build-web/shots');
let passed = 0, failed = 0;

async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    ++passed;
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}

function expect(cond, what) {
  if (!cond) throw new Error(what);
}

// Menus to the lesson list, by touch.
async function toLessons(page, R) {
  await L.until(page, 'the menu', s => s.scene === 'Menu');
  await page.waitForFunction(() => window.lexiPage.marks.menu !== undefined);
  await L.tapWidget(page, R + 'MainMenu/PbStart');
  await L.until(page, 'the selection page', async () => (await L.send(page, 'rect ' + R + 'SelMenu/PbPlay')).active &&
    !(await L.send(page, 'rect ' + R + 'MainMenu/PbStart')).active);
  await page.waitForTimeout(500);
  await L.tapWidget(page, R + 'SelMenu/PbPlay');
  await L.until(page, 'the lesson list', s => s.scene === 'Level');
  await page.waitForTimeout(800);  // the list settles
  return L.state(page);
}

// A lesson's board, its letters landed.
async function toBoard(page, lesson) {
  await L.tapWidget(page, L.LESSONS + lesson);
  await L.until(page, 'a playable board', s => s.scene === 'MainGame' && s.play && s.play.StartRunFlag, 30);
  await page.waitForTimeout(3500);
  return L.state(page);
}

// Opens the first letter with a tap on one of its tiles, then matches a pair it shows, by touch.
async function touchAPair(page, tag) {
  let s = await L.state(page);
  const letter = Math.min(...s.board.tiles.map(t => t.letter));
  const first = s.board.tiles.find(t => t.letter === letter);
  await L.tapTile(page, first.name);
  s = await L.until(page, 'the letter to open', s => s.board.SeledMastId === letter);
  await page.waitForTimeout(1500);  // the view frames the open letter
  await L.shot(page, shots, tag + '-letter', { backdrop: true });
  s = await L.until(page, 'a free pair', s => s.statics.MakeCube.BusyTime <= 0 && L.freePairs(s).length > 0);
  // A pair whose tiles are both what a tap at their centre hits.
  let pair = null;
  for (const tiles of L.freePairs(s)) {
    const seen = [];
    for (const t of tiles) {
      const at = await L.send(page, 'tile ' + t.name);
      if ((await L.send(page, `pick ${at.x} ${at.y}`)).hit === t.name) seen.push(t);
    }
    if (seen.length >= 2) { pair = seen.slice(0, 2); break; }
  }
  expect(pair, 'no pair of the open letter can be reached by a tap');
  const before = s.board.tiles.length;
  await L.tapTile(page, pair[0].name);
  await L.until(page, 'the first tile selected', s => s.board.selected === pair[0].name);
  await L.tapTile(page, pair[1].name);
  s = await L.until(page, 'the pair removed', s => !s.board || !s.board.tiles.some(t => t.name === pair[0].name ||
    t.name === pair[1].name));
  await page.waitForTimeout(300);
  await L.shot(page, shots, tag + '-match', { backdrop: true });
  expect(!s.board || s.board.tiles.length === before - 2, 'a match removes exactly two tiles');
}

// A one-finger drag on the sky turns the view; two fingers apart bring it nearer; a double tap
// on the sky puts it back.
async function dragAndPinch(page, tag) {
  const s = await L.state(page);
  const a = s.board.tiles[0].name, b = s.board.tiles[s.board.tiles.length - 1].name;
  const rest = await L.tileAt(page, a);
  const vp = page.viewportSize();
  const line = (x0, y0, x1, y1, n) => Array.from({ length: n }, (_, i) => [x0 + (x1 - x0) * i / (n - 1), y0 + (y1 - y0) * i / (n - 1)]);
  await L.fingers(page, [line(vp.width * 0.2, vp.height * 0.25, vp.width * 0.8, vp.height * 0.25, 20)]);
  await page.waitForTimeout(600);
  const turned = await L.tileAt(page, a);
  expect(Math.hypot(turned.x - rest.x, turned.y - rest.y) > 10, `a drag turns the view (the tile moved from ${JSON.stringify(rest)} to ${JSON.stringify(turned)})`);
  await L.shot(page, shots, tag + '-dragged', { backdrop: true });
  const spread = async () => { const p = await L.tileAt(page, a), q = await L.tileAt(page, b); return Math.hypot(p.x - q.x, p.y - q.y); };
  const apart = await spread();
  const cx = vp.width / 2, cy = vp.height * 0.3;
  await L.fingers(page, [line(cx - 30, cy, cx - 140, cy, 16), line(cx + 30, cy, cx + 140, cy, 16)]);
  await page.waitForTimeout(600);
  const pinched = await spread();
  expect(Math.abs(pinched - apart) > 2, `two fingers change the view's distance (tiles ${apart.toFixed(1)} then ${pinched.toFixed(1)} px apart)`);
  expect(await page.evaluate(() => window.scrollY === 0 && (!window.visualViewport || window.visualViewport.scale === 1)),
    'the page neither scrolls nor zooms under the gestures');
}

async function playSet(page, tag) {
  for (let k = 0; k < 3; ++k) {
    if (k > 0) await L.until(page, 'board ' + (k + 1), s => s.statics.MenuScript.ExamRunIndex === k &&
      s.play && s.play.StartRunFlag && s.board && s.board.tiles.length > 0, 30);
    await L.clearBoard(page);
  }
  let s = await L.until(page, 'the test', s => s.play && s.play.RunStep === 19999, 30);
  await page.waitForTimeout(800);  // the submit lock
  await L.shot(page, shots, tag + '-test');
  const m = s.statics.MenuScript;
  const inputs = page.locator('input.answer');
  expect(await inputs.count() === 3, 'three answer inputs over the test, not ' + await inputs.count());
  // Touch the first answer's input as a finger would; the rest by the keyboard alone.
  const box = await inputs.nth(0).boundingBox();
  await L.touch(page, box.x + box.width / 2, box.y + box.height / 2);
  for (let i = 0; i < 3; ++i) {
    const focused = await page.evaluate(() => [...document.querySelectorAll('input.answer')].indexOf(document.activeElement));
    expect(focused === i, `answer ${i + 1}'s input has the focus (the focus is on ${focused})`);
    const question = s.ui[L.EXAM + 'Exams' + i + '/ExamText'] || '';
    const word = L.wordFor(question, m.ExamString.slice(0, 3), m.ExamExampleString.slice(0, 3));
    if (i === 0) {
      // The first word as an input method hands it over: each longer text in the same moment,
      // before the game has stepped once.
      await page.evaluate(w => {
        const el = document.activeElement;
        for (let n = 1; n <= w.length; ++n) {
          el.value = w.slice(0, n);
          el.dispatchEvent(new InputEvent('input', { data: w[n - 1], inputType: 'insertText' }));
        }
      }, word);
    } else {
      await page.keyboard.type(word, { delay: 30 });
    }
    await page.waitForTimeout(150);
    const st = await L.state(page);
    expect(st.ui[L.EXAM + 'Exams' + i + '/InputField'] === word,
      `the game's field ${i + 1} holds "${st.ui[L.EXAM + 'Exams' + i + '/InputField']}", typed "${word}"`);
    if (i === 2) await L.shot(page, shots, tag + '-typed');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(150);
  }
  s = await L.until(page, 'the passed lesson', s => s.play && s.play.RunStep === 11002, 20);
  await page.waitForTimeout(2500);
  await L.shot(page, shots, tag + '-passed');
  return s;
}

async function playThrough(browser, url) {
  const context = await browser.newContext({ ...L.PHONE, locale: 'en-US' });
  let page;
  await check('menus, a board by touch, the typed test, a passed lesson', async () => {
    page = await L.open(context, url + '?noads&lang=en&seed=11');
    await L.shot(page, shots, 'en-01-menu');
    await toLessons(page, L.R_EN);
    await L.shot(page, shots, 'en-02-lessons');
    await toBoard(page, 'Lesson001');
    await L.shot(page, shots, 'en-03-board', { backdrop: true });
    await touchAPair(page, 'en-04');
    await dragAndPinch(page, 'en-04');
    await playSet(page, 'en-05');
    const prefs = await L.send(page, 'prefs');
    expect(prefs.RecordRunLevelMax0 === 1 && prefs.RecordCount0_0 === 1 && prefs.RecordTime0_0 > 0,
      'the passed lesson is stored: ' + JSON.stringify(prefs));
  });
  await check('a reload shows the record and the next lesson open', async () => {
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await page.reload();
    await page.waitForFunction(() => window.lexitiles && window.lexitiles.ready, null, { timeout: 60000 });
    const s = await toLessons(page, L.R_EN);
    expect(s.statics.LevelScript.RecordRunLevelMax === 1, 'lesson 2 is open after the reload');
    expect((await L.send(page, 'rect ' + L.LESSONS + 'Lesson001/Star0')).active, 'lesson 1 shows its star');
    expect(!(await L.send(page, 'rect ' + L.LESSONS + 'Lesson001/Star1')).active, 'one star for one pass');
    await L.shot(page, shots, 'en-06-record');
  });
  await check('a missed word\'s review deck survives a reload', async () => {
    await L.send(page, 'set MenuScript.ExamRunMax 1');  // one board, then the test
    await toBoard(page, 'Lesson002');
    await L.clearBoard(page);
    await L.until(page, 'the test', s => s.play && s.play.RunStep === 19999, 30);
    await page.waitForTimeout(800);  // the submit lock
    const inputs = page.locator('input.answer');
    const box = await inputs.nth(0).boundingBox();
    await L.touch(page, box.x + box.width / 2, box.y + box.height / 2);
    for (let i = await inputs.count(); i > 0; --i) {
      await page.keyboard.type('nope', { delay: 30 });
      await page.waitForTimeout(150);
      await page.keyboard.press('Enter');
      await page.waitForTimeout(150);
    }
    const missed = await L.until(page, 'the failed lesson in the deck', s => s.play && s.play.RunStep === 12002 &&
      s.review.deck > 0, 20);
    expect(missed.review.persistent, 'the deck is kept on the page\'s storage: ' + JSON.stringify(missed.review));
    await L.shot(page, shots, 'en-06-missed');
    // The page steps on only once a write is on storage: a later frame means the deck is there.
    await L.until(page, 'a step after the deck\'s write', s => s.frame > missed.frame);
    await page.reload();
    await page.waitForFunction(() => window.lexitiles && window.lexitiles.ready, null, { timeout: 60000 });
    const after = (await L.state(page)).review;
    const kept = r => JSON.stringify([r.deck, r.deckByList, r.history, r.persistent]);
    expect(kept(after) === kept(missed.review), `the deck after the reload ${JSON.stringify(after)}, before ${JSON.stringify(missed.review)}`);
    const due = await L.send(page, 'date +1');
    expect(!due.error && (await L.state(page)).review.due === missed.review.deck, 'the missed words are due the next day');
  });
  await check('offline, the page starts again and plays', async () => {
    await context.setOffline(true);
    const again = await L.open(context, url + '?noads&lang=en&seed=12');
    await toLessons(again, L.R_EN);
    await toBoard(again, 'Lesson002');
    await touchAPair(again, 'en-07-offline');
    const prefs = await L.send(again, 'prefs');
    expect(prefs.RecordRunLevelMax0 === 1, 'the offline page reads the same store');
    await context.setOffline(false);
    await again.close();
  });
  await check('a new build replaces the kept one on the next visit', async () => {
    // The next build: another worker, another page script.
    const sw = path.join(servedSite, 'sw.js'), script = path.join(servedSite, 'lexitiles-page.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-next'"));
    fs.appendFileSync(script, "\nwindow.lexiBuild = 'next';\n");
    for (const f of [sw, script]) for (const z of ['.gz', '.br']) fs.rmSync(f + z, { force: true });
    await page.goto(url + '?noads&lang=en');
    await page.waitForFunction(() => window.lexiBuild === 'next', null, { timeout: 30000 });
    await page.waitForFunction(() => window.lexitiles && window.lexitiles.ready, null, { timeout: 60000 });
    const kept = await page.evaluate(async () => (await caches.keys()).filter(k => k.startsWith('lexitiles-')));
    expect(kept.length === 1 && kept[0].endsWith('-next'), 'only the new build is kept: ' + kept.join(', '));
  });
  await context.close();
}

// The other language and orientation, reached through the driver (the touch road is above).
async function looks(browser, url) {
  const cases = [
    { tag: 'zh-portrait', locale: 'zh-TW', viewport: { width: 390, height: 844 }, R: L.R_ZH },
    { tag: 'zh-landscape', locale: 'zh-TW', viewport: { width: 844, height: 390 }, R: L.R_ZH },
    { tag: 'en-landscape', locale: 'en-US', viewport: { width: 844, height: 390 }, R: L.R_EN },
  ];
  for (const c of cases) {
    await check('screens in ' + c.tag, async () => {
      const context = await browser.newContext({ ...L.PHONE, viewport: c.viewport, locale: c.locale });
      const page = await L.open(context, url + '?noads&seed=5');
      const s = await L.until(page, 'the menu', s => s.scene === 'Menu');
      const zh = (await L.send(page, 'rect ' + L.R_ZH + 'MainMenu/PbStart')).active === true;
      expect(zh === (c.locale === 'zh-TW'), 'the language follows the browser: ' + c.locale);
      await page.waitForFunction(() => window.lexiPage.marks.menu !== undefined);
      await L.shot(page, shots, c.tag + '-menu');
      await toLessons(page, c.R);
      await L.shot(page, shots, c.tag + '-lessons');
      await toBoard(page, 'Lesson001');
      await L.shot(page, shots, c.tag + '-board', { backdrop: true });
      await L.send(page, 'load Level');
      await L.until(page, 'the lesson list', s => s.scene === 'Level');
      await page.waitForTimeout(800);  // the list has read the stored choices
      for (const cmd of ['set MenuScript.SelDiff 2', 'set MenuScript.SelLevel[2] 160', 'load MainGame']) await L.send(page, cmd);
      await L.until(page, 'the 14-letter board', s => s.play && s.play.StartRunFlag && s.board && s.board.word.length >= 14, 30);
      await page.waitForTimeout(4000);
      await L.shot(page, shots, c.tag + '-board-14', { backdrop: true });
      await context.close();
    });
  }
}

// What the driver answers in a state or prefs line, less what only a host's sound or start-up
// can differ in: how long an utterance lasted and whether a device heard it, and the host's
// own log lines (font baking, start-up preparation, speech voices).
const HOST_LINES = /^(Font atlas baked|Prepared in|No English voice|First frame drawn|Menu drawn)/;
function normalise(text) {
  const j = JSON.parse(text);
  if (Array.isArray(j.speech)) j.speech = j.speech.map(u => ({ text: u.text, voice: u.voice }));
  if (Array.isArray(j.log)) j.log = j.log.filter(l => !HOST_LINES.test(l));
  return JSON.stringify(j);
}

function firstDifference(a, b, at = '') {
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null)
    return JSON.stringify(a) === JSON.stringify(b) ? null : `${at}: headless ${JSON.stringify(a)}, web ${JSON.stringify(b)}`;
  for (const k of new Set([...Object.keys(a), ...Object.keys(b)])) {
    const d = firstDifference(a[k], b[k], at + '.' + k);
    if (d) return d;
  }
  return null;
}

async function transcript(browser, url) {
  await check('the page answers the driver as --headless does', async () => {
    const size = '1170x2532';
    const script = ['wait 1.5', 'state', `click ${L.R_EN}MainMenu/PbStart`, 'wait 0.5', `click ${L.R_EN}SelMenu/PbPlay`,
      'wait 1', 'state', `click ${L.LESSONS}Lesson001`, 'wait 6', 'state'];
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'lexiweb-'));
    const run = lines => spawnSync(binary, ['--headless', '--seed', '7', '--lang', 'en', '--no-ads', '--size', size,
      '--data-dir', data], { input: lines.join('\n') + '\n', encoding: 'utf8' }).stdout.trim().split('\n');
    // The second half taps the first tile of the board the first half built.
    const board = JSON.parse(run(script).pop()).board;
    expect(board && board.tiles.length, 'the headless transcript reaches a board');
    const name = board.tiles[0].name;
    const full = script.concat([`tile ${name}`, `message Scripts SeledObject ${name}`, 'wait 1', 'state',
      `set MenuScript.SelDiff 2`, 'step 30', 'state', 'prefs']);
    fs.rmSync(data, { recursive: true, force: true });
    fs.mkdirSync(data);
    const headless = run(full);
    const context = await browser.newContext({ ...L.PHONE, locale: 'en-US' });
    const page = await L.open(context, url + `?driven&noads&lang=en&seed=7&size=${size}`);
    const web = [];
    for (const line of full) web.push(await page.evaluate(l => window.lexitiles.send(l), line));
    await context.close();
    expect(headless.length === full.length, `headless answered ${headless.length} of ${full.length} lines`);
    for (let i = 0; i < full.length; ++i) {
      const a = normalise(headless[i]), b = normalise(web[i]);
      if (a !== b) throw new Error(`line ${i + 1} (${full[i]}) differs: ` + firstDifference(JSON.parse(a), JSON.parse(b)));
    }
  });
}

// A copy of the site is served, so the test can make a "next build" of it.
const servedSite = fs.mkdtempSync(path.join(os.tmpdir(), 'lexisite-'));

(async () => {
  fs.cpSync(site, servedSite, { recursive: true });
  const server = await L.serve(servedSite);
  const browser = await L.launch();
  try {
    // LEXI_WEB_ONLY=looks (or play, transcript) runs one part.
    const only = process.env.LEXI_WEB_ONLY;
    if (!only || only === 'play') await playThrough(browser, server.url);
    if (!only || only === 'transcript') await transcript(browser, server.url);
    if (!only || only === 'looks') await looks(browser, server.url);
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(servedSite, { recursive: true, force: true });
  }
  console.log(`screenshots in ${shots}`);
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => {
  console.log(e.stack || e);
  process.exit(1);
});
