// The extension inside VS Code, as a user meets it: code-server with the linux package
// installed, opened on a copy of examples/stackcheck in Chromium that Playwright drives.
//   node e2e/run.mjs CODE_SERVER_HOME VSIX PLINDO_CLI
// One code-server, one browser, every check in one session, within one time limit. On a
// failure the screen is kept as a PNG in the temporary folder, which is then kept too.
import { execFileSync, spawn } from 'node:child_process';
import * as fs from 'node:fs';
import * as net from 'node:net';
import * as os from 'node:os';
import * as path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const limitSeconds = 420;
const stepTimeout = 60_000;

if (process.argv.length !== 5) {
  console.error('usage: node e2e/run.mjs CODE_SERVER_HOME VSIX PLINDO_CLI');
  process.exit(2);
}
const [home, vsix, cli] = process.argv.slice(2).map((argument) => path.resolve(argument));
const codeServer = path.join(home, 'node_modules', '.bin', 'code-server');
const repository = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const temporary = fs.mkdtempSync(path.join(os.tmpdir(), 'plindo-vscode-'));
const project = path.join(temporary, 'stackcheck');
const source = path.join(project, 'main.asm');

let server;
let browser;
let passed = 0;

async function stop() {
  await browser?.close().catch(() => {});
  // code-server leads a process group of its own: its extension host and plindo-lsp go too.
  if (server?.exitCode === null) process.kill(-server.pid, 'SIGTERM');
}

function fail(message) {
  console.error(`not ok - ${message}`);
  console.log(`${passed} passed, 1 failed`);
  console.error(`The session's folder is kept: ${temporary}`);
  process.exit(1);
}

const limit = setTimeout(async () => {
  await stop();
  fail(`the session took more than ${limitSeconds} s`);
}, limitSeconds * 1000);

