/*
 * Plays a scripted HTTP server on the loopback interface. One thread takes one connection per
 * script entry, in order, reads the request, records its first line and body, then sends the
 * scripted answer. The listener is open before the thread starts, so a client can connect as soon
 * as the constructor returns. The records are shared under a mutex and written before the reply
 * goes out, so a client holding its reply finds its request recorded.
 */
#include "site/fake_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/text.h"

namespace mirn::site::test {
namespace {

constexpr int kDeadlineMs = 60000;  // for each request to arrive and be read, on a busy machine too

// Port 0 lets the system pick a free port; getsockname then reads back which one, in network byte
// order.
int Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(fd, 8);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

// Waits in slices of 50 ms so that a stop is noticed soon. A hang-up also counts as readable: the
// recv that follows then returns 0 or less and ends the reading.
bool WaitReadable(int fd, int ms, const std::atomic<bool>& stop) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stop && std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) return true;
  }
  return false;
}

}  // namespace

FakeSite::FakeSite(std::vector<Answer> script) {
  listener_ = Listen(port_);
  thread_ = std::thread([this, s = std::move(script)]() mutable { Serve(std::move(s)); });
}

FakeSite::~FakeSite() {
  // Set before the join, which could otherwise last until a request's deadline. The listener is
  // closed only after the thread that polls it has ended.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

void FakeSite::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::vector<std::string> FakeSite::Bodies() {
  std::lock_guard lock(mutex_);
  return bodies_;
}

std::vector<std::string> FakeSite::RequestLines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

void FakeSite::Serve(std::vector<Answer> script) {
  for (const Answer& answer : script) {
    if (!WaitReadable(listener_, kDeadlineMs, stop_)) return;
    int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    char buf[4096];
    while (WaitReadable(fd, kDeadlineMs, stop_)) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      data.append(buf, static_cast<std::size_t>(n));
      // Searches all the data so far, as the blank line may arrive split over two reads.
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        std::string headers = data.substr(0, headerEnd);
        for (auto& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t at = headers.find("content-length:");
        // 15 is the length of "content-length:"; stoul skips the space after it and stops at the
        // line's end.
        if (at != std::string::npos) contentLength = std::stoul(headers.substr(at + 15));
      }
      // With headerEnd 100 and a content length of 12, the request is whole at 116 bytes, 4 of
      // them the blank line's.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    }
    {
      std::lock_guard lock(mutex_);
      lines_.push_back(data.substr(0, data.find("\r\n")));
      bodies_.push_back(headerEnd == std::string::npos ? std::string() : data.substr(headerEnd + 4));
    }
    if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
    std::string body = answer.raw ? answer.body : ToCp932(answer.body);
    // Counted in bytes after the conversion, with the filler sent later: a body of 10 and a fill
    // of 1000 declare 1010.
    const std::int64_t length = static_cast<std::int64_t>(body.size()) + answer.fill;
    std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nContent-Type: text/plain\r\n" +
                        (answer.declareLength ? "Content-Length: " + std::to_string(length) + "\r\n" : "") +
                        "Connection: close\r\n\r\n" + body;
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    if (answer.fill > 0) {
      timeval limit{kDeadlineMs / 1000, 0};  // a client that neither reads nor hangs up
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
      const std::string piece(64 * 1024, 'x');
      for (std::int64_t left = answer.fill; left > 0 && !stop_;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(piece.size())));
        const ssize_t sent = ::send(fd, piece.data(), n, MSG_NOSIGNAL);
        if (sent <= 0) break;
        // A send may take only part of a piece, so only what went out is counted.
        left -= sent;
        fillSent_ += sent;
        // Past twice the client's limit, a pause per piece: a client busy on a
        // loaded machine still gets its turn to hang up.
        if (fillSent_ > 32ll * 1024 * 1024) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    if (stop_) return;
  }
}

// Taking a port and closing it again gives a number where nothing listens, unless another process
// takes it meanwhile.
int ClosedPort() {
  int port = 0;
  int fd = Listen(port);
  ::close(fd);
  return port;
}

}  // namespace mirn::site::test
