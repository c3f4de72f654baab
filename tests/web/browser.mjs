// Debian's chromium, headless, with a fresh profile, driven by puppeteer-core.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps test installs it)');
}

// A fresh profile, or the given one (then it stays for the caller to remove).
export async function startBrowser(keptProfile = null) {
  const profile = keptProfile || mkdtempSync(path.join(os.tmpdir(), 'zandrix-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  ];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.ZANDRIX_CHROMIUM || chromiumOnPath(),
    headless: true,
    args,
  });
  return {
    browser,
    async close() {
      await browser.close();
      if (!keptProfile) rmSync(profile, { recursive: true, force: true });
    },
  };
}
