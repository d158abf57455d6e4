// The server's sockets, on Boost.Beast: a listener accepting connections,
// an HTTP session per connection answering from HttpRoutes, and a form
// socket per WebSocket, which owns one FormSession. Each connection runs on
// one of the server's io_context threads, so a session's state is touched
// by one thread only.
#include "serve/server.h"

#include <unistd.h>

#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <variant>

#include "device/cp437.h"
#include "device/keys.h"
#include "device/pointer.h"
#include "serve/http_routes.h"
#include "serve/login_routes.h"
#include "serve/logins.h"
#include "serve/pages.h"
#include "serve/protocol.h"

namespace dvx {
namespace {

namespace asio = boost::asio;

std::string_view View(boost::beast::string_view text) { return {text.data(), text.size()}; }

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Limits no client can raise.
constexpr size_t kHeaderLimit = 16 * 1024;
constexpr size_t kBodyLimit = 64 * 1024;
// Messages waiting to be sent to one page; past this the page has stopped
// reading, and is sent the whole screen once it catches up.
constexpr size_t kSendQueueLimit = 64;
// What the kernel may hold for one page's socket. Left to itself it grows
// to megabytes a socket; a few whole screens are enough.
constexpr int kSocketSendBuffer = 64 * 1024;

// One write a line, so that the loops' lines do not mix.
void Log(const std::string& line) { std::cerr << "dvk serve: " + line + "\n" << std::flush; }

// The first message of a form's socket: what the page needs to turn keys
// into the PC's and draw the engine's pointer.
std::string HelloMessage(const std::string& form, const std::string& resume) {
  nlohmann::json keys = nlohmann::json::object();
  for (const KeyInfo& k : KeyTable()) keys[std::string(k.name)] = {k.character, k.scan};
  nlohmann::json scans = nlohmann::json::array(), unicode = nlohmann::json::array();
  for (int c = 0; c < 256; ++c) {
    scans.push_back(CharacterStroke(static_cast<uint8_t>(c)).scan);
    unicode.push_back(static_cast<uint32_t>(Cp437ToUnicode(static_cast<uint8_t>(c))));
  }
  nlohmann::json pointer = nlohmann::json::array();
  for (std::string_view row : PointerArrow()) pointer.push_back(std::string(row));
  return nlohmann::json{{"type", "hello"},         {"form", form},       {"keys", keys},
                        {"characterScans", scans}, {"unicode", unicode}, {"pointer", pointer},
                        {"resume", resume}}
      .dump();
}

class Server;

// A connection's bytes: plain TCP, or TLS over it when the server has a
// certificate. The handlers above it are the same for both.
class ServeStream {
 public:
  using TlsStream = beast::ssl_stream<beast::tcp_stream>;
  using executor_type = beast::tcp_stream::executor_type;
  using next_layer_type = beast::tcp_stream;

  ServeStream(tcp::socket socket, ssl::context* tls)
      : layers_(tls == nullptr ? Layers(std::in_place_type<beast::tcp_stream>, std::move(socket))
                               : Layers(std::in_place_type<TlsStream>, std::move(socket), *tls)) {}

  executor_type get_executor() { return next_layer().get_executor(); }
  beast::tcp_stream& next_layer() {
    return std::visit([](auto& s) -> beast::tcp_stream& { return beast::get_lowest_layer(s); }, layers_);
  }
  TlsStream* Tls() { return std::get_if<TlsStream>(&layers_); }

  template <class Buffers, class Handler>
  void async_read_some(const Buffers& buffers, Handler&& handler) {
    std::visit([&](auto& s) { s.async_read_some(buffers, std::forward<Handler>(handler)); }, layers_);
  }
  template <class Buffers, class Handler>
  void async_write_some(const Buffers& buffers, Handler&& handler) {
    std::visit([&](auto& s) { s.async_write_some(buffers, std::forward<Handler>(handler)); }, layers_);
  }

  // How a WebSocket closes its connection: the layer's own way.
  friend void teardown(beast::role_type role, ServeStream& stream, beast::error_code& ec) {
    std::visit(
        [&](auto& s) {
          using beast::websocket::teardown;
          teardown(role, s, ec);
        },
        stream.layers_);
  }
  template <class Handler>
  friend void async_teardown(beast::role_type role, ServeStream& stream, Handler&& handler) {
    std::visit(
        [&](auto& s) {
          using beast::websocket::async_teardown;
          async_teardown(role, s, std::forward<Handler>(handler));
        },
        stream.layers_);
  }

