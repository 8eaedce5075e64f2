// A read-only view of one page of the update site, such as the release notes
// of a version: the page is fetched by the program's HTTPS rules and shown as
// rich text. Nothing else is loaded (no images, style sheets or frames) and
// nothing in the page runs; a link to another https page is followed inside
// the view. The network module is loaded at the first page shown.
#pragma once

#include <QTextBrowser>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

#include "platform/https_fetch.h"

class ReleaseNotesView : public QTextBrowser {
  Q_OBJECT

 public:
  static constexpr int kShownBytesLimit = 1 << 20;

  explicit ReleaseNotesView(QWidget* parent = nullptr);
  ~ReleaseNotesView() override;

  // Shows the page at url; an empty url leaves the view blank. A fetch still
  // under way is dropped. extraCaCertificates: tests only.
  void PageShow(const QUrl& url, const std::vector<std::string>& extraCaCertificates = {});
  // The page shown or being fetched.
  const QUrl& page() const { return page_; }

 Q_SIGNALS:
  // The fetch of page() has ended: the page is shown, or the reason it is not.
  void pageEnded(bool shown);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  // Shows why the page is not shown, and says the fetch has ended.
  void PageRefused(const std::string& reason);

  std::unique_ptr<brunvel::HttpsFetcher> fetcher_;  // made at the first page shown
  // The page's fetch, under way or ended; declared after its fetcher, it ends first.
  std::unique_ptr<brunvel::HttpsFetch> fetch_;
  QUrl page_;
  std::vector<std::string> extraCaCertificates_;
};
