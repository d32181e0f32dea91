#pragma once
// Web pages open in the user's own browser. Tests install a stand-in that
// records the addresses instead.
#include <string>

namespace mirn {

class BrowserService {
 public:
  virtual ~BrowserService() = default;
  // False when no browser took the address.
  virtual bool Open(const std::string& url) = 0;
};

// The service in use; the default hands the address to the desktop.
BrowserService& Browser();
void SetBrowserService(BrowserService* service);  // nullptr: the default

// The "file:" address of a local file (opened with the desktop's handler
// for its kind).
std::string FileUrl(const std::string& path);

}  // namespace mirn
