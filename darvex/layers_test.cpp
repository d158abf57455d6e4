// The layers point down only: every #include of every source in the tree is
// checked against the order below, so a wrong one fails the build's tests
// naming its file and line instead of waiting for a reviewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "device/temp_dir_test_support.h"

namespace dvx {
namespace {

namespace fs = std::filesystem;

// A folder of the tree and the folders its sources may include besides
// their own. Lowest first; a folder not yet written is listed already, so it
// joins the order when it arrives.
struct Layer {
  std::string_view folder;
  std::vector<std::string_view> mayInclude;
};

const std::vector<Layer>& Layers() {
  static const std::vector<Layer> layers = {
      {"device", {}},
      {"device/fontgen", {"device"}},  // run at build time, part of nothing
      {"device/sdl", {"device"}},
      {"device/headless", {"device"}},
      {"device/remote", {"device"}},
      {"forms", {"device"}},
      {"calc", {"device", "forms"}},
      {"controls", {"device"}},
      {"compiler", {"device", "forms", "calc", "controls"}},  // draws the controls' looks into pictures
      {"editor", {"device", "forms", "calc", "controls"}},
      {"records", {"device", "forms", "calc"}},
      // The umbrella of the library layers; only the hosts include it.
      {"darvex", {"device", "forms", "calc", "controls", "compiler", "editor", "records"}},
      // What the hosts share: their options, start-up settings, the backend
      // they connect and their output.
      {"host",
       {"device", "device/sdl", "device/headless", "forms", "calc", "controls", "editor", "records",
        "darvex"}},
      // The server: the forms in browsers, each session on the remote backend.
      {"serve",
       {"device", "device/remote", "forms", "calc", "controls", "editor", "records", "darvex", "host"}},
      // The hosts, which alone choose a backend.
      {"tools/dvk",
       {"device", "device/sdl", "device/headless", "forms", "calc", "controls", "compiler", "editor",
        "records", "darvex", "host", "serve"}},
      {"demo",
       {"device", "device/sdl", "device/headless", "forms", "calc", "controls", "compiler", "editor",
        "records", "darvex", "host"}},
      // The fuzz harnesses: programs that feed the layers what users hand them,
      // the whole-form runs starting a form as the hosts do, and the messages
      // a page sends the server.
      {"fuzz",
       {"device", "device/headless", "forms", "calc", "controls", "compiler", "editor", "records", "darvex",
        "host", "serve"}},
      // A program of the installed library, which includes it as <forms/...>.
      {"examples/host",
       {"device", "device/sdl", "device/headless", "forms", "calc", "controls", "compiler", "editor",
        "records", "darvex"}},
  };
  return layers;
}

// Tests and benchmarks are programs of their own: besides their layer's
// includes they may choose a backend to run on.
bool IsTestProgram(std::string_view file) {
  return file.ends_with("_test.cpp") || file.ends_with("_bench.cpp") || file.ends_with("_test_support.h");
}

// Files outside device/sdl that use SDL itself, each with its reason.
struct SdlUser {
  std::string_view file;
  std::string_view reason;
};
constexpr SdlUser kSdlUsers[] = {
    {"editor/editform_window_bench.cpp",
     "a window benchmark: it finds SDL's X11 window to send keys through the X server"},
};

bool MayUseSdl(std::string_view file) {
  return file.starts_with("device/sdl/") || std::any_of(std::begin(kSdlUsers), std::end(kSdlUsers),
                                                        [&](const SdlUser& u) { return u.file == file; });
}

// The layer a path of the tree ("forms/pcx.h") lies in: the longest folder
// that holds it, or null.
const Layer* LayerOf(std::string_view path) {
  const Layer* found = nullptr;
  for (const Layer& layer : Layers()) {
    const bool inside = path.starts_with(layer.folder) && path.size() > layer.folder.size() &&
                        path[layer.folder.size()] == '/';
    if (inside && (found == nullptr || layer.folder.size() > found->folder.size())) found = &layer;
  }
  return found;
}

bool MayInclude(const Layer& from, const Layer& to, bool testProgram) {
  if (&from == &to) return true;
  if (testProgram && (to.folder == "device/sdl" || to.folder == "device/headless")) return true;
  for (std::string_view folder : from.mayInclude)
    if (folder == to.folder) return true;
  return false;
}

// The tree path an include names. Headers name each other relative to their
// own folder ("../forms/fielddef.h"), so that they read the same once
// installed; the rest name tree paths ("forms/fielddef.h").
std::string TreePath(const fs::path& root, const std::string& file, bool quoted, const std::string& target) {
  const fs::path beside = fs::path(file).parent_path() / target;
  if (quoted && (target.starts_with("../") || fs::exists(root / beside)))
    return beside.lexically_normal().generic_string();
  return target;
}

// Every include of the sources below `root` that breaks the order, as
// "file:line: what is wrong".
std::vector<std::string> LayerViolations(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> found;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    const std::string name = relative.filename().string();
    if (it->is_directory()) {
      // Build output and hidden folders are no part of the sources.
      if (name.starts_with('.') || (it.depth() == 0 && name == "build")) it.disable_recursion_pending();
      continue;
    }
    const std::string ext = relative.extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = relative.generic_string();
    const Layer* from = LayerOf(file);
    if (from == nullptr) {
      found.push_back(file + ":1: the folder is in no layer");
      continue;
    }
    std::ifstream in(it->path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string where = file + ":" + std::to_string(number) + ": ";
      const std::string target = TreePath(root, file, m[1] == "\"", m[2].str());
      const Layer* to = LayerOf(target);
      if (m[1] == "<" && to == nullptr) {
        // A system header; of those only SDL's have a place.
        if (target.starts_with("SDL") && !MayUseSdl(file))
          found.push_back(where + "<" + target + "> outside device/sdl");
      } else if (to == nullptr) {
        found.push_back(where + "\"" + target + "\" is in no layer");
      } else if (!MayInclude(*from, *to, IsTestProgram(file))) {
        found.push_back(where + std::string(from->folder) + " includes " + target + ", which " +
                        std::string(from->folder) + " may not include");
      }
    }
  }
  return found;
}

TEST(Layers, EveryIncludePointsDown) {
  for (const std::string& violation : LayerViolations(DVX_SOURCE_DIR)) ADD_FAILURE() << violation;
}

// The check itself, on a small tree with one fault of each sort.
TEST(Layers, WrongIncludesAreNamedWithTheirLine) {
  test::TempDir dir;
  auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(dir / file).parent_path());
    std::ofstream(dir / file) << text;
  };
  write("forms/a.h", "#pragma once\n#include <string>\n#include \"device/b.h\"\n");
  write("forms/a.cpp", "#include \"forms/a.h\"\n\n#include \"calc/values.h\"\n");
  write("calc/c.cpp", "#include \"forms/a.h\"\n  #  include <SDL2/SDL.h>\n");
  write("controls/d.cpp", "#include \"forms/a.h\"\n#include \"device/sdl/sdl_backend.h\"\n");
  write("controls/h_test.cpp", "#include \"device/headless/headless_backend.h\"\n#include <forms/a.h>\n");
  write("tools/dvk/e.cpp", "#include \"device/sdl/sdl_backend.h\"\n#include \"darvex/context.h\"\n");
  write("build/f.cpp", "#include \"tools/dvk/e.h\"\n");
  write("stray/g.cpp", "\n");
  write("calc/i.h", "#include \"i2.h\"\n#include \"../controls/j.h\"\n");
  write("calc/i2.h", "#include \"../forms/a.h\"\n");
  std::vector<std::string> found = LayerViolations(dir.path());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(
      found,
      (std::vector<std::string>{
          "calc/c.cpp:2: <SDL2/SDL.h> outside device/sdl",
          "calc/i.h:2: calc includes controls/j.h, which calc may not include",
          "controls/d.cpp:1: controls includes forms/a.h, which controls may not include",
          "controls/d.cpp:2: controls includes device/sdl/sdl_backend.h, which controls may not include",
          "controls/h_test.cpp:2: controls includes forms/a.h, which controls may not include",
          "forms/a.cpp:3: forms includes calc/values.h, which forms may not include",
          "stray/g.cpp:1: the folder is in no layer",
      }));
}

}  // namespace
}  // namespace dvx
