// Font names of the handsets' desktop platform have no font on Linux; they
// are mapped to an installed font with Japanese glyphs.
#pragma once

void InstallFontSubstitutions();
