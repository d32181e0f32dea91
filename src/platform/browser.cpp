/*
 * Hands addresses to the desktop through Qt unless another service has been installed, and turns
 * local paths into encoded file addresses.
 */
#include "platform/browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace mirn {
namespace {

class DesktopBrowser : public BrowserService {
 public:
  bool Open(const std::string& url) override {
    QUrl u(QString::fromStdString(url));
    return u.isValid() && QDesktopServices::openUrl(u);
  }
};

DesktopBrowser g_desktop;
// Not owned: whoever installs a service keeps it alive until it is replaced.
BrowserService* g_service = nullptr;

}  // namespace

BrowserService& Browser() { return g_service ? *g_service : g_desktop; }
void SetBrowserService(BrowserService* service) { g_service = service; }

std::string FileUrl(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace mirn
