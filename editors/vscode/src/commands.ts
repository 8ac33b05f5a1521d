import * as path from 'node:path';
import * as vscode from 'vscode';
import {
  CodeActionRequest,
  ExecuteCommandRequest,
  LanguageClient,
} from 'vscode-languageclient/node';
import { updateHierarchyEdit, updateHierarchyKind } from './update_action';

export const stackDepthCommand = 'plindo.stackDepth';

function activeAssemblyDocument(): vscode.TextDocument | undefined {
  const document = vscode.window.activeTextEditor?.document;
  if (document?.languageId === 'pic-asm') return document;
  void vscode.window.showInformationMessage('Plindo: open a PIC assembly file first.');
  return undefined;
}

function nameOf(document: vscode.TextDocument): string {
  return path.basename(document.uri.fsPath);
}

/** Applies the server's update action to the active file, as an edit that can be undone. */
export async function updateProgramHierarchy(client: LanguageClient): Promise<void> {
  const document = activeAssemblyDocument();
  if (document === undefined) return;
  const end = document.positionAt(document.getText().length);
  const whole = new vscode.Range(new vscode.Position(0, 0), end);
  const answer = await client.sendRequest(CodeActionRequest.type, {
    textDocument: { uri: client.code2ProtocolConverter.asUri(document.uri) },
    range: client.code2ProtocolConverter.asRange(whole),
    context: { diagnostics: [], only: [updateHierarchyKind] },
  });
  const edit = updateHierarchyEdit(answer);
  if (edit === undefined) {
    void vscode.window.showInformationMessage(
      `Plindo: ${nameOf(document)} has no "program hierarchy" marker line; nothing to update.`,
    );
    return;
  }
  const applied = await vscode.workspace.applyEdit(
    await client.protocol2CodeConverter.asWorkspaceEdit(edit),
  );
  if (!applied) {
    void vscode.window.showErrorMessage(
      `Plindo: the program hierarchy of ${nameOf(document)} could not be updated.`,
    );
  }
}

/**
 * Shows the server's worst case of the return stack, with its chain, in the channel: of the
 * file a code lens names (its URI as the server wrote it), else of the active file.
 */
export async function showStackDepth(
  client: LanguageClient,
  channel: vscode.OutputChannel,
  lensUri?: unknown,
): Promise<void> {
  let uri: string;
  let name: string;
  if (typeof lensUri === 'string') {
    uri = lensUri;
    name = path.basename(vscode.Uri.parse(lensUri).fsPath);
  } else {
    const document = activeAssemblyDocument();
    if (document === undefined) return;
    uri = client.code2ProtocolConverter.asUri(document.uri);
    name = nameOf(document);
  }
  const answer: unknown = await client.sendRequest(ExecuteCommandRequest.type, {
    command: stackDepthCommand,
    arguments: [uri],
  });
  const text = (answer as { text?: unknown } | null)?.text;
  if (typeof text !== 'string') {
    void vscode.window.showErrorMessage(
      `Plindo: the language server gave no stack depth for ${name}.`,
    );
    return;
  }
  channel.clear();
  channel.appendLine(text);
  channel.show(true);
}
