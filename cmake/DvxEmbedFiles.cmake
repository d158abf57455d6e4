# cmake -DOUTPUT=file.cpp -DFILES="a;b" -P DvxEmbedFiles.cmake writes a
# source defining dvx::EmbeddedFile(name), which gives each file's bytes by
# its base name, so a program carries them inside.
set(body "")
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "    {\"${name}\", {${bytes}}},\n")
endforeach()
file(WRITE ${OUTPUT} "// Made by cmake/DvxEmbedFiles.cmake; do not edit.
#include \"serve/embedded_files.h\"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dvx {

std::string_view EmbeddedFile(std::string_view name) {
  static const std::map<std::string_view, std::vector<char>> files = {
${body}  };
  auto found = files.find(name);
  return found == files.end() ? std::string_view() : std::string_view(found->second.data(), found->second.size());
}

}  // namespace dvx
")
