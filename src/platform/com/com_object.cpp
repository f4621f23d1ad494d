/*
 * Creates objects from shared libraries chosen by a program identifier, and passes calls by name
 * on to them. CreateObject turns the identifier into a file name, joins it to the module folder,
 * loads the library and calls the creation function it exports. The folder is the one given to
 * SetModuleFolder or, while that is empty, the running executable's own; a mutex guards the
 * setting.
 */
#include "com_object.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace com {

Object::~Object() = default;

Var Object::Invoke(std::string_view name, std::initializer_list<Variant*> args) {
  return Dispatch(name, std::span<Variant* const>(args.begin(), args.size()));
}

// Folds only ASCII A to Z, so the result does not depend on the locale; other bytes must match
// exactly.
bool SameName(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

namespace {

std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  // readlink adds no terminating zero and cuts a long path silently, so a completely filled buffer
  // counts as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

void SetModuleFolder(std::string folder) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  FolderOverride() = std::move(folder);
}

std::string ModuleFolder() {
  {
    std::lock_guard<std::mutex> lock(FolderMutex());
    if (!FolderOverride().empty()) return FolderOverride();
  }
  return ProgramFolder();
}

// "Abc.Def1" gives "libabc_def1.so". An empty result means the identifier was refused, and
// CreateObject then raises kClassNotRegistered.
std::string ModuleFileName(std::string_view progId) {
  if (progId.empty() || progId.size() > 128) return {};
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (!isLetter(progId.front()) || progId.back() == '.') return {};
  std::string name = "lib";
  char previous = 0;
  for (char c : progId) {
    if (c == '.') {
      if (previous == '.') return {};
      name += '_';
    } else if (isLetter(c)) {
      name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (isDigit(c) || c == '_') {
      name += c;
    } else {
      return {};
    }
    previous = c;
  }
  return name + ".so";
}

std::unique_ptr<Object> CreateObject(std::string_view progId) {
  const std::string file = ModuleFileName(progId);
  const std::string folder = ModuleFolder();
  // Only a module under an absolute folder is ever loaded; an identifier
  // cannot name a path.
  if (file.empty() || folder.empty() || folder.front() != '/') Raise(kClassNotRegistered);
  const std::string path = folder.back() == '/' ? folder + file : folder + "/" + file;

  // RTLD_NOW makes an unresolved symbol fail here instead of during a later call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) Raise(kClassNotRegistered);
  auto* create = reinterpret_cast<CreateFunction*>(dlsym(module, kCreateSymbol));
  if (!create) {
    dlclose(module);
    Raise(kClassNotRegistered);
  }
  // The module is never closed: objects made by it may outlive any holder.
  Object* object = nullptr;
  const Code c = create(std::string(progId).c_str(), &object);
  if (c != kOk || !object) {
    // A module may report failure and still hand back an object, which is deleted here; success
    // without an object becomes kFail.
    delete object;
    Raise(c != kOk ? c : kFail);
  }
  return std::unique_ptr<Object>(object);
}

}  // namespace com
