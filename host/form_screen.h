#pragma once
// Loading a form and showing its picture as a host does before it edits the
// form: the work of every dvk command that puts a form on the screen.
#include <string>
#include <vector>

#include "darvex/context.h"

namespace dvk {

// A form as LoadForm leaves it: the FieldDef array and the FormValues table.
struct LoadedForm {
  dvx::FieldDefs fields;
  dvx::FormValues values;
};

// Loads the forms (each as typed: FormMemberName) of the library one after
// another into one array: the first form's pages, then each further form's
// after the last field of the one before. Returns "" or the message for
// "dvk: ": no such form, a library that is no regular file, a library error.
std::string LoadForms(dvx::Context& ctx, const std::string& library, const std::vector<std::string>& forms,
                      LoadedForm& loaded);

// Shows the picture of FORM (FORM.PCX in the library) for the loaded fields
// on ctx's display, set up for `adapter` (SetUpAdapter). Returns "" or the
// message for "dvk: ": no picture, an adapter that cannot show it, an
// unreadable picture, a library error.
std::string ShowLoadedPicture(dvx::FormsContext& ctx, const std::string& library, const std::string& form,
                              dvx::FieldDefs& fields, dvx::Adapter adapter);

// LoadForms of FORM alone, then ShowLoadedPicture.
std::string ShowFormPicture(dvx::Context& ctx, const std::string& library, const std::string& form,
                            dvx::Adapter adapter);

// After ShowFormPicture has shown what FORM's picture holds: "" or the
// message for "dvk: " when the picture is no whole form picture (cut short);
// `note` gets what its header asks that is drawn otherwise (an origin).
std::string PictureCheck(dvx::Context& ctx, const std::string& library, const std::string& form,
                         std::string& note);

}  // namespace dvk
