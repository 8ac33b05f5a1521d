#pragma once

#include <cstdint>
#include <string>

#include "engine/clist.h"
#include "engine/sub_call_lists.h"
#include "engine/token_list.h"
#include "engine/working_list.h"

namespace plindo {

/// Everything one run finds, shared by the passes; reset at the start of every run.
struct AnalysisState {
  TokenList lstLine;      // tokens of the line tokenized last
  WorkingList lstFiles;   // source files of the run: the chosen file, then the includes
  WorkingList lstPH;      // hierarchy entries; the tag is the level
  WorkingList lstMacros;  // macro names in definition order
  WorkingList lstSubs;    // every accepted label in the order met

  CLists MacroCalls;      // per macro: the call list entries of its body
  CLists MacroParams;     // per macro: its parameter names
  SubCallLists SubCalls;  // per label: the names called from it to the end of its subroutine
  CList LocalTargets;     // jump and branch targets of the open subroutine

  bool bInMain = false;
  bool bInInt = false;
  bool bPHFound = false;
  bool bIntFound = false;
  bool bIntHighFound = false;

  // Settings; they survive the reset.
  std::string sMainLabel = "mainline";
  std::string sIntLabel = "intservice";
  std::string sIntLowLabel = "lopriisr";
  std::string sIntHighLabel = "hipriisr";
  std::string sMplabPath;

  int32_t iMainSub = -1;
  int32_t iIntSub = -1;
  int32_t iIntHighSub = -1;

  /// Clears every result of the last run; lstLine and the settings stay.
  void Reset();
};

}  // namespace plindo
