// The preferences editor with its General page: OK, Cancel and user switches,
// what reaches the preferences files and the profile, the General page's
// corrections and its user dialogs.
#include "ui/preferences/preferences_edit.h"

#include <QTabWidget>

#include <filesystem>

#include "ui/preferences/preference_general.h"
#include "ui/preferences/preference_path_change_dlg.h"
#include "ui/preferences/preferences_new_user.h"
#include "config/preferences_file.h"
#include "files/experiment_database.h"
#include "tests/support/file_replacement_counter.h"
#include "tests/ui/preferences/page_test_support.h"
#include "ui/framework/property_sheet.h"

namespace brunvel {
namespace {

using testing::Child;
using testing::WhenShown;

// Sets up three users, each with a file of their own whose contents tell them apart, so a test can
// see from the values whose file was loaded or written.
class PreferencesEditTest : public testing::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    PreferenceSet& p = thePreferences;
    p.key = 0;
    p.preferenceUserCount = 3;
    p.preferenceUsers[0] = {"alice", Path("Preferences.txt"), false};
    p.preferenceUsers[1] = {"bob", Path("Preferences_bob.txt"), false};
    p.preferenceUsers[2] = {"carol", Path("Preferences_carol.txt"), false};
    // Writes the files from the last user to the first, because each pass fills the one global set
    // and saves it as the current user. The final pass leaves alice current and her values in
    // memory, which is where the tests start. QuorbinNPoints becomes 12, 11 and 10 for users 2, 1
    // and 0.
    for (int user : {2, 1, 0}) {
      p.preferenceUserIndex = user;
      p.owner = p.preferenceUsers[user].name + "-owner";
      // The default and the actual path get the same value, so neither differs from the other when
      // the editor opens.
      p.defPathData = p.actualPathData = Path(p.preferenceUsers[user].name + "-data");
      p.defPathModel = p.actPathModel = Path("models");
      p.QuorbinNPoints = 10 + user;
      ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
    }
    // Keeps the text of the files as written here, indexed by user, for the tests that require a
    // file to stay untouched.
    for (int user = 0; user < 3; ++user) files_[user] = FileText(p.preferenceUsers[user].path);
  }

  // Identifiers repeat between pages: controls are looked up on the General page.
  static QWidget& General(QWidget& sheet) {
    // findChild looks at descendants and not at the widget itself. When a test passes the General
    // page directly, nothing is found and the argument is returned, so the helpers below work with
    // a whole sheet and with a lone page.
    auto* general = sheet.findChild<CPreferenceGeneral*>();
    return general != nullptr ? *general : sheet;
  }
  static QComboBox* Users(QWidget& sheet) { return Child<QComboBox>(General(sheet), CPreferenceGeneral::kUsersCombo); }
  static void SwitchTo(QWidget& sheet, int user) {
    // Qt emits activated for a choice made by the user, not for setCurrentIndex. The signal is
    // therefore sent by hand after the index is set, in the order a real choice would produce.
    Users(sheet)->setCurrentIndex(user);
    Q_EMIT Users(sheet)->activated(user);
  }
  static std::string Owner(QWidget& sheet) {
    return Child<QLineEdit>(General(sheet), CPreferenceGeneral::kOwnerEdit)->text().toStdString();
  }
  // The fixture writes preferences files but leaves this file absent, so its mere existence shows
  // that the users were saved to the profile.
  bool ProfileWritten() const { return std::filesystem::exists(dir_ / "Brunvel.ini"); }

  // A user's position in the preferences is the index here.
  std::string files_[3];
};

