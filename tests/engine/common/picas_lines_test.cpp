#include "engine/common/picas_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace plindo {
namespace {

/// The engine's lines for a pic-as text, each ended by "\n".
std::string EngineLines(std::string_view text, PicAsState state = StartPicAsState({})) {
  PicAsLines lines(text, state);
  std::string result;
  std::string_view line;
  while (lines.Next(line)) {
    result += line;
    result += '\n';
  }
  return result;
}

struct Case {
  const char* name;
  const char* source;
  const char* engine;
};

class PicAsLinesTest : public testing::TestWithParam<Case> {};

TEST_P(PicAsLinesTest, GivesTheEnginesLines) {
  EXPECT_EQ(EngineLines(GetParam().source), GetParam().engine) << GetParam().source;
}

const Case kCases[] = {
    {"SemicolonAndSlashComments", "  nop ; one\n  nop // two\n", "\tnop\n\tnop\n"},
    {"BlockCommentAcrossLines", "  nop /* a\n  call x\n */ call y\n", "\tnop\n\n\tcall y\n"},
    {"CommentCharactersInQuotes", "  retlw ';' // x\n  db \"a//b\"\n",
     "\tretlw ';'\n\tdb \"a//b\"\n"},
    {"ContinuedLineKeepsLineNumbers", "  call \\\n  far\n  nop\n", "\tcall far\n\n\tnop\n"},
    {"ObjectLikeDefine", "#define TARGET work\n  call TARGET\n", "\n\tcall work\n"},
    {"FunctionLikeDefine", "#define SETB(r,b) bsf r,b\n  SETB(LATB, 3)\n", "\n\tbsf LATB,3\n"},
    {"DefineNotInItsOwnExpansion", "#define x x+1\n  movlw x\n", "\n\tmovlw x+1\n"},
    {"IfElifElse",
     "#define MODE 2\n#if MODE == 1\n  call one\n#elif MODE == 2\n  call two\n#else\n"
     "  call three\n#endif\n",
     "\n\n\n\n\tcall two\n\n\n\n"},
    {"IfdefAndDefined",
     "#define A\n#ifdef A\n  call a\n#endif\n#if !defined(B) && defined A\n  call nb\n#endif\n"
     "#ifndef A\n  call na\n#endif\n",
     "\n\n\tcall a\n\n\n\tcall nb\n\n\n\n\n"},
    {"NestedInactiveIf", "#if 0\n#if 1\n  call x\n#endif\n  call y\n#endif\n", "\n\n\n\n\n\n"},
    {"UndefinedNameInIfIsZero", "#if UNKNOWN\n  call x\n#endif\n", "\n\n\n"},
    {"LabelsWithColonsInAnyColumn", "start:\n    loop:  call work\n  x: nop\n",
     "start\nloop\tcall work\nx\tnop\n"},
    {"IndentedEquAndSet", "    COUNT EQU 5\n  step set 2\nLIMIT equ 0x10\n",
     "COUNT\tequ 5\nstep\tset 2\nLIMIT\tequ 0x10\n"},
    {"FcallAndLjmp", "  FCALL work\n  LJMP done\n", "\tcall work\n\tgoto done\n"},
    {"DataDirectives", "psect code\ntable: DB 1,2\n  DW 3\n  DDW 4\n  DABS 1,0x20,2\n",
     "\tcode\ntable\tDB 1,2\n\tDW 3\n\tdw 4\n\n"},
    {"DataPsectLabels", "psect udata_acs\ncounter:\n  DS 1\nflag: ds 2\npsect code\nwork:\n",
     "\tudata\ncounter\tres 0\n\tres 1\nflag\tres 2\n\tcode\nwork\n"},
    {"PsectUdataAcsInColumnOne", "psect udata_acs\n", "\tudata\n"},
    {"PsectFlagsDecideTheSpace",
     "psect a,class=CODE,reloc=2\npsect b,class=COMRAM,space=1\npsect c,space=0\n"
     "psect d,global,class=BANK0\n",
     "\tcode\n\tudata\n\tcode\n\tudata\n"},
    {"AbsolutePsectAndOrg", "psect vectors,abs,ovrld,class=CODE\n  org 8h\n  goto isr\n",
     "\tcode 0x0\n\torg 8h\n\tgoto isr\n"},
    {"ConventionalVectorPsects",
     "psect resetVec,class=CODE,reloc=2\npsect intVecHi,class=CODE\npsect intVecLo,class=CODE\n",
     "\tcode 0x0\n\tcode 0x8\n\tcode 0x18\n"},
    {"OrgInAPlacedPsectCountsFromItsStart", "psect intVecLo,class=CODE\n  org 2\n",
     "\tcode 0x18\n\torg 0x18+(2)\n"},
    {"OrgInARelocatablePsect", "psect code\n  org 4\n", "\tcode\n\tcode\n"},
    {"PsectFlagsOnlyAtTheFirstUse", "psect resetVec,abs\npsect resetVec\n",
     "\tcode 0x0\n\tcode 0x0\n"},
    {"RepeatBlocksEndWithEndr",
     "m macro a\n  irpc c,xy\n    call a&c\n  endm\n  endm\n  rept 2\n  nop\n  endm\n",
     "m\tmacro a\n\tirpc c,xy\n\tcall a&c\n\tendr\n\tendm\n\trept 2\n\tnop\n\tendr\n"},
    {"AssemblerHeaderLeftOut", "#include <xc.inc>\n#include \"defs.inc\"\n",
     "\n\t#include \"defs.inc\"\n"},
    {"IncludeNamedByAMacro",
     "#define HDR \"defs.inc\"\n#define XC <xc.inc>\n#include HDR\n#include XC\n",
     "\n\n\t#include \"defs.inc\"\n\n"},
    {"DirectivesTheEngineNeedsNot", "  SIGNAT work,89\n  FNSIZE work,2,0\n  ELSIF 1\n",
     "\n\n\telif 1\n"},
    {"BuiltInFunctions", "  movlw low(table)\n  movwf BANKMASK(x)\n",
     "\tmovlw ((table)&0xFF)\n\tmovwf ((x)&0xFF)\n"},
    {"EndWithItsLabel", "  END resetVec\n", "\tEND resetVec\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, PicAsLinesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

/// What a state holds beyond a fresh one, in a form that compares: macros, psects, the
/// processor's family.
std::string Summary(const PicAsState& state) {
  const PicAsState fresh = StartPicAsState({});
  std::map<std::string, std::string> items;
  for (const auto& [name, macro] : state.defines) {
    if (auto known = fresh.defines.find(name);
        known != fresh.defines.end() && known->second.body == macro.body) {
      continue;
    }
    items["#" + name] =
        (macro.function_like ? "(" + std::to_string(macro.params.size()) + ")" : "") + macro.body;
  }
  for (const auto& [name, psect] : state.psects) {
    items["psect " + name] = std::string(psect.code ? "code " : "data ") +
                             (psect.base ? std::to_string(*psect.base) : "-");
  }
  std::string result = std::to_string(static_cast<int>(state.family));
  for (const auto& [key, value] : items) result += "\n" + key + " " + value;
  return result;
}

class ReadDefinitionsTest : public testing::TestWithParam<Case> {};

// An include read for its definitions leaves the state as reading each of its lines does.
TEST_P(ReadDefinitionsTest, LeavesTheStateAsReadingEveryLine) {
  PicAsState read = StartPicAsState({});
  PicAsLines lines(GetParam().source, read);
  for (std::string_view line; lines.Next(line);) {
  }
  PicAsState skimmed = StartPicAsState({});
  PicAsLines(GetParam().source, skimmed).ReadDefinitions();
  EXPECT_EQ(Summary(skimmed), Summary(read));
  EXPECT_EQ(Summary(skimmed), GetParam().engine);
}

const Case kDefinitionCases[] = {
    {"DefineAndUndef", "#define A 1\n#define F(x) x+1\n#define B 2\n#undef B\n",
     "0\n#A 1\n#F (1)x+1"},
    {"PsectAndProcessorThroughMacros",
     "#define SECTION psect vars,class=BANK0\n#define JOIN(a,b) a##b\n  SECTION\n"
     "  JOIN(ps,ect) boot,class=CODE\n#if 0\n  psect never\n#endif\n"
     "/* psect commented */\n  processor 16F877A\n  psect isrVec\n",
     "3\n#BANKMASK (1)((x_)&0x7F)\n#JOIN (2)a##b\n#SECTION psect vars,class=BANK0\n"
     "#bankmask (1)((x_)&0x7F)\npsect boot code -\npsect isrVec code 4\npsect vars data -"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ReadDefinitionsTest, testing::ValuesIn(kDefinitionCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(PicAsStateTest, SettingsDefineSymbolsAndPlacePsects) {
  Settings settings;
  settings.defines = {"FAST", "LEVEL=3"};
  settings.psects = {"boot=0x200", "resetVec=8h", "bad"};
  settings.sProcessor = "16f877a";
  PicAsState state = StartPicAsState(settings);
  EXPECT_EQ(EngineLines("#if defined(FAST) && LEVEL == 3\n  call fast\n#endif\n"
                        "psect boot,class=CODE\npsect resetVec,class=CODE\npsect isrVec\n"
                        "  movwf BANKMASK(x)\n",
                        state),
            "\n\tcall fast\n\n\tcode 0x200\n\tcode 0x8\n\tcode 0x4\n\tmovwf ((x)&0x7F)\n");
}

TEST(PicAsStateTest, ReadsPlacementsAsTheLinkerDoes) {
  EXPECT_EQ(ParsePlacement("resetVec=0h"), (std::pair<std::string, int64_t>{"resetVec", 0}));
  EXPECT_EQ(ParsePlacement("ivt=0x08/0x100"), (std::pair<std::string, int64_t>{"ivt", 8}));
  EXPECT_EQ(ParsePlacement("text=512"), (std::pair<std::string, int64_t>{"text", 512}));
  EXPECT_FALSE(ParsePlacement("noaddress"));
  EXPECT_FALSE(ParsePlacement("=5"));
  EXPECT_FALSE(ParsePlacement("code=CODE"));
}

TEST(PicAsLinesTest, ALineEndAtTheEndOfAJoinedFileGivesNoExtraLine) {
  EXPECT_EQ(EngineLines("  nop \\\n"), "\tnop\n");
}

}  // namespace
}  // namespace plindo
