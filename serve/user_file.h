#pragma once
// The users a server lets in: a text file of "NAME:HASH" lines, each hash
// an argon2id string from libsodium (salt and cost inside it), so the file
// holds no password and a stolen copy costs a guesser dearly per guess.
#include <map>
#include <string>
#include <string_view>

namespace dvx {

using UserHashes = std::map<std::string, std::string, std::less<>>;

// A name the file can hold: 1 to 64 printable ASCII characters without
// blanks or ':'.
bool ValidUserName(std::string_view name);

// The argon2id hash of `password`, or "" when the machine lacks the memory
// to make one.
std::string HashPassword(std::string_view password);
// Whether `password` is the one `hash` was made from.
bool PasswordMatches(const std::string& hash, std::string_view password);

// Reads the file; false with `error` for one that cannot be read or holds
// a line that is not NAME:HASH.
bool ReadUserFile(const std::string& path, UserHashes& users, std::string& error);
// Writes the file whole through a temporary beside it, readable by its
// owner only, so a server reading it never sees half of it.
bool WriteUserFile(const std::string& path, const UserHashes& users, std::string& error);

}  // namespace dvx
