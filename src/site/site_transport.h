#pragma once
// How an exchange with the site travels: one HTTP POST of the body bytes,
// the reply body back. The window's client uses the Qt Network transport;
// anything else (tests) may stand in.
#include <cstdint>
#include <optional>
#include <string>

namespace mirn::site {

struct ProxySetting {
  std::string host;
  int port = 0;
};

struct ExchangeResult {
  bool answered = false;  // a 2xx answer arrived in time
  std::string body;       // the reply body (empty unless answered)
  std::string failure;    // why not, for the user: "時間切れ", "HTTP 500" ...
};

class SiteTransport {
 public:
  virtual ~SiteTransport() = default;
  // Posts body unchanged to url, through proxy when one is given.
  virtual ExchangeResult Post(const std::string& url, const std::string& body,
                              const std::optional<ProxySetting>& proxy) = 0;
};

// The largest reply body taken; real replies are a few kilobytes.
inline constexpr std::int64_t kMaxReplyBytes = 16 * 1024 * 1024;

// Qt Network: certificate checks on, no redirect followed, time limits on
// the connection (until the request is sent) and on the whole exchange, and
// a reply longer than kMaxReplyBytes refused as it arrives.
// Waits in a local event loop (exchanges are synchronous).
class QtSiteTransport : public SiteTransport {
 public:
  explicit QtSiteTransport(int timeoutMs = 30000, int connectTimeoutMs = 10000)
      : timeoutMs_(timeoutMs), connectTimeoutMs_(connectTimeoutMs) {}
  ExchangeResult Post(const std::string& url, const std::string& body,
                      const std::optional<ProxySetting>& proxy) override;

 private:
  int timeoutMs_;
  int connectTimeoutMs_;
};

// True for https addresses, and for http ones on a loopback host.
bool IsAcceptedSiteAddress(const std::string& url);

}  // namespace mirn::site