 private:
  using Layers = std::variant<beast::tcp_stream, TlsStream>;
  Layers layers_;
};

using WsStream = websocket::stream<ServeStream>;

// One clerk's form session and the WebSocket of its page. A page that
// loses its connection may come back on a new one with the session's
// resume token; until then, for a while, the session waits without one.
class FormSocket : public std::enable_shared_from_this<FormSocket> {
 public:
  FormSocket(asio::any_io_executor executor, Server& server, std::string user, std::string login);

  // Opens record `record` (0: a new one), or the user's draft `draft`.
  void Start(ServeStream stream, http::request<http::string_body> request, const CatalogueForm& form,
             int64_t record, int64_t draft);
  // The page is back on a new connection: it is sent the whole screen.
  void Resume(ServeStream stream, http::request<http::string_body> request);
  // The server is stopping: the form is finished as leaving it would.
  void Stop();

  const std::string& Token() const { return token_; }
  asio::any_io_executor Executor() { return tick_.get_executor(); }
  const std::string& User() const { return user_; }
  const std::string& FormName() const { return form_; }

 private:
  void Accept(ServeStream stream, http::request<http::string_body> request,
              std::function<void(FormSocket&)> then);
  void Opened(const CatalogueForm& form, int64_t record, int64_t draft);
  void Greet();
  void Read();
  void OnRead(const std::shared_ptr<WsStream>& ws, beast::error_code ec);
  void Dropped();
  void RunStore(std::function<void()> job, std::function<void()> then);
  void Pump();
  void ScheduleTick();
  void SendChanges();
  void End();
  void SaveAsNew();
  // What the page is told when its form was finished, or could not be.
  void Ended(bool done, const std::string& text, int64_t saved);
  FormSession::FinishDone ReportEnded();
  void Send(std::string message, bool binary);
  void Write();
  void Close(const std::string& reason);

  std::shared_ptr<WsStream> ws_;  // null while the page is away
  asio::steady_timer tick_;
  asio::steady_timer resumeWait_;
  Server& server_;
  // The session's store work, one job after another.
  asio::strand<asio::thread_pool::executor_type> store_;
  FormSession session_;
  beast::flat_buffer in_;
  std::deque<std::pair<std::string, bool>> out_;
  bool writing_ = false;
  bool behind_ = false;  // screens were dropped since the queue last ran dry
  bool closing_ = false;
  std::string form_;
  std::string user_;   // "" without logins
  std::string login_;  // the login session's cookie, kept alive by use
  std::string token_;
};

// The server: one event loop a thread, each connection and the session it
// opens kept on one of them, so a session's state is touched by one thread
// only; what all share (the sessions by token, the logins) is behind a lock.
class Server {
 public:
  Server(const ServeOptions& options, HttpRoutes routes)
      : options_(options),
        routes_(std::move(routes)),
        // A TLS connection cannot move to another loop, as a resumed
        // session's must: with TLS the server runs one.
        loops_(MakeLoops(options.tlsCert.empty() ? options.threads : 1)),
        acceptor_(*loops_.front()),
        signals_(*loops_.front(), SIGINT, SIGTERM),
        users_(options.usersFile),
        logins_(options.loginIdle),
        decoyHash_(options.usersFile.empty() ? "" : HashPassword(RandomToken())) {}

  bool LoadCertificate(std::string& error);
  bool Listen(std::string& error);
  int Run();

  const ServeOptions& Options() const { return options_; }
  const HttpRoutes& Routes() const { return routes_; }
  bool LoginsOn() const { return !options_.usersFile.empty(); }
  // The certificate's context, or null when serving plain HTTP.
  ssl::context* Tls() { return tls_ ? &*tls_ : nullptr; }
  // Hashing takes tens of milliseconds: it runs beside the event loops.
  asio::thread_pool& Hashing() { return hashing_; }
  // So does the sessions' store work, waiting on the database.
  asio::thread_pool& Store() { return store_; }
  // A hash to check unknown users' passwords against, so that a name the
  // file lacks takes as long to refuse as a wrong password.
  const std::string& DecoyHash() const { return decoyHash_; }

