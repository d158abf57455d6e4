#pragma once
// A PostgreSQL server of a test's own: a cluster made by initdb in a fresh
// directory, listening on a Unix socket there and nowhere else, stopped and
// removed when the object goes. The server refuses to run as root, so a
// root test runs it as an unprivileged user (postgres, else nobody). A
// watchdog shell stops it too when the test program dies without cleaning
// up: it waits on a pipe that only this process holds open.
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace dvx::test {

class PostgresServer {
 public:
  // A server for tests skips syncing to disk; a durable one (for the
  // benchmarks) syncs every commit as a real one does.
  explicit PostgresServer(bool durable = false) : durable_(durable) { Start(); }
  ~PostgresServer() {
    if (started_) Run({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"});
    if (watchdogInput_ >= 0) ::close(watchdogInput_);  // the watchdog removes the directory
    if (watchdog_ > 0) ::waitpid(watchdog_, nullptr, 0);
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Why the server could not be started; empty once it runs.
  const std::string& failure() const { return failure_; }
  std::string url() const { return "postgresql:///postgres?host=" + dir_ + "&user=dvx"; }
  const std::string& binDir() const { return bin_; }
  std::string urlOfNone() const { return "postgresql:///postgres?host=" + dir_ + "/none&user=dvx"; }

 private:
  void Start() {
    bin_ = BinDir();
    if (bin_.empty()) return Fail("no PostgreSQL server under /usr/lib/postgresql/*/bin");
    char pattern[] = "/tmp/dvx-pg-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return Fail("no temporary directory");
    dir_ = pattern;
    if (::geteuid() == 0) {
      const passwd* user = ::getpwnam("postgres");
      if (user == nullptr) user = ::getpwnam("nobody");
      if (user == nullptr || ::chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0)
        return Fail("no unprivileged user to run the server as");
      asUser_ = user->pw_name;
    }
    StartWatchdog();
    if (Run({bin_ + "/initdb", "-D", dir_ + "/data", "-A", "trust", "-U", "dvx", "-E", "UTF8", "--no-sync",
             "--no-instructions"}) != 0)
      return Fail("initdb failed");
    if (Run({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/server.log", "-w", "-t", "30", "-o",
             "-c listen_addresses= -c unix_socket_directories=" + dir_ + (durable_ ? "" : " -c fsync=off"),
             "start"}) != 0)
      return Fail("pg_ctl could not start the server (see " + dir_ + "/server.log)");
    started_ = true;
  }

  void Fail(const std::string& why) { failure_ = why; }

  static std::string BinDir() {
    std::string best;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
      const std::string bin = entry.path().string() + "/bin";
      if (std::filesystem::exists(bin + "/initdb") && bin > best) best = bin;
    }
    return best;
  }

  // The command with its output in the directory's log, as the server's
  // user; its exit status.
  int Run(std::vector<std::string> argv) const {
    if (!asUser_.empty()) argv.insert(argv.begin(), {"runuser", "-u", asUser_, "--"});
    return Spawn(argv, -1);
  }

  int Spawn(const std::vector<std::string>& argv, int input, bool wait = true) const {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    if (!wait) return pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void StartWatchdog() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string stop = (asUser_.empty() ? "" : "runuser -u " + asUser_ + " -- ") + bin_ +
                             "/pg_ctl -D " + dir_ + "/data -m immediate -w stop";
    watchdog_ = Spawn({"sh", "-c", "read _; " + stop + "; rm -rf " + dir_}, fds[0], false);
    ::close(fds[0]);
    watchdogInput_ = fds[1];
  }

  std::string bin_;
  std::string dir_;
  std::string asUser_;
  std::string failure_;
  bool durable_ = false;
  bool started_ = false;
  pid_t watchdog_ = -1;
  int watchdogInput_ = -1;
};

}  // namespace dvx::test
