#include "varnel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include "codepage.h"

using namespace coding_status;

namespace {

// Sizes are computed in 64 bits: a block must fit its 32-bit size and a count
// must fit the signed 32-bit result.
constexpr std::uint64_t kMaxBlock = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

void ZeroBytes(unsigned char* p, std::uint64_t n) {
  if (n) std::memset(p, 0, static_cast<std::size_t>(n));
}

std::uint64_t CopyBytes(unsigned char* dst, const void* src, std::uint64_t n) {
  if (n) std::memcpy(dst, src, static_cast<std::size_t>(n));
  return n;
}

// A working copy of v converted to the type vt; failures are thrown.
com::Var WorkingCopy(const com::Variant& v, com::VarType vt) {
  com::Var work;
  com::Code c = com::Copy(work, v);
  if (c == com::kOk && work.vt != vt) c = com::ChangeType(work, work, vt);
  if (c != com::kOk) com::Raise(c);
  return work;
}

}  // namespace

CVarnel& CVarnel::operator=(const CVarnel&) { return *this; }

CVarnel::CVarnel() = default;

CVarnel::~CVarnel() = default;

// ---- variant conversions ----

std::int32_t CVarnel::SVariant2Byte(com::Variant v, unsigned char** slot) {
  const com::Var work = WorkingCopy(v, com::kByteArray);
  const std::uint32_t count = work.array ? work.array->count : 0;
  const void* data = work.array ? work.array->data : nullptr;
  if (count > kMaxCount) {
    Sfree(slot);
    return kNoMemory;
  }
  const std::int32_t r = SmemCpy(slot, count, static_cast<const unsigned char*>(data));
  if (r != kOk) return r;
  return static_cast<std::int32_t>(count);
}

std::int32_t CVarnel::SByte2Variant(const unsigned char* src, std::uint32_t len,
                                    com::Variant* out) {
  if (len > kMaxCount) return kNoMemory;
  com::SafeArray* array = com::CreateVector(com::kUI1, 0, len);
  if (!array) return kArrayFailed;
  CopyBytes(static_cast<unsigned char*>(array->data), src, len);
  out->vt = com::kByteArray;
  out->array = array;
  return static_cast<std::int32_t>(len);
}

std::int32_t CVarnel::SChar2Variant(const char* str, com::Variant* out) {
  char16_t* s = nullptr;
  if (str) {
    const std::u16string wide = com::Guard([&] { return cp932::Decode(str); });
    if (wide.size() > kMaxBlock) com::Raise(com::kOutOfMemory);
    s = com::AllocString(wide.data(), static_cast<std::uint32_t>(wide.size()));
    if (!s) com::Raise(com::kOutOfMemory);
  }
  out->vt = com::kString;
  out->str = s;
  return kOk;
}

std::int32_t CVarnel::SVariant2char(com::Variant v, unsigned char** slot) {
  const com::Var work = WorkingCopy(v, com::kString);
  const std::u16string_view wide(work.str ? work.str : u"", com::StringLength(work.str));
  const std::string bytes = com::Guard([&] { return cp932::Encode(wide); });
  // The text ends at its first zero byte.
  const std::size_t n = std::min(bytes.find('\0'), bytes.size());
  if (n > kMaxCount) return kNoMemory;
  const std::int32_t r = SmemCpyChar(slot, static_cast<std::uint32_t>(n),
                                     reinterpret_cast<const unsigned char*>(bytes.data()));
  if (r != kOk) return r;
  return static_cast<std::int32_t>(n);
}

// ---- buffer slots ----

std::int32_t CVarnel::SmemStrCpy(unsigned char** slot, const char* str) {
  const std::size_t n = str ? std::strlen(str) : 0;
  if (n > kMaxBlock) {
    Sfree(slot);
    return kNoMemory;
  }
  return SmemCpyChar(slot, static_cast<std::uint32_t>(n),
                     reinterpret_cast<const unsigned char*>(str));
}

std::int32_t CVarnel::SmemCpyChar(unsigned char** slot, std::uint32_t len,
                                  const unsigned char* src) {
  const std::int32_t r = SmallocChar(slot, len);
  if (r != kOk) return r;
  CopyBytes(*slot, src, len);
  return kOk;
}

std::int32_t CVarnel::SmemCpy(unsigned char** slot, std::uint32_t len, const unsigned char* src) {
  if (len == 0) {
    Sfree(slot);
    return kEmptyCopy;
  }
  const std::int32_t r = Smalloc(slot, len);
  if (r != kOk) return r;
  CopyBytes(*slot, src, len);
  return kOk;
}

std::int32_t CVarnel::SmallocChar(unsigned char** slot, std::uint32_t size) {
  const std::uint64_t total = std::uint64_t{size} + 1;
  if (total > kMaxBlock) {
    Sfree(slot);
    return kNoMemory;
  }
  return Smalloc(slot, static_cast<std::uint32_t>(total));
}

std::int32_t CVarnel::Smalloc(unsigned char** slot, std::uint32_t size) {
  Sfree(slot);
  if (size == 0) return kOk;
  void* block = std::calloc(size, 1);
  if (!block) return kNoMemory;
  *slot = static_cast<unsigned char*>(block);
  return kOk;
}

