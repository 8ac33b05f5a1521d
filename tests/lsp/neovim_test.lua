-- Neovim's own language client on a copy of examples/stackcheck: asks plindo-lsp for a
-- definition, references, incoming and outgoing calls and a hover, waits for the
-- diagnostics of an unsaved edit, and checks each answer. Exits non-zero on a mismatch.
-- Run: PLINDO_LSP=... PLINDO_EXAMPLES=... nvim --headless --clean -c 'luafile neovim_test.lua'

local failures = 0

local function check(what, got, want)
  local got_text, want_text = vim.inspect(got), vim.inspect(want)
  if got_text ~= want_text then
    failures = failures + 1
    io.stderr:write(what .. ": got " .. got_text .. "\nwanted " .. want_text .. "\n")
  end
end

local function copy_example(folder)
  vim.fn.mkdir(folder, 'p')
  for _, name in ipairs({ 'main.asm', 'config.inc' }) do
    local source = os.getenv('PLINDO_EXAMPLES') .. '/stackcheck/' .. name
    vim.fn.writefile(vim.fn.readfile(source, 'b'), folder .. '/' .. name, 'b')
  end
end

local function range(line, from, to)
  return { ['end'] = { character = to, line = line - 1 }, start = { character = from, line = line - 1 } }
end

local function run()
  local folder = vim.fn.tempname() .. '-stackcheck'
  copy_example(folder)
  local main = folder .. '/main.asm'
  local main_uri = vim.uri_from_fname(main)
  local diagnostics = {}
  local client_id = vim.lsp.start_client({
    name = 'plindo',
    cmd = { os.getenv('PLINDO_LSP') },
    root_dir = folder,
    handlers = {
      ['textDocument/publishDiagnostics'] = function(_, result)
        diagnostics[result.uri] = result.diagnostics
      end,
    },
  })
  assert(client_id, 'plindo-lsp did not start')
  vim.cmd('edit ' .. vim.fn.fnameescape(main))
  vim.lsp.buf_attach_client(0, client_id)
  assert(vim.wait(10000, function() return diagnostics[main_uri] ~= nil end), 'no diagnostics')
  check('diagnostics', diagnostics[main_uri], {})

  local function ask(method, params)
    local answers, err = vim.lsp.buf_request_sync(0, method, params, 10000)
    assert(answers and answers[client_id], method .. ': ' .. tostring(err))
    assert(not answers[client_id].err, method .. ': ' .. vim.inspect(answers[client_id].err))
    return answers[client_id].result
  end
  local function at(line, character)
    return { textDocument = { uri = main_uri }, position = { line = line - 1, character = character } }
  end

  check('definition', ask('textDocument/definition', at(31, 26)), { { range = range(55, 0, 8), uri = main_uri } })

  local params = at(79, 3)
  params.context = { includeDeclaration = false }
  local lines = {}
  for _, location in ipairs(ask('textDocument/references', params)) do
    table.insert(lines, location.range.start.line + 1)
  end
  check('references', lines, { 66, 70, 77, 118 })

  local items = ask('textDocument/prepareCallHierarchy', at(79, 3))
  check('prepare', { items[1].name, items[1].detail }, { 'acknowledge', 'stack 1' })
  local callers = {}
  for _, call in ipairs(ask('callHierarchy/incomingCalls', { item = items[1] })) do
    table.insert(callers, call.from.name .. ' ' .. #call.fromRanges)
  end
  check('incoming calls', callers, { 'dispatch 3', 'lopriisr 1' })

  local dispatch = ask('textDocument/prepareCallHierarchy', at(55, 2))[1]
  local callees = {}
  for _, call in ipairs(ask('callHierarchy/outgoingCalls', { item = dispatch })) do
    table.insert(callees, call.to.name .. ' ' .. call.to.detail)
  end
  check('outgoing calls', callees, { 'acknowledge goto', 'delay call' })

  check('hover', ask('textDocument/hover', at(28, 26)).contents.value,
    'routine **init** — main.asm:34\n\nstack 3: init → log_start → long_delay → delay\n\n1 caller')

  -- An unsaved call of a label defined nowhere: the warning comes from the editor's text.
  diagnostics[main_uri] = nil
  vim.api.nvim_buf_set_lines(0, 31, 31, true, { '                rcall   nowhere' })
  assert(vim.wait(10000, function() return diagnostics[main_uri] ~= nil end), 'no new diagnostics')
  local warnings = {}
  for _, diagnostic in ipairs(diagnostics[main_uri]) do
    table.insert(warnings, (diagnostic.range.start.line + 1) .. ' ' .. diagnostic.severity)
  end
  check('diagnostics after the edit', warnings, { '32 2', '27 2' })

  vim.lsp.stop_client(client_id)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end)
  check('file left as it was', vim.fn.readfile(main, 'b'),
    vim.fn.readfile(os.getenv('PLINDO_EXAMPLES') .. '/stackcheck/main.asm', 'b'))
  vim.fn.delete(folder, 'rf')
end