TEST_F(PreferencesEditTest, OkWithoutChangesRewritesTheFileAndSavesTheUsersInOneWriteOfTheProfile) {
  // With the file gone, finding it again after OK proves that it was written although no value had
  // changed.
  std::filesystem::remove(Path("Preferences.txt"));
  // Has to exist before the editor runs, since it counts the replacements of the profile's file
  // from then on.
  testing::FileReplacementCounter profileWrites(dir_ / "Brunvel.ini");
  WhenShown<CPropertySheet>([](CPropertySheet& sheet) {
    // The compared part is 27 characters long, up to and including the space after the program
    // name. What follows in the title is left open.
    EXPECT_EQ(sheet.windowTitle().left(27), "User preferences   Brunvel ");
    EXPECT_EQ(Owner(sheet), "alice-owner");
    testing::Screenshot(sheet, "preferences_general");
    testing::ClickOk(sheet);
  });
  PreferencesEdit(*profile_);
  EXPECT_TRUE(std::filesystem::exists(Path("Preferences.txt")));
  // The fallbacks 0, -1 and the empty string differ from the expected values, so an entry that was
  // not saved can't pass for a saved one.
  EXPECT_EQ(profile_->ProfileIntGet("Preferences", "NPreferenceUsers", 0), 3);
  EXPECT_EQ(profile_->ProfileIntGet("Preferences", "PreferenceUserCurrent", -1), 0);
  EXPECT_EQ(profile_->ProfileStringGet("Preferences", "User_2\\Name", ""), "carol");
  // The number of users, the current user and their names all go out in a single replacement of
  // the file, not in one for each entry.
  EXPECT_EQ(profileWrites.Replacements(), 1);
  EXPECT_TRUE(answerer_.messages().empty());
}

// Every page opened and left untouched: OK writes each value back as the file
// held it (a switched-off speed tolerance of 0 stays 0, not "[none]").
TEST_F(PreferencesEditTest, OkOnUntouchedPagesWritesEveryValueBackAsItWas) {
  // Every value as a new profile has it (a page refuses a value outside its
  // range, which would keep the sheet open), the users and paths kept.
  PreferenceSet& p = thePreferences;
  // Saves the whole set first, because the defaults replace the users and paths that the fixture
  // prepared, and these are copied back from here.
  const PreferenceSet users = p;
  PreferenceDefaultsSet(PreferencesTable);
  p.preferencesDirectory = users.preferencesDirectory;
  p.preferenceUserCount = users.preferenceUserCount;
  p.preferenceUserIndex = users.preferenceUserIndex;
  // Copies all slots up to the limit, not just the three in use, so the array is exactly as the
  // fixture left it.
  for (int user = 0; user < PreferenceValues::kMaxUsers; ++user) p.preferenceUsers[user] = users.preferenceUsers[user];
  p.owner = users.owner;
  p.defPathData = p.actualPathData = users.defPathData;
  p.defPathModel = p.actPathModel = users.defPathModel;
  // Zero stands for the switched-off tolerance. A page that shows it as a word has to turn it back
  // into 0 when it is read.
  p.speedTolerance = 0;
  ASSERT_TRUE(PreferenceFileWrite(*profile_).ok);
  // Read after the write above, so the comparison is between two files produced by the same
  // writer, one before and one after the pages handled the values.
  const std::string before = FileText(Path("Preferences.txt"));
  bool closed = false;
  WhenShown<CPropertySheet>([&closed](CPropertySheet& sheet) {
    // Activating a page also leaves the previous one, which reads its controls back. Going through
    // all of them gives every page the chance to change a value it merely displayed.
    for (int page = 0; page < sheet.PageCount(); ++page) {
      EXPECT_TRUE(sheet.SetActivePage(page)) << "page " << page << " refused to be left";
      testing::Settle();
    }
    testing::ClickOk(sheet);
    // The flag is a local captured by reference. That works because the callback runs while
    // PreferencesEdit, and so this test, is still active.
    closed = !sheet.isVisible();
    if (!closed) sheet.reject();  // a page that refuses OK must not hold the test
  });
  PreferencesEdit(*profile_);
  EXPECT_TRUE(closed) << "OK left the sheet open";
  const std::string after = FileText(Path("Preferences.txt"));
  // The name and the value are separated by tabs in the file. Including the line break before the
  // name and the tab after the 0 keeps a longer name or a number such as 0.5 from matching.
  EXPECT_NE(after.find("\nspeedTolerance\t0\t"), std::string::npos);
  // The comparison starts at the first line break, so the first line may differ between the two
  // writes while everything below it has to be identical.
  EXPECT_EQ(after.substr(after.find('\n')), before.substr(before.find('\n')));
  EXPECT_TRUE(MessageTexts().empty()) << ::testing::PrintToString(MessageTexts());
}

