// Counts how often a file gets new content, as the kernel reports it: a file
// renamed onto its name, or the file itself closed after a write. Watches the
// folder, so a replacement by rename is seen as well as a write in place;
// reading the file counts nothing.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class FileReplacements {
 public:
  // `path` is the file to watch; its folder must exist.
  explicit FileReplacements(const std::string& path)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
        name_(path.substr(path.rfind('/') + 1)) {
    const std::string folder = path.substr(0, path.rfind('/'));
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~FileReplacements() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileReplacements(const FileReplacements&) = delete;
  FileReplacements& operator=(const FileReplacements&) = delete;

  bool Watching() const { return fd_ >= 0; }

  // Replacements since the watch began; -1 when events were lost.
  int Count() {
    alignas(inotify_event) char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->mask & IN_Q_OVERFLOW) lost_ = true;
        if (e->len > 0 && name_ == e->name) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return lost_ ? -1 : count_;
  }

 private:
  int fd_;
  std::string name_;
  int count_ = 0;
  bool lost_ = false;
};
