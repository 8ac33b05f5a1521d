import * as fs from 'node:fs';
import * as path from 'node:path';
import * as vscode from 'vscode';

/** The settings the language server reads, under the names it knows them by. */
export interface ServerSettings {
  main: string;
  int: string;
  intLow: string;
  intHigh: string;
  includeFolders: string[];
  processor: string;
  analysis: 'flow' | 'classic';
  dialect: '' | 'mpasm' | 'pic-as';
  assume: string[];
  noReturn: string[];
}

export const section = 'plindo';
const defaultServer = 'plindo-lsp';

export function readServerSettings(): ServerSettings {
  const config = vscode.workspace.getConfiguration(section);
  return {
    main: config.get('main', 'mainline'),
    int: config.get('int', 'intservice'),
    intLow: config.get('intLow', 'lopriisr'),
    intHigh: config.get('intHigh', 'hipriisr'),
    includeFolders: config.get('includeFolders', []),
    processor: config.get('processor', ''),
    analysis: config.get('analysis', 'flow'),
    dialect: config.get('dialect', ''),
    assume: config.get('assume', []),
    noReturn: config.get('noReturn', []),
  };
}

function configuredServer(): string {
  return vscode.workspace.getConfiguration(section).get('serverPath', '').trim();
}

const executableSuffix = process.platform === 'win32' ? '.exe' : '';

/** The server a platform package carries, in its server folder. */
export function bundledServer(extensionPath: string): string {
  return path.join(extensionPath, 'server', defaultServer + executableSuffix);
}

/**
 * The server program: the one plindo.serverPath names (a path, or a name looked for on PATH),
 * else the one the package carries, else plindo-lsp from PATH. Undefined when there is no such
 * program, so that the user is told which setting to make instead of getting a failed start.
 */
export function findServer(extensionPath: string): string | undefined {
  const configured = configuredServer();
  if (configured === '') {
    const bundled = bundledServer(extensionPath);
    if (makeExecutable(bundled)) return bundled;
  }
  const name = configured || defaultServer;
  if (name.includes('/') || name.includes(path.sep)) return isExecutable(name) ? name : undefined;
  const extensions =
    process.platform === 'win32' ? (process.env.PATHEXT ?? '.EXE').split(path.delimiter) : [''];
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    if (folder === '') continue;
    for (const extension of extensions) {
      const candidate = path.join(folder, name + extension);
      if (isExecutable(candidate)) return candidate;
    }
  }
  return undefined;
}

export function serverNotFoundText(): string {
  const configured = configuredServer();
  return configured !== ''
    ? `Plindo: the language server ${configured} (plindo.serverPath) was not found.`
    : `Plindo: ${defaultServer} was not found on PATH; install it or set plindo.serverPath.`;
}

/**
 * Whether a file is there to run, giving it the execute permission where an unpacked
 * package lost it.
 */
function makeExecutable(file: string): boolean {
  if (isExecutable(file)) return true;
  try {
    if (!fs.statSync(file).isFile()) return false;
    fs.chmodSync(file, 0o755);
  } catch {
    return false;
  }
  return isExecutable(file);
}

function isExecutable(file: string): boolean {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}
