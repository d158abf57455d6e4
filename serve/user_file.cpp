/*
 * Checks passwords against argon2id hashes and keeps those hashes in a NAME:HASH text file.
 * Reading and writing handle the whole map, so changing one user means read, edit, write back. An
 * empty result from HashPassword must not be stored: its line would make the next read fail.
 */
#include "serve/user_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace dvx {
namespace {

bool SodiumReady() {
  // sodium_init returns 1 when already initialised, so only a negative result is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

bool ValidUserName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // Bytes above 127 fail either way: negative where char is signed, past '~' where it is not.
  for (char c : name)
    if (c <= ' ' || c > '~' || c == ':') return false;
  return true;
}

std::string HashPassword(std::string_view password) {
  if (!SodiumReady()) return "";
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return "";
  return hash;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
  return SodiumReady() && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool ReadUserFile(const std::string& path, UserHashes& users, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "--users: cannot read " + path;
    return false;
  }
  UserHashes read;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos || !ValidUserName(line.substr(0, colon)) || colon + 1 == line.size()) {
      error = "--users: " + path + " line " + std::to_string(number) + " is not NAME:HASH";
      return false;
    }
    // A name listed twice keeps its last hash.
    read[line.substr(0, colon)] = line.substr(colon + 1);
  }
  // Reached only when no line was refused, so a failed read leaves the caller's map as it was.
  users = std::move(read);
  return true;
}

bool WriteUserFile(const std::string& path, const UserHashes& users, std::string& error) {
  std::string text;
  for (const auto& [name, hash] : users) text += name + ":" + hash + "\n";
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  for (size_t at = 0; ok && at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    ok = n > 0;
    at += ok ? static_cast<size_t>(n) : 0;
  }
  if (fd >= 0) {
    // The data must reach the disk before the rename; fsync and close run even after a failed
    // write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
  }
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
  }
  return ok;
}

}  // namespace dvx
