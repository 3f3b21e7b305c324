// The browser build's render benchmark: level 10 at 1280x720 in headless chromium on SwiftShader, 600 frames
// timed in the page with the GPU work finished inside each (as BM_RenderFrame does on the desktop); prints the
// median and 95th percentile as JSON.
//
//     node tests/web/bench.mjs http://127.0.0.1:8470/play/ [FRAMES]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const base = process.argv[2] || 'http://127.0.0.1:8470/play/';
const frames = parseInt(process.argv[3] || '600', 10);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'twinform-bench-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
         '--disable-dev-shm-usage', '--window-size=1280,720',
         ...(process.env.CHROMIUM_FLAGS || '').split(' ').filter(Boolean)],
});
let code = 1;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  await page.goto(`${base}?bench=${frames}${process.env.BENCH_QUERY || ''}`, { waitUntil: 'load' });
  const until = Date.now() + 300000;
  let result = '';
  while (!result && Date.now() < until) {
    await new Promise((r) => setTimeout(r, 500));
    result = await page.evaluate(() => (window.twinformPage && twinformPage.started ? UTF8ToString(Module._twinform_bench_result()) : ''));
  }
  if (result) {
    const r = JSON.parse(result);
    r.renderer = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
    });
    console.log(JSON.stringify(r));
    code = 0;
  } else {
    console.error('the benchmark did not finish');
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(code);
