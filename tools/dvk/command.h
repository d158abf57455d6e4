#pragma once
// What every dvk command shares: how it registers itself and how it fails.
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <string_view>

#include "darvex/context.h"

namespace dvk {

// The command chosen on the command line sets this to its own work; main
// runs it and exits with what it returns.
using Runner = std::function<int()>;

// Prints "dvk: " and the message (control characters escaped) on standard
// error; returns exit status 1.
int Fail(std::string_view message);

// Prints "dvk: warning: " and the message, escaped as Fail's, on standard
// error: something is wrong, and the command still did its work.
void Warn(std::string_view message);

// What is wrong with FORM's picture in the library (PictureCheck) as
// warnings, for the commands that go on to edit the form on what it showed.
void WarnOfPicture(dvx::Context& ctx, const std::string& library, const std::string& form);

// One registration function per command file.
void AddListCommand(CLI::App& app, Runner& run);
void AddPackCommand(CLI::App& app, Runner& run);
void AddExtractCommand(CLI::App& app, Runner& run);
void AddShowCommand(CLI::App& app, Runner& run);
void AddEvalCommand(CLI::App& app, Runner& run);
void AddBuildCommand(CLI::App& app, Runner& run);
void AddDecompileCommand(CLI::App& app, Runner& run);
void AddViewCommand(CLI::App& app, Runner& run);
void AddRunCommand(CLI::App& app, Runner& run);
void AddRenderCommand(CLI::App& app, Runner& run);
void AddPrintCommand(CLI::App& app, Runner& run);
void AddPictureCommand(CLI::App& app, Runner& run);
void AddRecordsCommand(CLI::App& app, Runner& run);
void AddServeCommand(CLI::App& app, Runner& run);
void AddUsersCommand(CLI::App& app, Runner& run);

}  // namespace dvk
