#pragma once
// What the server's tests share: the example library the build makes, and
// typing into a session as a page would.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "device/keys.h"
#include "device/remote/remote_backend.h"
#include "serve/form_session.h"

namespace dvx::test {

inline const std::string kExamples = std::string(DVX_BINARY_DIR) + "/examples/EXAMPLES.DVK";

inline SessionSettings ExampleSettings(std::string form, std::string db) {
  SessionSettings settings;
  settings.library = kExamples;
  settings.members = {std::move(form)};
  settings.today = "07-04-2026";
  settings.db = std::move(db);
  return settings;
}

// Open, Resume and Finish as a session without a store runner does them:
// reported before they return. False when they fail (or never report).
inline bool Open(FormSession& session, const SessionSettings& settings, int64_t record, std::string& error) {
  error = "Open did not report";
  session.Open(settings, record, [&error](const std::string& e) { error = e; });
  return error.empty();
}

inline bool Resume(FormSession& session, const SessionSettings& settings, int64_t draft, std::string& error) {
  error = "Resume did not report";
  session.Resume(settings, draft, [&error](const std::string& e) { error = e; });
  return error.empty();
}

// With `asNew`, SaveAsNew as Finish.
inline bool Finish(FormSession& session, std::string& message, int64_t& saved, bool asNew = false) {
  bool finished = false;
  message = "Finish did not report";
  FormSession::FinishDone done = [&](bool ok, const std::string& text, int64_t id) {
    finished = ok;
    message = text;
    saved = id;
  };
  asNew ? session.SaveAsNew(std::move(done)) : session.Finish(std::move(done));
  return finished;
}

// Each key by its name ("a", "Tab", "Escape"), pumped one at a time.
inline void Keys(FormSession& session, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    const KeyInfo* key = FindKeyByName(name);
    ASSERT_NE(key, nullptr) << name;
    ASSERT_TRUE(
        session.Push({.kind = RemoteInput::Kind::Key, .key = key->Stroke(), .withShift = key->WithShift()}));
    session.Pump();
  }
}

// The characters of `text`, typed.
inline void Type(FormSession& session, std::string_view text) {
  for (char c : text) {
    ASSERT_TRUE(
        session.Push({.kind = RemoteInput::Kind::Key, .key = CharacterStroke(static_cast<uint8_t>(c))}));
    session.Pump();
  }
}

}  // namespace dvx::test
