// dvk users FILE add NAME / remove NAME: the users file of dvk serve
// --users. The password is read from the terminal without echo, or from
// standard input (its first line) when that is not a terminal.
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "serve/user_file.h"
#include "tools/dvk/command.h"

namespace dvk {
namespace {

struct UsersOptions {
  std::string file;
  std::string name;
};

// One line of standard input, not echoed when it is a terminal.
bool ReadPassword(const std::string& prompt, std::string& password) {
  const bool terminal = ::isatty(STDIN_FILENO) != 0;
  termios saved{};
  if (terminal) {
    std::cerr << prompt << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  const bool read = static_cast<bool>(std::getline(std::cin, password));
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
  }
  return read;
}

// The file's users, none when it does not exist yet.
bool ReadUsers(const std::string& file, dvx::UserHashes& users, std::string& error) {
  if (::access(file.c_str(), F_OK) != 0) return true;
  return dvx::ReadUserFile(file, users, error);
}

int Add(const UsersOptions& options) {
  if (!dvx::ValidUserName(options.name))
    return Fail("a user's name is 1 to 64 printable characters without blanks or ':'");
  dvx::UserHashes users;
  std::string error;
  if (!ReadUsers(options.file, users, error)) return Fail(error);
  std::string password, again;
  if (!ReadPassword("Password for " + options.name + ": ", password)) return Fail("no password given");
  if (::isatty(STDIN_FILENO) != 0 && (!ReadPassword("Again: ", again) || again != password))
    return Fail("the passwords differ; nothing changed");
  if (password.empty()) return Fail("an empty password; nothing changed");
  const std::string hash = dvx::HashPassword(password);
  password.assign(password.size(), '\0');
  if (hash.empty()) return Fail("cannot hash the password (out of memory)");
  const bool known = users.contains(options.name);
  users[options.name] = hash;
  if (!dvx::WriteUserFile(options.file, users, error)) return Fail(error);
  std::cout << (known ? "Changed the password of " : "Added ") << options.name << '\n';
  return 0;
}

int Remove(const UsersOptions& options) {
  dvx::UserHashes users;
  std::string error;
  if (!ReadUsers(options.file, users, error)) return Fail(error);
  if (users.erase(options.name) == 0) return Fail("no user " + options.name + " in " + options.file);
  if (!dvx::WriteUserFile(options.file, users, error)) return Fail(error);
  std::cout << "Removed " << options.name << '\n';
  return 0;
}

}  // namespace

void AddUsersCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<UsersOptions>();
  CLI::App* command = app.add_subcommand("users", "add and remove the users dvk serve --users lets in");
  command->add_option("FILE", options->file, "the users file")->required();
  command->require_subcommand(1);
  CLI::App* add = command->add_subcommand("add", "add a user, or change a user's password");
  add->add_option("NAME", options->name, "the user's name")->required();
  add->callback([&run, options] { run = [options] { return Add(*options); }; });
  CLI::App* remove = command->add_subcommand("remove", "remove a user");
  remove->add_option("NAME", options->name, "the user's name")->required();
  remove->callback([&run, options] { run = [options] { return Remove(*options); }; });
}

}  // namespace dvk
