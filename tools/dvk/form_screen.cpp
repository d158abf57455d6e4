#include "tools/dvk/form_screen.h"

#include "forms/form_image.h"
#include "forms/libfile.h"
#include "tools/dvk/library_text.h"

namespace dvk {

std::string ShowFormPicture(dvx::Context& ctx, const std::string& libraryName, const std::string& form,
                            dvx::Adapter adapter) {
  std::string library = libraryName, member = form + ".FRM";
  const std::string where = form + " in " + libraryName;

  int16_t count = dvx::FormFieldCount(ctx, library, member);
  dvx::FieldDefs fields(static_cast<size_t>(count) + 1);
  dvx::FormValues values(count);
  int16_t error = 0;
  dvx::LoadForm(ctx, library, member, 0, fields, values, error);
  if (error == dvx::error::MemberNotFound) return "no form " + where;
  // `library` now names the file the name stands for.
  if (error != 0) return LibraryErrorText(library, member, error);

  std::string image = form + ".PCX";
  int16_t top = 0, page = 0;
  dvx::ShowFormImage(ctx, library, image, fields, top, 0, page, error);
  switch (error) {
    case 0:
      return "";
    case dvx::error::MemberNotFound:
      return "no picture " + image + " for " + where;
    case dvx::error::MonitorCannotShowForm:
      return "the " + std::string(dvx::AdapterName(adapter)) + " adapter cannot show " + form;
    case dvx::error::PictureUnreadable:
      return "the picture " + image + " in " + libraryName + " is unreadable";
    default:
      return LibraryErrorText(library, image, error);
  }
}

}  // namespace dvk
