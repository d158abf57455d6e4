// The server's sockets, on Boost.Beast: a listener accepting connections,
// an HTTP session per connection answering from HttpRoutes, and a form
// socket per WebSocket, which owns one FormSession. All of it runs on one
// io_context thread, so a session's state is touched by one thread only.
#include "serve/server.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "device/cp437.h"
#include "device/keys.h"
#include "device/pointer.h"
#include "serve/http_routes.h"
#include "serve/protocol.h"

namespace dvx {
namespace {

namespace asio = boost::asio;

std::string_view View(boost::beast::string_view text) { return {text.data(), text.size()}; }

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Limits no client can raise.
constexpr size_t kHeaderLimit = 16 * 1024;
constexpr size_t kBodyLimit = 64 * 1024;
constexpr auto kRequestTimeout = std::chrono::seconds(30);
// Messages waiting to be sent to one page; past this the page has stopped
// reading, and is sent the whole screen once it catches up.
constexpr size_t kSendQueueLimit = 64;

void Log(const std::string& line) { std::cerr << "dvk serve: " << line << '\n'; }

// The first message of a form's socket: what the page needs to turn keys
// into the PC's and draw the engine's pointer.
std::string HelloMessage(const std::string& form) {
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
                        {"characterScans", scans}, {"unicode", unicode}, {"pointer", pointer}}
      .dump();
}

class Server;

// One form's WebSocket and the clerk's session behind it.
class FormSocket : public std::enable_shared_from_this<FormSocket> {
 public:
  FormSocket(tcp::socket socket, Server& server)
      : ws_(std::move(socket)), tick_(ws_.get_executor()), server_(server) {}

  void Start(http::request<http::string_body> request, const CatalogueForm& form, int64_t record);
  // The server is stopping: the form is finished as leaving it would.
  void Stop();

 private:
  void OnAccept(beast::error_code ec, const CatalogueForm& form, int64_t record);
  void Read();
  void OnRead(beast::error_code ec);
  void Pump();
  void ScheduleTick();
  void SendChanges();
  void End();
  void Send(std::string message, bool binary);
  void Write();
  void Close(const std::string& reason);

  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer tick_;
  Server& server_;
  FormSession session_;
  beast::flat_buffer in_;
  std::deque<std::pair<std::string, bool>> out_;
  bool writing_ = false;
  bool closing_ = false;
  std::string form_;
};

class Server {
 public:
  Server(const ServeOptions& options, HttpRoutes routes)
      : options_(options), routes_(std::move(routes)), acceptor_(io_), signals_(io_, SIGINT, SIGTERM) {}

  bool Listen(std::string& error);
  int Run();

  asio::io_context& Io() { return io_; }
  const HttpRoutes& Routes() const { return routes_; }
  IndexedFrame& Scratch() { return scratch_; }
  bool Admit(const std::shared_ptr<FormSocket>& socket) {
    if (sockets_.size() >= options_.maxSessions) return false;
    sockets_.insert(socket);
    return true;
  }
  void Leave(const std::shared_ptr<FormSocket>& socket) { sockets_.erase(socket); }

 private:
  void Accept();

  const ServeOptions& options_;
  HttpRoutes routes_;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  asio::signal_set signals_;
  std::set<std::shared_ptr<FormSocket>> sockets_;
  // One frame a thread to capture the screens into.
  IndexedFrame scratch_;
};

// One HTTP connection: requests answered in turn until it closes or asks
// for a WebSocket.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(tcp::socket socket, Server& server) : stream_(std::move(socket)), server_(server) {}

  void Read() {
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    parser_->body_limit(kBodyLimit);
    stream_.expires_after(kRequestTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

 private:
  void OnRead(beast::error_code ec) {
    if (ec) {
      stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
      return;
    }
    http::request<http::string_body> request = parser_->release();
    if (websocket::is_upgrade(request)) {
      const CatalogueForm* form = nullptr;
      int64_t record = 0;
      if (server_.Routes().SocketTarget(View(request.target()), form, record)) {
        stream_.expires_never();
        auto socket = std::make_shared<FormSocket>(stream_.release_socket(), server_);
        socket->Start(std::move(request), *form, record);
        return;
      }
    }
    HttpAnswer answer = server_.Routes().Answer(View(request.method_string()), View(request.target()));
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(answer.status), request.version());
    response->set(http::field::server, "dvk serve");
    response->set(http::field::content_type, answer.contentType);
    response->set(http::field::cache_control, "no-store");
    response->set("X-Content-Type-Options", "nosniff");
    response->keep_alive(request.keep_alive());
    if (request.method() != http::verb::head) response->body() = std::move(answer.body);
    response->prepare_payload();
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code ec, size_t) {
                        if (ec || !response->keep_alive()) {
                          self->stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
                          return;
                        }
                        self->Read();
                      });
  }

  beast::tcp_stream stream_;
  Server& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