TEST_F(PreferencesEditTest, ANewDatabaseKeyRewritesTheExperimentDatabase) {
  const std::string database = Path("ExperimentDatabase.txt");
  // Points the global database at a file that doesn't exist yet, so the appearance of that file
  // shows whether it was written.
  theExperimentDatabase.experimentDatabasePath = database;
  WhenShown<CPropertySheet>([](CPropertySheet& sheet) { testing::ClickOk(sheet); });
  PreferencesEdit(*profile_);
  // An OK without a new key has to leave the database alone; otherwise the second half could not
  // tell what caused the write.
  EXPECT_FALSE(std::filesystem::exists(database));  // the key did not change

  WhenShown<CPropertySheet>([](CPropertySheet& sheet) {
    Child<QLineEdit>(General(sheet), CPreferenceGeneral::kDatabaseKeyEdit)->setText("12345678");
    testing::ClickOk(sheet);
  });
  PreferencesEdit(*profile_);
  EXPECT_EQ(thePreferences.databaseKey, 12345678);
  EXPECT_NE(FileText(database).find("<key>12345678</key>"), std::string::npos);
  // The database object is global and outlives the test, so the path into this test's directory is
  // taken out again.
  theExperimentDatabase.experimentDatabasePath.clear();
}

// Goes through all three users and cancels on the last. The values of the second and third user
// are in the global set meanwhile, so Cancel has to bring back the first user's as well as drop
// the edits.
TEST_F(PreferencesEditTest, CancelAfterSwitchingUsersRestoresTheStartAndWritesNothing) {
  const PreferenceSet before = thePreferences;
  WhenShown<CPropertySheet>([](CPropertySheet& first) {
    Child<QLineEdit>(General(first), CPreferenceGeneral::kOwnerEdit)->setText("typed before the switch");
    SwitchTo(first, 1);
    // A switch ends the current sheet and a new one is built for the chosen user. Each callback
    // therefore sets up the wait for the next sheet as its last step, and the references to the
    // earlier sheets are not used again.
    WhenShown<CPropertySheet>([](CPropertySheet& second) {
      // The rebuilt sheet shows the second user's own file: the typed owner is gone.
      EXPECT_EQ(Owner(second), "bob-owner");
      SwitchTo(second, 2);
      WhenShown<CPropertySheet>([](CPropertySheet& third) {
        EXPECT_EQ(Owner(third), "carol-owner");
        EXPECT_EQ(Users(third)->currentIndex(), 2);
        testing::ClickCancel(third);
      });
    });
  });
  PreferencesEdit(*profile_);
  const PreferenceSet& p = thePreferences;
  EXPECT_EQ(p.preferenceUserIndex, 0);
  EXPECT_EQ(p.owner, "alice-owner");
  // The last sheet worked with carol's values, where this field is 12. The 10 shows that alice's
  // own value is back, including a field that no control on the General page displays.
  EXPECT_EQ(p.QuorbinNPoints, 10);
  EXPECT_EQ(p.defPathData, before.defPathData);
  EXPECT_EQ(p.actualPathData, before.actualPathData);
  // The files are compared in full, so a write of a single changed value for any of the three
  // users would show.
  for (int user = 0; user < 3; ++user) EXPECT_EQ(FileText(p.preferenceUsers[user].path), files_[user]);
  EXPECT_FALSE(ProfileWritten());
}

// Changes just the owner after the switch, so the other values checked below must have come from
// bob's file.
TEST_F(PreferencesEditTest, ASwitchFollowedByOkCommitsTheNewUser) {
  WhenShown<CPropertySheet>([](CPropertySheet& first) {
    SwitchTo(first, 1);
    WhenShown<CPropertySheet>([](CPropertySheet& second) {
      Child<QLineEdit>(General(second), CPreferenceGeneral::kOwnerEdit)->setText("Robert");
      testing::ClickOk(second);
    });
  });
  PreferencesEdit(*profile_);
  EXPECT_EQ(thePreferences.preferenceUserIndex, 1);
  EXPECT_EQ(thePreferences.owner, "Robert");
  // The fixture stored 10 plus the user's number, which makes 11 for user 1. A set still holding
  // alice's values would give 10.
  EXPECT_EQ(thePreferences.QuorbinNPoints, 11);
  EXPECT_EQ(thePreferences.defPathData, Path("bob-data"));
  EXPECT_EQ(profile_->ProfileIntGet("Preferences", "PreferenceUserCurrent", -1), 1);
  EXPECT_NE(FileText(Path("Preferences_bob.txt")).find("\"Robert\""), std::string::npos);
  // The user who was left must not be written, neither at the switch nor at OK.
  EXPECT_EQ(FileText(Path("Preferences.txt")), files_[0]);
}

