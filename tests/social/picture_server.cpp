/*
 * Serves good pictures, redirects and broken or stalled answers on a loopback port, each kind
 * under a path of its own. The constructors register the handlers; start() then binds a port and
 * listens on a separate thread, and only after that does base() give a usable address. Handlers
 * record each request through note(), and the test reads those records from its own thread, so a
 * single mutex guards all of them. Some handlers block until release() or stop() wakes them, which
 * lets a test decide when an answer ends.
 */
#include "picture_server.h"

#include <httplib.h>

#include <string>

#include "tests/platform_services/jpeg_bytes.h"
#include "tests/platform_services/png_bytes.h"

namespace {

std::string asText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Both public constructors pass a ready-made server to the private one, so the plain and the TLS
// server offer the same paths.
PictureServer::PictureServer() : PictureServer(std::make_unique<httplib::Server>(), false) {}

PictureServer::PictureServer(const std::string& certFile, const std::string& keyFile)
    : PictureServer(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()), true) {}

PictureServer::PictureServer(std::unique_ptr<httplib::Server> http, bool tls)
    : http_(std::move(http)), tls_(tls) {
  // An idle connection is not kept open for a further request, so it does not hold up stop().
  http_->set_keep_alive_timeout(0);
  // The handlers copy this lambda, as they run long after the constructor has returned.
  auto png = [](int w, int h) { return asText(solidPng(w, h)); };
  // The size comes from the path and the rest is free, so tests can ask for equal pictures under
  // different addresses. For /png/60x40/a.png the two groups are 60 and 40.
  http_->Get(R"(/png/(\d+)x(\d+)/.*)", [this, png](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.set_content(png(std::stoi(req.matches[1]), std::stoi(req.matches[2])), "image/png");
  });
  http_->Get(R"(/jpeg/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.set_content(asText(solidJpeg(40, 30, 200, 40, 40)), "image/jpeg");
  });
  http_->Get(R"(/([^/]+)/picture)", [this, png](const httplib::Request& req, httplib::Response& res) {
    std::string query;
    // Rebuilt from the parsed parameters, so tests see decoded names and values and not the raw
    // text of the address.
    for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
    note(req.path, req.get_header_value("User-Agent"), query);
    res.set_content(png(50, 50), "image/png");
  });
  http_->Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.status = 404;
    res.set_content("<html><body>Not Found</body></html>", "text/html");
  });
  http_->Get("/huge", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.set_chunked_content_provider(
        "image/png", [this, sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
          static const std::string head = asText(solidPng(1, 1)).substr(0, 8);
          // Each chunk is exactly 64 KiB and opens with the eight-byte PNG signature, so the first
          // bytes look like a picture.
          static const std::string chunk = head + std::string(64 * 1024 - head.size(), 'A');
          {
            std::lock_guard<std::mutex> g(m_);
            // The body ends after 2 MiB, which is 32 chunks, or earlier when the server is
            // stopping, so that stop() need not wait for the rest.
            if (stopping_ || sent >= (2u << 20)) {
              sink.done();
              return true;
            }
          }
          sent += chunk.size();
          return sink.write(chunk.data(), chunk.size());
        });
  });
  http_->Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.set_chunked_content_provider("image/png",
                                     [this, first = true](std::size_t, httplib::DataSink& sink) mutable {
                                       // The first call sends only the PNG signature. The second
                                       // blocks with the response open, so the client has headers
                                       // and a few bytes but no end.
                                       if (first) {
                                         first = false;
                                         static const std::string head = asText(solidPng(1, 1)).substr(0, 8);
                                         return sink.write(head.data(), head.size());
                                       }
                                       waitForRelease();
                                       sink.done();
                                       return true;
                                     });
  });
  http_->Get("/loop", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.set_redirect("/loop");
  });
  http_->Get(R"(/hops/(\d+))", [this, png](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    // Counts down to 0, where the picture is: /hops/2 leads to /hops/1 and then /hops/0, so the
    // number in the path is the number of redirects.
    int n = std::stoi(req.matches[1]);
    if (n > 0)
      res.set_redirect("/hops/" + std::to_string(n - 1));
    else
      res.set_content(png(50, 50), "image/png");
  });
  http_->Get("/tofile", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.set_redirect("file:///etc/hostname");
  });
  http_->Get("/garbage", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    // The explicit length is 2 + 20 + 2 = 24 bytes, without the terminating zero.
    res.set_content(std::string("\x12\x34 this is no picture \xFF\xD8", 24), "image/png");
  });
  http_->Get(R"(/claims/(\d+)x(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.set_content(asText(pngClaiming(std::stoul(req.matches[1]), std::stoul(req.matches[2]))), "image/png");
  });
  http_->Get("/empty", [this](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    res.set_content("", "image/png");
  });
  http_->Get(R"(/held/.*)", [this, png](const httplib::Request& req, httplib::Response& res) {
    note(req.path, req.get_header_value("User-Agent"), "");
    // Waits before anything is sent, so unlike /slow the client does not even have headers yet.
    waitForRelease();
    res.set_content(png(50, 50), "image/png");
  });
}

