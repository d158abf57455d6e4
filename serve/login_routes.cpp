/*
 * Builds the login page and takes apart the text a browser sends back: form bodies, Cookie
 * headers, redirect targets and Origin headers. The functions keep no state and work on their
 * arguments alone. Both readers walk the text pair by pair and take the first pair whose name
 * matches whole; bad input yields an empty string or false, not an exception.
 */
#include "serve/login_routes.h"

#include <charconv>

#include "serve/pages.h"

namespace dvx {
namespace {

bool DecodeFormText(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '+') {
      out += ' ';
    } else if (in[i] != '%') {
      out += in[i];
    } else {
      unsigned value = 0;
      // Both digits must be there and both must be hexadecimal: from_chars has to stop exactly
      // behind the second. "%26" gives 38, the byte '&'; "%zz" stops at once and fails.
      if (i + 2 >= in.size() ||
          std::from_chars(in.data() + i + 1, in.data() + i + 3, value, 16).ptr != in.data() + i + 3)
        return false;
      out += static_cast<char>(value);
      i += 2;
    }
  }
  return true;
}

// ASCII only, so the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string LoginPage(std::string_view next, std::string_view message) {
  std::string body = "<h1>Log in</h1>\n";
  if (!message.empty()) body += "<p id=\"message\" role=\"alert\">" + HtmlEscape(message) + "</p>\n";
  body +=
      "<form method=\"post\" action=\"/login\">\n"
      "<p><label>Name <input name=\"name\" id=\"name\" autocomplete=\"username\" autofocus "
      "required></label></p>\n"
      "<p><label>Password <input name=\"password\" id=\"password\" type=\"password\" "
      "autocomplete=\"current-password\" required></label></p>\n"
      "<input type=\"hidden\" name=\"next\" value=\"" +
      HtmlEscape(LocalTarget(next)) +
      "\">\n"
      "<p><button type=\"submit\" id=\"login\">Log in</button></p>\n"
      "</form>\n";
  return HtmlPage("Log in", body);
}

std::string FormField(std::string_view body, std::string_view name) {
  while (!body.empty()) {
    const size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    // The size test comes first so that the index stays inside the pair. Asking for "nam" does not
    // match "name=x", as the byte after the prefix is 'e', not '='.
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
      std::string value;
      // Decoding comes after the split at '&', so an encoded %26 stays part of its value.
      return DecodeFormText(pair.substr(name.size() + 1), value) ? value : "";
    }
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return "";
}

std::string CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const size_t semicolon = header.find(';');
    std::string_view pair = header.substr(0, semicolon);
    while (pair.starts_with(' ')) pair.remove_prefix(1);
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    if (semicolon == std::string_view::npos) break;
    header.remove_prefix(semicolon + 1);
  }
  return "";
}

std::string SessionCookieHeader(std::string_view token, bool secure) {
  std::string cookie =
      std::string(kSessionCookie) + "=" + std::string(token) + "; Path=/; HttpOnly; SameSite=Strict";
  // Max-Age=0 makes the browser drop the cookie at once.
  if (token.empty()) cookie += "; Max-Age=0";
  if (secure) cookie += "; Secure";
  return cookie;
}

std::string LocalTarget(std::string_view next) {
  // Browsers take "//host" as another host and read a backslash like a slash. A line break could
  // end the header the target is written into.
  const bool local = next.starts_with('/') && !next.starts_with("//") && !next.starts_with("/\\") &&
                     next.find_first_of("\r\n") == std::string_view::npos;
  return local ? std::string(next) : "/";
}

bool SameOrigin(std::string_view origin, std::string_view host) {
  const size_t scheme = origin.find("://");
  if (scheme == std::string_view::npos || host.empty()) return false;
  origin.remove_prefix(scheme + 3);
  // The port takes part in the comparison, and the lengths must agree: "forms.example.evil" does
  // not pass for "forms.example".
  return std::equal(origin.begin(), origin.end(), host.begin(), host.end(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

}  // namespace dvx
