// The view page in a real browser (Debian's chromium, headless, software
// WebGL), driven as a person would: hover, click, keys, buttons. Each case
// prints "ok - ..." or "not ok - ..."; any failure makes the exit status 1.
//
//   node view_browser_test.js NBHOST MODEL WORKDIR
'use strict';
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
// ./nb installs the client from npm; where the registry could not be
// reached the run says so and counts as skipped (status 77), not passed.
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  console.log('skipped - puppeteer-core is not installed (./nb installs it from npm): ' + e.message);
  process.exit(77);
}

const [nbhost, model, workdir] = process.argv.slice(2);
const HIGHLIGHT = [255, 153, 0];
let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok - ' : 'not ok - ') + what);
  if (!ok) failures++;
}

// nbhost in view mode; resolves with its address once it prints it.
function startView(args) {
  const child = spawn(nbhost, ['--view', ...args], { stdio: ['pipe', 'pipe', 'pipe'] });
  let out = '', err = '';
  child.stdout.on('data', (d) => { out += d; });
  const address = new Promise((resolve, reject) => {
    child.stderr.on('data', (d) => {
      err += d;
      const m = /view at (http:\/\/\S+)/.exec(err);
      if (m) resolve(m[1]);
    });
    child.on('exit', () => reject(new Error('nbhost ended: ' + err)));
  });
  const done = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  return { child, address, done, output: () => out };
}

function post(url, body) {
  return new Promise((resolve) => {
    const req = http.request(url, { method: 'POST', headers: { 'Content-Type': 'application/json' } },
                             (res) => { res.resume(); resolve(res.statusCode); });
    req.on('error', () => resolve(0));
    req.end(body);
  });
}

function get(url, headers) {
  return new Promise((resolve) => {
    http.get(url, { headers: headers || {} }, (res) => { res.resume(); resolve(res.statusCode); })
      .on('error', () => resolve(0));
  });
}

