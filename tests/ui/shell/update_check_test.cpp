// The update check against a local HTTPS server with a test certificate.
#include "ui/shell/update_check.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTableWidget>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/update_index.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/preferences/release_notes_view.h"

namespace brunvel::testing {
namespace {

namespace fs = std::filesystem;

// A certificate authority made for these tests and a server certificate for
// 127.0.0.1 that it signed (valid until 2126).
constexpr char kTestCa[] = R"(-----BEGIN CERTIFICATE-----
MIIBmjCCAUGgAwIBAgIUDUFp7V+4jbrvaoQeolEVww0YQvEwCgYIKoZIzj0EAwIw
GjEYMBYGA1UEAwwPQnJ1bnZlbCB0ZXN0IENBMCAXDTI2MTIxNDE3MzgyOVoYDzIx
MjYxMTIwMTczODI5WjAaMRgwFgYDVQQDDA9CcnVudmVsIHRlc3QgQ0EwWTATBgcq
hkjOPQIBBggqhkjOPQMBBwNCAASqNxnc+il/bHEoOApYLY0/mi5+ZYwU6E90S3bl
HK3fzCp9GW6fQhUUZ/8BaglcOnW8/qv/lNrgNXIQLwasjbWeo2MwYTAdBgNVHQ4E
FgQUJdEjxK6AjgB5SSzLuvF19RQDTZcwHwYDVR0jBBgwFoAUJdEjxK6AjgB5SSzL
uvF19RQDTZcwDwYDVR0TAQH/BAUwAwEB/zAOBgNVHQ8BAf8EBAMCAgQwCgYIKoZI
zj0EAwIDRwAwRAIgK9I2zcQc8BzptCaeS3iomFrTsFwk8ifu1vQU7gYobuoCIGE7
RlUGz4xfELwv+6vtzXY3O1Nfwkp/hTgfgxbIHBvJ
-----END CERTIFICATE-----
)";
constexpr char kServerCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBsDCCAVagAwIBAgIUYHXRTxg8MztOZGRSIxWLOnRxxJcwCgYIKoZIzj0EAwIw
GjEYMBYGA1UEAwwPQnJ1bnZlbCB0ZXN0IENBMCAXDTI2MTIxNDE3MzgyOVoYDzIx
MjYxMTIwMTczODI5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIB
BggqhkjOPQMBBwNCAATZjMpkGNU7UzrSQSaKmAX/m1HNRf/nLovn9eGmuNNoHLfA
KZYRjNlPMs5fBXrsFUQRH4wbxG3VlzSSOMC5RLhHo34wfDAaBgNVHREEEzARhwR/
AAABgglsb2NhbGhvc3QwCQYDVR0TBAIwADATBgNVHSUEDDAKBggrBgEFBQcDATAd
BgNVHQ4EFgQU6RizlZM0JW9hOnzIKKB+6b4L+7AwHwYDVR0jBBgwFoAUJdEjxK6A
jgB5SSzLuvF19RQDTZcwCgYIKoZIzj0EAwIDSAAwRQIhAPGLPGnBeTCWVcZN+Rr2
V1GaflhOe6dc8pQ8yLHNyaYMAiAP3J9ZKddgXLHKr5hZHwlYu6oU48dpIQNBQV5x
oneQxg==
-----END CERTIFICATE-----
)";
constexpr char kServerKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgzyZtkXgbnUZ4f5oS
N8MaAWbW35djqe8kaPRAPXbIew2hRANCAATZjMpkGNU7UzrSQSaKmAX/m1HNRf/n
Lovn9eGmuNNoHLfAKZYRjNlPMs5fBXrsFUQRH4wbxG3VlzSSOMC5RLhH
-----END PRIVATE KEY-----
)";

constexpr char kGoodIndex[] = "7.94 2024-10-22\r\n7.93 2024-06-01\r\n";

