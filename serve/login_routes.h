#pragma once
// The plain parts of logging in, apart from the network and the clock:
// the login page, reading what a browser posts and the cookies it sends,
// and the checks on where a login may lead and where a socket comes from.
#include <string>
#include <string_view>

namespace dvx {

inline constexpr std::string_view kSessionCookie = "dvk_session";

// The login page: a form posting name, password and `next` to /login,
// with `message` (why the last try failed) above it when not empty.
std::string LoginPage(std::string_view next, std::string_view message);

// Field `name` of a form's body or a query (application/x-www-form-urlencoded:
// '+' a blank, %XX a byte), or "" when it has none or a bad escape.
std::string FormField(std::string_view body, std::string_view name);

// Cookie `name` of a Cookie header, or "".
std::string CookieValue(std::string_view header, std::string_view name);

// The Set-Cookie value that keeps session `token` (empty: ends it).
std::string SessionCookieHeader(std::string_view token, bool secure);

// Where a login goes on to: `next` when it is a path on this server ("/x",
// not "//host/x" nor a scheme), else "/".
std::string LocalTarget(std::string_view next);

// Whether a WebSocket's Origin names the host the request was sent to, so a
// page of another site cannot drive a clerk's form. The schemes are not
// compared: behind a proxy that ends TLS the server sees plain HTTP.
bool SameOrigin(std::string_view origin, std::string_view host);

}  // namespace dvx
