// The generated grammar on the examples and on lines of every notation: each row names tokens
// of one line and a scope each must carry; the files are tokenized whole, line after line, so
// that what one line opens (a macro definition) holds for the next.
import * as assert from 'node:assert/strict';
import * as fs from 'node:fs';
import * as path from 'node:path';
import { before, describe, test } from 'node:test';
import * as oniguruma from 'vscode-oniguruma';
import * as textmate from 'vscode-textmate';

const extension = path.join(__dirname, '..', '..');
const repository = path.join(extension, '..', '..');
const grammarPath = path.join(extension, 'syntaxes', 'pic-asm.tmLanguage.json');

interface Token {
  text: string;
  scopes: string[];
}

// A scope and the scopes below it: constant.numeric holds constant.numeric.hex.pic-asm.
function within(scopes: string[], scope: string): boolean {
  return scopes.some((held) => held === scope || held.startsWith(scope + '.'));
}

interface Row {
  line: string;
  /** Tokens of the line, in order, and a scope each must carry. */
  expect: [token: string, scope: string][];
  /** Scopes no token of the line may carry. */
  absent?: string[];
}

const label = 'entity.name.function.label.pic-asm';
const instruction = 'keyword.other.instruction.pic-asm';
const control = 'keyword.control.instruction.pic-asm';
const directive = 'support.function.directive.pic-asm';
const include = 'keyword.control.directive.include.pic-asm';
const preprocessor = 'keyword.control.directive.preprocessor.pic-asm';
const comment = 'comment.line.semicolon.pic-asm';
const lineComment = 'comment.line.double-slash.pic-asm';
const blockComment = 'comment.block.pic-asm';
const macroName = 'entity.name.function.macro.pic-asm';
const macroKeyword = 'keyword.control.directive.macro.pic-asm';
const macroBody = 'meta.macro.pic-asm';
const macroCall = 'entity.name.function.macro.call.pic-asm';
const constant = 'variable.other.constant.pic-asm';
const colon = 'punctuation.separator.label.pic-asm';
const processor = 'support.constant.processor.pic-asm';
const hex = 'constant.numeric.hex.pic-asm';
const binary = 'constant.numeric.binary.pic-asm';
const decimal = 'constant.numeric.decimal.pic-asm';
const octal = 'constant.numeric.octal.pic-asm';
const character = 'constant.character.pic-asm';
const anyNumber = 'constant.numeric';

