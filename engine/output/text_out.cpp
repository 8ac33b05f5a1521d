#include "engine/output/text_out.h"

#include "engine/common/errors.h"
#include "engine/output/hierarchy_text.h"

namespace plindo {

void SendHierarchyText(const Hierarchy& hierarchy, TextSink& clipboard) {
  if (!clipboard.WantsText()) return;
  if (!clipboard.SetText(HierarchyText(hierarchy, kTextLineEnd))) {
    throw PlindoError(0, "Clipboard", "The clipboard did not take the program hierarchy");
  }
}

}  // namespace plindo