  // The users file read again if it changed, and the user's hash, or
  // nothing for a user it does not name.
  std::optional<std::string> HashOf(const std::string& user) {
    std::lock_guard lock(shared_);
    std::string error;
    if (!users_.Refresh(error)) Log(error);
    const std::string* hash = users_.Hash(user);
    return hash == nullptr ? std::nullopt : std::optional(*hash);
  }
  bool ReadUsers(std::string& error) {
    std::lock_guard lock(shared_);
    return users_.Refresh(error);
  }
  // The login of a cookie, which counts as its use.
  std::optional<std::string> LoginUser(std::string_view token) {
    std::lock_guard lock(shared_);
    const std::string* user = logins_.Use(token, Clock::now());
    return user == nullptr ? std::nullopt : std::optional(*user);
  }
  std::string StartLogin(const std::string& user) {
    std::lock_guard lock(shared_);
    return logins_.Start(user, Clock::now());
  }
  void EndLogin(std::string_view token) {
    std::lock_guard lock(shared_);
    logins_.End(token);
  }
  // How long a login of `user` from `address` must wait; its outcome.
  Clock::duration LoginWait(const std::string& user, const std::string& address) {
    std::lock_guard lock(shared_);
    const auto now = Clock::now();
    return std::max(throttle_.Wait("user " + user, now), throttle_.Wait("address " + address, now));
  }
  void LoginTried(const std::string& user, const std::string& address, bool matched) {
    std::lock_guard lock(shared_);
    for (const std::string& key : {"user " + user, "address " + address}) {
      if (matched)
        throttle_.Succeeded(key);
      else
        throttle_.Failed(key, Clock::now());
    }
  }

  bool Admit(const std::shared_ptr<FormSocket>& socket);
  void Leave(const std::shared_ptr<FormSocket>& socket);
  std::shared_ptr<FormSocket> Resumable(const std::string& token) {
    std::lock_guard lock(shared_);
    auto it = sockets_.find(token);
    return it == sockets_.end() ? nullptr : it->second;
  }

 private:
  static std::vector<std::unique_ptr<asio::io_context>> MakeLoops(unsigned threads) {
    std::vector<std::unique_ptr<asio::io_context>> loops;
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
      loops.push_back(std::make_unique<asio::io_context>(1));
    return loops;
  }
  void Accept();
  void StopAll();

  const ServeOptions& options_;
  HttpRoutes routes_;
  // The store's threads mostly wait on the database: two a loop. Run joins
  // them once the loops have stopped, so that every save asked for is
  // made. Declared before the loops: the sessions, with their strands on
  // it, may go only with the loops' last handlers.
  asio::thread_pool store_{std::max(4u, 2 * std::max(options_.threads, 1u))};
  std::vector<std::unique_ptr<asio::io_context>> loops_;
  size_t nextLoop_ = 0;
  tcp::acceptor acceptor_;
  asio::signal_set signals_;
  std::optional<ssl::context> tls_;
  std::mutex shared_;
  std::map<std::string, std::shared_ptr<FormSocket>> sockets_;  // by resume token
  UserDirectory users_;
  LoginSessions logins_;
  LoginThrottle throttle_;
  std::string decoyHash_;
  // Joined before the loops go, which its handlers post to.
  asio::thread_pool hashing_{2};
};

// One HTTP connection: requests answered in turn until it closes or asks
// for a WebSocket. With logins on, every request but the login page's
// needs a logged-in session's cookie.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(tcp::socket socket, Server& server)
      : stream_(std::move(socket), server.Tls()), server_(server), loginWait_(stream_.get_executor()) {}

  asio::any_io_executor Executor() { return stream_.get_executor(); }

  void Start() {
    ServeStream::TlsStream* tls = stream_.Tls();
    if (tls == nullptr) return Read();
    stream_.next_layer().expires_after(server_.Options().requestTimeout);
    tls->async_handshake(ssl::stream_base::server, [self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Read();
    });
  }

