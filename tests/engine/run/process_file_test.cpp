/*
 * Runs ProcessFile on small files in a temporary folder and checks what each outcome leaves
 * behind: the RunResult, the host's status lines and busy flag, the clipboard, and the exact set
 * and bytes of the folder's files. A file holding the marker comment "; program hierarchy" with
 * AutoUpdate on gets its block written after a numbered backup; otherwise a successful run copies
 * the hierarchy to the clipboard. Failures carry the file path and, for source errors, the line
 * number.
 */
#include "engine/run/process_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/common/include_files.h"
#include "engine/common/text.h"
#include "tests/support/analysis_fixture.h"
#include "tests/support/text_lines.h"

namespace plindo {
namespace {

TEST(ProcessFileTest, ASourceWithoutTheMainLabelEndsWithMainNotFound) {
  // The file holds the marker but no mainline label; the run stops with the status shown last,
  // clears the busy flag, and neither copies anything nor writes a backup.
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", "; program hierarchy\nstart return\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kMainNotFound);
  EXPECT_EQ(fixture.host.statuses.front(), "  main.asm: Processing...");
  EXPECT_EQ(fixture.host.statuses.back(), "  main.asm: Terminated, Main not found!");
  EXPECT_FALSE(fixture.host.busy);
  EXPECT_EQ(fixture.clipboard.times_set, 0);
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
}

TEST(ProcessFileTest, AMissingChosenFileFailsWithItsPath) {
  AnalysisFixture fixture;
  // The chosen file was never written, so it cannot be opened; its full path appears both as the
  // failure's file and inside its reason.
  RunResult result = fixture.Run("gone.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_EQ(result.failure.file, fixture.folder / "gone.asm");
  EXPECT_NE(result.failure.reason.find(fixture.folder / "gone.asm"), std::string::npos)
      << result.failure.reason;
  EXPECT_FALSE(fixture.host.busy);
}

TEST(ProcessFileTest, AFolderEndingInASeparatorStillGetsOneInserted) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", "; program hierarchy\nmainline return\n");
  // ProcessFile is called directly with a folder that already ends in a separator; the backup path
  // shows a second separator, so the folder and the name are joined without looking at the
  // folder's end.
  RunResult result = ProcessFile(fixture.ctx, fixture.clipboard,
                                 fixture.folder.Path() + kPathSeparator, "main.asm");
  EXPECT_EQ(result.backup, fixture.folder.Path() + kPathSeparator + kPathSeparator + "main.000");
}

TEST(ProcessFileTest, IncorrectMacroEndsTheRunNamingFileAndLineAndWritesNothing) {
  AnalysisFixture fixture;
  const std::string source =
      "; program hierarchy\n;;;\na macro\n call x\nb macro\n endm\n"
      "mainline call a\n";
  fixture.folder.Write("main.asm", source);
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_EQ(result.failure.reason, (fixture.folder / "main.asm") + ":5: Incorrect Macro");
  EXPECT_EQ(result.failure.file, fixture.folder / "main.asm");
  EXPECT_EQ(result.failure.line, 5);
  EXPECT_EQ(fixture.clipboard.times_set, 0);
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
  EXPECT_EQ(fixture.folder.Read("main.asm"), source);
}

TEST(ProcessFileTest, AnIndexNoPassShouldProduceEndsTheRunWithItsMessage) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", " endm\n macro\n call x\n endm\nmainline call y\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_EQ(result.failure.reason, (fixture.folder / "main.asm") + ":3: Subscript out of range");
  EXPECT_EQ(result.failure.line, 3);
  EXPECT_FALSE(fixture.host.busy);
}

