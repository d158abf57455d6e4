#pragma once
// Knowing when a form's author saves a source: inotify on the sources'
// folders, so nothing is polled and a save by rename (as many editors
// save) is seen as well as a write in place.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dvk {

class SourceWatcher {
 public:
  SourceWatcher() = default;
  SourceWatcher(const SourceWatcher&) = delete;
  SourceWatcher& operator=(const SourceWatcher&) = delete;
  ~SourceWatcher();

  // Watches the folders of the files for any of them written or moved in.
  // "" or the reason it cannot.
  std::string Watch(const std::vector<std::string>& files);

  // Whether one of the files was saved since the last call (every change
  // waiting is taken at once, so one save counts once); with `wait` it
  // returns only once one was.
  bool Changed(bool wait);

 private:
  int fd_ = -1;
  std::map<int, std::set<std::string>> names_;  // watch -> the names watched in its folder
};

}  // namespace dvk
