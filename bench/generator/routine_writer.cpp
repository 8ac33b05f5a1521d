#include "bench/generator/routine_writer.h"

#include <algorithm>

#include "bench/generator/instruction_mix.h"

namespace plindo::gen {
namespace {

using Block = std::vector<AsmLine>;

constexpr int kHeaderLines = 7;  // six comment lines and the entry label
const char kRule[] =
    "-----------------------------------------------------------------------------";

std::vector<std::string> RegistersOf(const BodyContext& context, const Routine& routine) {
  std::vector<std::string> registers = SharedRegisters();
  if (routine.module >= 0) {
    const Module& module = context.graph.modules[static_cast<std::size_t>(routine.module)];
    registers.insert(registers.end(), module.vars.begin(), module.vars.end());
  }
  return registers;
}

int LinesOf(const std::vector<Block>& blocks) {
  int lines = 0;
  for (const Block& block : blocks) lines += static_cast<int>(block.size());
  return lines;
}

void Append(Block& to, const Block& from) { to.insert(to.end(), from.begin(), from.end()); }

class BodyWriter {
 public:
  BodyWriter(int routine, int local_labels, BodyContext& context, Random& random)
      : context_(context),
        routine_(context.graph.routines[static_cast<std::size_t>(routine)]),
        random_(random),
        mix_(RegistersOf(context, routine_), random),
        labels_left_(local_labels) {}

  Block Write(int target_lines) {
    switch (routine_.kind) {
      case RoutineKind::kTable:
        return WriteTable(target_lines);
      case RoutineKind::kMain:
        return WriteMain(target_lines);
      case RoutineKind::kHighIsr:
      case RoutineKind::kLowIsr:
        return WriteIsr(target_lines);
      default:
        return WriteSubroutine(target_lines);
    }
  }

 private:
  Block Header() {
    Block lines = {
        Comment(kRule),
        Comment(routine_.name + " - " + random_.Pick(Verbs()) + " the " + random_.Pick(Nouns())),
        Comment(random_.Pick(Remarks())),
        Comment("In:  W = " + random_.Pick(Nouns())),
        Comment("Out: " + mix_.Register() + ", W changed"),
        Comment(kRule)};
    lines.push_back(Label(routine_.name + (random_.Percent(10) ? ":" : "")));
    return lines;
  }

  std::string LocalLabel() {
    --labels_left_;
    return context_.names.Claim(routine_.name + "_" + random_.Pick(LocalSuffixes()));
  }

  Block SiteLines(const CallSite& site) {
    if (site.macro >= 0) {
      const Macro& macro = context_.macros[static_cast<std::size_t>(site.macro)];
      std::string args;
      for (const MacroArg& arg : site.args) args += (args.empty() ? "" : ", ") + arg.text;
      AsmLine line = Op(macro.name, args, macro.words);
      if (macro.near_only) {
        line.callee = site.args[static_cast<std::size_t>(macro.called_params.front())].routine;
        line.needs_near = true;
      }
      return {line};
    }
    AsmLine call =
        Op("call", context_.graph.routines[static_cast<std::size_t>(site.callee)].name, 2);
    call.callee = site.callee;
    call.prefer_near = random_.Percent(60);
    if (random_.Percent(25)) call.comment = random_.Pick(Remarks());
    Block lines;
    if (random_.Percent(30)) lines.push_back(Op("movlw", ByteLiteral(random_)));
    if (random_.Percent(20)) {
      std::string flags = "flags" + std::to_string(random_.Below(4));
      lines.push_back(Op("btfsc", flags + ", " + mix_.Bit()));
    }
    lines.push_back(call);
    return lines;
  }

  Block Inner(const CallSite* site) {
    Block lines;
    for (int n = random_.Between(1, 2); n > 0; --n) lines.push_back(mix_.Plain());
    if (site != nullptr) Append(lines, SiteLines(*site));
    return lines;
  }

  /// A forward branch around a few instructions to a label of the routine's own.
  Block IfBlock(const CallSite* site) {
    std::string label = LocalLabel();
    Block lines;
    if (random_.Percent(50)) {
      lines = {mix_.Test(), mix_.Branch(label)};
    } else {
      lines = {Op(random_.Percent(50) ? "btfss" : "btfsc", mix_.Register() + ", " + mix_.Bit()),
               Op("bra", label)};
    }
    Append(lines, Inner(site));
    lines.push_back(Label(label));
    return lines;
  }

  /// A counted loop: the branch back follows a skip instruction.
  Block LoopBlock(const CallSite* site) {
    std::string label = LocalLabel();
    std::string counter = "cnt" + std::to_string(random_.Below(4));
    Block lines = {Op("movlw", ByteLiteral(random_)), Op("movwf", counter)};
    Block inner = Inner(site);
    if (random_.Percent(30)) {
      inner.front().label = label;
    } else {
      lines.push_back(Label(label));
    }
    Append(lines, inner);
    lines.push_back(Op("decfsz", counter + ", F"));
    lines.push_back(Op("bra", label));
    return lines;
  }

