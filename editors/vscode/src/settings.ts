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
  };
}

function configuredServer(): string {
  return vscode.workspace.getConfiguration(section).get('serverPath', '').trim();
}

/**
 * The server program: the one plindo.serverPath names (a path, or a name looked for on PATH),
 * else plindo-lsp from PATH. Undefined when there is no such program, so that the user is told
 * which setting to make instead of getting a failed start.
 */
export function findServer(): string | undefined {
  const name = configuredServer() || defaultServer;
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

function isExecutable(file: string): boolean {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}
