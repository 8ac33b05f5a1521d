import type { CodeAction, Command, WorkspaceEdit } from 'vscode-languageclient';

/** The kind of the server's code action that rewrites the block after the marker line. */
export const updateHierarchyKind = 'source.plindo.updateHierarchy';

/**
 * The edit of the update action among the server's answer to a code action request; undefined
 * when it offers none (the file has no marker line).
 */
export function updateHierarchyEdit(
  answer: (Command | CodeAction)[] | null | undefined,
): WorkspaceEdit | undefined {
  for (const item of answer ?? []) {
    if (!('kind' in item) || item.kind === undefined || item.edit === undefined) continue;
    if (item.kind === updateHierarchyKind || item.kind.startsWith(updateHierarchyKind + '.')) {
      return item.edit;
    }
  }
  return undefined;
}
