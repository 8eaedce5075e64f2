// The release-notes view of the updates page.
#include "ui/preferences/release_notes_view.h"

using namespace brunvel;

// Shows one fetched page at a time as rich text. PageShow drops the earlier fetch, records the new
// address and starts a fetch whose callback either sets the HTML or goes through PageRefused; both
// ways emit pageEnded. The view opens no link by itself: a click is resolved against the current
// page and, if the result is https, goes back to PageShow with the stored certificates.
ReleaseNotesView::ReleaseNotesView(QWidget* parent) : QTextBrowser(parent) {
  setReadOnly(true);
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QUrl target = page_.resolved(link);
    if (target.scheme() == "https") PageShow(target, extraCaCertificates_);
  });
}

ReleaseNotesView::~ReleaseNotesView() = default;

void ReleaseNotesView::PageShow(const QUrl& url, const std::vector<std::string>& extraCaCertificates) {
  fetch_.reset();
  page_ = url;
  // For a followed link the argument is this same member; assigning a vector to itself leaves it
  // intact.
  extraCaCertificates_ = extraCaCertificates;
  clear();
  // A blank view emits no pageEnded.
  if (url.isEmpty()) return;
  setPlainText(QStringLiteral("Loading %1 ...").arg(url.toString()));
  std::string moduleError;
  // Kept for later pages; after a failure the pointer stays null, so the next page tries again.
  if (fetcher_ == nullptr) fetcher_ = HttpsFetcherCreate(moduleError);
  if (fetcher_ == nullptr) return PageRefused(moduleError);
  HttpsFetchSettings settings;
  settings.extraCaCertificates = extraCaCertificates;
  settings.maxBytes = kShownBytesLimit;
  fetch_ = fetcher_->Start(url.toEncoded().toStdString(), settings, [this](HttpsFetchResult result) {
    if (!result.received)
      return PageRefused(!result.error.empty()  ? result.error
                         : result.status != 0   ? "HTTP status " + std::to_string(result.status)
                                                : std::string("no reply"));
    setHtml(QString::fromUtf8(result.body.data(), static_cast<qsizetype>(result.body.size())));
    Q_EMIT pageEnded(true);
  });
  if (fetch_ == nullptr) PageRefused("not an https address");
}

void ReleaseNotesView::PageRefused(const std::string& reason) {
  setPlainText(QStringLiteral("The page %1 could not be shown (%2).")
                   .arg(page_.toString(), QString::fromStdString(reason)));
  Q_EMIT pageEnded(false);
}

// The page's own text only: nothing it refers to is fetched or read from disk.
QVariant ReleaseNotesView::loadResource(int, const QUrl&) { return {}; }
