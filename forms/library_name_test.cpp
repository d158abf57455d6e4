/*
 * Runs the extension rule over a table of names, and the case matching against real files in a
 * temporary directory, whose entries decide each answer.
 */
#include "forms/library_name.h"

#include <gtest/gtest.h>

#include "device/temp_dir_test_support.h"

namespace dvx {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(LibraryFileName, ReplacesTheLastExtensionOfTheLastComponentOnly) {
  struct Case {
    const char* given;
    const char* opened;
  };
  // No base name before the extension: no file to open.
  for (Case c :
       {Case{"FORMS.XYZ", "FORMS.DVK"}, Case{"FORMS.DVK", "FORMS.DVK"}, Case{"forms", "forms.DVK"},
        Case{"demo.v2.dvk", "demo.v2.DVK"}, Case{"demo.v2.DVK", "demo.v2.DVK"},
        Case{"my.forms/demo", "my.forms/demo.DVK"}, Case{"a.b/c.d/e.f.g", "a.b/c.d/e.f.DVK"},
        Case{"./x.frm", "./x.DVK"}, Case{"", ""}, Case{"out/", ""}, Case{".dvk", ""}, Case{"dir/.DVK", ""}})
    EXPECT_EQ(LibraryFileName(c.given), c.opened) << c.given;
}

TEST(MatchFileCase, FindsTheNameInAnyCaseInItsDirectory) {
  TempDir dir;
  WriteBytes(dir / "DEMODVX.DVK", "");
  // This name and the next differ only in case, so the test needs a file system that keeps both.
  WriteBytes(dir / "exact.DVK", "");
  WriteBytes(dir / "Exact.dvk", "");
  EXPECT_EQ(MatchFileCase(dir / "DemoDvx.DVK"), dir / "DEMODVX.DVK");
  EXPECT_EQ(MatchFileCase(dir / "DEMODVX.DVK"), dir / "DEMODVX.DVK");
  // The exact name wins although "Exact.dvk" sorts before it, because an existing path is returned
  // before the directory is read.
  EXPECT_EQ(MatchFileCase(dir / "exact.DVK"), dir / "exact.DVK");
  // Two candidates: the first in byte order.
  EXPECT_EQ(MatchFileCase(dir / "EXACT.DVK"), dir / "Exact.dvk");
  // Without a match the argument comes back, not an empty string.
  EXPECT_EQ(MatchFileCase(dir / "other.DVK"), dir / "other.DVK");
  // Only the last component is matched.
  EXPECT_EQ(MatchFileCase(dir.path() + "/NOSUCH/DEMODVX.DVK"), dir.path() + "/NOSUCH/DEMODVX.DVK");
}

}  // namespace
}  // namespace dvx
