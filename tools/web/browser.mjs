// Debian's chromium, headless, through puppeteer-core, for the session runner, the tests and
// the benchmarks. GUNROOM_CHROMIUM names another binary.
import puppeteer from 'puppeteer-core';
import process from 'node:process';

export async function launch(extraArgs = []) {
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
    '--disable-extensions', '--mute-audio', ...extraArgs];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.GUNROOM_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    protocolTimeout: 600000,
  });
}