const examples: Record<string, Row[]> = {
  'examples/blinky/main.asm': [
    {
      line: '; Program Hierarchy',
      expect: [
        [';', 'punctuation.definition.comment.pic-asm'],
        ['Program Hierarchy', comment],
      ],
    },
    {
      line: '                list    p=18f452',
      expect: [
        ['list', directive],
        ['18f452', 'support.constant.processor.pic-asm'],
      ],
      absent: [anyNumber],
    },
    {
      line: '                errorlevel -302         ; operands use the access bank',
      expect: [
        ['errorlevel', directive],
        ['302', 'constant.numeric.integer.pic-asm'],
        ['operands use the access bank', comment],
      ],
    },
    {
      line: '                include <p18f452.inc>',
      expect: [
        ['include', include],
        ['<p18f452.inc>', 'string.quoted.other.lt-gt.include.pic-asm'],
      ],
    },
    {
      line: '                include "macros.inc"',
      expect: [['"macros.inc"', 'string.quoted.double.include.pic-asm']],
    },
    {
      line: 'ms_count        equ     0x00            ; milliseconds left in delay_ms',
      expect: [
        ['ms_count', 'variable.other.constant.pic-asm'],
        ['equ', directive],
        ['0x00', hex],
      ],
      absent: [label],
    },
    {
      line: '                org     0x0008',
      expect: [
        ['org', directive],
        ['0x0008', hex],
      ],
    },
    { line: 'mainline', expect: [['mainline', label]] },
    {
      line: '                rcall   init',
      expect: [['rcall', control]],
      absent: [label],
    },
    {
      line: '                slow_flash LATB, 0',
      expect: [['slow_flash', 'entity.name.function.macro.call.pic-asm']],
      absent: [label],
    },
    {
      line: "                movlw   b'10000111'             ; on, 16 bit, prescaler 1:256",
      expect: [
        ['movlw', instruction],
        ["b'10000111'", binary],
        ['on, 16 bit, prescaler 1:256', comment],
      ],
    },
    {
      line: "                movlw   d'25'                   ; 9600 baud at 4 MHz",
      expect: [["d'25'", decimal]],
    },
    {
      line: '                decfsz  ms_count, F, ACCESS',
      expect: [['decfsz', control]],
      absent: [anyNumber, label],
    },
    { line: '                retfie  FAST', expect: [['retfie', control]] },
    { line: '                end', expect: [['end', directive]], absent: [label] },
  ],
  'examples/blinky/macros.inc': [
    {
      line: 'wait_ms         macro   millis',
      expect: [
        ['wait_ms', 'entity.name.function.macro.pic-asm'],
        ['macro', 'keyword.control.directive.macro.pic-asm'],
        ['millis', 'variable.parameter.macro.pic-asm'],
      ],
      absent: [label],
    },
    {
      line: 'flash           macro   port, pin, pause',
      expect: [
        ['port', 'variable.parameter.macro.pic-asm'],
        ['pin', 'variable.parameter.macro.pic-asm'],
        ['pause', 'variable.parameter.macro.pic-asm'],
      ],
    },
    {
      line: '                btg     port, pin, ACCESS',
      expect: [['btg', 'meta.macro.pic-asm']],
    },
    {
      line: '                endm',
      expect: [['endm', 'keyword.control.directive.macro.pic-asm']],
    },
    {
      line: "                wait_ms d'100'",
      expect: [["d'100'", decimal]],
    },
  ],
  'examples/stackcheck/main.asm': [
    {
      line: '        if LOG_LEVEL > 0',
      expect: [
        ['if', directive],
        ['0', anyNumber],
      ],
    },
    { line: '    ifdef DEBUG_LOG', expect: [['ifdef', directive]], absent: [label] },
    { line: "                movlw   'k'", expect: [["'k'", character]] },
    {
      line: '                goto    acknowledge     ; tail jump: acknowledge returns for us',
      expect: [
        ['goto', control],
        ['tail jump: acknowledge returns for us', comment],
      ],
    },
    { line: 'log_start', expect: [['log_start', label]] },
  ],
  'examples/stackcheck/config.inc': [
    {
      line: '#define DEBUG_LOG               ; send a start message and wait for it',
      expect: [
        ['#define', preprocessor],
        ['DEBUG_LOG', 'entity.name.constant.preprocessor.pic-asm'],
        ['send a start message and wait for it', comment],
      ],
    },
  ],
  'examples/stackcheck-picas/main.S': [
    { line: '/*', expect: [['/*', 'punctuation.definition.comment.begin.pic-asm']] },
    {
      line: ' * Run "plindo-cli --flow --project ." in this folder for its tree and stack depth.',
      expect: [
        ['* Run "plindo-cli --flow --project ." in this folder for its tree and stack depth.', blockComment],
      ],
      absent: ['string', label],
    },
    {
      line: '        PROCESSOR 18F452',
      expect: [
        ['PROCESSOR', directive],
        ['18F452', processor],
      ],
      absent: [anyNumber],
    },
    { line: '#include <xc.inc>', expect: [['#include', include]] },
    {
      line: '        CONFIG  OSC = XT                // 4 MHz crystal',
      expect: [
        ['CONFIG', directive],
        ['4 MHz crystal', lineComment],
      ],
    },
    {
      line: '        PSECT   resetVec,class=CODE,reloc=2',
      expect: [
        ['PSECT', directive],
        ['resetVec', 'entity.name.section.psect.pic-asm'],
        ['reloc', 'variable.parameter.psect-flag.pic-asm'],
      ],
    },
    {
      line: 'command:        DS      1               // the command being run',
      expect: [
        ['command', label],
        [':', colon],
        ['DS', directive],
        ['1', anyNumber],
        ['the command being run', lineComment],
      ],
    },
    { line: 'mainline:', expect: [['mainline', label]] },
    { line: '        IF LOG_LEVEL > 0', expect: [['IF', directive]], absent: [macroCall] },
  ],
};

