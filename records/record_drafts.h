#pragma once
// Drafts: a record being entered, kept as the clerk goes from field to
// field, so that a server that stops (or is killed) loses at most the
// field being typed. They live in one table of their own, dvx_drafts (a
// name no form's table can have: form names are at most eight
// characters), one row a session: the form, the user, the record it edits
// (0 for a new one), the record string and packed texts, their layout and
// when it was written. Saving the record deletes its draft.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../forms/fielddef.h"
#include "record_store.h"

namespace dvx {

inline constexpr std::string_view kDraftsTable = "dvx_drafts";

struct RecordDraft {
  int64_t id = 0;
  int64_t record = 0;   // the record it edits; 0 for a new one
  int64_t written = 0;  // microseconds since 1970, UTC
};

// Writes the record of `values` as the draft `draft`.id of `user` on
// `form`, over the one there; with id 0 (or a draft that is gone) a new
// one, its id then in `draft`.id. The table is created on first use.
int16_t WriteDraft(RecordStore& store, const RecordForm& form, std::string_view user,
                   const FormValues& values, const FieldDefs& fields, RecordDraft& draft,
                   std::string& message);

// The drafts of `user` on `form`, the newest first.
int16_t ListDrafts(RecordStore& store, const RecordForm& form, std::string_view user,
                   std::vector<RecordDraft>& drafts, std::string& message);

// Loads draft `id` of `user` on `form` into `values` (their displayed
// texts rebuilt) and says which record it edits. record_status::NotFound
// for a draft that is not this user's on this form, Mismatch for one the
// form's layout has changed since; `values` are then unchanged.
int16_t LoadDraft(RecordStore& store, const RecordForm& form, std::string_view user, int64_t id,
                  FormValues& values, const FieldDefs& fields, RecordDraft& draft, std::string& message);

// Deletes draft `id`; a draft that is gone already is no failure.
int16_t DeleteDraft(RecordStore& store, int64_t id, std::string& message);

}  // namespace dvx
