// Libraries bound by file name and functions bound by name at their first
// call, the libraries looked up in the program's own folder. A library or a
// function that is missing shows only when it is first called, and never
// ends the program: the caller gets nullptr and decides what that means.
#pragma once

#include <mutex>
#include <string>

// The folder of the running program (from /proc/self/exe), without a
// trailing "/".
std::string ProgramFolder();

class DynamicLibrary {
 public:
  // `fileName` is looked up in `folder` (the program's folder when empty).
  explicit DynamicLibrary(std::string fileName, std::string folder = {});
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The address of the exported function `name`, loading the library on the
  // first call; nullptr when the library or the function is missing.
  void* Symbol(const char* name);
  // Why the last load or lookup failed; empty when it did not.
  std::string Error() const;
  std::string Path() const;

 private:
  std::string fileName_;
  std::string folder_;
  void* handle_ = nullptr;
  bool tried_ = false;
  std::string error_;
  mutable std::mutex mutex_;
};

// One function of a library, bound at its first use.
template <typename Fn>
class DynamicFunction {
 public:
  DynamicFunction(DynamicLibrary& lib, const char* name) : lib_(lib), name_(name) {}
  // The function, or nullptr when it cannot be bound.
  Fn* Get() {
    if (!bound_) {
      fn_ = reinterpret_cast<Fn*>(lib_.Symbol(name_));
      bound_ = fn_ != nullptr;
    }
    return fn_;
  }

 private:
  DynamicLibrary& lib_;
  const char* name_;
  Fn* fn_ = nullptr;
  bool bound_ = false;
};