TEST(ProcessFileTest, RecursiveMacrosStillGiveAHierarchy) {
  AnalysisFixture fixture;
  fixture.settings.auto_update = false;
  // A expands to B and B to A; the expected tree still lists a and b once each under mainline.
  fixture.folder.Write("main.asm",
                       "A macro\n call a\n B\n endm\nB macro\n call b\n A\n endm\n"
                       "mainline A\n bra mainline\na return\nb return\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kTextOut);
  EXPECT_EQ(fixture.clipboard.text, WithTextLineEnds("; mainline\n;   a\n;   b\n"));
}

TEST(ProcessFileTest, ASecondRunStartsFromAFreshState) {
  AnalysisFixture fixture;
  fixture.settings.auto_update = false;
  fixture.folder.Write("main.asm", "m macro\n endm\nmainline call x\n");
  fixture.Run("main.asm");
  // The first run leaves a defined macro behind; the second file has no macro and no mainline, and
  // its empty hierarchy shows that nothing carried over.
  fixture.folder.Write("main.asm", "start return\n");
  RunResult second = fixture.Run("main.asm");
  EXPECT_EQ(second.outcome, RunOutcome::kMainNotFound);
  EXPECT_TRUE(second.hierarchy.entries.empty());
}

// An include that shares the chosen file's bare name and holds the marker is not the chosen
// file: the chosen file, without a marker, gets nothing written and no backup.
TEST(ProcessFileTest, AnIncludeNamedLikeTheChosenFileDoesNotTakeItsPlace) {
  AnalysisFixture fixture;
  const std::string source = " include sub/main.asm\nmainline call a\n bra mainline\n";
  fixture.folder.Write("main.asm", source);
  fixture.folder.Write("sub/main.asm", "; program hierarchy\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kTextOut);
  EXPECT_EQ(fixture.clipboard.text, WithTextLineEnds("; mainline\n;   a\n"));
  EXPECT_EQ(fixture.folder.Read("main.asm"), source);
  // Only the three names written before the run remain, so there is no backup beside main.asm or
  // in sub.
  EXPECT_EQ(fixture.folder.Names(), (std::vector<std::string>{"main.asm", "sub", "sub/main.asm"}));
}

// A run that does not update the chosen file writes nothing: CR CR LF files are read as they
// are (an empty line after each), the chosen file and its includes alike.
TEST(ProcessFileTest, ARunThatPrintsRewritesNoFile) {
  // Each line ends in CR CR LF, and both settings are tried on fresh fixtures; the expected tree
  // shows a, found in defs.inc.
  const std::string main = " include defs.inc\r\r\nmainline call a\r\r\n bra mainline\r\r\n";
  const std::string defs = "a return\r\r\n";
  for (bool update : {false, true}) {
    AnalysisFixture fixture;
    fixture.settings.auto_update = update;  // no marker: nothing to update either way
    fixture.folder.Write("main.asm", main);
    fixture.folder.Write("defs.inc", defs);
    EXPECT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kTextOut);
    EXPECT_EQ(fixture.clipboard.text, WithTextLineEnds("; mainline\n;   a\n"));
    // Both files must keep their CR CR LF bytes, and no backup or temporary file may appear.
    EXPECT_EQ(fixture.folder.Read("main.asm"), main);
    EXPECT_EQ(fixture.folder.Read("defs.inc"), defs);
    EXPECT_EQ(fixture.folder.Names(), (std::vector<std::string>{"defs.inc", "main.asm"}));
  }
}

// An update repairs the chosen file first (its own backup), then writes the block; the
// include it reads is left as it is.
TEST(ProcessFileTest, AnUpdateRepairsOnlyTheChosenFile) {
  AnalysisFixture fixture;
  const std::string main = "; program hierarchy\r\r\n include defs.inc\r\r\nmainline return\r\r\n";
  fixture.folder.Write("main.asm", main);
  fixture.folder.Write("defs.inc", "x equ 1\r\r\n");
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kUpdated);
  // main.000 keeps the original bytes, main.001 the repaired file with each CR CR LF turned into
  // CR LF, and main.asm the repaired text with the block of ;, ; mainline and ; inserted after the
  // marker.
  EXPECT_EQ(result.backup, fixture.folder / "main.000");
  EXPECT_EQ(fixture.folder.Read("main.000"), main);
  EXPECT_EQ(fixture.folder.Read("main.001"),
            "; program hierarchy\r\n include defs.inc\r\nmainline return\r\n");
  EXPECT_EQ(
      fixture.folder.Read("main.asm"),
      "; program hierarchy\r\n;\r\n; mainline\r\n;\r\n include defs.inc\r\nmainline return\r\n");
  EXPECT_EQ(fixture.folder.Read("defs.inc"), "x equ 1\r\r\n");
}

TEST(ProcessFileTest, AByteOrderMarkDoesNotHideTheFirstLabel) {
  AnalysisFixture fixture;
  fixture.settings.auto_update = false;
  // The three bytes before mainline are the UTF-8 byte order mark; the label after them must still
  // start the tree.
  fixture.folder.Write("main.asm", "\xEF\xBB\xBFmainline call a\n bra mainline\n");
  EXPECT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kTextOut);
  EXPECT_EQ(fixture.clipboard.text, WithTextLineEnds("; mainline\n;   a\n"));
}

