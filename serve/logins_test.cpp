/*
 * Checks password hashes, the users file, sessions, the throttle and the login page's helpers.
 * Sessions and throttle are driven by made-up times counted from one fixed start, so half an hour
 * of idling is tested without waiting. The file tests work in a temporary directory and look at
 * what stays in memory after a failed read as well as after a good one. The helpers are checked by
 * tables that pair an input with the wanted result.
 */
#include "serve/logins.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "device/temp_dir_test_support.h"
#include "serve/login_routes.h"
#include "serve/user_file.h"

namespace dvx {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;
// The clock's epoch. Any fixed point would do, as only differences between times count.
const LoginClock::time_point kStart{};

TEST(UserFile, APasswordMatchesItsHashOnlyAndNoHashIsMadeTwice) {
  const std::string hash = HashPassword("correct horse");
  ASSERT_TRUE(hash.starts_with("$argon2id$")) << hash;
  EXPECT_TRUE(PasswordMatches(hash, "correct horse"));
  EXPECT_FALSE(PasswordMatches(hash, "correct horsE"));
  EXPECT_FALSE(PasswordMatches(hash, ""));
  // A stored text that is no hash at all must give a plain mismatch.
  EXPECT_FALSE(PasswordMatches("not a hash", "correct horse"));
  EXPECT_NE(HashPassword("correct horse"), hash);  // salted
}

TEST(UserFile, NamesAreCheckedAndTheFileReadsBackAsWritten) {
  for (std::string_view good : {"a", "clerk.1", "anna@office"}) EXPECT_TRUE(ValidUserName(good)) << good;
  const std::string tooLong(65, 'a');
  // c_str() keeps the list to one element type; a std::string among the literals would stop the
  // loop's type from being deduced. The 65 letters are one of the bad names, and so is one with
  // ':', which parts name and hash in the file.
  for (std::string_view bad : {"", "two words", "a:b", "tab\t", "\x80x", tooLong.c_str()})
    EXPECT_FALSE(ValidUserName(bad)) << bad;

  test::TempDir dir;
  const UserHashes users = {{"anna", "$argon2id$x"}, {"ben", "$argon2id$y"}};
  std::string error;
  ASSERT_TRUE(WriteUserFile(dir / "users", users, error)) << error;
  struct stat info {};
  ASSERT_EQ(::stat((dir / "users").c_str(), &info), 0);
  // The mask drops the file type bits from the mode. Only the owner may read or write the hashes.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  UserHashes read;
  ASSERT_TRUE(ReadUserFile(dir / "users", read, error)) << error;
  EXPECT_EQ(read, users);

  // In turn: no colon, an empty hash, an empty name, and a name that ValidUserName refuses.
  for (std::string_view bad : {"anna\n", "anna:\n", ":hash\n", "two words:hash\n"}) {
    test::WriteBytes(dir / "bad", bad);
    error.clear();
    EXPECT_FALSE(ReadUserFile(dir / "bad", read, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    // `read` still holds the users of the good file above, so a failed read must leave its output
    // untouched.
    EXPECT_EQ(read, users) << "a bad file keeps what was read";
  }
}

TEST(UserDirectory, ReadsTheFileAgainOnlyWhenItChanges) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteUserFile(dir / "users", {{"anna", "h1"}}, error));
  UserDirectory users(dir / "users");
  ASSERT_TRUE(users.Refresh(error)) << error;
  ASSERT_NE(users.Hash("anna"), nullptr);
  EXPECT_EQ(*users.Hash("anna"), "h1");
  EXPECT_EQ(users.Hash("ben"), nullptr);

  ASSERT_TRUE(WriteUserFile(dir / "users", {{"ben", "h2"}}, error));
  // A modification time the same as before would not be seen: set one apart.
  const timespec times[2] = {{0, UTIME_OMIT}, {1234567, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "users").c_str(), times, 0), 0);
  ASSERT_TRUE(users.Refresh(error)) << error;
  EXPECT_EQ(users.Hash("anna"), nullptr);
  ASSERT_NE(users.Hash("ben"), nullptr);

  std::filesystem::remove(dir / "users");
  // stat fails here, so Refresh returns before it touches the users.
  EXPECT_FALSE(users.Refresh(error));
  EXPECT_NE(users.Hash("ben"), nullptr) << "a file gone keeps the users read";
}

TEST(LoginSessions, ASessionLastsWhileUsedAndEndsIdleOrAtLogout) {
  LoginSessions sessions(minutes(30));
  const std::string anna = sessions.Start("anna", kStart);
  const std::string ben = sessions.Start("ben", kStart);
  EXPECT_EQ(anna.size(), 64u);
  EXPECT_NE(anna, ben);
  ASSERT_NE(sessions.Use(anna, kStart + minutes(20)), nullptr);
  // 45 minutes after the start but only 25 after the last use, so still within the 30 allowed.
  EXPECT_EQ(*sessions.Use(anna, kStart + minutes(45)), "anna") << "each use counts from then";
  EXPECT_EQ(sessions.Use(ben, kStart + minutes(31)), nullptr) << "idle too long";
  // Asked at the start time again, when the session would not be idle. It is null because the call
  // before erased it.
  EXPECT_EQ(sessions.Use(ben, kStart), nullptr) << "an idle session is gone for good";
  EXPECT_EQ(sessions.Use("", kStart), nullptr);
  // Anna's session is live at this moment, so the null comes from the shortened token alone.
  EXPECT_EQ(sessions.Use(anna.substr(1), kStart + minutes(45)), nullptr);
  sessions.End(anna);
  // One minute after the last use, so only End can explain the null.
  EXPECT_EQ(sessions.Use(anna, kStart + minutes(46)), nullptr);
}

