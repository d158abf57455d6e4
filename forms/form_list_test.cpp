/*
 * Checks parsing and line replacement on literal list texts, without opening a library.
 */
#include "forms/form_list.h"

#include <gtest/gtest.h>

namespace dvx {
namespace {

using Forms = std::vector<std::vector<std::string>>;

TEST(FormList, LinesNameEachFormAndItsPages) {
  EXPECT_EQ(ParseFormList("LOAN LOAN2\r\n\r\n  intake Intake2.frm   INTAKE3\nsolo"),
            (Forms{{"LOAN", "LOAN2"}, {"INTAKE", "INTAKE2", "INTAKE3"}, {"SOLO"}}));
  EXPECT_EQ(ParseFormList(""), Forms{});
}

TEST(FormList, AFormsLineIsReplacedOrAdded) {
  EXPECT_EQ(WithFormPages("", {"LOAN", "LOAN2"}), "LOAN LOAN2\r\n");
  // Lower-case "loan" finds the LOAN line, which keeps its place before A B; LOAN2 is dropped, not
  // merged.
  EXPECT_EQ(WithFormPages("LOAN LOAN2\r\nA B\r\n", {"loan", "LOAN3"}), "LOAN LOAN3\r\nA B\r\n");
  EXPECT_EQ(WithFormPages("A B\r\n", {"C", "D"}), "A B\r\nC D\r\n");
}

}  // namespace
}  // namespace dvx