-- Two modules and an include, no MPLAB X folder: the setting `modules` makes them one program.
local function run_modules()
  local folder = vim.fn.tempname() .. '-modules'
  vim.fn.mkdir(folder, 'p')
  vim.fn.writefile({ ' list p=18f452', ' include "defs.inc"', ' extern helper', ' code',
    'mainline', ' call helper', ' bra mainline', ' delay 3', ' end' }, folder .. '/main.asm')
  vim.fn.writefile({ ' list p=18f452', ' global helper', ' code', 'helper', ' rcall inner',
    ' return', 'inner', ' return', 'spare', ' rcall helper', ' return', ' end' },
    folder .. '/lib.asm')
  vim.fn.writefile({ 'delay macro count', ' nop', ' endm', ' ifdef DEBUG', ' nop', ' endif' },
    folder .. '/defs.inc')
  local diagnostics = {}
  local client_id = vim.lsp.start_client({
    name = 'plindo-modules',
    cmd = { os.getenv('PLINDO_LSP') },
    root_dir = folder,
    init_options = { modules = { '*.asm' } },
    handlers = {
      ['textDocument/publishDiagnostics'] = function(_, result)
        diagnostics[result.uri] = result.diagnostics
      end,
    },
  })
  local main_uri = vim.uri_from_fname(folder .. '/main.asm')
  local lib_uri = vim.uri_from_fname(folder .. '/lib.asm')
  vim.cmd('edit ' .. vim.fn.fnameescape(folder .. '/main.asm'))
  vim.lsp.buf_attach_client(0, client_id)
  assert(vim.wait(10000, function() return diagnostics[main_uri] ~= nil end), 'no diagnostics')
  check('modules: diagnostics', diagnostics[main_uri], {})
  local client = vim.lsp.get_client_by_id(client_id)
  local function ask(method, params)
    local answer = client.request_sync(method, params, 10000, 0)
    assert(answer and not answer.err, method .. ': ' .. vim.inspect(answer))
    return answer.result
  end
  local definition = ask('textDocument/definition',
    { textDocument = { uri = main_uri }, position = { line = 5, character = 7 } })
  check('modules: definition', { definition[1].uri, definition[1].range.start.line }, { lib_uri, 3 })
  check('modules: hover of a routine nothing reaches',
    ask('textDocument/hover', { textDocument = { uri = lib_uri }, position = { line = 8, character = 1 } })
      .contents.value:match('stack [^:]*'), 'stack 2 (unreached)')
  local lenses = {}
  for _, lens in ipairs(ask('textDocument/codeLens', { textDocument = { uri = lib_uri } })) do
    table.insert(lenses, lens.range.start.line + 1 .. ' ' .. lens.command.title)
  end
  table.sort(lenses)
  check('modules: code lenses', lenses,
    { '4 stack 1 · 2 callers', '7 stack 0 · 1 caller', '9 stack 2 (unreached) · 0 callers' })
  local links = ask('textDocument/documentLink', { textDocument = { uri = main_uri } })
  check('modules: document link', { #links, links[1].target }, { 1, vim.uri_from_fname(folder .. '/defs.inc') })
  local folds = {}
  for _, fold in ipairs(ask('textDocument/foldingRange', { textDocument = { uri = vim.uri_from_fname(folder .. '/defs.inc') } })) do
    table.insert(folds, fold.startLine + 1 .. '-' .. fold.endLine + 1)
  end
  check('modules: folding ranges', folds, { '1-3', '4-6' })
  local at_call = { textDocument = { uri = main_uri }, position = { line = 5, character = 8 } }
  local completions = {}
  for _, item in ipairs(ask('textDocument/completion', at_call).items) do
    table.insert(completions, item.label .. ' ' .. item.detail)
  end
  check('modules: completion', completions, { 'helper label — lib.asm' })
  local signature = ask('textDocument/signatureHelp',
    { textDocument = { uri = main_uri }, position = { line = 7, character = 7 } })
  check('modules: signature help', { signature.signatures[1].label, signature.activeParameter },
    { 'delay count', 0 })
  check('modules: prepare rename', ask('textDocument/prepareRename', at_call).placeholder, 'helper')
  local edits = {}
  local rename = vim.tbl_extend('force', at_call, { newName = 'assist' })
  for uri, changes in pairs(ask('textDocument/rename', rename).changes) do
    edits[vim.fn.fnamemodify(vim.uri_to_fname(uri), ':t')] = #changes
  end
  check('modules: inactive lines as semantic tokens',
    ask('textDocument/semanticTokens/full', { textDocument = { uri = vim.uri_from_fname(folder .. '/defs.inc') } }).data,
    { 4, 0, 4, 0, 0 })
  check('modules: rename across the modules', edits, { ['lib.asm'] = 3, ['main.asm'] = 2 })
  vim.lsp.stop_client(client_id)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end)
  vim.fn.delete(folder, 'rf')
end

local ok, err = pcall(function()
  run()
  run_modules()
end)
if not ok then
  failures = failures + 1
  io.stderr:write(tostring(err) .. '\n')
end
if failures > 0 then
  vim.cmd('cquit! 1')
else
  vim.cmd('qall!')
end
