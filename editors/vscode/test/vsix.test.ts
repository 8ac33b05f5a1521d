// The packaged extension (tools/package-vsix, named by PLINDO_VSIX with its version in
// PLINDO_VERSION) holds what VS Code loads: the manifest at the project's version, the grammar
// and language configuration it names, the compiled client and the client's library.
import * as assert from 'node:assert/strict';
import { test } from 'node:test';
import * as yauzl from 'yauzl';

const vsix = process.env.PLINDO_VSIX;
const version = process.env.PLINDO_VERSION;

async function readEntries(file: string): Promise<Map<string, Buffer>> {
  const zip = await new Promise<yauzl.ZipFile>((resolve, reject) =>
    yauzl.open(file, { lazyEntries: true }, (error, opened) =>
      error ? reject(error) : resolve(opened),
    ),
  );
  const entries = new Map<string, Buffer>();
  await new Promise<void>((resolve, reject) => {
    zip.on('entry', (entry: yauzl.Entry) => {
      zip.openReadStream(entry, (error, stream) => {
        if (error) return reject(error);
        const chunks: Buffer[] = [];
        stream.on('data', (chunk: Buffer) => chunks.push(chunk));
        stream.on('end', () => {
          entries.set(entry.fileName, Buffer.concat(chunks));
          zip.readEntry();
        });
        stream.on('error', reject);
      });
    });
    zip.on('end', resolve);
    zip.on('error', reject);
    zip.readEntry();
  });
  return entries;
}

function json(entries: Map<string, Buffer>, name: string): Record<string, unknown> {
  const bytes = entries.get(name);
  assert.ok(bytes, `${name} is not in the package`);
  return JSON.parse(bytes.toString('utf8'));
}

test('the package holds the manifest, grammar, language configuration and client', {
  skip: vsix === undefined && 'PLINDO_VSIX names no package',
}, async () => {
  const entries = await readEntries(vsix as string);
  const manifest = json(entries, 'extension/package.json');
  assert.equal(manifest.version, version);

  const contributes = manifest.contributes as {
    languages: { id: string; configuration: string }[];
    grammars: { scopeName: string; path: string }[];
  };
  const configuration = contributes.languages[0].configuration.replace(/^\.\//, 'extension/');
  assert.equal(json(entries, configuration).wordPattern, '[A-Za-z0-9_.?@#$]+');
  const grammar = json(entries, contributes.grammars[0].path.replace(/^\.\//, 'extension/'));
  assert.equal(grammar.scopeName, contributes.grammars[0].scopeName);
  assert.doesNotMatch(JSON.stringify(grammar), /\{\{\w+\}\}/, 'a placeholder is left');

  const main = (manifest.main as string).replace(/^\.\//, 'extension/');
  assert.ok(entries.has(main), `${main} is not in the package`);
  assert.ok(entries.has('extension/node_modules/vscode-languageclient/node.js'));
  const leftOver = [...entries.keys()].filter((name) =>
    /^extension\/(src|test|tools|out\/test)\/|\.ts$/.test(name),
  );
  assert.deepEqual(leftOver, []);
});
