// The fresh start every journey begins with.
#include "tests/support/gui/journey.h"

#include <cstdlib>

#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/main_menu.h"

namespace brunvel::testing {

void JourneyTest::SetUp() {
  // Nothing of the build tree's shared test home: this user has never run Brunvel.
  ::setenv("HOME", home_.path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  PromptService::SetAnswerer(&answerer_);
  corePrompt_.emplace(answerer_);
}

void JourneyTest::TearDown() {
  if (app_) app_->ExitInstance();
  app_.reset();
  corePrompt_.reset();
  PromptService::SetAnswerer(nullptr);
}

bool JourneyTest::Start() {
  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // create a new preferences file
  app_ = std::make_unique<CBrunvelApp>();
  const bool started = app_->InitInstance("");
  startMessages_ = answerer_.messages().size();
  return started;
}

void JourneyTest::Press(char letter) {
  KeyClick(app_->mainWindow(), Qt::Key_A + (std::toupper(letter) - 'A'), Qt::NoModifier, QString(QChar(letter)));
}

std::vector<std::string> JourneyTest::MessagesSinceStart() const {
  std::vector<std::string> texts;
  const std::vector<PromptRequest> all = answerer_.messages();
  for (size_t k = startMessages_; k < all.size(); ++k) texts.push_back(all[k].text);
  return texts;
}

}  // namespace brunvel::testing