  void Read() {
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    parser_->body_limit(kBodyLimit);
    stream_.next_layer().expires_after(server_.Options().requestTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

 private:
  using Headers = std::vector<std::pair<http::field, std::string>>;

  void OnRead(beast::error_code ec) {
    if (ec) {
      stream_.next_layer().socket().shutdown(tcp::socket::shutdown_send, ec);
      return;
    }
    request_ = parser_->release();
    const std::string target(View(request_.target()));
    const std::string path = target.substr(0, target.find('?'));
    const std::string query = path.size() < target.size() ? target.substr(path.size() + 1) : "";
    std::string user, login;
    if (server_.LoginsOn()) {
      if (path == "/login") {
        if (request_.method() == http::verb::post) return LogIn();
        return Respond({200, "text/html; charset=utf-8", LoginPage(FormField(query, "next"), "")}, {});
      }
      login = CookieValue(View(request_[http::field::cookie]), kSessionCookie);
      if (path == "/logout") {
        server_.EndLogin(login);
        return Respond({303, "text/plain; charset=utf-8", "Logged out\n"},
                       {{http::field::location, "/login"},
                        {http::field::set_cookie, SessionCookieHeader("", server_.Tls() != nullptr)}});
      }
      const std::optional<std::string> known = server_.LoginUser(login);
      if (!known) {
        if (websocket::is_upgrade(request_))
          return Respond({401, "text/plain; charset=utf-8", "Log in first\n"}, {});
        return Respond({303, "text/plain; charset=utf-8", "Log in first\n"},
                       {{http::field::location, "/login?next=" + UrlSegment(target)}});
      }
      user = *known;
    }
    if (websocket::is_upgrade(request_)) return Upgrade(query, user, login);
    // A page of records or drafts waits on the database: beside the loop,
    // so that the sessions on it go on meanwhile.
    asio::post(
        server_.Store(), [self = shared_from_this(), method = std::string(View(request_.method_string())),
                          target, user = std::move(user)] {
          HttpAnswer answer = self->server_.Routes().Answer(method, target, user);
          asio::post(self->Executor(),
                     [self, answer = std::move(answer)]() mutable { self->Respond(std::move(answer), {}); });
        });
  }

  void Upgrade(const std::string& query, const std::string& user, const std::string& login) {
    if (!SameOrigin(View(request_[http::field::origin]), View(request_[http::field::host]))) {
      Log("a WebSocket from another site's page was refused");
      return Respond({403, "text/plain; charset=utf-8", "Not from this server's page\n"}, {});
    }
    if (const std::string resume = FormField(query, "resume"); !resume.empty()) {
      std::shared_ptr<FormSocket> socket = server_.Resumable(resume);
      if (socket == nullptr || socket->User() != user)
        return EndSocket("This session has ended (the server restarted, or waited for the page too long).");
      if (stream_.Tls() != nullptr) {
        // One loop under TLS: the session is already on this one.
        asio::post(socket->Executor(),
                   [socket, stream = TakeStream(), request = std::move(request_)]() mutable {
                     socket->Resume(std::move(stream), std::move(request));
                   });
        return;
      }
      // The session stays on its own loop: the connection moves to it.
      tcp::socket moving = TakeStream().next_layer().release_socket();
      beast::error_code ec;
      const tcp protocol = moving.local_endpoint(ec).protocol();
      const tcp::socket::native_handle_type handle = moving.release(ec);
      if (ec) return;
      asio::post(socket->Executor(), [socket, protocol, handle, request = std::move(request_)]() mutable {
        socket->Resume(ServeStream(tcp::socket(socket->Executor(), protocol, handle), nullptr),
                       std::move(request));
      });
      return;
    }
    const CatalogueForm* form = nullptr;
    int64_t record = 0, draft = 0;
    if (!server_.Routes().SocketTarget(View(request_.target()), form, record, draft))
      return Respond({404, "text/plain; charset=utf-8", "No such form\n"}, {});
    auto socket = std::make_shared<FormSocket>(stream_.get_executor(), server_, user, login);
    socket->Start(TakeStream(), std::move(request_), *form, record, draft);
  }

  // The connection's stream, for a WebSocket to own from here on.
  ServeStream TakeStream() {
    stream_.next_layer().expires_never();
    if (stream_.Tls() != nullptr) return std::move(stream_);
    return ServeStream(stream_.next_layer().release_socket(), nullptr);
  }

  // A socket accepted only to tell the page why it cannot go on, so that
  // it stops reconnecting.
  void EndSocket(const std::string& text) {
    auto ws = std::make_shared<WsStream>(TakeStream());
    auto message = std::make_shared<std::string>(nlohmann::json{{"type", "end"}, {"text", text}}.dump());
    ws->async_accept(request_, [ws, message](beast::error_code ec) {
      if (ec) return;
      ws->text(true);
      ws->async_write(asio::buffer(*message), [ws, message](beast::error_code ec, size_t) {
        if (!ec) ws->async_close(websocket::close_code::normal, [ws](beast::error_code) {});
      });
    });
  }

  // The name and password posted, checked once the throttle lets this
  // user and this address try again: a timer, so nothing else waits.
  void LogIn() {
    name_ = FormField(request_.body(), "name");
    password_ = FormField(request_.body(), "password");
    beast::error_code ec;
    address_ = stream_.next_layer().socket().remote_endpoint(ec).address().to_string();
    loginWait_.expires_after(server_.LoginWait(name_, address_));
    loginWait_.async_wait([self = shared_from_this()](beast::error_code) { self->CheckPassword(); });
  }

  void CheckPassword() {
    const std::optional<std::string> hash = server_.HashOf(name_);
    asio::post(server_.Hashing(), [self = shared_from_this(), known = hash.has_value(),
                                   hash = hash.value_or(server_.DecoyHash())] {
      const bool matches = PasswordMatches(hash, self->password_) && known;
      asio::post(self->stream_.get_executor(), [self, matches] { self->LoggedIn(matches); });
    });
  }

  void LoggedIn(bool matches) {
    password_.assign(password_.size(), '\0');
    password_.clear();
    const std::string next = LocalTarget(FormField(request_.body(), "next"));
    if (!matches) {
      server_.LoginTried(name_, address_, false);
      Log("a failed login from " + address_);
      return Respond({401, "text/html; charset=utf-8", LoginPage(next, "Wrong name or password.")}, {});
    }
    server_.LoginTried(name_, address_, true);
    Log(name_ + " logged in from " + address_);
    const std::string token = server_.StartLogin(name_);
    Respond({303, "text/plain; charset=utf-8", "Logged in\n"},
            {{http::field::location, next},
             {http::field::set_cookie, SessionCookieHeader(token, server_.Tls() != nullptr)}});
  }

  void Respond(HttpAnswer answer, const Headers& headers) {
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(answer.status), request_.version());
    response->set(http::field::server, "dvk serve");
    response->set(http::field::content_type, answer.contentType);
    response->set(http::field::cache_control, "no-store");
    response->set("X-Content-Type-Options", "nosniff");
    for (const auto& [field, value] : headers) response->set(field, value);
    response->keep_alive(request_.keep_alive());
    if (request_.method() != http::verb::head) response->body() = std::move(answer.body);
    response->prepare_payload();
    // A login's answer may follow its throttle's wait: the write has a
    // bound of its own.
    stream_.next_layer().expires_after(server_.Options().requestTimeout);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code ec, size_t) {
                        if (ec || !response->keep_alive()) {
                          self->stream_.next_layer().socket().shutdown(tcp::socket::shutdown_send, ec);
                          return;
                        }
                        self->Read();
                      });
  }