TEST_F(PreferencesEditTest, TypingAnotherUsersNameSwitchesOnceWhenThePageIsLeft) {
  // Counts the sheets that were opened: the first and one rebuilt after the switch. A second
  // switch for the same typed name would make it three.
  int sheets = 0;
  WhenShown<CPropertySheet>([&sheets](CPropertySheet& first) {
    ++sheets;
    // Changes the text without choosing an item, so no activation is sent and the page learns of
    // the new name when it is left.
    Users(first)->setEditText("carol");
    // Moving to another tab is what leaves the General page. With a single tab the index stays at
    // 0, and the OK below does the leaving instead.
    first.tabs()->setCurrentIndex(first.tabs()->count() > 1 ? 1 : 0);
    testing::ClickOk(first);
    WhenShown<CPropertySheet>([&sheets](CPropertySheet& second) {
      ++sheets;
      EXPECT_EQ(Owner(second), "carol-owner");
      testing::ClickOk(second);
    });
  });
  PreferencesEdit(*profile_);
  EXPECT_EQ(sheets, 2);
  EXPECT_EQ(thePreferences.preferenceUserIndex, 2);
  // A typed name that belongs to a user counts as a switch, so the question asked for an unknown
  // name must not appear.
  EXPECT_TRUE(answerer_.choices().empty());
}

TEST_F(PreferencesEditTest, AMovedFileLeavesItsOldPlaceOnlyAfterOk) {
  // The folder has to exist beforehand, because the path change dialog refuses a target whose
  // directory is missing.
  std::filesystem::create_directory(dir_ / "moved");
  const std::string target = Path("moved/Mine.txt");
  WhenShown<CPropertySheet>([&target](CPropertySheet& sheet) {
    Child<QLineEdit>(General(sheet), CPreferenceGeneral::kPreferencePathEdit)->setText(QString::fromStdString(target));
    // OK on the sheet makes the page check the new path and open this dialog, so the wait for it
    // is registered before that click.
    WhenShown<PreferencePathChangeDlg>([](PreferencePathChangeDlg& change) {
      // Move is the choice made in advance. The test accepts it unchanged, and this is why the old
      // file has to be gone at the end.
      EXPECT_TRUE(Child<QRadioButton>(change, PreferencePathChangeDlg::kMoveRadio)->isChecked());
      testing::Screenshot(change, "preference_path_change");
      testing::ClickOk(change);
    });
    testing::ClickOk(sheet);
  });
  PreferencesEdit(*profile_);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(Path("Preferences.txt")));
  EXPECT_EQ(profile_->ProfileStringGet("Preferences", "User_0\\Path", ""), target);
}

// Drives the General page alone, without a sheet, by calling the methods a sheet would call. The
// results are read from the page's own copy through settings(), as nothing is stored into the
// global preferences here.
class GeneralPageTest : public PreferencesEditTest {
 protected:
  void SetUp() override {
    PreferencesEditTest::SetUp();
    page_ = std::make_unique<CPreferenceGeneral>(*profile_);
  }
  // Load hands the page its values and OnInitDialog puts them into the controls, so the order is
  // fixed. A test can call this again after changing the global set, and whatever the page held
  // before is then replaced.
  void Open() {
    page_->Load(thePreferences);
    page_->OnInitDialog();
  }
  QLineEdit* Edit(int id) { return Child<QLineEdit>(*page_, id); }
  std::unique_ptr<CPreferenceGeneral> page_;
};

