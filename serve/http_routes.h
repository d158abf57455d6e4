#pragma once
// What the server answers to each HTTP request, apart from the sockets:
// the routes as plain functions of the method and target, so they are
// tested without a network.
//
//   GET /                          the library's forms
//   GET /forms/NAME                the form's page, a new record, with
//                                  links to the user's drafts of the form
//   GET /forms/NAME?draft=ID       the form's page on the user's draft ID
//   GET /forms/NAME/records        its records (?format=json or csv)
//   GET /forms/NAME/records/ID     the form's page on record ID
//   GET /page.js                   the page's script
//   /ws/forms/NAME[?record=ID|?draft=ID]
//                                  the WebSocket of a form's session
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "serve/form_catalogue.h"
#include "serve/form_session.h"

namespace dvx {

struct HttpAnswer {
  unsigned status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
};

class HttpRoutes {
 public:
  HttpRoutes(SessionSettings settings, std::vector<CatalogueForm> forms)
      : settings_(std::move(settings)), forms_(std::move(forms)) {}

  // `user` is the login's name ("" without logins), whose drafts are offered.
  HttpAnswer Answer(std::string_view method, std::string_view target, std::string_view user = {}) const;

  // The form and the record or draft (0: none) a WebSocket target names;
  // false when it names none.
  bool SocketTarget(std::string_view target, const CatalogueForm*& form, int64_t& record,
                    int64_t& draft) const;

  // The settings of a session of `form`.
  SessionSettings SettingsFor(const CatalogueForm& form) const;

 private:
  HttpAnswer Records(const CatalogueForm& form, std::string_view format) const;
  bool OpenListing(const CatalogueForm& form, dvk::LoadedForm& loaded, RecordStore& store, RecordForm& table,
                   std::string& message) const;
  std::vector<RecordDraft> Drafts(const CatalogueForm& form, std::string_view user) const;

  SessionSettings settings_;
  std::vector<CatalogueForm> forms_;
};

}  // namespace dvx
