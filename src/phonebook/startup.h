// The program's start-up: what it keeps of its command line.
#pragma once

#include <QString>

// The whole argument text after the program's own name, the arguments joined
// by one space, with every double quote removed. The toolkit never sees
// these arguments, so one that looks like a toolkit option is kept as text.
// An argument keeps its bytes (PathFromNative): a file name that is not
// valid UTF-8, such as a Shift_JIS name from a memory card, still names its file.
QString CommandLineText(int argc, const char* const* argv);
