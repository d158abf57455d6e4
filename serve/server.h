#pragma once
// dvk serve: event loops that answer HTTP (the list of forms, each
// form's page, its records) and run each WebSocket as one clerk's form
// session (serve/form_session.h), each session on one loop. Nothing on a
// loop waits for the database: a session's store work (opening it, its
// drafts, the save when its form ends) and the pages read from the
// database run on the server's store threads.
#include <chrono>
#include <cstdint>
#include <string>

#include "serve/form_session.h"

namespace dvx {

struct ServeOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 8080;
  SessionSettings session;  // `members` unused: each form brings its own
  size_t maxSessions = 1000;
  // The users who may log in; "" lets everyone in (loopback only, unless
  // the caller has allowed more).
  std::string usersFile;
  std::chrono::minutes loginIdle{60};
  // How long a session whose page lost its connection waits for the page
  // to come back before its form is finished.
  std::chrono::minutes resume{5};
  // How long an HTTP request (its head and body) or a TLS handshake may
  // take to arrive, and a response to be taken; past it the connection is
  // closed, so that a client that connects and stalls holds nothing.
  std::chrono::seconds requestTimeout{30};
  // Event loops, each on its own thread.
  unsigned threads = 1;
  // PEM files; with them only https:// and wss:// are served.
  std::string tlsCert, tlsKey;
};

// How many sessions the machine's memory holds, keeping half of it free.
size_t DefaultMaxSessions();

// Runs the server until SIGINT or SIGTERM, printing "dvk serve:
// http://HOST:PORT/" (https with a certificate) on standard error once it listens. On the signal the
// open sessions are finished (their records saved) before it returns 0.
// Returns 1 with `error` when it cannot start.
int RunServer(const ServeOptions& options, std::string& error);

}  // namespace dvx
