#pragma once

#include "engine/index/cross_reference.h"
#include "platform/file_system.h"

namespace plindo {

/// Turns the byte columns and lengths of the index into UTF-16 code units, the editor's
/// default unit, on the lines that hold bytes outside ASCII (the others count the same).
void CountColumnsInUtf16(FileSystem& files, CrossReference& index);

}  // namespace plindo
