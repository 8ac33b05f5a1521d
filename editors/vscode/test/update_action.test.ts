// Which part of the server's answer to the code action request is the update's edit: only a
// code action of the update's kind that carries an edit; anything else means there is none.
import * as assert from 'node:assert/strict';
import { test } from 'node:test';
import type { CodeAction, Command, WorkspaceEdit } from 'vscode-languageclient';
import { updateHierarchyEdit, updateHierarchyKind } from '../src/update_action';

const edit: WorkspaceEdit = {
  changes: {
    'file:///main.asm': [
      {
        range: { start: { line: 1, character: 0 }, end: { line: 2, character: 0 } },
        newText: ';\n',
      },
    ],
  },
};
const title = 'Update the program hierarchy';

const rows: { name: string; answer: (Command | CodeAction)[] | null; found: boolean }[] = [
  { name: 'no answer', answer: null, found: false },
  { name: 'no action (no marker line)', answer: [], found: false },
  { name: 'a command only', answer: [{ title, command: updateHierarchyKind }], found: false },
  { name: 'an action of another kind', answer: [{ title, kind: 'quickfix', edit }], found: false },
  {
    name: 'the action without an edit',
    answer: [{ title, kind: updateHierarchyKind }],
    found: false,
  },
  { name: 'the action', answer: [{ title, kind: updateHierarchyKind, edit }], found: true },
  {
    name: 'the action of a narrower kind, after another',
    answer: [
      { title: 'Other', kind: 'source.organizeImports', edit: { changes: {} } },
      { title, kind: `${updateHierarchyKind}.block`, edit },
    ],
    found: true,
  },
];

for (const row of rows) {
  test(row.name, () => {
    assert.equal(updateHierarchyEdit(row.answer), row.found ? edit : undefined);
  });
}
