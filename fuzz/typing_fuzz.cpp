// Typing into a field as the editor does it, without the screen: the first
// byte chooses the display kind (its input class and edit mask), the second
// the text's length, the third the field's two allowed characters; then
// every three bytes are one edit (a key typed at a cursor position in insert
// or overwrite mode, a Delete, a cursor passed over the literals). Checks
// that the text keeps its length and its mask's separators, that a typed
// character lands where the cursor is, that a delete touches only the
// segment from the cursor on, and that a cursor moved over literals stops on
// an editable position or off the text.
#include <string>

#include "editor/field_entry.h"
#include "forms/fielddef.h"
#include "fuzz/fuzz_support.h"

namespace {

using dvx::fuzz::Check;

// Kinds that type text, those with masks among them.
constexpr int16_t kKinds[] = {
    dvx::kind::Text,     dvx::kind::ProperText,     dvx::kind::UpperText, dvx::kind::DigitText,
    dvx::kind::Integer,  dvx::kind::Long,           dvx::kind::Single,    dvx::kind::Double,
    dvx::kind::Currency, dvx::kind::Date,           dvx::kind::EuroDate,  dvx::kind::Phone,
    dvx::kind::Postal,   dvx::kind::SocialSecurity, dvx::kind::TwoState,  dvx::kind::Choice};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dvx::fuzz::ByteReader in(data, size);
  const int16_t kind = kKinds[in.Byte() % std::size(kKinds)];
  const std::string mask = dvx::EditMaskOf(kind);
  const dvx::InputClass inputClass = dvx::InputClassOf(kind);
  const uint8_t lengthByte = in.Byte();
  const size_t length =
      mask.empty() ? lengthByte % 41 : mask.size() - (lengthByte % 4 == 0 ? lengthByte % 3 : 0);
  const char allowed[] = {static_cast<char>(in.Byte()), static_cast<char>(in.Byte())};
  dvx::FieldDef field;
  field.Kind = kind;
  field.LeftCol = 1;
  field.RightCol = static_cast<int16_t>(length);
  std::string text;
  dvx::PrepareFieldText(field, text);
  Check(text.size() == length, "PrepareFieldText gave another length");
  const std::string prepared = text;
  auto separatorsKept = [&] {
    for (size_t p = 0; p < mask.size() && p < text.size(); ++p)
      if (mask[p] == dvx::kLiteral && text[p] != prepared[p]) return false;
    return true;
  };

  while (in.Rest().size() >= 3) {
    const uint8_t op = in.Byte(), key = in.Byte();
    const int cursor = in.Byte() % (length + 3) - 1;  // 0 and past the end as well
    const std::string before = text;
    const bool editable =
        cursor >= 1 && static_cast<size_t>(cursor) <= length && !dvx::IsLiteral(mask, cursor);
    switch (op % 4) {
      case 0:
      case 1: {
        const int typed = dvx::TypedCharacter(inputClass, key, text, cursor, std::string_view(allowed, 2));
        if (typed < 0) break;
        Check(typed <= 255, "a typed character is no byte");
        // The editor types only where the cursor may stand.
        if (!editable) break;
        dvx::PutCharacter(text, mask, cursor, op % 4 == 1, static_cast<char>(typed));
        Check(text[static_cast<size_t>(cursor - 1)] == static_cast<char>(typed),
              "a typed character is not at the cursor");
        Check(
            text.compare(0, static_cast<size_t>(cursor - 1), before, 0, static_cast<size_t>(cursor - 1)) == 0,
            "typing changed the text before the cursor");
        break;
      }
      case 2:
        if (!editable) break;
        dvx::DeleteCharacter(text, mask, cursor);
        Check(
            text.compare(0, static_cast<size_t>(cursor - 1), before, 0, static_cast<size_t>(cursor - 1)) == 0,
            "a delete changed the text before the cursor");
        break;
      default: {
        const int moved = dvx::PassLiterals(mask, kind, cursor, key % 2 == 0, static_cast<int>(length));
        Check(moved < 1 || static_cast<size_t>(moved) > length || !dvx::IsLiteral(mask, moved),
              "the cursor stopped on a literal");
        if (key % 2 == 0)
          Check(moved >= cursor, "a move right went left");
        else
          Check(moved <= cursor, "a move left went right");
        break;
      }
    }
    Check(text.size() == length, "an edit changed the text's length");
    Check(separatorsKept(), "an edit moved a separator");
  }
  const int end = dvx::EndPosition(text);
  Check(end >= 1 && (length == 0 || static_cast<size_t>(end) <= length), "End is off the text");
  return 0;
}
