// Debian's headless Chromium as the browser tests and the page benchmark start it, driven by
// puppeteer-core (which downloads no browser): software WebGL (SwiftShader through ANGLE), no background
// networking, a fresh profile in `profile`; `options` go to puppeteer.launch as well.
//   LUMORA_NODE_MODULES: where puppeteer-core is installed.
import { join } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(process.env.LUMORA_NODE_MODULES ? join(process.env.LUMORA_NODE_MODULES, 'x.js') : import.meta.url);
export const puppeteer = require('puppeteer-core');

export function launchChromium(profile, options = {}) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--use-gl=angle', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, ignoreDefaultArgs: ['--enable-automation'], ...options });
}
