#include "emulator/view/view_server.h"

#include <httplib.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace nbemu {

namespace {

using nlohmann::json;

// Longest line the page may send, as a terminal line would be.
constexpr std::size_t kLongestLine = 4096;

bool sameSecret(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// A line as a terminal gives it: no line breaks or other control characters.
bool isTypedLine(const std::string& text) {
  if (text.size() > kLongestLine) return false;
  for (unsigned char c : text)
    if (c < 0x20 && c != '\t') return false;
  return true;
}

// The page's request as the input it stands for; false when malformed.
bool parseAnswer(const std::string& body, PageInput& input) {
  json request = json::parse(body, nullptr, false);
  if (request.is_discarded() || !request.is_object()) return false;
  if (request.contains("text")) {
    if (!request["text"].is_string()) return false;
    input.kind = PageInput::Kind::Text;
    input.text = request["text"].get<std::string>();
    return isTypedLine(input.text);
  }
  if (request.contains("esc")) {
    input.kind = PageInput::Kind::Escape;
    return true;
  }
  if (request.contains("pick")) {
    const json& pick = request["pick"];
    if (!pick.is_object() || !pick.contains("key") || !pick["key"].is_string() ||
        !pick.contains("kind") || !pick["kind"].is_string() || !pick.contains("index") ||
        !pick["index"].is_number_integer() || !pick.contains("point") ||
        !pick["point"].is_array() || pick["point"].size() != 3)
      return false;
    input.kind = PageInput::Kind::Pick;
    input.key = pick["key"].get<std::string>();
    const std::string kind = pick["kind"].get<std::string>();
    if (kind != "face" && kind != "edge") return false;
    input.onEdge = kind == "edge";
    const auto index = pick["index"].get<long long>();
    if (index < 1 || index > 1000000000 || input.key.size() > 1000) return false;
    input.index = static_cast<int>(index);
    for (std::size_t i = 0; i < 3; ++i) {
      if (!pick["point"][i].is_number()) return false;
      input.point[i] = pick["point"][i].get<double>();
      if (!std::isfinite(input.point[i])) return false;
    }
    return true;
  }
  return false;
}

json eventJson(const ViewSnapshot& s, std::size_t& sentText) {
  if (sentText > s.transcript.size()) sentText = 0;  // the transcript was cleared
  json out = {{"v", s.version},
              {"from", sentText},
              {"text", s.transcript.substr(sentText)},
              {"prompt", s.prompt},
              {"waiting", s.waiting},
              {"highlights", json::parse(s.highlightsJson, nullptr, false)},
              {"ucs", json::parse(s.ucsJson, nullptr, false)},
              {"scene", s.sceneVersion},
              {"ended", s.ended}};
  sentText = s.transcript.size();
  return out;
}

}  // namespace

std::string newViewToken() {
  std::random_device random;
  std::string token;
  const char* digits = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) token += digits[random() % 16];
  return token;
}

struct ViewServer::Impl {
  httplib::Server server;
  std::atomic<bool> stopping{false};
};

ViewServer::ViewServer(ViewState& state, ViewFiles files)
    : impl_(std::make_unique<Impl>()),
      state_(state),
      files_(std::move(files)),
      token_(newViewToken()) {}

ViewServer::~ViewServer() {
  stop();
}

std::string ViewServer::address() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?t=" + token_;
}

bool ViewServer::start(std::string& error) {
  httplib::Server& server = impl_->server;
  server.set_payload_max_length(std::size_t{64} * 1024);
  server.set_keep_alive_max_count(1000);

  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::string port = std::to_string(port_);
    const std::string host = req.get_header_value("Host");
    const bool hostOk = host == "127.0.0.1:" + port || host == "localhost:" + port;
    const std::string origin = req.get_header_value("Origin");
    const bool originOk = !req.has_header("Origin") || origin == "http://127.0.0.1:" + port ||
                          origin == "http://localhost:" + port;
    std::string token =
        req.has_param("t") ? req.get_param_value("t") : req.get_header_value("X-Nb-Token");
    if (!hostOk || !originOk || !sameSecret(token, token_)) {
      res.status = 403;
      res.set_content("forbidden\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
    return httplib::Server::HandlerResponse::Unhandled;
  });

  auto serveFile = [&server](const std::string& path, const std::string& file,
                             const std::string& type, const std::string* token) {
    server.Get(path, [file, type, token](const httplib::Request&, httplib::Response& res) {
      std::string body;
      if (!readFile(file, body)) {
        res.status = 404;
        res.set_content("missing " + file + "\n", "text/plain");
        return;
      }
      if (token) {
        for (std::size_t at = body.find("@TOKEN@"); at != std::string::npos;
             at = body.find("@TOKEN@", at))
          body.replace(at, 7, *token);
      }
      res.set_content(body, type);
    });
  };
  serveFile("/", files_.pageDir + "/index.html", "text/html; charset=utf-8", &token_);
  serveFile("/view.js", files_.pageDir + "/view.js", "text/javascript", nullptr);
  serveFile("/view.css", files_.pageDir + "/view.css", "text/css", nullptr);
  serveFile("/three.min.js", files_.threeDir + "/three.min.js", "text/javascript", nullptr);
  serveFile("/OrbitControls.js", files_.threeDir + "/examples/js/controls/OrbitControls.js",
            "text/javascript", nullptr);

  server.Get("/scene", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(state_.sceneJson(), "application/json");
  });
  server.Get("/state", [this](const httplib::Request&, httplib::Response& res) {
    std::size_t from = 0;
    res.set_content(eventJson(state_.snapshot(), from).dump(), "application/json");
  });
  server.Get("/events", [this](const httplib::Request&, httplib::Response& res) {
    auto sent = std::make_shared<std::size_t>(0);
    auto version = std::make_shared<std::uint64_t>(~std::uint64_t{0});
    res.set_chunked_content_provider(
        "text/event-stream", [this, sent, version](std::size_t, httplib::DataSink& sink) {
          while (!impl_->stopping) {
            ViewSnapshot s = state_.waitForChange(*version, std::chrono::milliseconds(500));
            if (impl_->stopping) break;
            if (s.version == *version) {
              if (!sink.write(": idle\n\n", 8)) return false;  // a closed page ends here
              continue;
            }
            *version = s.version;
            const std::string event = "data: " + eventJson(s, *sent).dump() + "\n\n";
            if (!sink.write(event.data(), event.size())) return false;
            return true;
          }
          sink.done();
          return true;
        });
  });
  server.Post("/answer", [this](const httplib::Request& req, httplib::Response& res) {
    PageInput input;
    if (!parseAnswer(req.body, input)) {
      res.status = 400;
      res.set_content("bad answer\n", "text/plain");
      return;
    }
    state_.push(std::move(input));
    res.set_content("{}", "application/json");
  });
  server.Post("/end", [this](const httplib::Request&, httplib::Response& res) {
    PageInput input;
    input.kind = PageInput::Kind::End;
    state_.push(std::move(input));
    res.set_content("{}", "application/json");
  });

  port_ = server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    error = "can't listen on 127.0.0.1";
    return false;
  }
  thread_ = std::thread([&server] { server.listen_after_bind(); });
  return true;
}

void ViewServer::stop() {
  impl_->stopping = true;
  impl_->server.stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace nbemu
