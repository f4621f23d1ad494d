// Helpers of the coding libraries' tests: a folder of files of their own,
// and what a library beside the test program exports and needs, as the
// binutils report it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A new folder, removed with everything in it.
struct TempFolder {
  std::string path;
  TempFolder() {
    std::string t = (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + std::string("/codingXXXXXX");
    path = mkdtemp(t.data());
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines a command prints about a library file beside the test program.
inline std::vector<std::string> ToolLines(const std::string& tool, const std::string& libraryFile) {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string folder(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  folder = folder.substr(0, folder.rfind('/'));
  std::vector<std::string> lines;
  FILE* f = popen((tool + " '" + folder + "/" + libraryFile + "'").c_str(), "r");
  if (!f) return lines;
  while (fgets(buf, sizeof buf, f)) {
    std::string line(buf);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  pclose(f);
  return lines;
}

// The defined dynamic symbols, demangled, one a line ("name type value size").
inline std::vector<std::string> DefinedDynamicSymbols(const std::string& libraryFile) {
  return ToolLines("nm -D --defined-only --format=posix -C", libraryFile);
}

// The libraries the file needs at load time.
inline std::vector<std::string> NeededLibraries(const std::string& libraryFile) {
  std::vector<std::string> needed;
  for (const std::string& line : ToolLines("readelf -d", libraryFile)) {
    const std::size_t open = line.find("(NEEDED)");
    if (open == std::string::npos) continue;
    const std::size_t a = line.find('[');
    const std::size_t b = line.find(']');
    if (a != std::string::npos && b != std::string::npos) needed.push_back(line.substr(a + 1, b - a - 1));
  }
  return needed;
}