  ServeStream stream_;
  Server& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::request<http::string_body> request_;
  asio::steady_timer loginWait_;
  std::string name_, password_, address_;
};

FormSocket::FormSocket(asio::any_io_executor executor, Server& server, std::string user, std::string login)
    : tick_(executor),
      resumeWait_(executor),
      server_(server),
      store_(asio::make_strand(server.Store().get_executor())),
      session_([this](std::function<void()> job, std::function<void()> then) {
        RunStore(std::move(job), std::move(then));
      }),
      user_(std::move(user)),
      login_(std::move(login)),
      token_(RandomToken()) {}

void FormSocket::Accept(ServeStream connection, http::request<http::string_body> request,
                        std::function<void(FormSocket&)> then) {
  beast::error_code ignored;
  connection.next_layer().socket().set_option(asio::socket_base::send_buffer_size(kSocketSendBuffer),
                                              ignored);
  auto ws = std::make_shared<WsStream>(std::move(connection));
  ws->set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  ws->read_message_max(kMaxClientMessage);
  WsStream& stream = *ws;
  stream.async_accept(
      request, [self = shared_from_this(), ws = std::move(ws), then = std::move(then)](beast::error_code ec) {
        if (ec) return;
        ws->binary(true);
        if (self->ws_ != nullptr) {
          // The page came back while its old connection still looked open.
          beast::error_code ignored;
          beast::get_lowest_layer(*self->ws_).socket().close(ignored);
        }
        self->ws_ = ws;
        self->out_.clear();
        self->writing_ = false;
        self->behind_ = false;
        then(*self);
      });
}

