// The program's start-up: what it keeps of its command line.
#pragma once

#include <QString>

// The whole argument text after the program's own name, the arguments joined
// by one space, with every double quote removed. Called with the process's
// own arguments before the toolkit removes the ones it knows.
QString CommandLineText(int argc, const char* const* argv);
