#pragma once
// What the server answers to each HTTP request, apart from the sockets:
// the routes as plain functions of the method and target, so they are
// tested without a network.
//
//   GET /                          the library's forms
//   GET /forms/NAME                the form's page, a new record
//   GET /forms/NAME/records        its records (?format=json or csv)
//   GET /forms/NAME/records/ID     the form's page on record ID
//   GET /page.js                   the page's script
//   /ws/forms/NAME[?record=ID]     the WebSocket of a form's session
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

  HttpAnswer Answer(std::string_view method, std::string_view target) const;

  // The form and record a WebSocket target names; false when it names none.
  bool SocketTarget(std::string_view target, const CatalogueForm*& form, int64_t& record) const;

  // The settings of a session of `form`.
  SessionSettings SettingsFor(const CatalogueForm& form) const;

 private:
  HttpAnswer Records(const CatalogueForm& form, std::string_view format) const;

  SessionSettings settings_;
  std::vector<CatalogueForm> forms_;
};

}  // namespace dvx