TEST(LoginThrottle, EachFailureDoublesTheWaitUpToItsLimitAndSuccessForgets) {
  LoginThrottle throttle;
  EXPECT_EQ(throttle.Wait("user anna", kStart), LoginClock::duration::zero());
  throttle.Failed("user anna", kStart);
  EXPECT_EQ(throttle.Wait("user anna", kStart), LoginThrottle::kFirstDelay);
  EXPECT_EQ(throttle.Wait("user ben", kStart), LoginClock::duration::zero()) << "keys count apart";
  throttle.Failed("user anna", kStart);
  // The second failure sets a wait of one second.
  EXPECT_EQ(throttle.Wait("user anna", kStart), 2 * LoginThrottle::kFirstDelay);
  // Half of that second has passed, so half is left: the wait runs from the failure, not from the
  // question.
  EXPECT_EQ(throttle.Wait("user anna", kStart + LoginThrottle::kFirstDelay), LoginThrottle::kFirstDelay);
  // 42 failures in all. The count stops at 16, so the shift cannot overflow, and the wait stays at
  // 30 seconds.
  for (int i = 0; i < 40; ++i) throttle.Failed("user anna", kStart);
  EXPECT_EQ(throttle.Wait("user anna", kStart), LoginThrottle::kLongestDelay);
  EXPECT_EQ(throttle.Wait("user anna", kStart + minutes(1)), LoginClock::duration::zero());
  throttle.Succeeded("user anna");
  // Without the success before it, this failure would give 30 seconds again.
  throttle.Failed("user anna", kStart);
  EXPECT_EQ(throttle.Wait("user anna", kStart), LoginThrottle::kFirstDelay) << "a success starts over";
}

TEST(RandomToken, Is256BitsInHexAndNeverRepeats) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string token = RandomToken();
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    // insert reports false for a token already in the set.
    EXPECT_TRUE(seen.insert(token).second);
  }
}

TEST(LoginRoutes, FormFieldsAndCookiesAreReadAsBrowsersWriteThem) {
  const std::string body = "name=anna+b&password=p%26ss%3D1&next=%2Fforms%2FORDER&bad=%zz";
  EXPECT_EQ(FormField(body, "name"), "anna b");
  // The encoded '&' and '=' belong to the password and must not end the field.
  EXPECT_EQ(FormField(body, "password"), "p&ss=1");
  EXPECT_EQ(FormField(body, "next"), "/forms/ORDER");
  EXPECT_EQ(FormField(body, "bad"), "");
  EXPECT_EQ(FormField(body, "nam"), "");
  EXPECT_EQ(FormField("", "name"), "");
  EXPECT_EQ(CookieValue("a=1; dvk_session=abc; b=2", kSessionCookie), "abc");
  EXPECT_EQ(CookieValue("dvk_session=abc", kSessionCookie), "abc");
  // The name must match from its first letter, not just at its end.
  EXPECT_EQ(CookieValue("xdvk_session=abc", kSessionCookie), "");
  EXPECT_EQ(CookieValue("", kSessionCookie), "");
}

TEST(LoginRoutes, ALoginLeadsOnlyToThisServersPages) {
  const std::pair<std::string_view, std::string_view> cases[] = {{"/forms/ORDER", "/forms/ORDER"},
                                                                 {"/", "/"},
                                                                 {"", "/"},
                                                                 {"//evil.example/x", "/"},
                                                                 {"https://evil.example/", "/"},
                                                                 {"/\\evil", "/"},
                                                                 {"/a\r\nSet-Cookie: x", "/"},
                                                                 {"forms", "/"}};
  for (const auto& [next, want] : cases) EXPECT_EQ(LocalTarget(next), want) << next;
  // The hidden field gets the checked target, not the one passed in.
  EXPECT_NE(LoginPage("//evil", "").find("value=\"/\""), std::string::npos);
  EXPECT_NE(LoginPage("/forms/<x>", "Wrong").find("/forms/&lt;x&gt;"), std::string::npos);
}

TEST(LoginRoutes, ASocketMustComeFromAPageOfTheSameHost) {
  const struct {
    std::string_view origin, host;
    // The cases differ in letter case, port, host, and a host that merely begins with the right
    // name. An Origin of "null" has no scheme and is refused, as is an empty host.
    bool same;
  } cases[] = {{"http://127.0.0.1:8080", "127.0.0.1:8080", true},
               {"https://Forms.Example", "forms.example", true},
               {"http://127.0.0.1:8081", "127.0.0.1:8080", false},
               {"http://evil.example", "forms.example", false},
               {"http://forms.example.evil", "forms.example", false},
               {"", "forms.example", false},
               {"null", "forms.example", false},
               {"http://forms.example", "", false}};
  for (const auto& c : cases) EXPECT_EQ(SameOrigin(c.origin, c.host), c.same) << c.origin << " " << c.host;
}

TEST(LoginRoutes, TheCookieIsHiddenFromScriptsAndOtherSites) {
  // Compared whole, so an attribute lost or added shows up.
  EXPECT_EQ(SessionCookieHeader("abc", false), "dvk_session=abc; Path=/; HttpOnly; SameSite=Strict");
  EXPECT_EQ(SessionCookieHeader("abc", true), "dvk_session=abc; Path=/; HttpOnly; SameSite=Strict; Secure");
  EXPECT_NE(SessionCookieHeader("", false).find("Max-Age=0"), std::string::npos);
}

}  // namespace
}  // namespace dvx
