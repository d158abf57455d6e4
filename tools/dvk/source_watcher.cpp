/*
 * Tells when one of a set of files is written or replaced, using inotify on their folders. Watch
 * registers the folders and file names; Changed matches queued events against those names by watch
 * descriptor.
 */
#include "tools/dvk/source_watcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dvk {

SourceWatcher::~SourceWatcher() {
  if (fd_ >= 0) close(fd_);
}

std::string SourceWatcher::Watch(const std::vector<std::string>& files) {
  if (fd_ < 0) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return std::string("cannot watch the sources: ") + std::strerror(errno);
  for (const std::string& file : files) {
    const std::filesystem::path path(file);
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    // Watching the folder also catches a file replaced by a rename. Files in one folder get the
    // same descriptor and so share one name set.
    const int watch = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    if (watch < 0) return folder + ": cannot watch: " + std::strerror(errno);
    names_[watch].insert(path.filename().string());
  }
  return "";
}

bool SourceWatcher::Changed(bool wait) {
  if (fd_ < 0) return false;
  bool changed = false;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) {
      // Reading goes on until the queue is empty, so a burst of saves gives one true. With wait,
      // events for other files lead back to poll.
      if (changed || !wait || (got < 0 && errno != EAGAIN && errno != EINTR)) return changed;
      pollfd ready{fd_, POLLIN, 0};
      poll(&ready, 1, -1);
      continue;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      auto names = names_.find(event->wd);
      if (event->len > 0 && names != names_.end() && names->second.contains(event->name)) changed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace dvk