TEST_F(GeneralPageTest, KeysFormatAndDirectoriesAreShownAndReadBack) {
  // The database key is shown with eight digits, so 1234 appears as "00001234". The other key is 0
  // in the fixture and appears as an empty edit.
  thePreferences.databaseKey = 1234;
  // No radio button stands for 7. The page shows PNG for it and stores 2 when it is read back.
  thePreferences.imageFormat = 7;
  Open();
  EXPECT_EQ(Edit(CPreferenceGeneral::kDatabaseKeyEdit)->text(), "00001234");
  EXPECT_EQ(Edit(CPreferenceGeneral::kKeyEdit)->text(), "");
  EXPECT_TRUE(Child<QRadioButton>(*page_, CPreferenceGeneral::kPngRadio)->isChecked());
  // The page is never shown in this test, so isVisible would be false for every control.
  // isVisibleTo asks whether the button would appear if the page did.
  EXPECT_FALSE(Child<QPushButton>(*page_, CPreferenceGeneral::kCrashButton)->isVisibleTo(page_.get()));
  Edit(CPreferenceGeneral::kDatabaseKeyEdit)->setText("");
  Edit(CPreferenceGeneral::kKeyEdit)->setText("");
  // The literal holds two backslashes after the folder name. The data directory loses both, while
  // the model directory below keeps them, and the checks hold the page to that difference.
  Edit(CPreferenceGeneral::kDataDirectoryEdit)->setText("/data/runs\\\\");
  Edit(CPreferenceGeneral::kModelDirectoryEdit)->setText("/data/models\\\\");
  ASSERT_TRUE(page_->OnKillActive());
  EXPECT_EQ(page_->settings().databaseKey, 0);
  EXPECT_EQ(page_->settings().key, 0);
  EXPECT_EQ(page_->settings().imageFormat, 2);
  EXPECT_EQ(page_->settings().defPathData, "/data/runs");
  EXPECT_EQ(page_->settings().defPathModel, "/data/models\\\\");

  // The same-directory box disables the path only when clicked.
  thePreferences.preferenceUsers[0].sameDir = true;
  Open();
  EXPECT_TRUE(Edit(CPreferenceGeneral::kPreferencePathEdit)->isEnabled());
  // The box was loaded as checked, so this first click clears it and the path stays enabled. The
  // second click checks it again and disables the path.
  Child<QCheckBox>(*page_, CPreferenceGeneral::kSameDirectoryCheck)->click();
  EXPECT_TRUE(Edit(CPreferenceGeneral::kPreferencePathEdit)->isEnabled());
  Child<QCheckBox>(*page_, CPreferenceGeneral::kSameDirectoryCheck)->click();
  EXPECT_FALSE(Edit(CPreferenceGeneral::kPreferencePathEdit)->isEnabled());
}

TEST_F(GeneralPageTest, APathToAFileThatIsNoPreferencesFileKeepsThePage) {
  // The stream is a temporary that is closed at the end of the statement, so the text is on disk
  // when the page examines the file.
  std::ofstream(Path("other.txt")) << "Something else\n";
  Open();
  Edit(CPreferenceGeneral::kPreferencePathEdit)->setText(QString::fromStdString(Path("other.txt")));
  EXPECT_FALSE(page_->OnKillActive());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{Path("other.txt") + "\nis not a valid preferences file."});
  // A path to no file whose change is cancelled keeps the page too.
  Edit(CPreferenceGeneral::kPreferencePathEdit)->setText(QString::fromStdString(Path("new/Prefs.txt")));
  // A path to a file that exists is judged by its contents, while one to no file brings up this
  // dialog. Cancelling it makes OnKillActive return false, so the user stays on the page.
  WhenShown<PreferencePathChangeDlg>([](PreferencePathChangeDlg& change) { testing::ClickCancel(change); });
  EXPECT_FALSE(page_->OnKillActive());
}

