/*
 * Keeps the state of logging in: the users read from a file, the live sessions by token, and the
 * failures by key. Sessions and throttle get the time from their caller and run no timers;
 * outdated entries go when a later call comes across them. No locks are taken, so calls must not
 * overlap.
 */
#include "serve/logins.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>

namespace dvx {
namespace {

// Keys not failed for this long are forgotten once the throttle grows big.
constexpr LoginClock::duration kForgetAfter = std::chrono::minutes(15);
constexpr size_t kKeysBeforeForgetting = 10000;

}  // namespace

std::string RandomToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    // High half first, so each byte gives two digits and 32 bytes give 64.
    token += kDigits[b >> 4];
    token += kDigits[b & 15];
  }
  return token;
}

bool UserDirectory::Refresh(std::string& error) {
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0) {
    error = "--users: cannot read " + path_;
    return false;
  }
  if (read_ && info.st_mtim.tv_sec == modified_.tv_sec && info.st_mtim.tv_nsec == modified_.tv_nsec)
    return true;
  if (!ReadUserFile(path_, users_, error)) return false;
  // This is the time taken before reading. If the file is replaced in between, the next call sees
  // a different time and reads again.
  modified_ = info.st_mtim;
  read_ = true;
  return true;
}

const std::string* UserDirectory::Hash(std::string_view user) const {
  auto it = users_.find(user);
  return it == users_.end() ? nullptr : &it->second;
}

std::string LoginSessions::Start(const std::string& user, LoginClock::time_point now) {
  // Sweeps sessions whose browsers never came back; Use drops only the one it is asked for.
  std::erase_if(sessions_, [&](const auto& s) { return now - s.second.lastUse > idle_; });
  std::string token = RandomToken();
  sessions_[token] = {user, now};
  return token;
}

const std::string* LoginSessions::Use(std::string_view token, LoginClock::time_point now) {
  auto it = sessions_.find(token);
  if (it == sessions_.end()) return nullptr;
  if (now - it->second.lastUse > idle_) {
    sessions_.erase(it);
    return nullptr;
  }
  it->second.lastUse = now;
  return &it->second.user;
}

LoginClock::duration LoginThrottle::Wait(const std::string& key, LoginClock::time_point now) const {
  auto it = failures_.find(key);
  return it == failures_.end() || it->second.until <= now ? LoginClock::duration::zero()
                                                          : it->second.until - now;
}

void LoginThrottle::Failed(const std::string& key, LoginClock::time_point now) {
  if (failures_.size() >= kKeysBeforeForgetting)
    std::erase_if(failures_, [&](const auto& f) { return now - f.second.until > kForgetAfter; });
  Failures& f = failures_[key];
  // The cap keeps the shift below small. Waits run 0.5, 1, 2, 4, 8, 16 seconds, then 30 from the
  // seventh failure on.
  f.count = std::min(f.count + 1, 16);
  f.until = now + std::min<LoginClock::duration>(kFirstDelay * (1 << (f.count - 1)), kLongestDelay);
}

}  // namespace dvx