// Notations and words the examples do not use, as a source of their own.
const notations: Row[] = [
  { line: '        movlw   0x1F', expect: [['0x1F', hex]] },
  { line: "        movlw   h'1F'", expect: [["h'1F'", hex]] },
  { line: '        movlw   1Fh', expect: [['1Fh', hex]] },
  { line: "        movlw   B'0101'", expect: [["B'0101'", binary]] },
  { line: "        movlw   d'10'", expect: [["d'10'", decimal]] },
  { line: '        movlw   .10', expect: [['.10', decimal]] },
  { line: "        movlw   o'17'", expect: [["o'17'", octal]] },
  { line: '        movlw   17o', expect: [['17o', octal]] },
  { line: "        movlw   A'c'", expect: [["A'c'", character]] },
  { line: "        movlw   ';'", expect: [["';'", character]], absent: [comment] },
  { line: '        goto    $-1', expect: [['$', 'variable.language.here.pic-asm']] },
  {
    line: '        movwf   delay1h, BANKED',
    expect: [['movwf', instruction]],
    absent: [anyNumber],
  },
  {
    line: 'loop:   tblrd*+',
    expect: [
      ['loop', label],
      [':', 'punctuation.separator.label.pic-asm'],
      ['tblrd*+', instruction],
    ],
  },
  { line: 'MOVLW 5', expect: [['MOVLW', instruction]], absent: [label] },
  { line: 'done:return', expect: [['done', label], ['return', control]] },
  { line: 'next_1 nop', expect: [['next_1', label], ['nop', instruction]] },
  { line: '        movlp   0x08', expect: [['movlp', instruction]] },
  { line: '        moviw   ++FSR0', expect: [['moviw', instruction]] },
  { line: '        brw', expect: [['brw', control]] },
  { line: '        option', expect: [['option', instruction]] },
  { line: '        tris    6', expect: [['tris', instruction]] },
  { line: '        callw', expect: [['callw', control]] },
  { line: '#ifdef  DEBUG_LOG', expect: [['#ifdef', preprocessor]] },
  { line: '#include <p16f1829.inc>', expect: [['#include', include]] },
  {
    line: 'table   db      "on;off", 0',
    expect: [
      ['table', label],
      ['db', directive],
      ['on;off', 'string.quoted.double.pic-asm'],
    ],
    absent: [comment],
  },
  { line: 'step    macro   count', expect: [['count', 'variable.parameter.macro.pic-asm']] },
  {
    line: '        local   again, done',
    expect: [
      ['local', 'keyword.control.directive.macro.pic-asm'],
      ['again', 'variable.other.local.pic-asm'],
      ['done', 'variable.other.local.pic-asm'],
    ],
  },
  { line: 'again   decfsz  count, F', expect: [['again', label], ['decfsz', control]] },
  { line: '        endm', expect: [['endm', 'keyword.control.directive.macro.pic-asm']] },
  { line: 'after', expect: [['after', label]], absent: [macroBody] },
  // A macro without parameters: its header ends at the line's end, its body is code.
  { line: 'blink   macro', expect: [['blink', macroName], ['macro', macroKeyword]] },
  {
    line: '        movlw   0x10',
    expect: [
      ['movlw', instruction],
      ['0x10', hex],
    ],
  },
  { line: '        ENDM', expect: [['ENDM', macroKeyword]] },
  { line: 'quiet   macro   ; does nothing', expect: [['does nothing', comment]] },
  { line: '        endm    ; at once', expect: [['endm', macroKeyword]] },
  { line: 'ready', expect: [['ready', label]], absent: [macroBody] },
  {
    line: 'blink2: macro   pin',
    expect: [
      ['blink2', macroName],
      [':', colon],
      ['macro', macroKeyword],
      ['pin', 'variable.parameter.macro.pic-asm'],
    ],
  },
  { line: '        endm    ; blink2', expect: [['endm', macroKeyword]] },
  { line: 'steady', expect: [['steady', label]], absent: [macroBody] },
  // The assembler's pseudo-instructions.
  { line: '        skpz', expect: [['skpz', control]], absent: [macroCall] },
  { line: '        skpnz', expect: [['skpnz', control]], absent: [macroCall] },
  { line: '        lgoto   start', expect: [['lgoto', control]], absent: [macroCall] },
  { line: '        lcall   start', expect: [['lcall', control]], absent: [macroCall] },
  { line: '        bnz     start', expect: [['bnz', control]], absent: [macroCall] },
  { line: '        clrc', expect: [['clrc', instruction]], absent: [macroCall] },
  { line: '        setc', expect: [['setc', instruction]], absent: [macroCall] },
  { line: '        movfw   count', expect: [['movfw', instruction]], absent: [macroCall] },
  { line: '        tstf    count', expect: [['tstf', instruction]], absent: [macroCall] },
  // The pic-as dialect's words: its directives, and its calls and jumps.
  { line: '        DABS    1,0x20,2', expect: [['DABS', directive]], absent: [macroCall] },
  { line: '        DDW     0x12345678', expect: [['DDW', directive]], absent: [macroCall] },
  { line: '        FNCALL  _main,_init', expect: [['FNCALL', directive]], absent: [macroCall] },
  { line: '        FNROOT  _main', expect: [['FNROOT', directive]], absent: [macroCall] },
  { line: '        REPT    4', expect: [['REPT', directive]], absent: [macroCall] },
  { line: '        IRPC    c,abc', expect: [['IRPC', directive]], absent: [macroCall] },
  { line: '        FCALL   init', expect: [['FCALL', control]], absent: [macroCall] },
  { line: '        LJMP    main', expect: [['LJMP', control]], absent: [macroCall] },
  // A pic-as word is no keyword in the first column: MPASM may name a label after it.
  { line: 'opt     nop', expect: [['opt', label], ['nop', instruction]] },
  // An indented label needs its colon.
  {
    line: '   again: decfsz count, F',
    expect: [
      ['again', label],
      [':', colon],
      ['decfsz', control],
    ],
    absent: [macroCall],
  },
  // A cblock's members are constants, not statements.
  { line: '        cblock  0x20', expect: [['cblock', directive], ['0x20', hex]] },
  {
    line: '        count, temp ; counters',
    expect: [
      ['count', constant],
      ['temp', constant],
      ['counters', comment],
    ],
    absent: [macroCall],
  },
  {
    line: '        buffer:16',
    expect: [
      ['buffer', constant],
      ['16', anyNumber],
    ],
    absent: [macroCall, label],
  },
  { line: '        endc', expect: [['endc', directive]] },
  { line: 'after_block', expect: [['after_block', label]], absent: [constant] },
  {
    line: '        processor 18f452',
    expect: [
      ['processor', directive],
      ['18f452', processor],
    ],
    absent: [anyNumber],
  },
  {
    line: "        dt      'x;y'",
    expect: [
      ['dt', directive],
      ["'x;y'", 'string.quoted.single.pic-asm'],
    ],
    absent: [comment],
  },
  // pic-as: psect lines, C comments, the C preprocessor, its numbers and labels.
  {
    line: '        PSECT   resetVec,class=CODE,delta=2 // the reset vector',
    expect: [
      ['PSECT', directive],
      ['resetVec', 'entity.name.section.psect.pic-asm'],
      ['class', 'variable.parameter.psect-flag.pic-asm'],
      ['delta', 'variable.parameter.psect-flag.pic-asm'],
      ['2', anyNumber],
      ['the reset vector', lineComment],
    ],
  },
  { line: 'psect   code', expect: [['psect', directive], ['code', 'entity.name.section.psect.pic-asm']] },
  { line: '// a whole line', expect: [['//', 'punctuation.definition.comment.pic-asm']] },
  {
    line: '        movlw   04Fh /* a hex value */ ; and more',
    expect: [
      ['04Fh', hex],
      ['a hex value', blockComment],
      ['and more', comment],
    ],
  },
  { line: '/* a comment over', expect: [['a comment over', blockComment]] },
  { line: '   call not_a_call', expect: [['call not_a_call', blockComment]], absent: [control] },
  { line: '   lines */ nop', expect: [['lines', blockComment], ['nop', instruction]] },
  { line: '#include <xc.inc>', expect: [['#include', include], ['<xc.inc>', 'string.quoted']] },
  {
    line: '#define LED_PIN 3',
    expect: [
      ['#define', preprocessor],
      ['LED_PIN', 'entity.name.constant.preprocessor.pic-asm'],
    ],
  },
  { line: '#undef LED_PIN', expect: [['#undef', preprocessor]] },
  { line: '#if defined(DEBUG)', expect: [['#if', preprocessor]], absent: [label] },
  { line: '#elif 1', expect: [['#elif', preprocessor]] },
  { line: '#endif', expect: [['#endif', preprocessor]], absent: [label] },
  { line: '        movlw   10110011B', expect: [['10110011B', binary]] },
  { line: '        movlw   0b1010', expect: [['0b1010', binary]] },
  { line: '        movlw   72q', expect: [['72q', octal]] },
  { line: '        movlw   25d', expect: [['25d', decimal]] },
  { line: '        movlw   34', expect: [['34', 'constant.numeric.integer.pic-asm']] },
  {
    line: '_main:',
    expect: [
      ['_main', label],
      [':', colon],
    ],
  },
  { line: '        GLOBAL  _main', expect: [['GLOBAL', directive]], absent: [macroCall] },
];

