// A picture host of our own on loopback, for the downloaders. Its paths (GET):
//   /png/<w>x<h>/<name>   a PNG of w x h pixels       /jpeg/<name>   a 40 x 30 JPEG
//   /<id>/picture         a 50 x 50 PNG (a profile)   /missing       404 with an HTML page
//   /huge                 2 MiB that start like a PNG /slow          headers, then nothing
//   /loop                 redirects to itself         /hops/<n>      n redirects, then a PNG
//   /tofile               redirects to file://        /garbage       bytes that are no picture
//   /claims/<w>x<h>       a PNG whose header claims w x h
//   /empty                an empty body               /held/<name>   a PNG once release() is called
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class PictureServer {
 public:
  PictureServer();
  // Over TLS, with this certificate and private key (PEM files).
  PictureServer(const std::string& certFile, const std::string& keyFile);
  ~PictureServer();
  PictureServer(const PictureServer&) = delete;
  PictureServer& operator=(const PictureServer&) = delete;

  bool start();
  std::string base() const;  // "http://127.0.0.1:<port>" ("https://..." over TLS)
  void stop();               // ends held and slow answers first
  void release();            // lets every held answer go

  int hits(const std::string& path) const;  // requests for path (without its query)
  int totalHits() const;
  bool waitForHits(const std::string& path, int n, int timeoutMs = 10000) const;
  std::string lastUserAgent() const;
  std::string lastQuery() const;  // e.g. "type=square"

 private:
  explicit PictureServer(std::unique_ptr<httplib::Server> http, bool tls);
  void note(const std::string& path, const std::string& agent, const std::string& query);
  void waitForRelease();

  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
  bool tls_ = false;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  bool stopping_ = false;
  unsigned releases_ = 0;
  std::map<std::string, int> hits_;
  std::string agent_, query_;
};
