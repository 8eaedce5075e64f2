// The release-notes view of the updates page.
#include "ui/preferences/release_notes_view.h"

#include <QNetworkReply>

#include "platform/https_fetch.h"

using namespace brunvel;

ReleaseNotesView::ReleaseNotesView(QWidget* parent) : QTextBrowser(parent) {
  setReadOnly(true);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QUrl target = page_.resolved(link);
    if (target.scheme() == "https") PageShow(target, extraCaCertificates_);
  });
}

ReleaseNotesView::~ReleaseNotesView() { FetchDrop(); }

void ReleaseNotesView::FetchDrop() {
  if (!reply_) return;
  QNetworkReply* old = reply_;
  reply_ = nullptr;  // the reply's end, which abort reports at once, then finds nothing to show
  old->abort();
  old->deleteLater();
}

void ReleaseNotesView::PageShow(const QUrl& url, const std::vector<std::string>& extraCaCertificates) {
  FetchDrop();
  page_ = url;
  extraCaCertificates_ = extraCaCertificates;
  clear();
  if (url.isEmpty()) return;
  setPlainText(QStringLiteral("Loading %1 ...").arg(url.toString()));
  HttpsFetchSettings settings;
  settings.extraCaCertificates = extraCaCertificates;
  settings.maxBytes = kShownBytesLimit;
  QNetworkReply* reply = nullptr;
  reply = HttpsFetchStart(network_, url, settings, [this, url](HttpsFetchResult result) {
    if (reply_ == nullptr || url != page_) return;
    reply_->deleteLater();
    reply_ = nullptr;
    if (result.received) {
      setHtml(QString::fromUtf8(result.body.data(), static_cast<qsizetype>(result.body.size())));
    } else {
      const std::string reason = !result.error.empty()   ? result.error
                                 : result.status != 0    ? "HTTP status " + std::to_string(result.status)
                                                         : std::string("no reply");
      setPlainText(QStringLiteral("The page %1 could not be shown (%2).")
                       .arg(url.toString(), QString::fromStdString(reason)));
    }
    Q_EMIT pageEnded(result.received);
  });
  reply_ = reply;
  if (reply == nullptr) {
    setPlainText(QStringLiteral("The page %1 could not be shown (not an https address).").arg(url.toString()));
    Q_EMIT pageEnded(false);
  }
}

// The page's own text only: nothing it refers to is fetched or read from disk.
QVariant ReleaseNotesView::loadResource(int, const QUrl&) { return {}; }