void FormSocket::Start(http::request<http::string_body> request, const CatalogueForm& form, int64_t record) {
  form_ = form.name;
  ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  ws_.read_message_max(kMaxClientMessage);
  ws_.async_accept(request, [self = shared_from_this(), &form, record](beast::error_code ec) {
    self->OnAccept(ec, form, record);
  });
}

void FormSocket::OnAccept(beast::error_code ec, const CatalogueForm& form, int64_t record) {
  if (ec) return;
  ws_.binary(true);
  if (!server_.Admit(shared_from_this())) {
    Close("The server has as many sessions open as it may; try again later.");
    return;
  }
  std::string error;
  if (!session_.Open(server_.Routes().SettingsFor(form), record, error)) {
    Close(error);
    return;
  }
  Send(HelloMessage(form_), false);
  Pump();
  Read();
  ScheduleTick();
}

void FormSocket::Read() {
  ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
}

void FormSocket::OnRead(beast::error_code ec) {
  if (ec) {
    // The page went away without a word: its form is finished as Escape would.
    if (!session_.Finished()) {
      std::string message;
      int64_t saved = 0;
      session_.Finish(message, saved);
      Log(form_ + ": the page went away; " + message);
    }
    tick_.cancel();
    server_.Leave(shared_from_this());
    return;
  }
  if (!ws_.got_binary()) {
    Close("the page sent a text message");
    return;
  }
  auto data = in_.cdata();
  std::string error;
  std::optional<RemoteInput> input =
      DecodeClientMessage({static_cast<const uint8_t*>(data.data()), data.size()}, error);
  in_.consume(in_.size());
  if (!input) {
    Close("malformed message: " + error);
    return;
  }
  if (!session_.Push(*input)) {
    Close("the page sends faster than the form can take");
    return;
  }
  Pump();
  if (!closing_) Read();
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
  session_.Remote().TakeChanges(session_.Machine(), server_.Scratch(), changes);
  for (std::string& m : EncodeChanges(changes)) Send(std::move(m), true);
}

void FormSocket::End() {
  std::string text;
  int64_t saved = 0;
  if (!session_.Finish(text, saved)) {
    // Nothing is lost: the form goes on with what was typed.
    SendChanges();
    Send(nlohmann::json{{"type", "status"}, {"text", text + " Press Escape to try again."}}.dump(), false);
    return;
  }
  SendChanges();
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
  if (closing_) return;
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
  // A page that has stopped reading gets the whole screen when it catches up,
  // not every step it missed.
  if (out_.size() >= kSendQueueLimit && binary) {
    std::erase_if(out_, [](const auto& m) { return m.second; });
    session_.Remote().Forget();
    return;
  }
  out_.emplace_back(std::move(message), binary);
  if (!writing_) Write();
}

void FormSocket::Write() {
  if (out_.empty()) {
    writing_ = false;
    return;
  }
  writing_ = true;
  auto& [message, binary] = out_.front();
  // An empty text message stands for the close.
  if (message.empty() && !binary) {
    out_.clear();
    ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
      self->writing_ = false;
      self->server_.Leave(self);
    });
    return;
  }
  ws_.binary(binary);
  ws_.async_write(asio::buffer(message), [self = shared_from_this()](beast::error_code ec, size_t) {
    if (ec) {
      self->out_.clear();
      self->writing_ = false;
      return;
    }
    self->out_.pop_front();
    self->Write();
  });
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

void Server::Accept() {
  acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;  // the acceptor closed
    // Each screen change is a small message the page waits for: no Nagle delay.
    socket.set_option(tcp::no_delay(true), ec);
    std::make_shared<HttpConnection>(std::move(socket), *this)->Read();
    Accept();
  });
}

int Server::Run() {
  signals_.async_wait([this](beast::error_code, int) {
    beast::error_code ignored;
    acceptor_.close(ignored);
    // Finishing saves each changed record; the copies keep the set steady.
    for (const auto& socket : std::vector(sockets_.begin(), sockets_.end())) socket->Stop();
    io_.stop();
  });
  Accept();
  const tcp::endpoint bound = acceptor_.local_endpoint();
  const std::string host =
      bound.address().is_v6() ? "[" + bound.address().to_string() + "]" : bound.address().to_string();
  Log("http://" + host + ":" + std::to_string(bound.port()) + "/");
  io_.run();
  return 0;
}

}  // namespace

int RunServer(const ServeOptions& options, std::string& error) {
  auto ctx = std::make_unique<Context>();
  std::vector<CatalogueForm> forms;
  if (!ReadCatalogue(*ctx, options.session.library, forms, error)) return 1;
  Server server(options, HttpRoutes(options.session, std::move(forms)));
  if (!server.Listen(error)) return 1;
  return server.Run();
}

}  // namespace dvx
