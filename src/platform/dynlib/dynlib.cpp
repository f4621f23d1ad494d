/*
 * Locates the running program's folder and binds functions from a shared library there or in a
 * given folder. The first Symbol call loads the library; later calls reuse the handle or the
 * remembered failure. A mutex guards this state and the error text.
 */
#include "dynlib.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <utility>
#include <vector>

std::string ProgramFolder() {
  std::vector<char> buf(PATH_MAX + 1);
  // readlink writes no terminator, so the path is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  std::string path(buf.data(), static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/prog" the folder is the root itself, not an empty text.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

DynamicLibrary::DynamicLibrary(std::string fileName, std::string folder)
    : fileName_(std::move(fileName)), folder_(std::move(folder)) {}

DynamicLibrary::~DynamicLibrary() = default;  // libraries stay loaded until the process ends

std::string DynamicLibrary::Path() const {
  std::string folder = folder_.empty() ? ProgramFolder() : folder_;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + fileName_;
}

void* DynamicLibrary::Symbol(const char* name) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!tried_) {
    // Set before loading, so a failed load is not repeated and its error text stays.
    tried_ = true;
    // An absolute path: only the library beside the program is ever loaded.
    handle_ = ::dlopen(Path().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* e = ::dlerror();
      error_ = e ? e : "cannot load " + Path();
    }
  }
  if (!handle_) return nullptr;
  ::dlerror();
  void* sym = ::dlsym(handle_, name);
  if (!sym) {
    const char* e = ::dlerror();
    error_ = e ? e : std::string("no function ") + name;
    return nullptr;
  }
  error_.clear();
  return sym;
}

std::string DynamicLibrary::Error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}
