#pragma once

#include <string>

namespace plindo {

/// A project file of two sources for the PIC18F452, whose assembler defines FAST.
inline const std::string kProjectFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<configurationDescriptor version=\"65\">\n"
    "  <logicalFolder name=\"root\" displayName=\"root\" projectFiles=\"true\">\n"
    "    <logicalFolder name=\"SourceFiles\" displayName=\"Source Files\" projectFiles=\"true\">\n"
    "      <itemPath>delay.asm</itemPath>\n"
    "      <itemPath>main.asm</itemPath>\n"
    "    </logicalFolder>\n"
    "  </logicalFolder>\n"
    "  <confs>\n"
    "    <conf name=\"default\" type=\"2\">\n"
    "      <toolsSet>\n"
    "        <targetDevice>PIC18F452</targetDevice>\n"
    "        <languageToolchain>MPASMWIN</languageToolchain>\n"
    "      </toolsSet>\n"
    "      <MPASMWIN-AS>\n"
    "        <property key=\"preprocessor.macros\" value=\"FAST\"/>\n"
    "      </MPASMWIN-AS>\n"
    "    </conf>\n"
    "  </confs>\n"
    "</configurationDescriptor>\n";

}  // namespace plindo
