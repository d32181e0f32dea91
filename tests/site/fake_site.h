#pragma once
// A stand-in for the member-exchange site on 127.0.0.1: answers a bounded
// number of requests from a script, each with a deadline, records their raw
// bodies, and stops by itself.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "site/login_store.h"
#include "platform/browser.h"

namespace mirn::site::test {

struct Answer {
  std::string body;  // UTF-8; sent as CP932 unless raw
  int status = 200;
  int delayMs = 0;   // wait before answering (time-out tests)
  bool raw = false;  // body is already the bytes to send
  // Bytes of filler streamed after the body in small pieces (a huge reply
  // without holding it), until sent or the client hangs up.
  std::int64_t fill = 0;
  bool declareLength = true;  // else no Content-Length: the body ends with the connection
};

class FakeSite {
 public:
  explicit FakeSite(std::vector<Answer> script);
  ~FakeSite();
  FakeSite(const FakeSite&) = delete;
  FakeSite& operator=(const FakeSite&) = delete;

  int Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // Raw request bodies (CP932) and request lines, in order of arrival.
  std::vector<std::string> Bodies();
  std::vector<std::string> RequestLines();
  // Filler bytes the client took before it hung up (all answers).
  std::int64_t FillSent() const { return fillSent_; }
  // Waits until the script is used up or the server gave up.
  void Wait();

 private:
  void Serve(std::vector<Answer> script);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> fillSent_{0};
  std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::vector<std::string> lines_;
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

// The keyring stand-in.
class MemoryStore : public LoginStore {
 public:
  bool available = true;
  std::map<std::string, std::string> values;
  int calls = 0;  // every question asked of the store
  bool Available() override {
    ++calls;
    return available;
  }
  std::optional<std::string> Read(const std::string& name) override {
    ++calls;
    auto it = values.find(name);
    if (!available || it == values.end()) return std::nullopt;
    return it->second;
  }
  bool Write(const std::string& name, const std::string& value) override {
    if (!available) return false;
    values[name] = value;
    return true;
  }
  bool Remove(const std::string& name) override {
    values.erase(name);
    return available;
  }
};

// Records the pages opened in "the browser".
class RecordingBrowser : public BrowserService {
 public:
  RecordingBrowser() { SetBrowserService(this); }
  ~RecordingBrowser() override { SetBrowserService(nullptr); }
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace mirn::site::test