// The values the session printed: lines that are a LISP list, nil or T.
function values(text) {
  return text.split('\n').filter((l) => /^\(\(/.test(l) || l === 'nil' || l === 'T');
}

async function waitFor(page, expr, what, timeout = 20000) {
  try {
    await page.waitForFunction(expr, { timeout, polling: 20 });
    return true;
  } catch (e) {
    check(false, what + ' (timed out)');
    return false;
  }
}

async function pixel(page, x, y) {
  return page.evaluate(([px, py]) => {
    const c = document.querySelector('#view canvas');
    const gl = c.getContext('webgl2') || c.getContext('webgl');
    const r = c.getBoundingClientRect();
    const out = new Uint8Array(4);
    gl.readPixels(Math.round(px - r.left), Math.round(r.bottom - py), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, out);
    return Array.from(out.slice(0, 3));
  }, [x, y]);
}
const isHighlight = (rgb) => rgb.every((c, i) => Math.abs(c - HIGHLIGHT[i]) <= 8);

async function main() {
  const record = path.join(workdir, 'view-session.answers');
  const calls = ['-e', '(nb_arx_select_face)', '-e', '(nb_arx_select_face)', '-e', '(nb_arx_select_face)'];
  const view = startView(['--drawing', model, '--record', record, ...calls]);
  const address = await view.address;
  const base = address.replace(/\/\?t=.*/, '');
  const token = address.replace(/.*\?t=/, '');

  // The token and the host name guard every request.
  check((await get(base + '/')) === 403, 'the page without the token is refused');
  check((await get(base + '/scene?t=' + 'x'.repeat(32))) === 403, 'data with another token is refused');
  check((await get(base + '/scene?t=' + token, { Host: 'example.com' })) === 403,
        'a request naming another host is refused');
  check((await get(base + '/scene?t=' + token)) === 200, 'data with the token is served');
  check((await post(base + '/answer', '{"text":""}')) === 403, 'an answer without the token is refused');
  // Malformed answers get an HTTP error and leave the prompt waiting.
  for (const body of ['{bad', '[]', '{"text":"a\\nb"}', '{"text":7}', '{"pick":{"key":"2a2"}}',
                      '{"pick":{"key":"2a2","kind":"face","index":1,"point":[1,2,"x"]}}'])
    check((await post(base + '/answer?t=' + token, body)) === 400, 'a malformed answer is refused: ' + body);

  const browser = await puppeteer.launch({
    executablePath: process.env.NB_CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=1000,700'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 700 });
    await page.goto(address);
    if (!(await waitFor(page, 'window.nbView && nbView.ready && nbView.waiting', 'the drawing shows'))) return;
    const firstMs = await page.evaluate(() => nbView.firstSceneMs);
    console.log('# scene on screen ' + Math.round(firstMs) + ' ms after it was asked for');
    const key = (await page.evaluate(() => nbView.keys()))[0];

    // 1. A click on a planar face answers "Select Face" with a point of it.
    const face = await page.evaluate((k) => nbView.firstPlanarFace(k), key);
    const at = await page.evaluate((k, n) => nbView.pixelOfFace(k, n), key, face.n);
    check(at !== null, 'face ' + face.n + ' shows at some pixel');
    await page.mouse.move(at.x, at.y);
    await waitFor(page, `nbView.hover.indexOf('face ${face.n} plane') >= 0`, 'hover names the face');
    check((await page.evaluate(() => nbView.hover)).indexOf('face ' + face.n + ' plane') >= 0,
          'hover names the face and its surface type');
    const before = await page.evaluate(() => nbView.version);
    const clickedAt = Date.now();
    await page.mouse.click(at.x, at.y);
    await waitFor(page, `nbView.waiting && nbView.version > ${before} && /Select Face/.test(nbView.prompt)`,
                  'the next prompt opens');
    console.log('# click to the next prompt on the page: ' + (Date.now() - clickedAt) + ' ms');
    const first = values(view.output());
    check(first.length === 1, 'the click answered the first call');
    if (first.length === 1) {
      const pts = first[0].match(/-?[\d.]+(?:e-?\d+)?/g).map(Number);
      let worst = 0;
      for (let i = 0; i + 2 < pts.length && i < 15; i += 3)
        worst = Math.max(worst, Math.abs(face.normal[0] * pts[i] + face.normal[1] * pts[i + 1] +
                                         face.normal[2] * pts[i + 2] - face.offset));
      check(worst < 1e-3, 'the plane given is the clicked face\'s (off by ' + worst + ')');
    }

    // 2. A click on an edge between two planar faces cycles them: the lit
    //    face shows in the highlight colour while "Next/<Accept>" is open.
    const edge = await page.evaluate((k) => nbView.edgeBetweenPlanarFaces(k), key);
    check(edge !== null, 'an edge between two planar faces shows');
    const edgeAt = await page.evaluate((k, n) => nbView.pixelOfEdge(k, n), key, edge.n);
    check(edgeAt !== null, 'edge ' + edge.n + ' shows at some pixel');
    await page.mouse.click(edgeAt.x, edgeAt.y);
    if (await waitFor(page, `nbView.waiting && nbView.prompt.indexOf('Next/<Accept>') >= 0`,
                      '"Next/<Accept>" opens')) {
      // The candidates come in turn; Next until the lit one is big enough
      // on screen to show away from its edges.
      let litAt = null, litRgb = null, lit = null;
      for (let turn = 0; turn < 2 && !litAt; ++turn) {
        if (turn > 0) {
          const before = await page.evaluate(() => nbView.version);
          await page.click('#keywords button');  // Next
          await waitFor(page, `nbView.version > ${before} && nbView.waiting && nbView.highlights.length === 1`, 'Next');
        }
        await waitFor(page, 'nbView.highlights.length === 1', 'one face is lit');
        lit = await page.evaluate(() => nbView.highlights[0]);
        litAt = await page.evaluate((k, n) => nbView.pixelOfFace(k, n), lit.key, lit.faces[0]);
      }
      if (litAt) litRgb = await pixel(page, litAt.x, litAt.y);
      await page.screenshot({ path: path.join(workdir, 'view-lit.png') });
      check(litAt && isHighlight(litRgb),
            'the lit face shows in the highlight colour while "Next/<Accept>" is open (' +
            JSON.stringify([lit, litAt, litRgb]) + ')');
      await page.focus('#line');
      await page.keyboard.press('Enter');  // Accept
      await waitFor(page, `nbView.waiting && nbView.prompt.indexOf('Select Face') >= 0 && nbView.highlights.length === 0`,
                    'the highlight goes after the answer');
      check(litAt && !isHighlight(await pixel(page, litAt.x, litAt.y)), 'the highlight is gone after');
    }

    // 3. Esc cancels the prompt.
    await page.keyboard.press('Escape');
    await waitFor(page, `nbView.waiting && nbView.prompt === 'Command: '`, 'Esc cancels');
    check(values(view.output()).length === 3, 'three calls answered (the last cancelled)');

    // 4. At Command: the page's line is the terminal's: what it makes and
    //    erases appears and goes without a reload.
    const typeLine = async (text) => {
      await page.focus('#line');
      await page.keyboard.type(text);
      await page.keyboard.press('Enter');
    };
    await typeLine('(command "_.BOX" \'(200 0 0) \'(210 10 10))');
    await waitFor(page, 'nbView.keys().length === 2 && nbView.waiting', 'a new box appears');
    check((await page.evaluate(() => nbView.keys().length)) === 2, 'an entity made at Command: appears');
    await typeLine('(command "_.ERASE" (entlast) "")');
    await waitFor(page, 'nbView.keys().length === 1 && nbView.waiting', 'the box goes');
    check((await page.evaluate(() => nbView.keys().length)) === 1, 'an erased entity goes');

    await page.click('#end');
    const code = await view.done;
    check(code !== null, 'the end button ends the session');
  } finally {
    await browser.close();
    view.child.kill('SIGTERM');
  }

  // 5. A termination signal ends a view session cleanly. The prompt it
  // cancels raises "Function cancelled", which the expression catches.
  const signalled = startView(['-e', "(vl-catch-all-apply 'getpoint nil)"]);
  await signalled.address;
  signalled.child.kill('SIGTERM');
  check((await signalled.done) === 0, 'SIGTERM ends the session cleanly');

  // 6. The recorded answers replay headless to the same values.
  const replay = spawnSync(nbhost, ['--drawing', model, '--answers', record, ...calls], { encoding: 'utf8' });
  const want = values(view.output()).slice(0, 3), got = values(replay.stdout);
  check(want.length === 3 && JSON.stringify(got) === JSON.stringify(want),
        'the recorded session replays headless to the same values');
}

main().then(() => process.exit(failures ? 1 : 0), (e) => { console.log('not ok - ' + e.stack); process.exit(1); });
