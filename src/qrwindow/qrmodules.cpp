/*
 * Hands out the two library functions the QR window calls and turns a failed binding into a
 * RuntimeError. One Modules object, built on first use, owns both libraries and both functions.
 * The Bound calls pass the matching pair to Bind, and SetQrModuleFolder swaps in a new object.
 */
#include "qrmodules.h"

#include <QString>
#include <memory>

#include "dynlib.h"
#include "runtime_error.h"

namespace {

struct Modules {
  explicit Modules(const std::string& folder)
      : tessaloc(TESSALOC_LIBRARY_FILE, folder),
        savejpg(SAVEJPG_LIBRARY_FILE, folder),
        qrModel2(tessaloc, "QRmodel2"),
        dcSavetoJpeg(savejpg, "DCSavetoJPEG") {}
  // The libraries stay declared before the functions: members are constructed in declaration
  // order, and the functions take them as arguments.
  DynamicLibrary tessaloc;
  DynamicLibrary savejpg;
  DynamicFunction<std::remove_pointer_t<QRmodel2Proc>> qrModel2;
  DynamicFunction<std::remove_pointer_t<DCSavetoJPEGProc>> dcSavetoJpeg;
};

std::unique_ptr<Modules>& Current() {
  static std::unique_ptr<Modules> m = std::make_unique<Modules>(std::string());
  return m;
}

template <typename Fn>
Fn* Bind(DynamicLibrary& lib, DynamicFunction<Fn>& fn, const char* name) {
  if (Fn* f = fn.Get()) return f;
  const QString file = QString::fromStdString(lib.Path());
  // The error text is the only sign here of which step failed, so it is searched for the
  // function's name.
  const QString why = QString::fromStdString(lib.Error());
  // A failed lookup names the function; a failed load only the library.
  if (!why.contains(QString::fromLatin1(name))) {
    throw RuntimeError(ErrFileNotFound, u"File not found: "_qs + file + u" ("_qs + why + u')');
  }
  throw RuntimeError(ErrNoEntryPoint,
                     u"Can't find DLL entry point "_qs + QString::fromLatin1(name) + u" in "_qs + file);
}

}  // namespace

QRmodel2Proc BoundQRmodel2() { return Bind(Current()->tessaloc, Current()->qrModel2, "QRmodel2"); }

DCSavetoJPEGProc BoundDCSavetoJPEG() {
  return Bind(Current()->savejpg, Current()->dcSavetoJpeg, "DCSavetoJPEG");
}

void SetQrModuleFolder(const std::string& folder) { Current() = std::make_unique<Modules>(folder); }
