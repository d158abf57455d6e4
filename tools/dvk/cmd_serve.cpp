// dvk serve LIB: the library's forms in browsers, each clerk's form run
// on the server (serve/server.h).
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "device/whole_file.h"
#include "host/choice_lists_json.h"
#include "host/display_options.h"
#include "host/start_up.h"
#include "serve/server.h"
#include "tools/dvk/arguments.h"
#include "tools/dvk/command.h"

namespace dvk {
namespace {

struct ServeCommandOptions {
  std::string library;
  std::string listen = "127.0.0.1:8080";
  std::string choicesFile;
  std::string today;
  std::string db;
  dvx::Adapter adapter = dvx::Adapter::VgaColour;
};

// HOST:PORT, the host an IPv4 or IPv6 address ([::1]:8080).
bool ParseListen(const std::string& text, dvx::ServeOptions& options, std::string& error) {
  const size_t colon = text.rfind(':');
  unsigned port = 0;
  const char* end = text.data() + text.size();
  if (colon == std::string::npos || std::from_chars(text.data() + colon + 1, end, port).ptr != end ||
      port > 65535 || colon + 1 == text.size()) {
    error = "--listen: not HOST:PORT: " + text;
    return false;
  }
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  options.host = host;
  options.port = static_cast<uint16_t>(port);
  return true;
}

int Serve(const ServeCommandOptions& command) {
  dvx::ServeOptions options;
  std::string error;
  if (!ParseListen(command.listen, options, error)) return Fail(error);
  options.session.library = command.library;
  options.session.adapter = command.adapter;
  options.session.db = command.db;
  options.session.today = command.today;
  if (!command.today.empty()) {
    dvx::CalcContext probe;
    std::string today = command.today;
    if (!dvx::SetToday(probe, today, error)) return Fail(error);
  }
  if (!command.choicesFile.empty()) {
    std::string text;
    if (std::string reason = dvx::ReadInputFile(command.choicesFile, text); !reason.empty())
      return Fail("--choices: " + command.choicesFile + ": " + reason);
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return Fail("--choices: " + command.choicesFile + " is not JSON");
    if (!dvx::ChoiceListsFromJson(json, options.session.choices, error)) return Fail(error);
    options.session.haveChoices = true;
  }
  const int status = dvx::RunServer(options, error);
  return status == 0 ? 0 : Fail(error);
}

}  // namespace

void AddServeCommand(CLI::App& app, Runner& run) {
  auto options = std::make_shared<ServeCommandOptions>();
  CLI::App* command = app.add_subcommand("serve", "serve the library's forms to browsers");
  AddLibraryArgument(*command, options->library);
  command->add_option("--db", options->db, "keep the records in a SQLite file or a postgresql:// URL");
  command->add_option("--listen", options->listen, "HOST:PORT to listen on (127.0.0.1:8080)");
  command->add_option("--choices", options->choicesFile, "a JSON array of choice-list columns");
  command->add_option("--today", options->today, "the date @TODAY stands for, MM-DD-YYYY");
  AddAdapterOption(*command, options->adapter);
  command->callback([&run, options] { run = [options] { return Serve(*options); }; });
}

}  // namespace dvk
