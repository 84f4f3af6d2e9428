// The file tab's playlists: reading with stored lengths, saving, naming and deleting lists, adding,
// removing, moving and sorting entries, the in-list search, and the lengths read in the background.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include "browser/playlist_file.h"
#include "browser/tests/files_tab_fixtures.h"
#include "common/atomic_file.h"

using namespace sv;
using namespace sv::test;

namespace {

// A songs folder with three small files, made anew under the test's own home. Members give a
// file's path and the playlist line that belongs to it, so expected bytes are built from the same
// paths and dates as the input.
struct TSongs {
  explicit TSongs(const TTestHome& home) : folder(home / "songs") {
    fs::create_directories(folder);
    // The ages count down 9, 8, 7 for a, b and c, which makes a.mid the oldest. The sort by date
    // relies on the three differing; with equal dates its expected order would not be fixed.
    int age = 9;
    for (const char* name : {"a.mid", "b.mid", "c.mid"}) {
      WriteWholeFile(folder / name, "MThd");
      SetFileTime(folder / name, age--);
    }
  }
  // Only joins the folder and the name and does not look at the disk, so it also serves for names
  // that have no file, such as gone.mid.
  std::string operator()(const std::string& name) const { return (folder / name).string(); }
  // A current-format line whose date is the file's own, as the tab stores it.
  std::string Line(const std::string& name, const std::string& length) const {
    return (*this)(name) + "<" + length + "<" + StoredDateOf(folder / name) + "\r\n";
  }
  fs::path folder;
};

// Keeps the order of the entries, so one comparison checks both the lengths and the rows they
// stand in.
std::vector<QString> LengthCells(const TtabFilesFrame& tab) {
  std::vector<QString> cells;
  for (const TPlaylistEntry& e : tab.Entries()) cells.push_back(e.LengthCell);
  return cells;
}

// Puts the bytes on disk before Init, which then opens that list by name. Any further .plst file a
// test wants in the chooser has to be written before this call too, and so does a reader that is
// to count from the first length.
void OpenList(TTabFixture& f, const std::string& bytes, const std::string& name = "list.plst") {
  WriteWholeFile(f.Data(name), bytes);
  f.tab.Init(name, "");
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own fixture, so no
// list, dialog answer or reader carries over from one test to the next.
class PlaylistTest : public QObject {
  Q_OBJECT

 private slots:
  // The test reader answers 61 seconds, so a cell of "1:01" marks a length that was read from the
  // file, while any other value must have come from the stored line. The count of reads confirms
  // it from the other side.
  void storedLengthsCountWhileTheDateMatches() {
    using V = std::vector<QString>;
    // The bytes come from a function rather than a string because paths and dates depend on the
    // songs folder, which is made anew for each case. The names are given in the order shown after
    // sorting, not in the order of the lines.
    struct Case {
      const char* what;
      std::function<std::string(const TSongs&)> bytes;
      std::vector<std::string> names;
      V cells;
      int reads;
    };
    // A stored length holds only if its line also carries the file's present date and the length
    // parses. In "changed date", a.mid's 3:05 gives way to 1:01 at the cost of one read, while
    // b.mid keeps 0:07. Minutes are not carried into hours: 75:03 stays 75:03.
    const Case cases[] = {
        {"stored lengths", [](const TSongs& s) { return s.Line("a.mid", "3:05") + s.Line("b.mid", "75:03"); },
         {"a.mid", "b.mid"}, {"3:05", "75:03"}, 0},
        {"changed date", [](const TSongs& s) { return s("a.mid") + "<3:05<1/1/99\r\n" + s.Line("b.mid", "0:07"); },
         {"a.mid", "b.mid"}, {"1:01", "0:07"}, 1},
        {"missing field", [](const TSongs& s) { return s.Line("a.mid", "3:05") + s("b.mid") + "<0:07\r\n"; },
         {"a.mid", "b.mid"}, {"3:05", "1:01"}, 1},
        {"no number", [](const TSongs& s) { return s.Line("a.mid", "x:yy") + s.Line("b.mid", "?"); },
         {"a.mid", "b.mid"}, {"1:01", "1:01"}, 2},
        {"bare first line", [](const TSongs& s) { return s("b.mid") + "\r\n" + s("a.mid") + "\r\n"; },
         {"a.mid", "b.mid"}, {"1:01", "1:01"}, 2},
        {"LF only", [](const TSongs& s) { return s("a.mid") + "<3:05<" + DateTextOf(s.folder / "a.mid") + "\n" + s("c.mid") + "\n"; },
         {"a.mid", "c.mid"}, {"3:05", "1:01"}, 1},
        {"UTF-8 mark", [](const TSongs& s) { return "\xEF\xBB\xBF" + s.Line("c.mid", "2:00"); }, {"c.mid"}, {"2:00"}, 0},
        {"UTF-16 mark",
         [](const TSongs& s) {
           // The encoder writes no byte order mark unless asked, so the two mark bytes are put in
           // front by hand below.
           QStringEncoder utf16(QStringConverter::Utf16LE);
           const QByteArray b = utf16(QString::fromStdString(s.Line("c.mid", "2:00")));
           return "\xFF\xFE" + b.toStdString();
         },
         {"c.mid"}, {"2:00"}, 0},
    };
    for (const Case& c : cases) {
      TTabFixture f;
      TSongs songs(f.home);
      // Installed before the list is opened, since reads made earlier would be missing from the
      // count.
      TTestReader reader(f.tab.Durations());
      OpenList(f, c.bytes(songs));
      // Lengths arrive from the background, so the cells and the count mean something only after
      // this wait.
      QVERIFY2(f.LengthsRead(), c.what);
      QVERIFY2(f.EntryNames() == c.names, c.what);
      QVERIFY2(LengthCells(f.tab) == c.cells, c.what);
      QVERIFY2(reader.Reads() == c.reads, c.what);
      QVERIFY2(f.dialogs.Boxes.empty(), c.what);
      // Filling in a length that was read is no edit: the list stays unchanged and the user will
      // not be asked to save it.
      QVERIFY2(!f.tab.PlayListChanged, c.what);
      // The date shown is the file's own, even where the line stored another, as with 1/1/99.
      for (const TPlaylistEntry& e : f.tab.Entries()) QVERIFY2(e.DateCell.toStdString() == DateTextOf(e.Path), c.what);
    }
  }

  // The stored dates read alike in every language: after a language change the list shows the new
  // language's dates and keeps every stored length, and so does a list that an earlier version
  // stored with the short dates of the language it showed.
  void aLanguageChangeKeepsTheStoredLengths() {
    TTabFixture f;
    TSongs songs(f.home);
    // A failing check returns from the test at once, so the system's date language is put back by
    // a destructor. Without it the tests that follow would run in the last language chosen here.
    struct TDates {
      ~TDates() { SetDateLanguage(QLocale::system().name()); }
    } restore;
    // The event is sent, not posted, so the tab has dealt with the new language by the time this
    // returns and the cells can be checked straight away.
    const auto choose = [&](const char* code) {
      SetDateLanguage(code);
      QEvent change(QEvent::LanguageChange);
      QCoreApplication::sendEvent(&f.tab, &change);
    };
    TTestReader reader(f.tab.Durations());
    // Neither line has a stored length, so this costs two reads. The count has to stay at two
    // through the rest of the test; a third would mean that a stored date was not recognised.
    OpenList(f, songs("a.mid") + "\r\n" + songs("b.mid") + "\r\n");
    QVERIFY(f.LengthsRead());
    QCOMPARE(reader.Reads(), 2);
    // Moving b above a is an edit, and it puts the file in an order that differs from the name
    // order, so the saved bytes show that the order on screen is what gets written.
    f.Playlist()->SelectRow(1);
    f.tab.btnUpClick();
    f.tab.btnSaveListClick();
    QCOMPARE(ReadWholeFile(f.Data("list.plst")), songs.Line("b.mid", "1:01") + songs.Line("a.mid", "1:01"));
    for (const char* code : {"de", "fr", "en"}) {
      choose(code);
      for (const TPlaylistEntry& e : f.tab.Entries()) QCOMPARE(e.DateCell.toStdString(), DateTextOf(e.Path));
      f.tab.ReadPlaylist();
      QVERIFY(f.LengthsRead());
      QVERIFY2(reader.Reads() == 2, code);
      QCOMPARE(LengthCells(f.tab), (std::vector<QString>{"1:01", "1:01"}));
      for (const TPlaylistEntry& e : f.tab.Entries()) QCOMPARE(e.DateCell.toStdString(), DateTextOf(e.Path));
    }
    choose("it");
    // The date texts must be made while Italian is the current language, and German chosen before
    // the list is opened. In the other order, both sides would speak the same language and the
    // test would prove nothing.
    const std::string italian = songs("a.mid") + "<3:05<" + DateTextOf(songs.folder / "a.mid") + "\r\n" + songs("c.mid") +
                                "<0:07<" + DateTextOf(songs.folder / "c.mid") + "\r\n";
    choose("de");
    OpenList(f, italian, "old.plst");
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"a.mid", "c.mid"}));
    QCOMPARE(LengthCells(f.tab), (std::vector<QString>{"3:05", "0:07"}));
    // Still two: both Italian dates were matched under German, so neither file was opened for its
    // length.
    QCOMPARE(reader.Reads(), 2);
  }

  void namesInOtherEncodingsAndSeparators() {
    TTabFixture f;
    TSongs songs(f.home);
    // Windows-1252 bytes for a file whose name is "é.mid"; a path holding "<".
    WriteWholeFile(songs.folder / "\xC3\xA9.mid", "MThd");
    // With "<" inside the path, a line cannot be cut at its first separator: "x<y.mid<0:30<date"
    // has to give the path x<y.mid and the length 0:30.
    WriteWholeFile(songs.folder / "x<y.mid", "MThd");
    // A lone E9 byte is not valid UTF-8, so the line must be decoded as Windows-1252 to find the
    // file, whose name on disk is the UTF-8 pair C3 A9. The date is taken from that file so that
    // the stored length counts.
    const std::string latin = songs.folder.string() + "/\xE9.mid<1:00<" + DateTextOf(songs.folder / "\xC3\xA9.mid") + "\r\n";
    TTestReader reader(f.tab.Durations());
    OpenList(f, latin + songs.Line("x<y.mid", "0:30"));
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"x<y.mid", "\xC3\xA9.mid"}));
    QCOMPARE(LengthCells(f.tab), (std::vector<QString>{"0:30", "1:00"}));
    QCOMPARE(reader.Reads(), 0);
  }

  // Four lines that must be refused stand after one good line: two paths with no file behind them,
  // a named pipe and a relative path. They share one message instead of raising a box each.
  void entriesThatCannotBeListedAreNamedInOneBox() {
    TTabFixture f;
    TSongs songs(f.home);
    const std::string fifo = songs("pipe.mid");
    // Opening a pipe for reading normally blocks until something writes to it, so an entry like
    // this has to be turned away by its kind, without trying its content.
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    TTestReader reader(f.tab.Durations());
    OpenList(f, songs.Line("a.mid", "3:05") + songs("gone.mid") + "<1:00<x\r\n" + fifo + "<1:00<x\r\nrelative.mid<1:00<x\r\n" +
                    songs("notes.txt") + "<1:00<x\r\n");
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.EntryNames(), std::vector<std::string>{"a.mid"});
    QCOMPARE(f.dialogs.Boxes.size(), size_t{1});
    const std::string& box = f.dialogs.Boxes[0].first;
    for (const std::string& p : {songs("gone.mid"), fifo, std::string("relative.mid"), songs("notes.txt")})
      QVERIFY2(box.find(p) != std::string::npos, p.c_str());
    QVERIFY(box.find("4 entries") != std::string::npos);
    // Saving writes the list without them.
    f.tab.btnSaveListClick();
    QCOMPARE(ReadWholeFile(f.Data("list.plst")), songs.Line("a.mid", "3:05"));
  }

  // Saving goes through a rename, which the test can make fail. The old file must then be
  // untouched, and the list must still count as changed so that the user can try again.
  void savesUtf8AndKeepsTheOldFileWhenWritingFails() {
    TTabFixture f;
    TSongs songs(f.home);
    WriteWholeFile(songs.folder / "\xC3\xA9t\xC3\xA9 \xE2\x99\xAB.mid", "MThd");
    TTestReader reader(f.tab.Durations());
    const std::string original = songs.Line("a.mid", "3:05") + songs.Line("\xC3\xA9t\xC3\xA9 \xE2\x99\xAB.mid", "1:11");
    OpenList(f, original);
    QVERIFY(f.LengthsRead());
    f.Playlist()->SelectRow(1);
    f.tab.btnUpClick();
    QVERIFY(f.tab.PlayListChanged);
    QVERIFY(f.Control<QPushButton>("btnSaveList")->isEnabled());

    InjectRenameFailureForTesting(true);
    f.tab.btnSaveListClick();
    // Switched off before the checks, because a failing check leaves the test at once and the
    // failure would then hit the saves of later tests.
    InjectRenameFailureForTesting(false);
    QCOMPARE(f.dialogs.Boxes.size(), size_t{1});
    QVERIFY(f.dialogs.Boxes[0].second);
    QCOMPARE(ReadWholeFile(f.Data("list.plst")), original);
    QVERIFY(f.tab.PlayListChanged);
    QVERIFY(f.Control<QPushButton>("btnSaveList")->isEnabled());

    // The same edit is saved again with nothing done in between, which works only because the
    // failed attempt left the changed flag and the button as they were.
    f.tab.btnSaveListClick();
    QVERIFY(!f.tab.PlayListChanged);
    QVERIFY(!f.Control<QPushButton>("btnSaveList")->isEnabled());
    const std::string saved = ReadWholeFile(f.Data("list.plst"));
    QCOMPARE(saved, songs.Line("\xC3\xA9t\xC3\xA9 \xE2\x99\xAB.mid", "1:11") + songs.Line("a.mid", "3:05"));
    // Read back: the same entries with their stored lengths, none read again (the sort puts
    // them in name order).
    f.tab.ReadPlaylist();
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"a.mid", "\xC3\xA9t\xC3\xA9 \xE2\x99\xAB.mid"}));
    QCOMPARE(LengthCells(f.tab), (std::vector<QString>{"3:05", "1:11"}));
    QCOMPARE(reader.Reads(), 0);
  }

  // Going into naming empties the list on show and turns off adding and saving. A refused name
  // leaves the tab in naming; Escape leaves it and brings back the former list.
  void namingANewList() {
    TTabFixture f;
    TSongs songs(f.home);
    OpenList(f, songs.Line("a.mid", "3:05"));
    f.tab.show();
    struct Case {
      const char* name;
      const char* box;  // nullptr: taken
    };
    // The one good name comes last because each refused case expects to return to list.plst.
    // "LIST" collides with list.plst, so uniqueness ignores case and is judged without the
    // extension. The ampersand must survive as text, though Qt widgets often treat it as a
    // shortcut marker.
    const Case cases[] = {
        {"", "Name cannot be empty!"}, {"a/b", "Invalid name!"}, {".x", "Invalid name!"},
        {"x..y", "Invalid name!"},     {"LIST", "Name must be unique!"}, {"New & Mine", nullptr},
    };
    for (const Case& c : cases) {
      // Emptied for each name so that a size of one means exactly one box for this attempt.
      f.dialogs.Boxes.clear();
      QTest::mouseClick(f.Control<QPushButton>("btnNewPlaylist"), Qt::LeftButton);
      QVERIFY(f.tab.NamingPlaylist());
      QVERIFY(f.tab.Entries().empty());
      QVERIFY(!f.Control<QPushButton>("btnAddFile")->isEnabled());
      QVERIFY(!f.Control<QPushButton>("btnSaveList")->isEnabled());
      f.Control<QLineEdit>("edNewPList")->setText(c.name);
      QTest::mouseClick(f.Control<QPushButton>("btnAcceptNew"), Qt::LeftButton);
      if (c.box != nullptr) {
        QCOMPARE(f.dialogs.Boxes.size(), size_t{1});
        QCOMPARE(QString::fromStdString(f.dialogs.Boxes[0].first), QString(c.box));
        QVERIFY(f.tab.NamingPlaylist());
        QTest::keyClick(f.Control<QLineEdit>("edNewPList"), Qt::Key_Escape);
        QVERIFY(!f.tab.NamingPlaylist());
        QCOMPARE(f.EntryNames(), std::vector<std::string>{"a.mid"});
      }
    }
    QVERIFY(!f.tab.NamingPlaylist());
    QCOMPARE(f.tab.PlayLists, (std::vector<std::string>{"list.plst", "New & Mine.plst"}));
    QCOMPARE(f.tab.PlayList, 1);
    QCOMPARE(f.Control<QComboBox>("cePlayLists")->currentText(), QString("New & Mine"));
    // Accepting a name only adds it to the chooser; the file comes into being with the first save,
    // even when the list has no entries.
    QVERIFY(!fs::exists(f.Data("New & Mine.plst")));
    QVERIFY(f.Control<QPushButton>("btnAddFile")->isEnabled());
    f.tab.btnSaveListClick();
    QVERIFY(fs::exists(f.Data("New & Mine.plst")));
  }

  // While a name is typed, the accept button follows the last key pressed, and Return works only
  // through the enabled button.
  void theAcceptKey() {
    TTabFixture f;
    TSongs songs(f.home);
    OpenList(f, songs.Line("a.mid", "3:05"));
    f.tab.show();
    f.tab.btnNewPlaylistClick();
    QLineEdit* name = f.Control<QLineEdit>("edNewPList");
    struct Step {
      Qt::Key key;
      const char* text;
      bool enabled;
    };
    // The steps build on each other in one field. Space and "~" turn the button off, while "}",
    // just below "~", turns it on. Backspace turns it off too, although it takes away only the x
    // and "m" is still there from the first step.
    const Step steps[] = {{Qt::Key_M, "m", true},         {Qt::Key_Space, " ", false}, {Qt::Key_BraceRight, "}", true},
                          {Qt::Key_AsciiTilde, "~", false}, {Qt::Key_X, "x", true},    {Qt::Key_Backspace, "\b", false},
                          {Qt::Key_Eacute, "\xC3\xA9", false}, {Qt::Key_Y, "y", true}};
    for (const Step& s : steps) {
      QTest::keyClick(name, s.key, Qt::NoModifier);
      if (s.key == Qt::Key_Eacute) {
        // The accented letter is sent once more as an event that carries its own text, so the
        // field surely gets a key press with a character outside ASCII.
        QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier, QString::fromUtf8(s.text));
        QCoreApplication::sendEvent(name, &press);
      }
      QVERIFY2(f.Control<QPushButton>("btnAcceptNew")->isEnabled() == s.enabled, s.text);
    }
    // Enter while "Accept" is enabled accepts.
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(!f.tab.NamingPlaylist());
    QCOMPARE(f.tab.PlayLists.size(), size_t{2});
  }

  // Deleting asks first, moves the file to the trash and falls back to a remaining list. With the
  // last list gone, PlayList becomes -1.
  void deletingAListPutsItsFileInTheTrash() {
    TTabFixture f;
    TSongs songs(f.home);
    WriteWholeFile(f.Data("other.plst"), songs.Line("b.mid", "1:00"));
    OpenList(f, songs.Line("a.mid", "3:05"), "list.plst");
    QCOMPARE(f.Control<QComboBox>("cePlayLists")->count(), 2);
    // Setting the index in code stands in for the user's choice, so the change handler is called
    // by hand afterwards.
    f.Control<QComboBox>("cePlayLists")->setCurrentIndex(1);
    f.tab.cePlayListsChange();
    QCOMPARE(f.EntryNames(), std::vector<std::string>{"b.mid"});
    // Only the first question gets a No. The second click finds no answer queued and goes through,
    // so the fixture's default answer agrees.
    f.dialogs.Answers = {DialogResult::No};
    f.tab.btnDelPlaylistClick();
    QVERIFY(fs::exists(f.Data("other.plst")));
    f.tab.btnDelPlaylistClick();
    QCOMPARE(f.dialogs.Questions.back(), std::string("Are you sure you want to delete the list (and file)?"));
    QVERIFY(!fs::exists(f.Data("other.plst")));
    QVERIFY(fs::exists(f.home.DataHome() / "Trash" / "files" / "other.plst"));
    QCOMPARE(f.tab.PlayLists, std::vector<std::string>{"list.plst"});
    QCOMPARE(f.Control<QComboBox>("cePlayLists")->currentIndex(), 0);
    QCOMPARE(f.EntryNames(), std::vector<std::string>{"a.mid"});
    // The only list: chooser and list empty, "Save" does nothing.
    f.tab.btnDelPlaylistClick();
    QCOMPARE(f.Control<QComboBox>("cePlayLists")->count(), 0);
    QVERIFY(f.tab.Entries().empty());
    QCOMPARE(f.tab.PlayList, -1);
    // Saving with no list must not bring the deleted file back.
    f.tab.btnSaveListClick();
    QVERIFY(!fs::exists(f.Data("list.plst")));
  }

  // Without a list there is no file to keep what is added: nothing can be added, nothing to save.
  void withoutAListNothingIsAdded() {
    TTabFixture f;
    TSongs songs(f.home);
    f.tab.TopDir = songs.folder.string();
    OpenList(f, songs.Line("a.mid", "3:05"));
    f.tab.show();
    QVERIFY(f.LengthsRead());
    auto* add = f.Control<QPushButton>("btnAddChecked");
    // Row 1 is checked and selected while a list still exists, so the button is seen enabled
    // first. When it is disabled later, the missing list is the only cause left.
    f.tab.ExplData[1].Selekted = true;
    f.Explorer()->SelectRow(1);
    QVERIFY(add->isEnabled());
    f.dialogs.Answers = {DialogResult::Yes};
    QTest::mouseClick(f.Control<QPushButton>("btnDelPlaylist"), Qt::LeftButton);
    QCOMPARE(f.tab.PlayList, -1);
    QVERIFY(!add->isEnabled());
    QVERIFY(!f.Control<QPushButton>("btnAddFile")->isEnabled());
    QVERIFY(!f.Control<QPushButton>("btnSaveList")->isEnabled());
    // The methods are called directly, past the disabled buttons, because the refusal has to hold
    // in them as well.
    f.tab.btnAddCheckedlToPlaylistClick();
    QVERIFY(!f.tab.AddToPlaylist({songs("c.mid")}));
    QVERIFY(f.tab.Entries().empty());
    QVERIFY(!f.tab.PlayListChanged);
    const size_t asked = f.dialogs.Questions.size();
    f.tab.ConfirmSavePlaylist();
    QCOMPARE(f.dialogs.Questions.size(), asked);
  }

  // Entries are removed, moved and sorted in turn, and after the steps the lengths and dates are
  // compared with the files they belong to. A column that failed to move along with its path would
  // show up here.
  void removedAndMovedEntriesKeepTheirOwnLengthsAndDates() {
    TTabFixture f;
    TSongs songs(f.home);
    OpenList(f, songs.Line("a.mid", "0:30") + songs.Line("b.mid", "2:00") + songs.Line("c.mid", "1:00"));
    f.tab.show();
    f.host.Loaded = songs("a.mid");
    // Removing b.mid from row 1 lets c.mid move up into that row, and the tab opens it.
    f.Playlist()->SelectRow(1);
    f.tab.btnRemFileClick();
    // The entry that took its place is opened.
    QCOMPARE(f.host.Reads.back(), songs("c.mid"));
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"a.mid", "c.mid"}));
    // The first click on the length header sorts shortest first, 0:30 before 1:00; the second
    // turns the order round.
    f.tab.sgMidiFilesHeaderClick(kColPlLength);
    QCOMPARE(f.tab.PListFileSortMode, sShortest);
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"a.mid", "c.mid"}));
    QCOMPARE(LengthCells(f.tab), (std::vector<QString>{"0:30", "1:00"}));
    f.tab.sgMidiFilesHeaderClick(kColPlLength);
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"c.mid", "a.mid"}));
    QCOMPARE(LengthCells(f.tab), (std::vector<QString>{"1:00", "0:30"}));
    for (const TPlaylistEntry& e : f.tab.Entries()) QCOMPARE(e.DateCell.toStdString(), DateTextOf(e.Path));

    // Moved up, then sorted by date (oldest first: a, then c).
    f.Playlist()->SelectRow(1);
    // The list stands as c, a, so this lifts a.mid to the top. The selection goes with it: "Up" is
    // then disabled, and the "Down" that follows moves the same entry back without a new
    // selection.
    f.tab.btnUpClick();
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"a.mid", "c.mid"}));
    QVERIFY(!f.Control<QPushButton>("btnUp")->isEnabled());
    QVERIFY(f.Control<QPushButton>("btnDown")->isEnabled());
    f.tab.btnDownClick();
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"c.mid", "a.mid"}));
    f.tab.sgMidiFilesHeaderClick(kColPlDate);
    // It takes the second click on the date header to reach oldest first. The ages of 9 for a.mid
    // and 7 for c.mid then give a before c.
    f.tab.sgMidiFilesHeaderClick(kColPlDate);
    QCOMPARE(f.tab.PListFileSortMode, sOld);
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"a.mid", "c.mid"}));
    for (const TPlaylistEntry& e : f.tab.Entries()) QCOMPARE(e.DateCell.toStdString(), DateTextOf(e.Path));
    QCOMPARE(LengthCells(f.tab), (std::vector<QString>{"0:30", "1:00"}));
    QVERIFY(f.tab.PlayListChanged);

    // Remove All asks first.
    f.dialogs.Answers = {DialogResult::No, DialogResult::Yes};
    f.tab.RemoveAllExecute();
    QCOMPARE(f.tab.Entries().size(), size_t{2});
    f.tab.RemoveAllExecute();
    QVERIFY(f.tab.Entries().empty());
  }

  // Hits need at least three typed characters, and stepping between them goes from the selected
  // row and stops at the ends. The names sort without regard to case, so the two hits, alpha and
  // Alphorn, are rows 0 and 1.
  void inListSearch() {
    TTabFixture f;
    const fs::path folder = f.home / "songs";
    fs::create_directories(folder);
    std::string bytes;
    for (const char* name : {"alpha.mid", "beta.mid", "Alphorn.mid", "gamma.mid"}) {
      WriteWholeFile(folder / name, "MThd");
      bytes += (folder / name).string() + "\r\n";
    }
    OpenList(f, bytes);
    f.tab.show();
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"alpha.mid", "Alphorn.mid", "beta.mid", "gamma.mid"}));
    QTest::keyClicks(f.Control<QLineEdit>("edSearchFor"), "al");
    QVERIFY(f.Control<QPushButton>("btnClear")->isEnabled());
    QVERIFY(!f.Control<QPushButton>("btnNextFound")->isEnabled());
    QVERIFY(!f.tab.PlaylistModel()->IsHit(0));
    QTest::keyClicks(f.Control<QLineEdit>("edSearchFor"), "P");  // "alP": three characters, case ignored
    QVERIFY(f.tab.PlaylistModel()->IsHit(0));
    QVERIFY(f.tab.PlaylistModel()->IsHit(1));
    QVERIFY(!f.tab.PlaylistModel()->IsHit(2));
    QVERIFY(f.Control<QPushButton>("btnNextFound")->isEnabled());
    f.Playlist()->SelectRow(0);
    f.tab.btnNextFoundClick();
    QCOMPARE(f.Playlist()->SelectedRow(), 1);
    f.tab.btnNextFoundClick();  // no hit after it, and no wrap
    QCOMPARE(f.Playlist()->SelectedRow(), 1);
    f.tab.btnPrevFoundClick();
    QCOMPARE(f.Playlist()->SelectedRow(), 0);
    f.tab.btnPrevFoundClick();
    QCOMPARE(f.Playlist()->SelectedRow(), 0);
    f.Playlist()->SelectRow(3);
    f.tab.btnNextFoundClick();  // the last row: nothing
    QCOMPARE(f.Playlist()->SelectedRow(), 3);
    // Going back from row 3 passes over row 2, beta.mid, which is no hit, and lands on Alphorn.mid
    // in row 1.
    f.tab.btnPrevFoundClick();
    QCOMPARE(f.Playlist()->SelectedRow(), 1);
    f.tab.btnClearClick();
    QVERIFY(f.Control<QLineEdit>("edSearchFor")->text().isEmpty());
    for (const char* name : {"btnPrevFound", "btnNextFound", "btnClear"}) QVERIFY(!f.Control<QPushButton>(name)->isEnabled());
    QVERIFY(!f.tab.PlaylistModel()->IsHit(0));
  }

  // The reader can be held inside a read, which lets the test look at the tab while lengths are
  // outstanding: first with the window running, then with an entry removed, and last while
  // closing.
  void lengthsAreReadInTheBackground() {
    TTabFixture f;
    const fs::path folder = f.home / "songs";
    fs::create_directories(folder);
    std::string bytes;
    for (int i = 0; i < 20; ++i) {
      // Numbers from 100 to 119 all have three digits, so sorting by name keeps the order in which
      // they were made and row 0 is s100.mid.
      const fs::path p = folder / ("s" + std::to_string(100 + i) + ".mid");
      WriteWholeFile(p, "MThd");
      bytes += p.string() + "\r\n";
    }
    TTestReader reader(f.tab.Durations());
    // Held before the list is opened; otherwise some lengths could be in before the "?" cells are
    // checked.
    reader.Hold();
    OpenList(f, bytes);
    // The reading returned while the first length is held; the window goes on meanwhile.
    QCOMPARE(f.tab.Entries().size(), size_t{20});
    for (const QString& c : LengthCells(f.tab)) QCOMPARE(c, QString("?"));
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(10);
    // Five ticks of the 10 ms timer while a read has begun and is stuck show that the event loop
    // runs on and does not wait for the reader.
    QVERIFY(WaitFor([&] { return ticks >= 5 && reader.Reads() >= 1; }));
    // An entry removed meanwhile: its result is dropped.
    const std::string removed = f.tab.Entries()[5].Path;
    f.Playlist()->SelectRow(5);
    f.host.Playing = true;  // nothing is opened in its place
    f.tab.btnRemFileClick();
    f.host.Playing = false;
    reader.Release();
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.tab.Entries().size(), size_t{19});
    for (const TPlaylistEntry& e : f.tab.Entries()) {
      QCOMPARE(e.LengthCell, QString("1:01"));
      // The cell and the number have to agree: 1:01 is 1 * 60 + 1 = 61 seconds.
      QCOMPARE(e.Length, 61u);
      QVERIFY(e.Path != removed);
    }

    // A saved "?" is read again at the next reading; closing while a read is held returns.
    f.Playlist()->SelectRow(0);
    reader.Hold();
    // The added entry cannot get its length while the reader is held, so the save that follows
    // writes "?" as its length.
    f.tab.AddToPlaylist({(folder / "s100.mid").string()});
    f.tab.btnSaveListClick();
    QVERIFY(ReadWholeFile(f.Data("list.plst")).find("<?<") != std::string::npos);
    const int before = reader.Reads();
    f.tab.ReadPlaylist();
    // Of the 20 saved lines, 19 carry a usable length, so only the one with "?" is waiting.
    QCOMPARE(f.tab.Durations().Pending(), 1);
    f.tab.Close();
    // The count may rise by one read already on its way, but closing must not start others.
    QVERIFY(reader.Reads() <= before + 1);
    QCOMPARE(f.tab.Durations().Pending(), 0);
  }

  // A long list is listed off the GUI thread: timers (and so paints and signals) are served while
  // it is read, nothing shows and nothing is saved until the list is whole, a newer read replaces
  // it, and the closing ends it before any length is asked for.
  void aLongListIsListedWhileTheWindowGoesOn() {
    TTabFixture f;
    TSongs songs(f.home);
    std::string bytes;
    for (int i = 0; i < 50000; ++i) bytes += songs.Line("a.mid", "1:00");
    bytes += songs("c.mid") + "\r\n";  // no stored length: read once listed
    WriteWholeFile(f.Data("other.plst"), songs.Line("b.mid", "2:00"));
    bool reading = true;
    int ticks = 0;
    size_t shown = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      if (!reading) return;
      ++ticks;
      shown = std::max(shown, f.tab.Entries().size());
      // Saving is tried on each tick while the list is being read. Had it written what was there
      // at that moment, the file would have lost its entries; the comparison with the original
      // bytes below rules this out.
      f.tab.btnSaveListClick();
    });
    // An interval of 0 fires whenever the event loop has nothing else to do. OpenList returns only
    // when the list is whole, so any tick counted was served from within that call.
    tick.start(0);
    OpenList(f, bytes);
    reading = false;
    QVERIFY(ticks > 0);
    QCOMPARE(shown, size_t{0});
    QCOMPARE(ReadWholeFile(f.Data("list.plst")), bytes);
    QCOMPARE(f.tab.Entries().size(), size_t{50001});
    QCOMPARE(f.tab.Durations().Pending(), 1);

    // A newer read that comes meanwhile (here from a timer) is the one that stands.
    QTimer::singleShot(0, [&] {
      // This runs inside the outer ReadPlaylist, which is still busy with list.plst. The inner
      // call shows b.mid, and the outer one must drop its 50001 entries when it gets control back.
      // Code after such a read cannot assume that PlayList is what it was before.
      f.tab.PlayList = 1;
      f.tab.ReadPlaylist();
    });
    f.tab.PlayList = 0;
    f.tab.ReadPlaylist();
    QCOMPARE(f.EntryNames(), std::vector<std::string>{"b.mid"});
    QCOMPARE(f.tab.Entries()[0].LengthCell, QString("2:00"));

    // The same nesting with a close: the read returns with nothing on show, and the length of
    // c.mid is never queued.
    QTimer::singleShot(0, [&] { f.tab.Close(); });
    f.tab.PlayList = 0;
    f.tab.ReadPlaylist();
    QVERIFY(f.tab.Entries().empty());
    QCOMPARE(f.tab.Durations().Pending(), 0);
  }

  // A long list is sorted off the GUI thread: a length that comes in meanwhile stays with its
  // entry, and as it ends the batch under a length sort, the list is sorted again by it.
  void aLengthReadDuringALongSortKeepsItsEntry() {
    TTabFixture f;
    TSongs songs(f.home);
    std::string bytes;
    for (int i = 0; i < 50000; ++i) bytes += songs.Line(i % 2 == 0 ? "a.mid" : "b.mid", "1:00");
    bytes += songs("c.mid") + "\r\n";
    // Answers 100 seconds, longer than the stored 1:00 of the other entries, so c.mid has to end
    // up last under shortest first.
    TTestReader reader(f.tab.Durations(), 100);
    reader.Hold();
    OpenList(f, bytes);
    QCOMPARE(f.tab.Durations().Pending(), 1);
    bool sorting = true, deliveredWhileSorting = false;
    // The timer fires from within the header click, while the sort is under way. It lets the held
    // read go and waits for its result there, so the length reaches the tab before the sorted list
    // does.
    QTimer::singleShot(0, [&] {
      reader.Release();
      // The flag guards against a late timer: if it fired only after the click had returned, this
      // would be false and the test would fail instead of passing without having tested the
      // overlap.
      deliveredWhileSorting = sorting && f.LengthsRead();
    });
    f.tab.sgMidiFilesHeaderClick(kColPlLength);
    sorting = false;
    QVERIFY(deliveredWhileSorting);
    QCOMPARE(f.tab.PListFileSortMode, sShortest);
    // Both the value and the cleared Reading mark must be on the entry at its new place. A sort
    // that put back its older copy would lose them.
    const TPlaylistEntry& last = f.tab.Entries().back();
    QCOMPARE(fs::path(last.Path).filename().string(), std::string("c.mid"));
    QCOMPARE(last.LengthCell, QString("1:40"));
    QVERIFY(!last.Reading);
  }

  void aBatchEndingUnderALengthSortSortsAgain() {
    TTabFixture f;
    TSongs songs(f.home);
    std::map<std::string, uint32_t> lengths = {{songs("a.mid"), 300}, {songs("b.mid"), 100}, {songs("c.mid"), 200}};
    f.tab.Durations().SetReadFunction([&](const std::string& p) { return lengths.at(p); });
    // Chosen before opening, when no entry has a length to sort by. The right order can come only
    // from a second sort after the last length is in: 100, 200 and 300 seconds give b, c, a.
    f.tab.PListFileSortMode = sShortest;
    OpenList(f, songs("a.mid") + "\r\n" + songs("b.mid") + "\r\n" + songs("c.mid") + "\r\n");
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"b.mid", "c.mid", "a.mid"}));
    QCOMPARE(LengthCells(f.tab), (std::vector<QString>{"1:40", "3:20", "5:00"}));
  }

  // Two ways of adding are covered. Checked explorer files are put at the end and only they are
  // read, while "Add File..." reads the lengths of the whole list again.
  void addingCheckedExplorerFilesAndChosenFiles() {
    TTabFixture f;
    TSongs songs(f.home);
    f.tab.TopDir = songs.folder.string();
    OpenList(f, songs.Line("c.mid", "1:00"));
    f.tab.show();
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.tab.ExplData.size(), size_t{3});
    // Rows a and b checked, and c selected without a check: all three go, a vanished file not.
    f.tab.ExplData[0].Selekted = true;
    f.tab.ExplData[1].Selekted = true;
    f.Explorer()->SelectRow(2);
    // The file vanishes after the explorer has listed it, so its row is still there to be added.
    // The box counts three files because it counts the rows, not what is found on disk.
    fs::remove(songs.folder / "b.mid");
    TTestReader reader(f.tab.Durations());
    f.tab.btnAddCheckedlToPlaylistClick();
    QCOMPARE(f.dialogs.Boxes.size(), size_t{1});
    QCOMPARE(f.dialogs.Boxes[0].first, std::string("Adding 3 files"));
    QVERIFY(f.LengthsRead());
    // The entries go to the end without sorting, and c.mid may stand in the list twice.
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"c.mid", "a.mid", "c.mid"}));
    QCOMPARE(reader.Reads(), 2);
    for (const TFileInfo& i : f.tab.ExplData) QVERIFY(!i.Selekted);
    QVERIFY(f.tab.PlayListChanged);

    // "Add File...": the chosen files (one a line) are added and every entry is read again;
    // nothing plays, so the last is opened.
    WriteWholeFile(songs.folder / "d.mid", "MThd");
    WriteWholeFile(songs.folder / "e.kar", "MThd");
    f.Playlist()->SelectRow(0);
    // The host hands back the chosen paths as one answer, with a line break between them.
    f.host.Answers = {QString::fromStdString(songs("d.mid") + "\n" + songs("e.kar"))};
    f.tab.btnAddFileClick();
    QCOMPARE(f.host.Requests.back().Kind, TDialogKind::OpenFiles);
    QCOMPARE(f.host.Requests.back().Folder.toStdString(), songs.folder.string() + "/");
    QCOMPARE(f.host.Requests.back().SelectedFilter, QString("Standard MIDI files (*.mid *.midi *.kar)"));
    QVERIFY(f.LengthsRead());
    QCOMPARE(f.tab.Entries().size(), size_t{5});
    // Two reads for the entries added before, then five: the three entries already listed and the
    // two new ones.
    QCOMPARE(reader.Reads(), 2 + 5);
    QCOMPARE(f.host.Reads.back(), songs("e.kar"));
    QCOMPARE(f.Playlist()->SelectedRow(), 4);
  }

  void aChangedListIsOfferedForSaving() {
    TTabFixture f;
    TSongs songs(f.home);
    WriteWholeFile(f.Data("other.plst"), songs.Line("b.mid", "1:00"));
    TTestReader reader(f.tab.Durations());
    OpenList(f, songs.Line("a.mid", "3:05"));
    f.tab.AddToPlaylist({songs("c.mid")});
    QVERIFY(f.LengthsRead());
    f.dialogs.Answers = {DialogResult::Yes};
    // The chooser already points at the other list when the question comes, yet the save has to go
    // to list.plst, the list the entries belong to.
    f.Control<QComboBox>("cePlayLists")->setCurrentIndex(1);
    f.tab.cePlayListsChange();
    QCOMPARE(f.dialogs.Questions, std::vector<std::string>{"Playlist has changed. Save now?"});
    QCOMPARE(ReadWholeFile(f.Data("list.plst")), songs.Line("a.mid", "3:05") + songs.Line("c.mid", "1:01"));
    QCOMPARE(f.EntryNames(), std::vector<std::string>{"b.mid"});
    QVERIFY(!f.tab.PlayListChanged);
    QVERIFY(f.tab.ConfirmSavePlaylist());
    // With nothing changed, the confirmation returns true without asking, so the number of
    // questions stays at one.
    QCOMPARE(f.dialogs.Questions.size(), size_t{1});

    // A save that fails on the way to a new list keeps the edited list on show.
    f.tab.AddToPlaylist({songs("a.mid")});
    InjectRenameFailureForTesting(true);
    // The question is answered in favour of saving, but the save fails. Naming would empty the
    // list, so it must not begin, or the added a.mid would be lost.
    f.tab.btnNewPlaylistClick();
    InjectRenameFailureForTesting(false);
    QCOMPARE(f.dialogs.Questions.size(), size_t{2});
    QVERIFY(!f.tab.NamingPlaylist());
    QVERIFY(f.tab.PlayListChanged);
    QCOMPARE(f.EntryNames(), (std::vector<std::string>{"b.mid", "a.mid"}));
  }
};

// The test class is declared in a source file, so the output of moc for it has to be included at
// the end, after the class is complete.
SV_WIDGET_TEST_MAIN(PlaylistTest)
#include "playlist_widgettest.moc"
