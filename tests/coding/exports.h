// The dynamic symbols a library beside the test program defines, demangled.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// Finds the library in the folder of the running program, through /proc/self/exe, and returns one
// string for each line nm prints. readlink adds no terminator, hence the explicit length. The
// result is empty if the command cannot be started.
inline std::vector<std::string> DefinedDynamicSymbols(const std::string& libraryFile) {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string folder(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  folder = folder.substr(0, folder.rfind('/'));
  std::vector<std::string> names;
  const std::string command =
      "nm -D --defined-only --format=posix -C '" + folder + "/" + libraryFile + "'";
  FILE* f = popen(command.c_str(), "r");
  if (!f) return names;
  while (fgets(buf, sizeof buf, f)) {
    std::string line(buf);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    names.push_back(line);
  }
  pclose(f);
  return names;
}
