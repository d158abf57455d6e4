// Random events over whole forms: every form of the examples and of the
// demonstration run through EditForm headless with seeded random events,
// the engine's promises checked after every call (fuzz/form_run.h).
//
//   random_forms --list                       the forms it knows
//   random_forms FORM [--events N] [--seed S] [--findings DIR] [--replay DIR]
//
// The events come in runs of 1,000, each on a fresh machine from its own
// seed (S, S+1, ...). A run that breaks a check is cut down to the fewest
// lines that still break it and printed as a headless script; with
// --findings it is also written there as FORM-SEED.txt. --replay first runs
// every FORM-*.txt kept in DIR (the regressions). Exit status 1 on any
// failure; the last line gives the events per second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/form_run.h"

// Only where a sanitizer is linked: its header is there without it too.
#if defined(__SANITIZE_ADDRESS__)
#define DVX_DEATH_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DVX_DEATH_CALLBACK 1
#endif
#endif
#ifdef DVX_DEATH_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using dvx::fuzz::FormFile;

constexpr size_t kRunEvents = 1000;
// Replays a shrinking may try: enough to cut a run to a handful of lines.
constexpr int kShrinkTries = 3000;

// The run in progress, printed when a sanitizer ends the process.
const FormFile* currentForm = nullptr;
const std::vector<std::string>* currentLines = nullptr;
uint64_t currentSeed = 0;

void PrintScript(const FormFile& form, const std::vector<std::string>& lines, size_t count, uint64_t seed) {
  std::fprintf(stderr, "random_forms: the script of seed %llu (%zu lines):\n%s",
               static_cast<unsigned long long>(seed), count,
               dvx::fuzz::ScriptText(form, lines, count).c_str());
}

#ifdef DVX_DEATH_CALLBACK
void OnDeath() {
  if (currentForm != nullptr && currentLines != nullptr)
    PrintScript(*currentForm, *currentLines, currentLines->size(), currentSeed);
}
#endif

std::vector<std::string> RandomLines(const dvx::fuzz::FormLayout& layout, uint64_t seed, size_t count) {
  std::mt19937_64 random(seed);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint64_t r = random();
    lines.push_back(dvx::fuzz::EventLine(layout, static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8),
                                         static_cast<uint8_t>(r >> 16)));
  }
  return lines;
}

// The lines up to the one a failure was found at, when they alone still
// break the same check. The line is where the run's waits had got to, and a
// backend may take the next steps of the script before it waits again: then
// the lines after it are kept.
std::vector<std::string> CutAtFailure(const FormFile& form, std::vector<std::string> lines,
                                      const dvx::fuzz::RunResult& found) {
  if (found.line >= lines.size()) return lines;
  std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(found.line));
  return dvx::fuzz::RunForm(form, cut).failure == found.failure ? cut : lines;
}

// Drops chunks of lines, halving their size, while the same check still breaks.
std::vector<std::string> Shrink(const FormFile& form, std::vector<std::string> lines,
                                const std::string& failure) {
  int tries = 0;
  for (size_t chunk = lines.size() / 2; chunk >= 1 && tries < kShrinkTries; chunk /= 2) {
    for (size_t at = 0; at < lines.size() && tries < kShrinkTries;) {
      std::vector<std::string> fewer(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at));
      fewer.insert(fewer.end(),
                   lines.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, lines.size())),
                   lines.end());
      ++tries;
      const dvx::fuzz::RunResult r = dvx::fuzz::RunForm(form, fewer);
      if (r.failure == failure) {
        lines = CutAtFailure(form, std::move(fewer), r);
      } else {
        at += chunk;
      }
    }
    if (chunk == 1) break;
  }
  return lines;
}

bool ReadLines(const std::filesystem::path& path, std::vector<std::string>& lines) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return !in.bad();
}

int Replay(const FormFile& form, const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return 0;
  int failures = 0, replayed = 0;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().filename().string().starts_with(form.form + "-"))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
      std::fprintf(stderr, "random_forms: cannot read %s\n", path.c_str());
      ++failures;
      continue;
    }
    currentForm = &form;
    currentLines = &lines;
    const dvx::fuzz::RunResult r = dvx::fuzz::RunForm(form, lines);
    ++replayed;
    if (!r.failure.empty()) {
      std::fprintf(stderr, "random_forms: %s, line %zu: %s\n", path.c_str(), r.line, r.failure.c_str());
      ++failures;
    }
  }
  std::printf("%s: replayed %d kept scripts\n", form.form.c_str(), replayed);
  return failures;
}

int Usage() {
  std::fprintf(stderr,
               "usage: random_forms --list | FORM [--events N] [--seed S] [--findings DIR] [--replay DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const auto& forms = dvx::fuzz::KnownForms();
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const FormFile& f : forms) std::printf("%s\n", f.form.c_str());
    return 0;
  }
  if (argc < 2) return Usage();
  const FormFile* form = nullptr;
  for (const FormFile& f : forms)
    if (f.form == argv[1]) form = &f;
  if (form == nullptr) {
    std::fprintf(stderr, "random_forms: no form %s (--list names them)\n", argv[1]);
    return 2;
  }
  uint64_t events = 50000, seed = 1;
  std::string findings, replay;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--events") {
      events = std::strtoull(value.c_str(), nullptr, 10);
    } else if (option == "--seed") {
      seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (option == "--findings") {
      findings = value;
    } else if (option == "--replay") {
      replay = value;
    } else {
      return Usage();
    }
  }
  if (argc % 2 != 0) return Usage();
#ifdef DVX_DEATH_CALLBACK
  __sanitizer_set_death_callback(OnDeath);
#endif

  int failures = replay.empty() ? 0 : Replay(*form, replay);
  dvx::fuzz::FormLayout layout;
  std::string error;
  if (!dvx::fuzz::ReadLayout(*form, layout, error)) {
    std::fprintf(stderr, "random_forms: %s\n", error.c_str());
    return 1;
  }
  const auto started = std::chrono::steady_clock::now();
  uint64_t done = 0, calls = 0;
  for (uint64_t run = 0; done < events; ++run) {
    const uint64_t runSeed = seed + run;
    const std::vector<std::string> lines =
        RandomLines(layout, runSeed, static_cast<size_t>(std::min<uint64_t>(kRunEvents, events - done)));
    currentForm = form;
    currentLines = &lines;
    currentSeed = runSeed;
    const dvx::fuzz::RunResult r = dvx::fuzz::RunForm(*form, lines);
    done += lines.size();
    calls += r.calls;
    if (r.failure.empty()) continue;
    ++failures;
    std::fprintf(stderr, "random_forms: %s, seed %llu, line %zu: %s\n", form->form.c_str(),
                 static_cast<unsigned long long>(runSeed), r.line, r.failure.c_str());
    const std::vector<std::string> shrunk = Shrink(*form, CutAtFailure(*form, lines, r), r.failure);
    PrintScript(*form, shrunk, shrunk.size(), runSeed);
    if (!findings.empty()) {
      std::filesystem::create_directories(findings);
      std::ofstream out(findings + "/" + form->form + "-" + std::to_string(runSeed) + ".txt");
      out << dvx::fuzz::ScriptText(*form, shrunk, shrunk.size());
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%s: %llu events, %llu calls, %d failures, %.0f events/s\n", form->form.c_str(),
              static_cast<unsigned long long>(done), static_cast<unsigned long long>(calls), failures,
              seconds > 0 ? static_cast<double>(done) / seconds : 0.0);
  return failures == 0 ? 0 : 1;
}