// Answers every request with one canned HTTP reply, or with the reply given
// for the request's path.
class IndexServer {
 public:
  explicit IndexServer(std::string reply, std::map<std::string, std::string> pages = {})
      : reply_(std::move(reply)), pages_(std::move(pages)) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray(kServerCertificate), QSsl::Pem));
    tls.setPrivateKey(QSslKey(QByteArray(kServerKey), QSsl::Ec, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(tls);
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
      auto* socket = static_cast<QSslSocket*>(server_.nextPendingConnection());
      auto request = std::make_shared<QByteArray>();
      QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
        *request += socket->readAll();
        if (!request->contains("\r\n\r\n")) return;
        ++requests;
        const QList<QByteArray> words = request->left(request->indexOf('\r')).split(' ');
        const std::string path = words.size() > 1 ? words[1].toStdString() : std::string();
        paths.push_back(path);
        const auto page = pages_.find(path);
        socket->write(QByteArray::fromStdString(page != pages_.end() ? page->second : reply_));
        socket->disconnectFromHost();
      });
    });
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
  }
  std::string site() const { return "https://127.0.0.1:" + std::to_string(server_.serverPort()); }
  int requests = 0;
  std::vector<std::string> paths;

 private:
  QSslServer server_;
  std::string reply_;
  std::map<std::string, std::string> pages_;
};

