// The browser build in Debian's chromium (headless, SwiftShader), driven by puppeteer-core: a fresh player goes
// from the consent screen through the start-up screen, the main menu and level selection into level 1 with the
// mouse; a reload keeps what was stored; then on a touch screen one finger drags the view onto a zombie of
// level 1 while another taps fire until it falls, and on level 7 three fingers walk, look and fire at once. Each step is checked through the game's own state (scene, stored values, kills)
// and by the colours of a screenshot, as the desktop's pixel tests do.
//
//     node tests/web/browser_test.mjs http://127.0.0.1:8470/play/ OUTDIR
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import puppeteer from 'puppeteer-core';
import { decodePng, countColour } from './png.mjs';

const base = process.argv[2] || 'http://127.0.0.1:8470/play/';
const out = process.argv[3] || fs.mkdtempSync(path.join(os.tmpdir(), 'twinform-browser-'));
fs.mkdirSync(out, { recursive: true });
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const W = 1280, H = 720;
let failures = 0;

function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures++;
}

async function launch(profile) {
  return puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--disable-dev-shm-usage', `--window-size=${W},${H}`, '--autoplay-policy=no-user-gesture-required'],
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Degrees between two headings, the short way round.
const turnBetween = (a, b) => Math.abs(((b - a + 540) % 360) - 180);

function probes(page) {
  const started = () => page.evaluate(() => !!(window.twinformPage && twinformPage.started));
  return {
    scene: async () => (await started()) ? page.evaluate(() => UTF8ToString(Module._twinform_scene())) : '',
    pref: (key) => page.evaluate((k) => Module.ccall('twinform_pref_int', 'number', ['string'], [k]), key),
    kills: () => page.evaluate(() => Module._twinform_kills()),
    // The zombie a player would aim at (the nearest in plain sight): its body's middle and height on the
    // page, whether it is in front and in plain sight, its distance (null: none standing).
    target: async () => {
      const text = await page.evaluate(() => UTF8ToString(Module._twinform_target()));
      if (!text) return null;
      const [x, y, front, size, clear, distance] = text.split(' ').map(Number);
      return { x, y, front: front === 1, size, clear: clear === 1, distance };
    },
    robot: async () => {
      const [x, z, heading] = (await page.evaluate(() => UTF8ToString(Module._twinform_robot()))).split(' ').map(Number);
      return { x, z, heading };
    },
    frames: () => page.evaluate(() => Module._twinform_frames()),
    // An element's rectangle on the page and whether it is shown (null: no such element).
    rect: async (path) => {
      const text = await page.evaluate((p) => Module.ccall('twinform_rect', 'string', ['string'], [p]), path);
      if (!text) return null;
      const [x, y, width, height, shown] = text.split(' ').map(Number);
      return { x: Math.round(x), y: Math.round(y), width: Math.round(width), height: Math.round(height), shown: shown === 1 };
    },
  };
}

async function waitFor(what, test, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (await test()) {
      check(true, what);
      return true;
    }
    await sleep(100);
  }
  check(false, what);
  throw new Error('gave up waiting: ' + what);
}

// A UI element's rectangle once it is shown (a slow machine may still be loading the scene).
async function shownRect(p, path) {
  let r = null;
  await waitFor(`${path} is shown`, async () => (r = await p.rect(path)) !== null && r.shown, 20000);
  return r;
}

// Clicks the middle of a shown UI element, as a player would; its rectangle for the colour checks.
async function clickOn(page, p, path) {
  const r = await shownRect(p, path);
  await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
  return r;
}

// The publisher's full-screen house ad may stand over a menu for a few seconds: closed as a player does.
async function closeInterstitial(page, p) {
  const close = await p.rect('/HouseAdInterstitial/Backdrop/Card/Close');
  if (close && close.shown) {
    await page.mouse.click(close.x + close.width / 2, close.y + close.height / 2);
    await sleep(300);
  }
}

