// The kit's three exports over DecodePng, with the decoder states kept in a
// table under 32-bit handles: a handle the kit does not hold is refused
// instead of being followed.
#include "ruvi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "pngdecode.h"

#define RUVI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_mutex;
std::map<int32_t, std::unique_ptr<ruvi::Dib>> g_states;
int32_t g_lastHandle = 0;

// The whole file, when it is a regular file of at most MaxFileBytes. A FIFO
// or a device would block or never end, so they are refused before reading.
bool ReadRegularFile(const char* path, std::vector<std::uint8_t>& out) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st{};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
            static_cast<std::uint64_t>(st.st_size) <= ruvi::MaxFileBytes;
  if (ok) {
    const int flags = ::fcntl(fd, F_GETFL);
    ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
  }
  if (ok) {
    try {
      out.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  std::size_t done = 0;
  while (ok && done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return ok;
}

}  // namespace

RUVI_EXPORT int32_t mLoadPNG(const char* path, int32_t* handle, uint8_t* info, int32_t* count) {
  if (handle) *handle = 0;
  if (count) *count = 0;
  if (!path || !handle || !info || !count) return 0;

  std::vector<std::uint8_t> bytes;
  if (!ReadRegularFile(path, bytes)) return 0;
  auto dib = std::unique_ptr<ruvi::Dib>(new (std::nothrow) ruvi::Dib);
  if (!dib || !ruvi::DecodePng(bytes.data(), bytes.size(), *dib)) return 0;
  if (dib->pixels.empty() || dib->pixels.size() > static_cast<std::size_t>(INT32_MAX)) return 0;

  std::lock_guard<std::mutex> lock(g_mutex);
  int32_t h = g_lastHandle;
  do {
    h = h == INT32_MAX ? 1 : h + 1;
  } while (g_states.count(h) != 0);
  g_lastHandle = h;
  std::memset(info, 0, RuviInfoSize);
  std::memcpy(info, dib->header, sizeof dib->header);
  *count = static_cast<int32_t>(dib->pixels.size());
  try {
    g_states.emplace(h, std::move(dib));
  } catch (const std::bad_alloc&) {
    *count = 0;
    return 0;
  }
  *handle = h;
  return 1;
}

RUVI_EXPORT int32_t mGetPNGData(int32_t* handle, uint8_t* pixels) {
  if (!handle || !pixels) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = g_states.find(*handle);
  if (it == g_states.end()) return 0;
  std::memcpy(pixels, it->second->pixels.data(), it->second->pixels.size());
  return 1;
}

RUVI_EXPORT int32_t mEndPNG(int32_t* handle) {
  if (!handle) return 0;
  std::unique_ptr<ruvi::Dib> released;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_states.find(*handle);
    if (it == g_states.end()) return 0;
    released = std::move(it->second);
    g_states.erase(it);
  }
  *handle = 0;
  return 1;
}