  /// Everyday code between the calls; about half the lines are remarks or blank, as in
  /// well-kept assembly.
  Block Filler() {
    int kind = random_.Below(20);
    if (kind < 5) {
      Block lines;
      for (int n = random_.Between(1, 3); n > 0; --n) lines.push_back(mix_.Plain());
      return lines;
    }
    if (kind < 7) return {mix_.Skip(), mix_.Plain()};
    if (kind < 15) {
      Block lines;
      bool indented = random_.Percent(50);
      for (int n = random_.Between(1, 2); n > 0; --n) {
        lines.push_back(Comment(random_.Pick(Remarks()), indented));
      }
      return lines;
    }
    return {Blank()};
  }

  /// The call sites, some inside branches or loops, the remaining labels, then filler up to
  /// `lines` lines; in random order.
  std::vector<Block> MiddleBlocks(std::vector<const CallSite*> sites, int lines) {
    std::vector<Block> blocks;
    for (const CallSite* site : sites) {
      if (labels_left_ > 0 && random_.Percent(35)) {
        blocks.push_back(random_.Percent(60) ? IfBlock(site) : LoopBlock(site));
      } else {
        blocks.push_back(SiteLines(*site));
      }
    }
    while (labels_left_ > 0) {
      blocks.push_back(random_.Percent(60) ? IfBlock(nullptr) : LoopBlock(nullptr));
    }
    do {
      blocks.push_back(Filler());
    } while (LinesOf(blocks) < lines);
    random_.Shuffle(blocks);
    return blocks;
  }

  std::vector<const CallSite*> Sites() {
    std::vector<const CallSite*> sites;
    for (const CallSite& site : routine_.sites) sites.push_back(&site);
    return sites;
  }

  static Block Join(Block head, const std::vector<Block>& middle, const Block& tail) {
    for (const Block& block : middle) Append(head, block);
    Append(head, tail);
    head.push_back(Blank());
    return head;
  }

  /// An ordinary routine; sometimes an early branch leads to code after its first return.
  Block WriteSubroutine(int target_lines) {
    std::vector<const CallSite*> sites = Sites();
    Block tail;
    std::string late;
    if (labels_left_ > 0 && random_.Percent(30)) {
      late = LocalLabel();
      tail = {Op("return"), Label(late), mix_.Plain()};
      if (!sites.empty() && random_.Percent(50)) {
        Append(tail, SiteLines(*sites.back()));
        sites.pop_back();
      }
    }
    tail.push_back(random_.Percent(20) ? Op("retlw", ByteLiteral(random_)) : Op("return"));
    int room = target_lines - kHeaderLines - static_cast<int>(tail.size()) - 1;
    std::vector<Block> middle = MiddleBlocks(sites, room - (late.empty() ? 0 : 2));
    if (!late.empty()) {
      Block early = {Op("btfsc", "STATUS, Z"), Op("bra", late)};
      middle.insert(middle.begin() + random_.Below(static_cast<int>(middle.size()) + 1), early);
    }
    return Join(Header(), middle, tail);
  }

  Block WriteMain(int target_lines) {
    std::vector<const CallSite*> sites = Sites();
    Block head = Header();
    head.push_back(Op("clrf", "LATB"));
    head.push_back(Op("clrf", "TRISB"));
    std::size_t init = sites.size() / 3;
    for (std::size_t n = 0; n < init; ++n) Append(head, SiteLines(*sites[n]));
    --labels_left_;
    head.push_back(Label(context_.names.Claim("mainloop")));
    head.push_back(Op("clrwdt"));
    sites.erase(sites.begin(), sites.begin() + static_cast<long>(init));
    int room = target_lines - static_cast<int>(head.size()) - 2;
    return Join(head, MiddleBlocks(sites, room), {Op("bra", "mainloop")});
  }

  Block WriteIsr(int target_lines) {
    Block head = Header();
    Block tail;
    if (routine_.kind == RoutineKind::kHighIsr) {
      tail = {Op("retfie", "FAST")};
    } else {
      head.push_back(Op("movwf", "isr_w"));
      head.push_back(Op("movff", "STATUS, isr_status", 2));
      head.push_back(Op("movff", "BSR, isr_bsr", 2));
      tail = {Op("movff", "isr_bsr, BSR", 2), Op("movf", "isr_w, W"),
              Op("movff", "isr_status, STATUS", 2), Op("retfie")};
    }
    int room = target_lines - static_cast<int>(head.size() + tail.size()) - 1;
    return Join(head, MiddleBlocks(Sites(), room), tail);
  }

  /// A computed goto into a row of "retlw": W selects the entry.
  Block WriteTable(int target_lines) {
    Block lines = Header();
    lines.push_back(Op("rlncf", "WREG, W"));
    lines.push_back(Op("addwf", "PCL, F"));
    int entries = std::max(4, target_lines - static_cast<int>(lines.size()) - 1);
    for (int n = 0; n < entries; ++n) lines.push_back(Op("retlw", ByteLiteral(random_)));
    lines.push_back(Blank());
    return lines;
  }

  BodyContext& context_;
  const Routine& routine_;
  Random& random_;
  InstructionMix mix_;
  int labels_left_;
};

}  // namespace

std::vector<AsmLine> WriteRoutine(int routine, int target_lines, int local_labels,
                                  BodyContext& context, Random& random) {
  return BodyWriter(routine, local_labels, context, random).Write(target_lines);
}

}  // namespace plindo::gen