void FormSocket::Start(ServeStream stream, http::request<http::string_body> request,
                       const CatalogueForm& form, int64_t record, int64_t draft) {
  form_ = form.name;
  Accept(std::move(stream), std::move(request),
         [&form, record, draft](FormSocket& self) { self.Opened(form, record, draft); });
}

void FormSocket::Resume(ServeStream stream, http::request<http::string_body> request) {
  Accept(std::move(stream), std::move(request), [](FormSocket& self) {
    self.resumeWait_.cancel();
    Log(self.form_ + ": the page came back");
    self.session_.Remote().Forget();
    self.Greet();
  });
}

void FormSocket::Opened(const CatalogueForm& form, int64_t record, int64_t draft) {
  if (!server_.Admit(shared_from_this())) {
    Close("The server has as many sessions open as it may; try again later.");
    return;
  }
  SessionSettings settings = server_.Routes().SettingsFor(form);
  settings.user = user_;
  auto opened = [self = shared_from_this()](const std::string& error) {
    if (!error.empty()) return self->Close(error);
    self->Greet();
    self->ScheduleTick();
  };
  if (draft != 0)
    session_.Resume(settings, draft, std::move(opened));
  else
    session_.Open(settings, record, std::move(opened));
}

void FormSocket::Greet() {
  Send(HelloMessage(form_, token_), false);
  Pump();
  Read();
}

void FormSocket::Read() {
  ws_->async_read(
      in_, [self = shared_from_this(), ws = ws_](beast::error_code ec, size_t) { self->OnRead(ws, ec); });
}

void FormSocket::OnRead(const std::shared_ptr<WsStream>& ws, beast::error_code ec) {
  if (ws != ws_) return;  // a connection the page has left for a new one
  if (ec) return Dropped();
  if (!login_.empty()) server_.LoginUser(login_);
  if (!ws_->got_binary()) {
    Close("the page sent a text message");
    return;
  }
  auto data = in_.cdata();
  std::string error;
  std::optional<PageMessage> input =
      DecodeClientMessage({static_cast<const uint8_t*>(data.data()), data.size()}, error);
  in_.consume(in_.size());
  if (!input) {
    Close("malformed message: " + error);
    return;
  }
  if (std::holds_alternative<SaveAsNewRecord>(*input)) {
    SaveAsNew();
  } else if (!session_.Push(std::get<RemoteInput>(*input))) {
    Close("the page sends faster than the form can take");
    return;
  } else {
    Pump();
  }
  if (!closing_) Read();
}

// The connection broke without the page saying goodbye: the session waits
// for the page to come back, then its form is finished as Escape would.
void FormSocket::Dropped() {
  ws_.reset();
  out_.clear();
  writing_ = false;
  in_.consume(in_.size());
  if (closing_ || session_.Finished()) {
    tick_.cancel();
    server_.Leave(shared_from_this());
    return;
  }
  Log(form_ + ": the page lost its connection; its session waits for it");
  resumeWait_.expires_after(server_.Options().resume);
  resumeWait_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec || self->ws_ != nullptr) return;
    self->session_.Finish([self](bool, const std::string& message, int64_t) {
      Log(self->form_ + ": the page did not come back; " + message);
      self->closing_ = true;
      self->tick_.cancel();
      self->server_.Leave(self);
    });
  });
}

// A job on the server's store threads, after the session's earlier ones;
// then its completion back on the session's loop. Both keep the session.
void FormSocket::RunStore(std::function<void()> job, std::function<void()> then) {
  asio::post(store_, [self = shared_from_this(), job = std::move(job), then = std::move(then)]() mutable {
    job();
    asio::post(self->Executor(), [self, then = std::move(then)] { then(); });
  });
}