TEST_F(GeneralPageTest, ATypedNewNameAddsAUserWithACleanedFileName) {
  Open();
  Users(*page_)->setEditText("a/b*c");
  // The answer has to be queued before the page asks. The first member is the choice: 0 adds a new
  // user here, and 1 in the next test edits the existing one.
  answerer_.nextChoiceAnswer(ChoiceAnswer{0, -1, -1});
  WhenShown<Preferences_NewUser>([this](Preferences_NewUser& dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, Preferences_NewUser::kNameEdit)->text(), "a/b*c");
    // The suggested file name drops the slash and turns the star into an underscore, so "a/b*c"
    // gives "ab_c". The user name itself keeps both characters.
    EXPECT_EQ(Child<QLineEdit>(dialog, Preferences_NewUser::kFileEdit)->text(), "Preferences_ab_c.txt");
    EXPECT_EQ(Child<QLineEdit>(dialog, Preferences_NewUser::kDirectoryEdit)->text().toStdString(),
              dir_.path().string());
    testing::Screenshot(dialog, "preferences_new_user");
    testing::ClickOk(dialog);
  });
  ASSERT_TRUE(page_->OnKillActive());
  // A fatal check, because the next line reads the first element of the list.
  ASSERT_EQ(answerer_.choices().size(), 1u);
  EXPECT_EQ(answerer_.choices()[0].caption, "Enter a new user?");
  // Three users become four, and the new one takes the next free slot, index 3, and becomes the
  // current user.
  EXPECT_EQ(page_->settings().preferenceUserCount, 4);
  EXPECT_EQ(page_->settings().preferenceUserIndex, 3);
  EXPECT_EQ(page_->settings().preferenceUsers[3].name, "a/b*c");
  EXPECT_EQ(page_->settings().preferenceUsers[3].path, Path("Preferences_ab_c.txt"));
  EXPECT_EQ(Users(*page_)->count(), 4);
}

TEST_F(GeneralPageTest, RenamingAndTheUserLimit) {
  Open();
  Users(*page_)->setEditText("Alicia");
  // Choice 1 treats the typed name as a new name for the current user, so the count stays at 3 and
  // slot 0 is changed in place.
  answerer_.nextChoiceAnswer(ChoiceAnswer{1, -1, -1});
  WhenShown<Preferences_NewUser>([](Preferences_NewUser& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Edit information for existing user Alicia");
    // Renaming offers the user's present file and derives no new name from "Alicia".
    EXPECT_EQ(Child<QLineEdit>(dialog, Preferences_NewUser::kFileEdit)->text(), "Preferences.txt");
    testing::ClickOk(dialog);
  });
  ASSERT_TRUE(page_->OnKillActive());
  EXPECT_EQ(page_->settings().preferenceUserCount, 3);
  EXPECT_EQ(page_->settings().preferenceUsers[0].name, "Alicia");
  EXPECT_EQ(Users(*page_)->itemText(0), "Alicia");

  // Fills the remaining slots in the global set and reloads the page from there. The renaming
  // above was kept in the page's copy alone, so the first user is "alice" again.
  thePreferences.preferenceUserCount = 5;
  thePreferences.preferenceUsers[3] = {"dan", Path("Preferences.txt"), false};
  thePreferences.preferenceUsers[4] = {"eve", Path("Preferences.txt"), false};
  Open();
  Users(*page_)->setEditText("frank");
  answerer_.nextChoiceAnswer(ChoiceAnswer{0, -1, -1});
  EXPECT_FALSE(page_->OnKillActive());
  EXPECT_EQ(MessageTexts().back(), "You already have the maximum of 5 users, so you cannot add another user.");
  // The refused name is taken out of the combo box and the current user's put back, so the page no
  // longer holds a text that belongs to nobody.
  EXPECT_EQ(Users(*page_)->currentText(), "alice");
  EXPECT_EQ(page_->settings().preferenceUserCount, 5);
}