// The block the command line writes into a copy of the example: what the editor must insert.
function expectedUpdate() {
  const copy = path.join(temporary, 'cli');
  fs.cpSync(path.join(repository, 'examples', 'stackcheck'), copy, { recursive: true });
  execFileSync(cli, ['--flow', '--update', 'main.asm'], { cwd: copy, stdio: 'ignore' });
  return fs.readFileSync(path.join(copy, 'main.asm'), 'utf8');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A fresh profile: no welcome page, no trust prompt, nothing fetched from outside; files are
// written when saved, as the checks expect.
function writeSettings(userData) {
  const settings = {
    'files.autoSave': 'off',
    'workbench.startupEditor': 'none',
    'workbench.tips.enabled': false,
    'security.workspace.trust.enabled': false,
    'telemetry.telemetryLevel': 'off',
    'extensions.autoCheckUpdates': false,
    'extensions.autoUpdate': false,
    'update.mode': 'none',
    'editor.hover.delay': 200,
  };
  fs.mkdirSync(path.join(userData, 'User'), { recursive: true });
  fs.writeFileSync(path.join(userData, 'User', 'settings.json'), JSON.stringify(settings));
}

async function startCodeServer() {
  const userData = path.join(temporary, 'user-data');
  const extensions = path.join(temporary, 'extensions');
  writeSettings(userData);
  const common = ['--user-data-dir', userData, '--extensions-dir', extensions];
  execFileSync(codeServer, [...common, '--install-extension', vsix], { stdio: 'ignore' });
  const port = await freePort();
  const log = fs.openSync(path.join(temporary, 'code-server.log'), 'w');
  server = spawn(
    codeServer,
    [
      ...common,
      '--bind-addr',
      `127.0.0.1:${port}`,
      '--auth',
      'none',
      '--disable-telemetry',
      '--disable-update-check',
      '--disable-workspace-trust',
      '--disable-getting-started-override',
      project,
    ],
    { detached: true, stdio: ['ignore', log, log] },
  );
  const address = `http://127.0.0.1:${port}`;
  for (;;) {
    if (server.exitCode !== null) fail('code-server ended at its start (see code-server.log)');
    try {
      if ((await fetch(`${address}/healthz`)).ok) return address;
    } catch {
      // Not listening yet.
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

async function step(name, run) {
  try {
    await run();
  } catch (error) {
    const page = browser?.pages()[0];
    await page?.screenshot({ path: path.join(temporary, 'failure.png') }).catch(() => {});
    await stop();
    fail(`${name}: ${error instanceof Error ? error.message : error}`);
  }
  passed += 1;
  console.log(`ok - ${name}`);
}

const exactly = (text) => new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);

// Runs a command from the palette: the entry of exactly that title, since the palette also
// offers near matches, recently used ones first.
async function runCommand(page, title) {
  await page.keyboard.press('F1');
  const input = page.locator('.quick-input-widget input');
  await input.waitFor();
  await input.fill(`>${title}`);
  const name = page.locator('.label-name', { hasText: exactly(title) });
  await page.locator('.quick-input-list .monaco-list-row', { has: name }).click();
}

// Puts the cursor at the start of a line (counted from 1), through Go to Line.
async function goToLine(page, line) {
  await runCommand(page, 'Go to Line/Column...');
  await page.locator('.quick-input-widget input').fill(`:${line}:1`);
  await page.keyboard.press('Enter');
}

const lines = fs.readFileSync(path.join(repository, 'examples', 'stackcheck', 'main.asm'), 'utf8')
  .split('\n');
const lineOf = (text) => lines.indexOf(text) + 1;

const expected = expectedUpdate();
fs.cpSync(path.join(repository, 'examples', 'stackcheck'), project, { recursive: true });
const address = await startCodeServer();
browser = await chromium.launchPersistentContext(path.join(temporary, 'browser'), {
  executablePath: '/usr/bin/chromium',
  headless: true,
  viewport: { width: 1600, height: 1000 },
  args: [
    '--headless',
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
});
const page = browser.pages()[0] ?? (await browser.newPage());
page.setDefaultTimeout(stepTimeout);
await page.goto(`${address}/?folder=${encodeURIComponent(project)}`);

await step('main.asm opens as PIC Assembly', async () => {
  await page.locator('.explorer-folders-view .monaco-list-row', { hasText: 'main.asm' }).click();
  await page.locator('[id="status.editor.mode"]', { hasText: 'PIC Assembly' }).waitFor();
});

await step('the code lens "stack 4 · 0 callers" stands on mainline', async () => {
  const lens = page.locator('.codelens-decoration', { hasText: 'stack 4 · 0 callers' });
  const label = page.locator('.view-line', { hasText: /^mainline$/ });
  // The editor renders the lenses anew as they come: measured once both stand still.
  for (;;) {
    await lens.waitFor();
    const [lensBox, labelBox] = [await lens.boundingBox(), await label.boundingBox()];
    if (lensBox === null || labelBox === null) continue;
    const gap = labelBox.y - (lensBox.y + lensBox.height);
    if (gap < -1 || gap > labelBox.height) throw new Error(`the lens is ${gap} px above mainline`);
    return;
  }
});

await step('a hover on a routine shows its depth', async () => {
  const name = page.locator('.view-line', { hasText: /^init$/ }).locator('span span').first();
  await name.hover();
  const hover = page.locator('.monaco-hover', { hasText: /routine init/ });
  await hover.waitFor();
  const text = await hover.innerText();
  if (!/stack \d+/.test(text)) throw new Error(`the hover shows no depth: ${text}`);
});

await step('Show Call Hierarchy on acknowledge lists dispatch and lopriisr', async () => {
  await goToLine(page, lineOf('acknowledge'));
  await runCommand(page, 'Calls: Show Call Hierarchy');
  for (const caller of ['dispatch', 'lopriisr']) {
    await page.locator('.monaco-list-row', { hasText: new RegExp(`^${caller}`) }).first().waitFor();
  }
});

// The example itself is clean: a call of a label defined nowhere, typed and not saved, is
// what the Problems panel must show while the user types; undoing the typing clears it.
await step('the Problems panel shows the warning of an unsaved call to nowhere', async () => {
  await goToLine(page, lineOf('mainline') + 1);
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  await page.keyboard.type('rcall   nowhere');
  await runCommand(page, 'Problems: Focus on Problems View');
  const row = page.locator('.markers-panel .monaco-list-row', { hasText: 'call of nowhere' });
  await row.waitFor();
  await row.locator('.codicon-warning').waitFor();
  await page.locator('.editor-group-container .monaco-editor .view-lines').first().click();
  const dirty = page.locator('.tab.dirty', { hasText: 'main.asm' });
  for (let undo = 0; undo < 20 && (await dirty.count()) > 0; ++undo) {
    await page.keyboard.press('Control+Z');
  }
  await row.waitFor({ state: 'detached' });
});

await step('Update Program Hierarchy inserts the block the command line writes', async () => {
  await runCommand(page, 'Plindo: Update Program Hierarchy');
  await page.locator('.tab.dirty', { hasText: 'main.asm' }).waitFor();
  await runCommand(page, 'File: Save');
  await page.locator('.tab.dirty').waitFor({ state: 'detached' });
  const saved = fs.readFileSync(source, 'utf8');
  if (saved !== expected) {
    fs.writeFileSync(path.join(temporary, 'expected.asm'), expected);
    throw new Error('main.asm differs from what plindo-cli --flow --update writes');
  }
});

// A file opened without a folder: an empty window, File: Open File... on a copy elsewhere.
await step('a file opened without a folder gets its lens and its update', async () => {
  const single = path.join(temporary, 'single');
  fs.cpSync(path.join(repository, 'examples', 'stackcheck'), single, { recursive: true });
  await page.goto(`${address}/?ew=true`);
  // The keys go to the workbench once it stands and holds the focus.
  await page.locator('.part.editor').click();
  await runCommand(page, 'File: Open File...');
  // The dialog starts at the home folder, which it puts back before text typed into an empty
  // box: the path replaces the box's value whole.
  const input = page.locator('.quick-input-widget input');
  await page.locator('.quick-input-widget .monaco-list-row').first().waitFor();
  await input.evaluate((box, file) => {
    box.value = file;
    box.dispatchEvent(new Event('input', { bubbles: true }));
  }, path.join(single, 'main.asm'));
  await page.locator('.quick-input-widget .monaco-list-row', { hasText: 'main.asm' }).waitFor();
  await page.keyboard.press('Enter');
  await page.locator('.codelens-decoration', { hasText: 'stack 4 · 0 callers' }).waitFor();
  await runCommand(page, 'Plindo: Update Program Hierarchy');
  await page.locator('.tab.dirty', { hasText: 'main.asm' }).waitFor();
});

clearTimeout(limit);
await stop();
fs.rmSync(temporary, { recursive: true, force: true });
console.log(`${passed} passed, 0 failed`);
