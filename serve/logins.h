#pragma once
// Who is logged in to a server, and how fast a guesser may try: the state
// behind the login page, on the server's event loop, kept in memory only
// (a restarted server asks everyone to log in again).
#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <string_view>

#include "serve/user_file.h"

namespace dvx {

using LoginClock = std::chrono::steady_clock;

// 256 random bits as 64 hexadecimal digits: session cookies and resume
// tokens.
std::string RandomToken();

// The users file, read again when its modification time changes; each
// login looks, so a user added or removed counts from the next login on.
class UserDirectory {
 public:
  explicit UserDirectory(std::string path) : path_(std::move(path)) {}
  // Reads the file; false with `error` when it cannot be read (then the
  // users read before stay).
  bool Refresh(std::string& error);
  // The user's hash, or nullptr for a user the file does not name.
  const std::string* Hash(std::string_view user) const;

 private:
  std::string path_;
  timespec modified_{};
  bool read_ = false;
  UserHashes users_;
};

// The logged-in sessions by cookie: each ends after `idle` without a
// request, or at logout.
class LoginSessions {
 public:
  explicit LoginSessions(LoginClock::duration idle) : idle_(idle) {}
  // A new session of `user`; its cookie's value.
  std::string Start(const std::string& user, LoginClock::time_point now);
  // The user of the session `token` names, which counts as its use; nullptr
  // for none, or one idle too long (it is dropped).
  const std::string* Use(std::string_view token, LoginClock::time_point now);
  void End(std::string_view token) { sessions_.erase(std::string(token)); }

 private:
  struct Session {
    std::string user;
    LoginClock::time_point lastUse;
  };
  LoginClock::duration idle_;
  std::map<std::string, Session, std::less<>> sessions_;
};

// Failed logins, each key (a user's name, an address) counted on its own:
// after a failure the next try waits, twice as long after each further
// failure, up to a limit; a success forgets the key.
class LoginThrottle {
 public:
  static constexpr LoginClock::duration kFirstDelay = std::chrono::milliseconds(500);
  static constexpr LoginClock::duration kLongestDelay = std::chrono::seconds(30);

  // How long a try for `key` must wait from `now`.
  LoginClock::duration Wait(const std::string& key, LoginClock::time_point now) const;
  void Failed(const std::string& key, LoginClock::time_point now);
  void Succeeded(const std::string& key) { failures_.erase(key); }

 private:
  struct Failures {
    int count = 0;
    LoginClock::time_point until;
  };
  std::map<std::string, Failures> failures_;
};

}  // namespace dvx