TEST(PreferenceUserDialogs, PathChangeChecksTheFolderAndAsksBeforeOverwriting) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  // The answerer is installed for the whole program but lives on this test's stack, so it has to
  // be removed again at the end, before it is destroyed.
  PromptService::SetAnswerer(&answerer);
  {
    // The folder "none" is not created, so the target's directory is missing and OK must be
    // refused.
    PreferencePathChangeDlg change("/old/Preferences.txt", (dir / "none/P.txt").string());
    EXPECT_EQ(
        Child<QRadioButton>(change, PreferencePathChangeDlg::kCopyRadio)->text().toStdString(),
        "Copy preferences file to\n" + (dir / "none/P.txt").string() + "\nretaining the copy in\n/old/Preferences.txt");
    WhenShown<PreferencePathChangeDlg>([](PreferencePathChangeDlg& shown) {
      // After the refusal the dialog has to remain open, which the next check confirms. Cancel
      // then ends it, and DoModal returns 2.
      testing::ClickOk(shown);
      EXPECT_TRUE(shown.isVisible());
      testing::ClickCancel(shown);
    });
    EXPECT_EQ(change.DoModal(), 2);
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].text,
              "The directory " + (dir / "none").string() + " does not exist, or is not accessible");
  }
  std::ofstream(dir / "P.txt") << "x";
  // The target now exists, so OK leads to the question about overwriting. Yes gives 1, and No
  // gives 2, the same result as Cancel.
  for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
    PreferencePathChangeDlg change("/old/Preferences.txt", (dir / "P.txt").string());
    answerer.nextMessageAnswer(answer);
    WhenShown<PreferencePathChangeDlg>([](PreferencePathChangeDlg& shown) {
      Child<QRadioButton>(shown, PreferencePathChangeDlg::kCopyRadio)->setChecked(true);
      testing::ClickOk(shown);
    });
    EXPECT_EQ(change.DoModal(), answer == PromptAnswer::Yes ? 1 : 2);
    // Copy was selected in place of the default, and the flag says so whichever way the question
    // was answered.
    EXPECT_FALSE(change.moveChosen);
    EXPECT_EQ(answerer.messages().back().text,
              "The file\n\n" + (dir / "P.txt").string() + "\n\nalready exists. Do you want to overwrite it?");
  }
  PromptService::SetAnswerer(nullptr);
}

TEST(PreferenceUserDialogs, NewUserChecksLengthsAndTheFolder) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  PromptService::SetAnswerer(&answerer);
  Preferences_NewUser dialog;
  // One character more than the 50 that are allowed, so the first OK is refused for the name.
  dialog.userName = std::string(51, 'n');
  dialog.fileName = "Preferences_2.txt";
  dialog.directory = "";
  WhenShown<Preferences_NewUser>([](Preferences_NewUser& shown) {
    // Each OK fails on one thing, which is put right before the next click. The messages therefore
    // arrive in the order name, file, directory length, missing directory.
    testing::ClickOk(shown);  // name too long
    Child<QLineEdit>(shown, Preferences_NewUser::kNameEdit)->setText("Nina");
    Child<QLineEdit>(shown, Preferences_NewUser::kFileEdit)->setText("");
    testing::ClickOk(shown);  // no file name
    Child<QLineEdit>(shown, Preferences_NewUser::kFileEdit)->setText("Preferences_2.txt");
    // One character over the 242 that the message names as the limit.
    Child<QLineEdit>(shown, Preferences_NewUser::kDirectoryEdit)->setText(QString(243, 'd'));
    testing::ClickOk(shown);  // folder and file name longer than a path holds
    Child<QLineEdit>(shown, Preferences_NewUser::kDirectoryEdit)->setText("");
    testing::ClickOk(shown);  // no folder
    // Four refusals in a row must not have closed the dialog.
    EXPECT_TRUE(shown.isVisible());
    testing::ClickCancel(shown);
  });
  EXPECT_EQ(dialog.DoModal(), 2);
  std::vector<std::string> texts;
  for (const PromptRequest& request : answerer.messages()) texts.push_back(request.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"The user name must be between 1 and 50 characters in length.",
                                             "The file name must be between 1 and 50 characters in length.",
                                             "The directory name must be between 1 and 242 characters in length.",
                                             "\"\" is not a valid directory, or the directory does not exist."}));
  // The same dialog object is used again with a directory that exists, the last thing that stood
  // in the way.
  dialog.directory = dir.path().string();
  WhenShown(dialog, [&dialog] { testing::ClickOk(dialog); });
  EXPECT_EQ(dialog.DoModal(), 1);
  // The second run sets just the directory, so "Nina" is the name typed during the cancelled run,
  // which the dialog object has kept.
  EXPECT_EQ(dialog.userName, "Nina");
  // Takes out the local answerer before it goes out of scope, so later prompts don't reach a
  // destroyed object.
  PromptService::SetAnswerer(nullptr);
}

}  // namespace
}  // namespace brunvel