// Stores the level to play and waits until IndexedDB holds it: a page left before the sync ends loses it.
async function storeLevel(page, level) {
  const before = await page.evaluate(() => twinformPage.synced);
  await page.evaluate((n) => Module.ccall('twinform_set_pref_int', null, ['string', 'number'], ['CurrentLevel', n]), level);
  await waitFor(`level ${level} is stored`, () => page.evaluate((b) => twinformPage.synced > b, before), 10000);
}

async function shot(page, name) {
  const file = path.join(out, name + '.png');
  await page.screenshot({ path: file });
  return decodePng(fs.readFileSync(file));
}

async function open(browser, query = '') {
  const page = await browser.newPage();
  await page.setViewport({ width: W, height: H });
  page.on('pageerror', (e) => check(false, 'no script error: ' + e.message));
  await page.goto(base + query, { waitUntil: 'load' });
  return page;
}

const AMBER = [255, 176, 0];   // the play and accept buttons, the chosen level
const BLUE = [42, 138, 214];   // the consent screen's OK button

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'twinform-profile-'));
let browser = await launch(profile);
let page = null;
try {
  // ---- A fresh player, by mouse ----
  page = await open(browser);
  let p = probes(page);
  await waitFor('the consent screen comes first', async () => (await p.scene()) === 'Consent', 60000);
  await sleep(1500);
  let img = await shot(page, '1-consent');
  let r = await p.rect('/Canvas/ConsentPage1/OkButton');
  check(r && countColour(img, BLUE, 24, r) > r.width * r.height * 0.5, 'consent: the OK button is drawn');
  await clickOn(page, p, '/Canvas/ConsentPage1/OkButton');
  await waitFor('OK leads to the start-up screen', async () => (await p.scene()) === 'Loading', 10000);
  check((await p.pref('ConsentAd')) === 1, 'consent: the choice is stored');
  await sleep(800);
  img = await shot(page, '2-loading');
  r = await p.rect('/Canvas/Privacy/Box/AcceptButton');
  check(r && countColour(img, AMBER, 16, r) > r.width * r.height * 0.5, 'start-up: the privacy notice shows Accept');
  await clickOn(page, p, '/Canvas/Privacy/Box/AcceptButton');
  await waitFor('the main menu after the bar', async () => (await p.scene()) === 'MainMenu', 20000);
  check((await p.pref('PrivacyPolicy')) === 1, 'start-up: the privacy policy is accepted and stored');
  await sleep(500);
  await closeInterstitial(page, p);
  img = await shot(page, '3-main-menu');
  r = await p.rect('/Canvas/MainMenu/PlayButton');
  check(r && countColour(img, AMBER, 16, r) > r.width * r.height * 0.5, 'main menu: the Play button is drawn');
  await clickOn(page, p, '/Canvas/MainMenu/PlayButton');
  await waitFor('Play leads to level selection', async () => (await p.scene()) === 'LevelSelection', 10000);
  await sleep(800);
  await closeInterstitial(page, p);
  await clickOn(page, p, '/Canvas/ModeSelection/LevelModeButton');
  await sleep(800);
  await closeInterstitial(page, p);
  img = await shot(page, '4-levels');
  r = await p.rect('/Canvas/LevelPanel/Level01');
  check(r && countColour(img, AMBER, 16, r) > r.width * r.height * 0.4, 'level selection: level 1 is open and newest');
  const r2 = await p.rect('/Canvas/LevelPanel/Level02');
  check(r2 && countColour(img, AMBER, 16, r2) < r2.width * r2.height * 0.05, 'level selection: level 2 is locked');
  await clickOn(page, p, '/Canvas/LevelPanel/Level01');
  await waitFor('level 1 loads behind the bar', async () => (await p.scene()) === 'GamePlay', 20000);
  check((await p.pref('CurrentLevel')) === 1, 'level 1 is the stored choice');
  await sleep(1000);
  img = await shot(page, '5-level1-briefing');
  const dark = countColour(img, [12, 16, 22], 30);
  check(dark < W * H * 0.9, 'level 1: the scene is drawn, not a blank page');
  const framesBefore = await p.frames();
  await sleep(1000);
  const perSecond = (await p.frames()) - framesBefore;
  console.log(`     frames in a second on level 1's briefing: ${perSecond}`);
  check(perSecond >= 5, 'the page keeps drawing frames');

  // ---- A reload keeps what was stored ----
  await page.reload({ waitUntil: 'load' });
  p = probes(page);
  await waitFor('the game starts again after a reload', async () => (await p.scene()) !== '', 60000);
  check((await p.pref('ConsentAd')) === 1 && (await p.pref('PrivacyPolicy')) === 1 && (await p.pref('LevelLock')) >= 1,
        'after a reload: consent, privacy and progress are still stored');
  await waitFor('after a reload: the consent screen is skipped', async () => ['Loading', 'MainMenu'].includes(await p.scene()), 15000);
  // A smaller window on a screen of twice the pixel density: the drawing buffer follows both.
  await page.setViewport({ width: 960, height: 540, deviceScaleFactor: 2 });
  await waitFor('resize and high-DPI: the canvas is 1920x1080 device pixels',
                () => page.evaluate(() => canvas.width === 1920 && canvas.height === 1080), 5000);
  await page.close();

  // ---- A touch screen: one finger looks while another taps fire (level 1 is played standing, no stick) ----
  page = await browser.newPage();
  await page.emulate({ viewport: { width: W, height: H, hasTouch: true, isMobile: true, isLandscape: true, deviceScaleFactor: 1 },
                       userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  page.on('pageerror', (e) => check(false, 'no script error: ' + e.message));
  await page.goto(base + '?scene=MainMenu', { waitUntil: 'load' });
  p = probes(page);
  await waitFor('touch: the main menu', async () => (await p.scene()) === 'MainMenu', 60000);
  await storeLevel(page, 1);
  await page.goto(base + '?scene=GamePlay&seed=1', { waitUntil: 'load' });
  p = probes(page);
  check(await page.evaluate(() => twinformPage.touch), 'touch: the page plays by the phone rules');
  await waitFor('touch: level 1 loads', async () => (await p.scene()) === 'GamePlay', 60000);
  await sleep(1500);
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const centre = (q) => ({ x: q.x + q.width / 2, y: q.y + q.height / 2 });
  // Close the briefing with a tap.
  const start = centre(await shownRect(p, '/Canvas/MissionPanel/Box/CloseButton'));
  await touch('touchStart', [{ x: start.x, y: start.y, id: 1 }]);
  await touch('touchEnd', []);
  await shownRect(p, '/Canvas/RobotControls/LookPad');
  await sleep(500);
  img = await shot(page, '6-touch-play');
  r = await shownRect(p, '/Canvas/RobotControls/FireButton');
  check(countColour(img, AMBER, 16, r) > r.width * r.height * 0.4, 'touch: the play screen shows the fire button');
  const fire = centre(r);
  const middle = { x: W / 2, y: H / 2 };
  const restSpot = { x: W * 0.6, y: H * 0.55 };
  const before = (await p.robot()).heading;
  // Finger 1 drags on the free screen a share of the way to the zombie in sight and stays down; finger 2 taps
  // fire whenever the crosshair is on it.
  let look = { ...restSpot, id: 1 };
  await touch('touchStart', [look]);
  let killed = false, fired = 0;
  const until = Date.now() + 120000;
  while (!killed && Date.now() < until) {
    const t = await p.target();
    const off = t && t.front ? { x: t.x - middle.x, y: t.y - middle.y } : { x: 150, y: 0 };
    const clamp = (v) => Math.max(-120, Math.min(120, v));
    let next = { x: look.x + clamp(off.x * 0.4), y: look.y + clamp(off.y * 0.4), id: 1 };
    if (next.x < 250 || next.x > W - 250 || next.y < 150 || next.y > H - 150) {
      // At the edge of the free screen: lift the finger and put it down again in the middle.
      await touch('touchEnd', []);
      look = { ...restSpot, id: 1 };
      await touch('touchStart', [look]);
      next = look;
    }
    if (next.x !== look.x || next.y !== look.y) await touch('touchMove', [next]);
    look = next;
    // On its body: within a fifth of its height across and a third up and down (a far one is a few pixels).
    if (t && t.front && t.clear && Math.abs(off.x) < Math.max(1.5, t.size * 0.2) && Math.abs(off.y) < Math.max(2, t.size * 0.3)) {
      await touch('touchStart', [look, { x: fire.x, y: fire.y, id: 2 }]);
      await sleep(150);
      await touch('touchEnd', [look]);
      fired++;
    }
    await sleep(120);
    killed = (await p.kills()) > 0;
  }
  await touch('touchEnd', []);
  img = await shot(page, '7-touch-kill');
  const turnedBy = turnBetween(before, (await p.robot()).heading);
  console.log(`     level 1 by touch: turned ${turnedBy.toFixed(1)} degrees, fired ${fired} times`);
  check(killed, 'touch: looking with one finger and tapping fire with another kills a zombie on level 1');
  check(turnedBy > 1, 'touch: the drag turned the robot');

  // ---- Three fingers at once where the level has the stick: walk, look and fire ----
  await storeLevel(page, 7);
  await page.goto(base + '?scene=GamePlay&seed=1', { waitUntil: 'load' });
  p = probes(page);
  await waitFor('touch: level 7 loads', async () => (await p.scene()) === 'GamePlay', 60000);
  await sleep(1000);
  const cdp7 = await page.createCDPSession();
  const touch7 = (type, points) => cdp7.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  // The briefing closed by a tap (again if a tap fell while the publisher's full-screen ad stood over it).
  await shownRect(p, '/Canvas/MissionPanel/Box/CloseButton');
  await waitFor('touch: level 7 in play', async () => {
    const stickShown = await p.rect('/Canvas/RobotControls/Joystick');
    if (stickShown && stickShown.shown) return true;
    for (const path of ['/HouseAdInterstitial/Backdrop/Card/Close', '/Canvas/MissionPanel/Box/CloseButton']) {
      const q = await p.rect(path);
      if (q && q.shown) {
        const c = centre(q);
        await touch7('touchStart', [{ x: c.x, y: c.y, id: 1 }]);
        await touch7('touchEnd', []);
        break;
      }
    }
    await sleep(900);
    return false;
  }, 30000);
  const stick = centre(await shownRect(p, '/Canvas/RobotControls/Joystick'));
  await sleep(500);
  const from = await p.robot();
  const held = { x: stick.x, y: stick.y - 60, id: 1 };
  await touch7('touchStart', [{ x: stick.x, y: stick.y, id: 1 }]);
  await touch7('touchMove', [held]);
  const lookFrom = { x: restSpot.x, y: restSpot.y, id: 2 };
  await touch7('touchStart', [held, lookFrom]);
  for (let i = 1; i <= 6; i++) {
    await touch7('touchMove', [held, { x: lookFrom.x + 25 * i, y: lookFrom.y, id: 2 }]);
    await sleep(100);
  }
  const lookTo = { x: lookFrom.x + 150, y: lookFrom.y, id: 2 };
  await touch7('touchStart', [held, lookTo, { x: fire.x, y: fire.y, id: 3 }]);
  await sleep(200);
  const firing = await page.evaluate(() => Module.ccall('twinform_button', 'number', ['string'], ['fire']));
  await touch7('touchEnd', [held, lookTo]);
  await sleep(1000);
  await touch7('touchEnd', []);
  const to = await p.robot();
  const walked = Math.hypot(to.x - from.x, to.z - from.z);
  console.log(`     level 7, three fingers: walked ${walked.toFixed(2)}, turned ${turnBetween(from.heading, to.heading).toFixed(1)} degrees`);
  check(walked > 1 && turnBetween(from.heading, to.heading) > 3 && firing === 1,
        'touch: the stick walks, a drag turns and fire is held, all at once');
  await page.close();
} catch (e) {
  console.log('FAIL ' + e.message);
  failures++;
  // What the page showed when it gave up.
  await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failures ? `${failures} check(s) failed; screenshots in ${out}` : `all checks held; screenshots in ${out}`);
process.exit(failures ? 1 : 0);