TEST(ProcessFileTest, AReadOnlyChosenFileIsNotReplaced) {
  AnalysisFixture fixture;
  const std::string source = "; program hierarchy\r\r\nmainline return\r\r\n";
  const std::string path = fixture.folder.Write("main.asm", source);
  // Only the owner may read the file; the failure calls it read-only and the folder gains no
  // backup.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  RunResult result = fixture.Run("main.asm");
  EXPECT_EQ(result.outcome, RunOutcome::kFailed);
  EXPECT_NE(result.failure.reason.find("read-only"), std::string::npos) << result.failure.reason;
  EXPECT_EQ(fixture.folder.Read("main.asm"), source);
  EXPECT_EQ(fixture.folder.Names(), std::vector<std::string>{"main.asm"});
}

// The names earlier versions and killed runs left never stand in the way.
TEST(ProcessFileTest, LeftoverTemporaryFilesNeverBlockAnUpdate) {
  AnalysisFixture fixture;
  fixture.folder.Write("main.asm", "; program hierarchy\nmainline return\n");
  // One name without a number and 99 numbered ones, 100 in all, each already holding text.
  std::vector<std::string> leftovers = {"main.asm.plindo-new"};
  for (int i = 1; i < 100; ++i) leftovers.push_back("main.asm.plindo-new" + std::to_string(i));
  for (const std::string& name : leftovers) fixture.folder.Write(name, "old run");
  EXPECT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kUpdated);
  for (const std::string& name : leftovers) EXPECT_EQ(fixture.folder.Read(name), "old run");
  // The leftovers keep their text, and the folder gains exactly one name besides main.asm and
  // them.
  EXPECT_EQ(fixture.folder.Names().size(), leftovers.size() + 2);
}

// Each folder is listed once a run, however many includes are looked for there.
TEST(ProcessFileTest, MissingIncludesListEachFolderOnce) {
  if (!kCaseSensitiveFileNames) {
    GTEST_SKIP() << "file names here do not tell letter case apart, so no folder is listed";
  }
  AnalysisFixture fixture;
  TempFolder standard;
  // An empty standard folder, given with its separator, is one more place to look for each
  // include.
  fixture.settings.standard_include_folder = standard.Path() + kPathSeparator;
  std::string source;
  // 200 includes that exist nowhere, all looked for in the same folders.
  for (int i = 0; i < 200; ++i) source += " include missing" + std::to_string(i) + ".inc\n";
  fixture.folder.Write("main.asm", source + "mainline return\n");
  fixture.settings.auto_update = false;
  EXPECT_EQ(fixture.Run("main.asm").outcome, RunOutcome::kTextOut);
  std::map<std::string, int> listings;
  // List calls are counted per path from the file system's record; at least one folder must be
  // listed, and each exactly once.
  for (const FailingFileSystem::Call& call : fixture.files.Calls()) {
    if (call.operation == FailingFileSystem::Operation::kList) ++listings[call.path];
  }
  EXPECT_FALSE(listings.empty());
  for (const auto& [folder, times] : listings) EXPECT_EQ(times, 1) << folder;
}

// An include found nowhere leaves the run going and is told with the file and line.
TEST(ProcessFileTest, AMissingIncludeIsWarnedAndTheRunGoesOn) {
  for (bool flow : {false, true}) {
    AnalysisFixture fixture;
    fixture.settings.auto_update = false;
    fixture.settings.flow_analysis = flow;
    fixture.folder.Write("main.asm",
                         "mainline call a\n#include<gone.inc>\n bra mainline\n"
                         "#INCLUDE\"sub.inc\"\n");
    fixture.folder.Write("sub.inc", "a return\n");
    const RunResult result = fixture.Run("main.asm");
    ASSERT_EQ(result.outcome, RunOutcome::kTextOut) << flow;
    EXPECT_TRUE(fixture.clipboard.text.starts_with(WithTextLineEnds("; mainline\n;   a\n")))
        << flow << fixture.clipboard.text;
    ASSERT_FALSE(result.warnings.empty());
    const Warning& warning = result.warnings.front();
    EXPECT_EQ(warning.file, fixture.folder / "main.asm");
    EXPECT_EQ(warning.line, 2);
    EXPECT_EQ(warning.message, "include <gone.inc> was found nowhere; skipped");
  }
}

}  // namespace
}  // namespace plindo