void FormSocket::Pump() {
  if (closing_) return;
  const bool ended = session_.Pump();
  SendChanges();
  if (ended) End();
}

void FormSocket::ScheduleTick() {
  if (closing_) return;
  tick_.expires_at(session_.Remote().NextTick(session_.Machine()));
  tick_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec || self->closing_) return;
    self->Pump();
    self->ScheduleTick();
  });
}

void FormSocket::SendChanges() {
  ScreenChanges changes;
  // One frame a thread to capture the screens into.
  thread_local IndexedFrame scratch;
  session_.Remote().TakeChanges(session_.Machine(), scratch, changes);
  for (std::string& m : EncodeChanges(changes)) Send(std::move(m), true);
}

void FormSocket::End() { session_.Finish(ReportEnded()); }

void FormSocket::SaveAsNew() { session_.SaveAsNew(ReportEnded()); }

FormSession::FinishDone FormSocket::ReportEnded() {
  return [self = shared_from_this()](bool done, const std::string& text, int64_t saved) {
    self->Ended(done, text, saved);
  };
}

void FormSocket::Ended(bool done, const std::string& text, int64_t saved) {
  SendChanges();
  if (!done) {
    // Nothing is lost: the form goes on with what was typed. A record
    // someone else changed would refuse every try; its values can be
    // kept as a new record instead.
    nlohmann::json status{{"type", "status"}, {"text", text}};
    if (session_.TakenAway())
      status["saveAsNew"] = true;
    else
      status["text"] = text + " Press Escape to try again.";
    Send(status.dump(), false);
    return;
  }
  const std::string path = "/forms/" + form_;
  nlohmann::json links = nlohmann::json::array(
      {nlohmann::json::array({"New record", path}), nlohmann::json::array({"Records", path + "/records"})});
  Send(nlohmann::json{{"type", "end"}, {"text", text}, {"record", saved}, {"links", links}}.dump(), false);
  closing_ = true;
  tick_.cancel();
  // The close follows the messages already queued.
  Send("", false);
}

void FormSocket::Stop() {
  // A session still opening has nothing typed to save.
  if (closing_ || !session_.Ready()) return;
  End();
}

void FormSocket::Close(const std::string& reason) {
  if (!closing_) Log(form_ + ": " + reason);
  closing_ = true;
  tick_.cancel();
  Send(nlohmann::json{{"type", "end"}, {"text", reason}}.dump(), false);
  Send("", false);
}

void FormSocket::Send(std::string message, bool binary) {
  // While the page is away nothing is sent; it gets the whole screen back.
  if (ws_ == nullptr) return;
  // A page that has stopped reading gets the whole screen when it catches up,
  // not every step it missed.
  if (out_.size() >= kSendQueueLimit && binary) {
    // The message being written stays: the write reads from it.
    std::erase_if(out_, [in = &out_.front()](const auto& m) { return m.second && &m != in; });
    session_.Remote().Forget();
    if (!behind_) Log(form_ + ": the page is not reading; it will get the whole screen when it does");
    behind_ = true;
    return;
  }
  out_.emplace_back(std::move(message), binary);
  if (!writing_) Write();
}

void FormSocket::Write() {
  if (out_.empty()) {
    writing_ = false;
    if (behind_) Log(form_ + ": the page reads again");
    behind_ = false;
    return;
  }
  writing_ = true;
  auto& [message, binary] = out_.front();
  // An empty text message stands for the close.
  if (message.empty() && !binary) {
    out_.clear();
    ws_->async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
      self->writing_ = false;
      self->server_.Leave(self);
    });
    return;
  }
  ws_->binary(binary);
  ws_->async_write(asio::buffer(message),
                   [self = shared_from_this(), ws = ws_](beast::error_code ec, size_t) {
                     if (ws != self->ws_) return;  // written to a connection the page has left
                     if (ec) {
                       self->out_.clear();
                       self->writing_ = false;
                       return;
                     }
                     self->out_.pop_front();
                     self->Write();
                   });
}