PictureServer::~PictureServer() {
  // The listening thread has to be joined before its std::thread member is destroyed, or the
  // program would terminate.
  stop();
}

bool PictureServer::start() {
  // Binding here and not on the thread makes the port known, and a failure visible, before the
  // thread starts.
  port_ = http_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // Waits up to about 5 s for the listener; the return value tells whether it came up in time.
  for (int i = 0; i < 5000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return http_->is_running();
}

std::string PictureServer::base() const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

void PictureServer::stop() {
  {
    std::lock_guard<std::mutex> g(m_);
    // Set before the join below: a handler blocked in waitForRelease() would otherwise never
    // return and the join would hang.
    stopping_ = true;
  }
  cv_.notify_all();
  // False after the first stop() and when start() never made a thread, so a test may call stop()
  // and leave the destructor to call it again.
  if (thread_.joinable()) {
    http_->stop();
    thread_.join();
  }
}

void PictureServer::release() {
  {
    std::lock_guard<std::mutex> g(m_);
    // A counter and not a flag, so one call frees the handlers waiting now, while a later request
    // waits for the next call.
    ++releases_;
  }
  cv_.notify_all();
}

void PictureServer::waitForRelease() {
  std::unique_lock<std::mutex> l(m_);
  // Remembering the count on entry makes earlier releases irrelevant; only one that comes after
  // this point ends the wait.
  unsigned seen = releases_;
  cv_.wait(l, [&] { return stopping_ || releases_ != seen; });
}

// The agent and the query are those of the latest request on any path, so a request without
// parameters clears the query.
void PictureServer::note(const std::string& path, const std::string& agent, const std::string& query) {
  std::lock_guard<std::mutex> g(m_);
  ++hits_[path];
  agent_ = agent;
  query_ = query;
  cv_.notify_all();
}

bool PictureServer::waitForHits(const std::string& path, int n, int timeoutMs) const {
  std::unique_lock<std::mutex> l(m_);
  return cv_.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] {
    auto it = hits_.find(path);
    // More than n hits also satisfy the wait; the result is false if the time runs out first.
    return it != hits_.end() && it->second >= n;
  });
}

int PictureServer::hits(const std::string& path) const {
  std::lock_guard<std::mutex> g(m_);
  auto it = hits_.find(path);
  // A lookup with find() leaves the map unchanged, so asking about a path that was never requested
  // gives 0 and adds no entry.
  return it == hits_.end() ? 0 : it->second;
}

int PictureServer::totalHits() const {
  std::lock_guard<std::mutex> g(m_);
  int n = 0;
  // Redirects count too: each hop is a request of its own.
  for (const auto& [p, c] : hits_) n += c;
  return n;
}

std::string PictureServer::lastUserAgent() const {
  std::lock_guard<std::mutex> g(m_);
  return agent_;
}

std::string PictureServer::lastQuery() const {
  std::lock_guard<std::mutex> g(m_);
  return query_;
}
