/*
 * Checks the showcase's choice list by itself, then its reactions on the real form from the built
 * library. The fixture loads the form and shows its picture before each reaction test, because
 * SetDays draws as well as stores. React plays the part of one finished edit call by setting the
 * current field and key, and Days gathers the six boxes into one string to compare.
 */
#include "demo/showcase.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/stored_forms.h"
#include "forms/form_image.h"
#include "forms/libfile.h"

namespace dvx {
namespace test {
namespace {

const std::string kLibrary = std::string(DVX_BINARY_DIR) + "/bin/DemoDVX.DVK";

TEST(ShowcaseChoices, OneColumnOfNineChoicesForFields25And26) {
  ChoiceLists lists;
  SetUpShowcaseChoices(lists);
  ASSERT_EQ(lists.Rows(), 9);
  ASSERT_EQ(lists.Columns(), 0);
  EXPECT_EQ(lists(0, 0), "25, 26");
  EXPECT_EQ(lists(1, 0), "Choice 1 ");
  EXPECT_EQ(lists(9, 0), "Choice 9 ");
}

// The showcase loaded from the built library and shown, as the program
// runs it.
class ShowcaseReactions : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string library = kLibrary, form = "DEMOALL.FRM", image = "DEMOALL.PCX";
    const int16_t count = FormFieldCount(ctx, library, form);
    // The tests use field numbers up to Treble, the highest in the numbering, so a shorter form
    // must stop here.
    ASSERT_GE(count, showcase_field::Treble);
    // One more than the field count, since fields are numbered from 1 and element 0 describes the
    // form.
    fields.resize(static_cast<size_t>(count) + 1);
    values.Resize(count);
    int16_t error = 0;
    LoadForm(ctx, library, form, 0, fields, values, error);
    ASSERT_EQ(error, 0);
    ctx.settings[setting::MonitorType] = monitor::VgaColour;
    int16_t top = 0, page = 0;
    ShowFormImage(ctx, library, image, fields, top, 0, page, error);
    ASSERT_EQ(error, 0);
    // One blank for each box, so Days starts as exactly six characters.
    for (int i = showcase_field::FirstDay; i <= showcase_field::LastDay; ++i) values(i, column::Text) = " ";
  }
  void React(int field, int16_t key) {
    state.CurField = static_cast<int16_t>(field);
    state.KeyCode = key;
    ReactToShowcaseEdit(ctx, state, values, fields);
  }
  std::string Days() {
    std::string days;
    for (int i = showcase_field::FirstDay; i <= showcase_field::LastDay; ++i) days += values(i, column::Text);
    return days;
  }
  CalcContext ctx;
  FieldDefs fields;
  FormValues values;
  EditState state{};
};

TEST_F(ShowcaseReactions, EachScrollBarHasItsOwnPagingColour) {
  const struct {
    int field;
    int32_t colour;
  } cases[] = {{showcase_field::Level, 4},
               {showcase_field::Bass, 5},
               {showcase_field::Middle, 6},
               {showcase_field::Treble, 2}};
  for (const auto& c : cases) {
    React(c.field, 0);
    EXPECT_EQ(ctx.settings[setting::TrackHighlight], c.colour) << "field " << c.field;
  }
  // Treble came last in the table, so 2 is the colour that has to survive.
  React(1, 0);
  EXPECT_EQ(ctx.settings[setting::TrackHighlight], 2) << "another field keeps the colour";
}

TEST_F(ShowcaseReactions, TheButtonsKeysCheckAndClearTheDaysOnlyOnTheirOwnButton) {
  // One checked box among blanks gives "  X   ", so a wrong set and a wrong clear would both show.
  values(showcase_field::FirstDay + 2, column::Text) = "X";
  const std::string before = Days();
  // Each button with the other's letter, with its own in upper case or with no key, and a letter
  // on a field that is no button.
  const struct {
    int field;
    int16_t key;
  } nothing[] = {{showcase_field::SetAll, 'c'}, {showcase_field::ClearAll, 's'}, {1, 's'},
                 {showcase_field::SetAll, 'S'}, {showcase_field::ClearAll, 'C'}, {showcase_field::SetAll, 0}};
  for (const auto& c : nothing) {
    React(c.field, c.key);
    EXPECT_EQ(Days(), before) << "field " << c.field << " key " << c.key;
  }
  React(showcase_field::SetAll, 's');
  EXPECT_EQ(Days(), "XXXXXX");
  // Days sees only the displayed text; this reads the record to prove that SetDays stored each box
  // too.
  for (int i = showcase_field::FirstDay; i <= showcase_field::LastDay; ++i)
    EXPECT_EQ(StoredText(values, fields[static_cast<size_t>(i)]), "X") << "the record holds box " << i;
  React(showcase_field::ClearAll, 'c');
  EXPECT_EQ(Days(), "      ");
  EXPECT_EQ(StoredText(values, fields[showcase_field::FirstDay]), " ");
}

}  // namespace
}  // namespace test
}  // namespace dvx
