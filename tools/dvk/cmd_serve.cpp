// dvk serve LIB: the library's forms in browsers, each clerk's form run
// on the server (serve/server.h).
#include <boost/asio/ip/address.hpp>
#include <charconv>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "device/whole_file.h"
#include "host/choice_lists_json.h"
#include "host/display_options.h"
#include "host/start_up.h"
#include "serve/server.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"

namespace dvk {
namespace {

// Checks the serve command line and hands it to the server as one dvx::ServeOptions. Serve first
// splits the listen address, then decides from it and the login options whether listening there is
// allowed, and copies the remaining settings. The date and the choice lists are tried out before
// RunServer is called, so a mistake in them ends the command before the server runs.
// AddServeCommand only declares the options and leaves the closure that calls Serve.
struct ServeCommandOptions {
  std::string library;
  std::string listen = "127.0.0.1:8080";
  std::string choicesFile;
  std::string today;
  std::string db;
  dvx::Adapter adapter = dvx::Adapter::VgaColour;
  std::string users;
  bool noLogin = false;
  size_t maxSessions = dvx::DefaultMaxSessions();
  unsigned resumeMinutes = 5;
  unsigned idleMinutes = 60;
  unsigned requestSeconds = 30;
  // hardware_concurrency may return 0 when the number is not known; at least one thread is kept.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::string tlsCert, tlsKey;
};

// Without logins anyone who reaches the port types into the forms: only
// the machine itself may, unless the caller says otherwise.
bool CheckWhoMayConnect(const ServeCommandOptions& command, const dvx::ServeOptions& options,
                        std::string& error) {
  // With a users file any address will do, and the host is not even parsed here.
  if (!command.users.empty()) return true;
  boost::system::error_code ec;
  const auto address = boost::asio::ip::make_address(options.host, ec);
  if (ec) {
    error = "--listen: no address " + options.host;
    return false;
  }
  // Tested before --no-login, so on loopback that option changes nothing, not even the message.
  if (address.is_loopback()) {
    std::cerr << "dvk serve: no --users, so no logins: listening on this machine's loopback only\n";
    return true;
  }
  if (command.noLogin) {
    std::cerr << "dvk serve: --no-login: anyone who reaches " << options.host << " may use the forms\n";
    return true;
  }
  error =
      "--listen " + options.host + " without --users would let anyone in; give --users FILE, or --no-login";
  return false;
}

// HOST:PORT, the host an IPv4 or IPv6 address ([::1]:8080).
bool ParseListen(const std::string& text, dvx::ServeOptions& options, std::string& error) {
  // The last colon is the one before the port, as an IPv6 host has colons of its own: "[::1]:8080"
  // is split at index 5.
  const size_t colon = text.rfind(':');
  unsigned port = 0;
  const char* end = text.data() + text.size();
  // The number must reach the end of the text, so "80x" is refused, and 70000 fails the range
  // test. An empty port needs its own test: from_chars then stops at end at once and leaves port
  // at 0.
  if (colon == std::string::npos || std::from_chars(text.data() + colon + 1, end, port).ptr != end ||
      port > 65535 || colon + 1 == text.size()) {
    error = "--listen: not HOST:PORT: " + text;
    return false;
  }
  std::string host = text.substr(0, colon);
  // make_address takes an IPv6 address without brackets, so "[::1]" becomes "::1". The size test
  // comes first because front and back may not be called on an empty string, which ":8080" gives.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  options.host = host;
  options.port = static_cast<uint16_t>(port);
  return true;
}

int Serve(const ServeCommandOptions& command) {
  dvx::ServeOptions options;
  std::string error;
  // The order matters: CheckWhoMayConnect reads the host that ParseListen stores in options, and
  // is skipped when parsing fails.
  if (!ParseListen(command.listen, options, error) || !CheckWhoMayConnect(command, options, error))
    return Fail(error);
  options.usersFile = command.users;
  options.maxSessions = command.maxSessions;
  options.resume = std::chrono::minutes(command.resumeMinutes);
  options.loginIdle = std::chrono::minutes(command.idleMinutes);
  options.requestTimeout = std::chrono::seconds(command.requestSeconds);
  options.threads = command.threads;
  // The two tests differ only when exactly one of the files was given.
  if (command.tlsCert.empty() != command.tlsKey.empty()) return Fail("--tls-cert and --tls-key go together");
  options.tlsCert = command.tlsCert;
  options.tlsKey = command.tlsKey;
  options.session.library = command.library;
  options.session.adapter = command.adapter;
  options.session.db = command.db;
  options.session.today = command.today;
  if (!command.today.empty()) {
    // The probe context serves only to check the date and is then dropped; the session options
    // keep the text as it was typed.
    dvx::CalcContext probe;
    std::string today = command.today;
    if (!dvx::SetToday(probe, today, error)) return Fail(error);
  }
  if (!command.choicesFile.empty()) {
    std::string text;
    if (std::string reason = dvx::ReadInputFile(command.choicesFile, text); !reason.empty())
      return Fail("--choices: " + command.choicesFile + ": " + reason);
    // With false as its third argument parse throws nothing and returns a discarded value for
    // malformed text, which the next line tests.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return Fail("--choices: " + command.choicesFile + " is not JSON");
    if (!dvx::ChoiceListsFromJson(json, options.session.choices, error)) return Fail(error);
    // Set only after the lists were read without error, so it tells a choices file that was given
    // from none at all.
    options.session.haveChoices = true;
  }
  const int status = dvx::RunServer(options, error);
  return status == 0 ? 0 : Fail(error);
}

}  // namespace

void AddServeCommand(CLI::App& app, Runner& run) {
  // Shared with the closures, because the parser fills the fields and Serve reads them after this
  // function has returned.
  auto options = std::make_shared<ServeCommandOptions>();
  CLI::App* command = app.add_subcommand("serve", "serve the library's forms to browsers");
  AddLibraryArgument(*command, options->library);
  command->add_option("--db", options->db, "keep the records in a SQLite file or a postgresql:// URL");
  command->add_option("--listen", options->listen, "HOST:PORT to listen on (127.0.0.1:8080)");
  command->add_option("--choices", options->choicesFile, "a JSON array of choice-list columns");
  command->add_option("--today", options->today, "the date @TODAY stands for, MM-DD-YYYY");
  command->add_option("--users", options->users, "the users who may log in (a file dvk users writes)");
  command->add_flag("--no-login", options->noLogin, "let anyone in, also on an address beyond loopback");
  command->add_option("--max-sessions", options->maxSessions, "the most forms open at once (from the memory)")
      ->check(CLI::PositiveNumber);
  // This option has no positive-number check, unlike --idle-minutes, so 0 is accepted.
  command->add_option("--resume-minutes", options->resumeMinutes,
                      "how long a session waits for a page that lost its connection (5)");
  command->add_option("--idle-minutes", options->idleMinutes, "a login ends after this long unused (60)")
      ->check(CLI::PositiveNumber);
  command
      ->add_option("--request-timeout", options->requestSeconds,
                   "seconds an HTTP request or TLS handshake may take to arrive (30)")
      ->check(CLI::Range(1, 86400));
  command->add_option("--threads", options->threads, "event loops, each on a thread of its own (one a core)")
      ->check(CLI::Range(1, 256));
  command->add_option("--tls-cert", options->tlsCert, "serve https:// with this PEM certificate (chain)");
  command->add_option("--tls-key", options->tlsKey, "the PEM private key of --tls-cert");
  AddAdapterOption(*command, options->adapter);
  // Parsing only stores the closure in run; the server starts when the caller invokes it.
  command->callback([&run, options] { run = [options] { return Serve(*options); }; });
}

}  // namespace dvk