let grammar: textmate.IGrammar;

before(async () => {
  await oniguruma.loadWASM(fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) =>
      scopeName === 'source.pic-asm'
        ? textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath)
        : null,
  });
  const loaded = await registry.loadGrammar('source.pic-asm');
  assert.ok(loaded, `${grammarPath} did not load`);
  grammar = loaded;
});

function tokenize(lines: string[]): Token[][] {
  let state = textmate.INITIAL;
  return lines.map((line) => {
    const result = grammar.tokenizeLine(line, state);
    state = result.ruleStack;
    return result.tokens.map((token) => ({
      text: line.slice(token.startIndex, token.endIndex),
      scopes: token.scopes,
    }));
  });
}

function check(row: Row, tokens: Token[]): void {
  let from = 0;
  for (const [text, scope] of row.expect) {
    const at = tokens.findIndex((token, index) => index >= from && token.text.trim() === text);
    assert.notEqual(at, -1, `no token "${text}" in ${JSON.stringify(tokens)}`);
    assert.ok(
      within(tokens[at].scopes, scope),
      `"${text}" has ${tokens[at].scopes.join(' ')}, not ${scope}`,
    );
    from = at + 1;
  }
  for (const scope of row.absent ?? []) {
    const holder = tokens.find((token) => within(token.scopes, scope));
    assert.equal(holder, undefined, `"${holder?.text}" has ${scope}`);
  }
}

function checkSource(lines: string[], rows: Row[]): void {
  const tokens = tokenize(lines);
  for (const row of rows) {
    const index = lines.indexOf(row.line);
    assert.notEqual(index, -1, `no line ${JSON.stringify(row.line)}`);
    check(row, tokens[index]);
  }
}

describe('grammar', () => {
  for (const [file, rows] of Object.entries(examples)) {
    test(file, () => {
      const text = fs.readFileSync(path.join(repository, file), 'utf8');
      checkSource(text.split(/\r\n|\r|\n/), rows);
    });
  }

  test('every notation', () => {
    checkSource(
      notations.map((row) => row.line),
      notations,
    );
  });
});