// The certificate and its key, each refused naming its file.
bool Server::LoadCertificate(std::string& error) {
  if (options_.tlsCert.empty()) return true;
  tls_.emplace(ssl::context::tls_server);
  tls_->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                    ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
  beast::error_code ec;
  tls_->use_certificate_chain_file(options_.tlsCert, ec);
  if (ec) {
    error = "--tls-cert " + options_.tlsCert + ": not a readable PEM certificate (" + ec.message() + ")";
    return false;
  }
  tls_->use_private_key_file(options_.tlsKey, ssl::context::pem, ec);
  if (ec || SSL_CTX_check_private_key(tls_->native_handle()) != 1) {
    error =
        "--tls-key " + options_.tlsKey + ": not a readable PEM key for the certificate " + options_.tlsCert;
    return false;
  }
  return true;
}

bool Server::Listen(std::string& error) {
  beast::error_code ec;
  const asio::ip::address address = asio::ip::make_address(options_.host, ec);
  if (ec) {
    error = "--listen: no address " + options_.host;
    return false;
  }
  const tcp::endpoint endpoint(address, options_.port);
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " + ec.message();
    return false;
  }
  return true;
}

bool Server::Admit(const std::shared_ptr<FormSocket>& socket) {
  std::lock_guard lock(shared_);
  if (sockets_.size() >= options_.maxSessions) return false;
  sockets_[socket->Token()] = socket;
  return true;
}

void Server::Leave(const std::shared_ptr<FormSocket>& socket) {
  std::lock_guard lock(shared_);
  sockets_.erase(socket->Token());
}

void Server::Accept() {
  // Each connection goes to the next loop in turn.
  asio::io_context& loop = *loops_[nextLoop_++ % loops_.size()];
  acceptor_.async_accept(loop, [this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;  // the acceptor closed
    // Each screen change is a small message the page waits for: no Nagle delay.
    socket.set_option(tcp::no_delay(true), ec);
    auto connection = std::make_shared<HttpConnection>(std::move(socket), *this);
    asio::post(connection->Executor(), [connection] { connection->Start(); });
    Accept();
  });
}

// Finishing saves each changed record, each on its session's loop; each
// loop stops once it has finished its own.
void Server::StopAll() {
  beast::error_code ignored;
  acceptor_.close(ignored);
  std::vector<std::shared_ptr<FormSocket>> open;
  {
    std::lock_guard lock(shared_);
    for (const auto& [token, socket] : sockets_) open.push_back(socket);
  }
  for (const auto& socket : open) asio::post(socket->Executor(), [socket] { socket->Stop(); });
  for (const auto& loop : loops_) asio::post(*loop, [&loop = *loop] { loop.stop(); });
}

int Server::Run() {
  signals_.async_wait([this](beast::error_code, int) { StopAll(); });
  Accept();
  const tcp::endpoint bound = acceptor_.local_endpoint();
  const std::string host =
      bound.address().is_v6() ? "[" + bound.address().to_string() + "]" : bound.address().to_string();
  Log((tls_ ? "https://" : "http://") + host + ":" + std::to_string(bound.port()) + "/");
  std::vector<std::thread> threads;
  for (size_t i = 1; i < loops_.size(); ++i)
    threads.emplace_back([&loop = *loops_[i]] {
      // A loop without connections yet waits for them, until stopped.
      auto idle = asio::make_work_guard(loop);
      loop.run();
    });
  loops_.front()->run();
  for (std::thread& t : threads) t.join();
  store_.join();
  return 0;
}

}  // namespace

size_t DefaultMaxSessions() {
  // A session takes well under a megabyte; four leave room for the
  // database's connections and the engine's passing peaks.
  constexpr size_t kBudget = 4u << 20;
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 1000;
  return std::max<size_t>(16, static_cast<size_t>(pages) / 2 * static_cast<size_t>(pageSize) / kBudget);
}

int RunServer(const ServeOptions& options, std::string& error) {
  auto ctx = std::make_unique<Context>();
  std::vector<CatalogueForm> forms;
  if (!ReadCatalogue(*ctx, options.session.library, forms, error)) return 1;
  Server server(options, HttpRoutes(options.session, std::move(forms)));
  if (server.LoginsOn() && !server.ReadUsers(error)) return 1;
  if (!server.LoadCertificate(error) || !server.Listen(error)) return 1;
  return server.Run();
}

}  // namespace dvx