std::string Reply(const std::string& status, const std::string& body, const std::string& headers = "") {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers +
         "Connection: close\r\n\r\n" + body;
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  // Runs one check to its end while the server answers on this thread.
  int Check(const std::string& site, bool trustTestCa = true, std::string folder = {}) {
    if (folder.empty()) folder = temp_.path().string();
    UpdateCheck check(site, folder, trustTestCa ? std::vector<std::string>{kTestCa} : std::vector<std::string>{},
                      10000);
    while (!check.download().Wait(5)) QCoreApplication::processEvents();
    available_ = check.UpdateIndexAvailable();
    return check.download().ExitCode();
  }
  std::string Index() const {
    std::ifstream in(temp_ / kUpdateIndexFileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir temp_;
  bool available_ = false;
};

TEST_F(UpdateCheckTest, AGoodIndexIsWrittenFlaggedAndListedByTheUpdatesPage) {
  IndexServer server(Reply("200 OK", kGoodIndex));
  UpdateCheck check(server.site(), temp_.path().string(), {kTestCa}, 10000);
  while (!check.download().Wait(5)) QCoreApplication::processEvents();
  EXPECT_EQ(check.download().ExitCode(), kUpdateIndexWritten);
  EXPECT_TRUE(check.UpdateIndexAvailable());
  EXPECT_EQ(Index(), kGoodIndex);
  EXPECT_EQ(server.requests, 1);

  Preferences_Updates page;
  page.OnInitDialog();
  auto* versions = page.findChild<QTableWidget*>("6059");
  ASSERT_NE(versions, nullptr);
  ASSERT_EQ(versions->rowCount(), 2);
  EXPECT_EQ(versions->item(0, 0)->text(), "7.94");
  EXPECT_EQ(versions->item(1, 1)->text(), "2024-06-01");
}

// The release notes of a chosen version come from the same site and are shown
// in the page itself: the page's text, with nothing it refers to fetched.
TEST_F(UpdateCheckTest, TheReleaseNotesOfAChosenVersionAreShownInsideThePage) {
  const std::string notes =
      "<html><head><script>document.write('ran')</script></head><body><h2>Version 7.93</h2>"
      "<p>Meniscus placement by mouse.</p><img src=\"file:///etc/passwd\"></body></html>";
  IndexServer server(Reply("404 Not Found", "none"),
                     {{kUpdateIndexSitePath, Reply("200 OK", kGoodIndex)},
                      {"/BrunvelUpdates/YouHaveTheLatestVersion.htm", Reply("200 OK", "<p>You have the latest.</p>")},
                      {"/BrunvelUpdates/Changes793.htm", Reply("200 OK", notes)}});
  UpdateCheck check(server.site(), temp_.path().string(), {kTestCa}, 10000);
  while (!check.download().Wait(5)) QCoreApplication::processEvents();
  ASSERT_TRUE(check.UpdateIndexAvailable());

  Preferences_Updates page;
  page.OnInitDialog();
  page.resize(760, 420);
  page.show();
  ReleaseNotesView* view = page.releaseNotes();
  const auto shownText = [&](const char* text) {
    SettleUntil([&] { return view->toPlainText().contains(text); });
    return view->toPlainText();
  };
  EXPECT_TRUE(shownText("You have the latest.").contains("You have the latest."));

  page.OnVersionClick(1);
  const QString shown = shownText("Meniscus placement");
  EXPECT_TRUE(shown.contains("Version 7.93")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Meniscus placement by mouse.")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("ran")) << "nothing in the page runs";
  EXPECT_TRUE(view->isReadOnly());
  Screenshot(page, "preferences_updates_release_notes");

  // A version the site has no page for says so in the view.
  std::ofstream(temp_ / kUpdateIndexFileName, std::ios::app) << "7.80 2023-01-01\n";
  page.OnInitDialog();
  page.OnVersionClick(2);
  const QString refused = shownText("could not be shown");
  EXPECT_TRUE(refused.contains("Changes780.htm could not be shown")) << refused.toStdString();
}

TEST_F(UpdateCheckTest, AnythingElseCountsAsNothingReceived) {
  std::string large;
  while (large.size() <= kUpdateIndexMaxBytes) large += "7.94 2024-10-22\n";
  const struct {
    const char* what;
    std::string reply;
  } cases[] = {
      {"not found", Reply("404 Not Found", kGoodIndex)},
      {"redirect", Reply("302 Found", "", "Location: https://127.0.0.1:1/elsewhere\r\n")},
      {"oversize", Reply("200 OK", large)},
      {"not an index", Reply("200 OK", "<html><body>Updates</body></html>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(temp_ / kUpdateIndexFileName) << "old";
    IndexServer server(c.reply);
    EXPECT_EQ(Check(server.site()), kUpdateNothingReceived);
    EXPECT_FALSE(available_);
    EXPECT_EQ(Index(), "");
  }
}

TEST_F(UpdateCheckTest, NoSiteNoServerAndAnUntrustedServerReceiveNothing) {
  EXPECT_EQ(Check(""), kUpdateNothingReceived);
  EXPECT_EQ(Check("http://127.0.0.1:1"), kUpdateNothingReceived);
  {
    IndexServer server(Reply("200 OK", kGoodIndex));
    const std::string site = server.site();
    EXPECT_EQ(Check(site, false), kUpdateNothingReceived);
    EXPECT_FALSE(available_);
  }
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const std::string gone = "https://127.0.0.1:" + std::to_string(closed.serverPort());
  closed.close();
  EXPECT_EQ(Check(gone), kUpdateNothingReceived);
  EXPECT_EQ(Index(), "");
}

TEST_F(UpdateCheckTest, AnUnwritableFolderKeepsNoIndexAndSaysSo) {
  IndexServer server(Reply("200 OK", kGoodIndex));
  std::ofstream(temp_ / "plain") << "x";
  EXPECT_EQ(Check(server.site(), true, (temp_ / "plain").string()), kUpdateIndexOpenFailed);
  EXPECT_FALSE(available_);
}

TEST_F(UpdateCheckTest, ShutDownEndsAWaitingDownloadAndKeepsTheOldIndex) {
  std::ofstream(temp_ / kUpdateIndexFileName) << "7.90 2020-01-01\n";
  QTcpServer silent;  // accepts, never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  {
    UpdateCheck check("https://127.0.0.1:" + std::to_string(silent.serverPort()), temp_.path().string(), {kTestCa},
                      60000);
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      check.download().Wait(5);
    }
    EXPECT_EQ(check.download().ExitCode(), -1);
  }
  EXPECT_EQ(Index(), "7.90 2020-01-01\n");
}

}  // namespace
}  // namespace brunvel::testing