std::int32_t CVarnel::Srealloc(unsigned char** slot, std::uint32_t oldSize,
                               std::uint32_t addSize) {
  // An empty slot holds no bytes to keep, whatever oldSize claims: growing
  // it would hand back bytes nobody wrote.
  if (oldSize == 0 || addSize == 0 || *slot == nullptr) return kZeroSize;
  const std::uint64_t total = std::uint64_t{oldSize} + addSize;
  if (total > kMaxBlock) return kNoMemory;
  void* block = std::realloc(*slot, static_cast<std::size_t>(total));
  if (!block) return kNoMemory;  // the old block is still the slot's
  *slot = static_cast<unsigned char*>(block);
  ZeroBytes(*slot + oldSize, addSize);
  return kOk;
}

std::int32_t CVarnel::SmemAdd(unsigned char** slot, std::uint32_t pos, const unsigned char* src,
                              std::uint32_t len) {
  if (pos == 0 || len == 0 || *slot == nullptr) return kZeroSize;
  const std::uint64_t size = std::uint64_t{pos} + len;
  if (size > kMaxCount) return kNoMemory;
  const std::int32_t r = Srealloc(slot, pos, len);
  if (r != kOk) return r;
  CopyBytes(*slot + pos, src, len);
  return static_cast<std::int32_t>(size);
}

std::int32_t CVarnel::SmemAddChar(unsigned char** slot, std::uint32_t pos, const char* str,
                                  std::uint32_t len) {
  // An empty slot has no last byte to look at.
  if (pos == 0 || len == 0 || *slot == nullptr) return kZeroSize;
  // The result is at least pos + len - 2; refuse what cannot fit before
  // reading either last byte.
  if (std::uint64_t{pos} + len - 2 > kMaxCount) return kNoMemory;
  const bool blockTerminated = (*slot)[pos - 1] == 0;
  const int zeros = (blockTerminated ? 1 : 0) + (str[len - 1] == 0 ? 1 : 0);
  const std::int64_t e = 1 - zeros;  // +1, 0 or -1: the growth correction
  const std::int64_t add = std::int64_t{len} + e;
  const std::int64_t length = std::int64_t{pos} + e + len - 1;
  if (add == 0) return kZeroSize;  // a lone terminator added to a terminated text
  if (static_cast<std::uint64_t>(pos) + static_cast<std::uint64_t>(add) > kMaxBlock ||
      static_cast<std::uint64_t>(length) > kMaxCount) {
    return kNoMemory;
  }
  const std::int32_t r = Srealloc(slot, pos, static_cast<std::uint32_t>(add));
  if (r != kOk) return r;
  CopyBytes(*slot + (blockTerminated ? pos - 1 : pos), str, len);
  return static_cast<std::int32_t>(length);
}

void CVarnel::Sfree(unsigned char** slot) {
  if (*slot) {
    std::free(*slot);
    *slot = nullptr;
  }
}

// ---- files ----

std::int32_t CVarnel::SFileRead(const char* path, unsigned char** slot) {
  // Without O_NONBLOCK a FIFO would block here; it is refused below as every
  // file that is not a regular one is (a folder opens for reading on Linux).
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return kOpenFailed;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    close(fd);
    return kOpenFailed;
  }
  // A regular file reads as usual from here on.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (static_cast<std::uint64_t>(st.st_size) > kMaxCount) {
    close(fd);
    Sfree(slot);
    return kNoMemory;
  }
  const auto size = static_cast<std::uint32_t>(st.st_size);
  const std::int32_t r = Smalloc(slot, size);
  if (r != kOk) {
    close(fd);
    return r;
  }
  std::uint32_t got = 0;
  bool failed = false;
  while (got < size) {
    const ssize_t n = read(fd, *slot + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;  // the file became shorter
    got += static_cast<std::uint32_t>(n);
  }
  close(fd);
  if (failed || got == 0) {
    Sfree(slot);
    return kReadFailed;
  }
  return static_cast<std::int32_t>(got);
}

std::int32_t CVarnel::SFileWrite(const unsigned char* data, std::uint32_t len, const char* path) {
  // A new file only: an existing file, folder or link under path (a dangling
  // link included) is neither followed nor replaced.
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return kCreateFailed;
  std::uint32_t done = 0;
  bool failed = false;
  while (done < len) {
    const ssize_t n = write(fd, data + done, len - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = true;
      break;
    }
    done += static_cast<std::uint32_t>(n);
  }
  struct stat mine;
  const bool known = fstat(fd, &mine) == 0;
  if (close(fd) != 0) failed = true;
  if (failed) {
    // Take the cut file away again, but only while the path is still ours.
    struct stat now;
    if (known && lstat(path, &now) == 0 && now.st_dev == mine.st_dev && now.st_ino == mine.st_ino) {
      unlink(path);
    }
    return kWriteFailed;
  }
  return kOk;
}

// ---- local time ----

std::int32_t CVarnel::SGetTimeStr(unsigned char** slot, std::uint32_t format,
                                  const std::int32_t* time) {
  unsigned char* work = nullptr;
  std::int32_t r = Smalloc(&work, 32);
  if (r != kOk) return r;
  const std::time_t t = time ? static_cast<std::time_t>(*time) : std::time(nullptr);
  const char* pattern = format == 0 ? "%Y/%m/%d %H:%M:%S" : format == 1 ? "%Y/%m/%d" : "%H:%M:%S";
  std::tm local{};
  std::size_t n = 0;
  if (localtime_r(&t, &local)) {
    n = std::strftime(reinterpret_cast<char*>(work), 32, pattern, &local);
  }
  r = SmemCpyChar(slot, static_cast<std::uint32_t>(n), work);
  Sfree(&work);
  if (r != kOk) return r;
  return static_cast<std::int32_t>(n);
}
