/*
 * Runs HttpRoutes on the forms of the example library, calling Answer and SocketTarget directly
 * and checking the status, the content type and pieces of the body. Helpers read the catalogue and
 * build the routes anew on each call, so the tests share no state. The tables of targets need no
 * saved record. The last test first saves one through a form session into a database of its own,
 * then has new routes read that database back as HTML, JSON and CSV.
 */
#include "serve/http_routes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "device/temp_dir_test_support.h"
#include "serve/serve_test_support.h"

namespace dvx {
namespace {

std::vector<CatalogueForm> ExampleForms() {
  Context ctx;
  std::vector<CatalogueForm> forms;
  std::string error;
  // EXPECT and not ASSERT: a gtest ASSERT leaves the function by a plain return, which does not
  // compile where a value is returned.
  EXPECT_TRUE(ReadCatalogue(ctx, test::kExamples, forms, error)) << error;
  return forms;
}

HttpRoutes Routes(std::string db = "") {
  return HttpRoutes(test::ExampleSettings("", std::move(db)), ExampleForms());
}

TEST(HttpRoutes, TheLibraryListsItsFormsWithTheirPagesAndRecords) {
  const HttpAnswer answer = Routes().Answer("GET", "/");
  EXPECT_EQ(answer.status, 200u);
  EXPECT_NE(answer.body.find("<a href=\"/forms/ORDER\">ORDER</a>"), std::string::npos) << answer.body;
  EXPECT_NE(answer.body.find("<a href=\"/forms/CONTACT/records\">records</a>"), std::string::npos);
}

TEST(HttpRoutes, EachTargetGetsItsAnswer) {
  const HttpRoutes routes = Routes();
  // `contains` is a piece of the expected body. The %3Cb%3E row covers two steps: the name is
  // decoded for the lookup, then its angle brackets come back escaped in the message. An escape
  // that cannot be decoded gets "no such page", not "no form". Record 0 is refused like an id that
  // is not a number, since 0 stands for no record.
  const struct {
    std::string_view method, target;
    unsigned status;
    std::string_view contains;
  } cases[] = {
      {"GET", "/forms/ORDER", 200, "data-socket=\"/ws/forms/ORDER\""},
      {"GET", "/forms/order", 200, "data-socket=\"/ws/forms/ORDER\""},  // any case
      {"GET", "/forms/ORDER/records/7", 200, "data-socket=\"/ws/forms/ORDER?record=7\""},
      {"GET", "/page.js", 200, "new WebSocket"},
      {"HEAD", "/", 200, "ORDER"},
      {"GET", "/forms/ORDER/records/0", 404, "no record 0"},
      {"GET", "/forms/ORDER/records/x1", 404, "no record x1"},
      {"GET", "/forms/%3Cb%3E", 404, "no form &lt;b&gt;"},
      {"GET", "/forms/ORDER/records", 404, "keeps no records"},
      {"GET", "/forms/%zz", 404, "no such page"},
      {"GET", "/etc/passwd", 404, "no such page"},
      {"POST", "/forms/ORDER", 405, "Only GET"},
  };
  for (const auto& c : cases) {
    const HttpAnswer answer = routes.Answer(c.method, c.target);
    EXPECT_EQ(answer.status, c.status) << c.target;
    EXPECT_NE(answer.body.find(c.contains), std::string::npos) << c.target << "\n" << answer.body;
  }
}

TEST(HttpRoutes, SocketTargetsNameAFormAndARecord) {
  const HttpRoutes routes = Routes();
  const struct {
    std::string_view target;
    bool good;
    std::string_view form;
    int64_t record;
    int64_t draft;
  } cases[] = {
      {"/ws/forms/ORDER", true, "ORDER", 0, 0},
      {"/ws/forms/contact?record=12", true, "CONTACT", 12, 0},
      {"/ws/forms/ORDER?draft=3", true, "ORDER", 0, 3},
      {"/ws/forms/ORDER?record=abc", false, "", 0, 0},
      {"/ws/forms/ORDER?draft=0", false, "", 0, 0},
      {"/ws/forms/ORDER?draft=x", false, "", 0, 0},
      {"/ws/forms/ORDER?record=1&draft=3", false, "", 0, 0},
      {"/ws/forms/NOSUCH", false, "", 0, 0},
      {"/ws/forms", false, "", 0, 0},
      {"/forms/ORDER", false, "", 0, 0},
  };
  for (const auto& c : cases) {
    const CatalogueForm* form = nullptr;
    // Both start at -1, so an expected 0 must have been written by SocketTarget and is not just
    // left over.
    int64_t record = -1, draft = -1;
    EXPECT_EQ(routes.SocketTarget(c.target, form, record, draft), c.good) << c.target;
    // A refused target names no form, so `form` may still be null and must not be followed.
    if (!c.good) continue;
    EXPECT_EQ(form->name, c.form);
    EXPECT_EQ(record, c.record);
    EXPECT_EQ(draft, c.draft);
  }
}

TEST(HttpRoutes, RecordsAreListedWithTheirTextsEscaped) {
  test::TempDir dir;
  const std::string db = dir / "orders.db";
  FormSession session;
  std::string error, message;
  int64_t saved = 0;
  SessionSettings settings = test::ExampleSettings("ORDER", db);
  // The login's name holds markup too, because the listing shows it in a cell beside the field
  // texts.
  settings.user = "<i>ann";
  ASSERT_TRUE(test::Open(session, settings, 0, error)) << error;
  session.Pump();
  test::Type(session, "<b>&Co");
  test::Keys(session, {"Escape"});
  ASSERT_TRUE(test::Finish(session, message, saved)) << message;

  const HttpAnswer answer = Routes(db).Answer("GET", "/forms/ORDER/records");
  EXPECT_EQ(answer.status, 200u);
  EXPECT_NE(answer.body.find("<a href=\"/forms/ORDER/records/1\">1</a>"), std::string::npos) << answer.body;
  EXPECT_NE(answer.body.find("&lt;b&gt;&amp;Co"), std::string::npos) << answer.body;
  EXPECT_EQ(answer.body.find("<b>&Co"), std::string::npos);
  EXPECT_NE(answer.body.find("<td>&lt;i&gt;ann</td>"), std::string::npos) << "who saved it, escaped";

  // The same records as dvk records --json and --csv give them.
  const HttpAnswer json = Routes(db).Answer("GET", "/forms/ORDER/records?format=json");
  EXPECT_EQ(json.contentType, "application/json");
  // With exceptions off, text that is not JSON parses to a discarded value, so is_array fails and
  // the body is printed.
  const nlohmann::json listed = nlohmann::json::parse(json.body, nullptr, false);
  ASSERT_TRUE(listed.is_array()) << json.body;
  // This must stop the test on an empty list: on a const array listed[0] does not check its index.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["id"], 1);
  // JSON and CSV carry the text as it was typed; escaping belongs to the HTML page alone.
  EXPECT_EQ(listed[0]["fields"]["CUSTOMER"], "<b>&Co");
  EXPECT_EQ(listed[0]["created_by"], "<i>ann");
  EXPECT_EQ(listed[0]["changed_by"], "<i>ann");
  const HttpAnswer csv = Routes(db).Answer("GET", "/forms/ORDER/records?format=csv");
  EXPECT_TRUE(csv.body.starts_with("id,created,created_by,changed,changed_by,CUSTOMER,")) << csv.body;
  EXPECT_NE(csv.body.find(",<b>&Co,"), std::string::npos) << csv.body;
  EXPECT_EQ(Routes(db).Answer("GET", "/forms/ORDER/records?format=xml").status, 404u);
}

}  // namespace
}  // namespace dvx
