/*
 * Sends one HTTP POST and waits for its outcome in a local event loop, so the caller sees a plain
 * blocking call. Two timers and a size check can abort the reply; each sets its own flag, and
 * after the loop the flags, the network error and the HTTP status are turned into either a body or
 * a message for the user. A separate check decides which site addresses are acceptable.
 */
#include "site/site_transport.h"

#include <algorithm>

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace mirn::site {

ExchangeResult QtSiteTransport::Post(const std::string& url, const std::string& body,
                                     const std::optional<ProxySetting>& proxy) {
  ExchangeResult out;
  QNetworkAccessManager manager;
  if (proxy)
    manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(proxy->host),
                                   static_cast<quint16>(proxy->port)));
  else
    manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  QNetworkRequest request(QUrl(QString::fromStdString(url)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=Shift_JIS");
  // A redirect thus comes back as its own 3xx status and is reported as a failure below.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(timeoutMs_);
  QNetworkReply* reply = manager.post(request, QByteArray(body.data(), static_cast<qsizetype>(body.size())));
  QEventLoop loop;
  QTimer deadline;
  QTimer connecting;
  deadline.setSingleShot(true);
  connecting.setSingleShot(true);
  bool timedOut = false;
  bool notConnected = false;
  bool tooLong = false;
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    // The flag goes first, because abort() emits finished() before it returns.
    timedOut = true;
    reply->abort();
  });
  QObject::connect(&connecting, &QTimer::timeout, &loop, [&] {
    notConnected = true;
    reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::requestSent, &connecting, &QTimer::stop);
  // A declared length is refused before the body comes; without one, the
  // count of the bytes received stops it.
  QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
    // total is -1 when no length was declared, so then the received count decides.
    if (!tooLong && (received > kMaxReplyBytes || total > kMaxReplyBytes)) {
      tooLong = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  deadline.start(timeoutMs_);
  // The connection limit cannot outlast the whole exchange.
  connecting.start(std::min(connectTimeoutMs_, timeoutMs_));
  // A reply that has already finished will not emit finished() again to end the loop.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  deadline.stop();
  connecting.stop();

  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // The flags are tested before the error: an abort also reads as OperationCanceledError, which
  // would turn each case into a plain timeout.
  if (notConnected) {
    out.failure = "接続できません（時間切れ）";
  } else if (tooLong) {
    out.failure = "応答が " + std::to_string(kMaxReplyBytes / (1024 * 1024)) + " MB を超えたため受信を中止しました";
  } else if (timedOut || reply->error() == QNetworkReply::OperationCanceledError ||
      reply->error() == QNetworkReply::TimeoutError) {
    out.failure = "時間切れ";
  } else if (status >= 300 || (reply->error() != QNetworkReply::NoError && status != 0)) {
    out.failure = "HTTP " + std::to_string(status);
  } else if (reply->error() != QNetworkReply::NoError) {
    out.failure = "接続できません（" + reply->errorString().toStdString() + "）";
  } else if (status < 200) {
    out.failure = "応答がありません";
  } else {
    QByteArray data = reply->readAll();
    out.body.assign(data.constData(), static_cast<std::size_t>(data.size()));
    out.answered = true;
  }
  delete reply;
  return out;
}

bool IsAcceptedSiteAddress(const std::string& url) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty()) return false;
  if (u.scheme() == "https") return true;
  if (u.scheme() != "http") return false;
  // Tested by name, as QHostAddress parses literal addresses and is null for a host name.
  if (u.host() == "localhost") return true;
  QHostAddress host(u.host());
  return !host.isNull() && host.isLoopback();
}

}  // namespace mirn::site
