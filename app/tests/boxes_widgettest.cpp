// The information box and the about box.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <future>
#include <thread>

#include "app/about_form.h"
#include "app/help_files.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "common/app_state.h"
#include "program/info_form.h"
#include "program/program_state.h"
#include "program/web_links.h"

using namespace sv;
using namespace sv::test;

namespace {

// Clicks `button` (or presses Esc when empty) once the box shows; keeps its picture and which
// parts were visible.
struct TBoxSeen {
  // Names of the parts found visible, in the order `Answer` looks them up, so a test can compare
  // the whole list at once.
  std::vector<std::string> visible;
};

// The main window's about box, with the version notes in the data folder.
struct TAboutWin {
  // The sound font and the notes are written before the window's forms are created, so both are
  // already in the data folder when that code runs.
  TAboutWin() : w(fake.Make()) {
    WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
    WriteWholeFile(home.DataFolder() / "SonavellVersionInfo.html", "x");
    w.FormCreate();
    w.CreateForms();
  }
  // Members are built in this order and destroyed in reverse: `w` is made from `fake`, so it has
  // to stay below it, and the folders of `home` outlast both.
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

// Has to be called before the box is asked for, because the asking call returns only once the box
// is closed. A timer polls every 10 ms from the box's own event loop and acts on the first tick
// that finds it visible. The pointers are captured by value, so `seen` and the strings must live
// until then.
void Answer(const char* button, TBoxSeen* seen = nullptr, const char* screen = nullptr) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [=] {
    TfInfo* box = InfoBox();
    if (!box->isVisible()) return;
    // Stopped before the click, so that no later tick answers the next box. The timer is running
    // its own handler here, hence `deleteLater` and not `delete`.
    timer->stop();
    timer->deleteLater();
    // Read before the button is pressed, since closing the box hides its parts as well.
    if (seen != nullptr)
      for (const char* name : {"btnOK", "btnYes", "btnNo", "btnCancel", "CircleInfo", "CircleError", "CircleWhat"})
        if (QWidget* w = Child<QWidget>(*box, name); w->isVisible()) seen->visible.push_back(name);
    if (screen != nullptr) SaveScreen(box, screen);
    if (*button == 0)
      QTest::keyClick(box, Qt::Key_Escape);
    else
      Child<QPushButton>(*box, button)->click();
  });
  timer->start(10);
}

// The lines a label shows, as it lays its text out.
QStringList ShownLines(const QLabel& label) {
  QStringList lines;
  for (const QString& paragraph : label.text().split('\n')) {
    QTextLayout layout(paragraph, label.font());
    QTextOption option;
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width decides how much text the line takes, so it must be set before the start and
      // length are read.
      line.setLineWidth(label.contentsRect().width());
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
  }
  return lines;
}

}  // namespace

// The tests share one box, which `InfoBox()` returns, so its size and state carry over from one
// message to the next.
class BoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test. A failed check returns from its test at once, so a test
  // that had set `Offline` may not get to reset it.
  void init() { Offline = false; }

  void oneFormServesEveryKind() {
    TBoxSeen ok, question;
    Answer("btnOK", &ok, "info_box");
    ShowInfoBox("The song could not be read: it is no MIDI file.", true);
    Answer("btnYes", &question, "question_box");
    QCOMPARE(ShowYesNo("The Arrangement has changed and can be saved in an Arrangement file with MIDI data. Save now?"),
             DialogResult::Yes);
    QCOMPARE(question.visible, (std::vector<std::string>{"btnYes", "btnNo", "CircleWhat"}));
    // Plain text keeps a message or file name with "<" or "&" in it from being read as markup.
    QCOMPARE(Child<QLabel>(*InfoBox(), "txtInfo")->textFormat(), Qt::PlainText);
  }

  // A file's path keeps its line, and the box grows to show the whole message; only a path wider
  // than the screen is cut, after a "/".
  void aPathStaysWholeOnItsLine() {
    const QString path = "/home/user/Music/Songs of the year/2024/Live at the Old Town Hall/12 The longest song.wav";
    const QString stopped =
        QString("Writing was stopped before the end of the song: \"%1\" holds only its first 0:03.").arg(path);
    const QString unquoted = "/home/user/Music/2024/Live_at_the_Old_Town_Hall/12_The_longest_song.wav";
    QString endless;
    // Gives "/folder00" to "/folder59": 60 parts of 9 characters, 540 in all, without a space to
    // break at.
    for (int i = 0; i < 60; ++i) endless += QString("/folder%1").arg(i, 2, 10, QChar('0'));
    struct Case {
      const char* name;
      QString text;
      QString whole;  // what one line holds whole
    };
    // The short message has to stay last: the size check after the loop relies on it to show that
    // the box shrinks again after the wide ones.
    const Case cases[] = {
        {"info_box_stopped_write", stopped, "\"" + path + "\""},
        {"info_box_two_files", "Cannot write to file " + unquoted + ". No space left on device\n" + stopped, unquoted + "."},
        {"info_box_path_wider_than_the_screen", "Cannot write to file " + endless + ".", "/folder59."},
        {"info_box_short", "plain", "plain"},
    };
    const int screen = InfoBox()->screen()->availableGeometry().width();
    for (const Case& c : cases) {
      QStringList lines;
      QSize box, label, needed;
      // Runs inside the event loop of the `ShowInfoBox` call below, so the locals it captures by
      // reference are still alive. Everything is measured while the box is open, and the click
      // then lets that call return.
      QTimer::singleShot(0, [&] {
        if (!WaitFor([] { return InfoBox()->isVisible(); })) return;
        auto* text = Child<QLabel>(*InfoBox(), "txtInfo");
        lines = ShownLines(*text);
        box = InfoBox()->size();
        label = text->size();
        needed = text->sizeHint();
        SaveScreen(InfoBox(), c.name);
        Child<QPushButton>(*InfoBox(), "btnOK")->click();
      });
      ShowInfoBox(c.text.toStdString(), false);
      QCOMPARE(InfoBox()->Message(), c.text);
      // One line must hold the whole piece, though other words may stand beside it. For the
      // endless path the piece is only its last part, "/folder59.", which shows that the cut came
      // at a "/" and not inside a name.
      QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(c.whole); }),
               qPrintable(lines.join(" | ")));
      // Spaces and line ends are left out because wrapping may move them. Every other character
      // must be there once and in order, so a shortened path or an added mark would fail here.
      QCOMPARE(lines.join("").remove(' '), QString(c.text).remove(' ').remove('\n'));
      QVERIFY2(needed.width() <= label.width() && needed.height() <= label.height(), c.name);
      QVERIFY2(box.width() >= TfInfo::kWidth && box.height() >= TfInfo::kHeight && box.width() <= screen, c.name);
    }
    QCOMPARE(InfoBox()->size(), QSize(TfInfo::kWidth, TfInfo::kHeight));  // the short one
  }

  // Esc gives `Cancel` even from `ShowYesNo`, which shows no Cancel button, so a caller must be
  // ready for three results from it.
  void eachButtonAndEscGiveTheirResult() {
    Answer("btnNo");
    QCOMPARE(ShowYesNo("?"), DialogResult::No);
    Answer("");
    QCOMPARE(ShowYesNo("?"), DialogResult::Cancel);
    Answer("btnCancel");
    QCOMPARE(ShowYesNoCancel("?"), DialogResult::Cancel);
    TBoxSeen seen;
    Answer("btnYes", &seen);
    QCOMPARE(ShowYesNoCancel("?"), DialogResult::Yes);
    // Counts the visible parts among the seven names that `Answer` looks up.
    QCOMPARE(seen.visible.size(), size_t{4});
    Answer("");
    ShowInfoBox("plain", false);
    QVERIFY(!InfoBox()->isVisible());
  }

  // The order of control is nested: `ShowInfoBox` runs the event loop, the loop runs the lambda,
  // and `ShowYesNo` waits inside it. The first box must therefore close, and the second be
  // answered, before the outer call returns.
  void aBoxAskedWhileOneIsOpenWaitsForItsTurn() {
    // The question comes while the error box is open, as a timer's or a thread's would.
    QString firstSeen, secondSeen;
    // Starts as `Cancel`, so the `Yes` checked below can only come from the second box.
    DialogResult answer = DialogResult::Cancel;
    bool asked = false;
    QTimer::singleShot(0, [&] {
      // Both answers are lined up before `ShowYesNo`, because that call does not return until the
      // second box is closed.
      AnswerNextBox("btnOK", &firstSeen);
      AnswerNextBox("btnYes", &secondSeen);
      answer = ShowYesNo("second");
      asked = true;
    });
    ShowInfoBox("first", true);
    QVERIFY(asked);
    QCOMPARE(firstSeen, QString("first"));
    QCOMPARE(secondSeen, QString("second"));
    QCOMPARE(answer, DialogResult::Yes);
    Answer("btnNo");
    QCOMPARE(ShowYesNo("and the box still serves"), DialogResult::No);
  }

  void aLongTextMakesTheBoxTallerUntilAShortOneComes() {
    // Eight file names, one a line, as a stopped write of several files names them.
    QStringList lines{"Writing was stopped before the end of the song: these files hold only its first 0:03:"};
    // The numbers are padded to two digits, "song [01, Piano 1].wav" to "song [08, Piano 1].wav".
    for (int i = 0; i < 8; ++i) lines << QString("/home/user/music/song [%1, Piano 1].wav").arg(i + 1, 2, 10, QChar('0'));
    AnswerNextBox("btnOK", nullptr);
    ShowInfoBox(lines.join('\n').toStdString(), false);
    // The box keeps its size after closing, until the next message.
    TfInfo* box = InfoBox();
    auto* text = Child<QLabel>(*box, "txtInfo");
    // `heightForWidth` is the height the wrapped text needs at the label's present width; a
    // smaller label would cut off the last names.
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    QCOMPARE(box->width(), TfInfo::kWidth);
    QVERIFY(box->height() > TfInfo::kHeight);
    // `bottom()` is the label's last pixel row, so the button must start below it and was moved
    // down with the growing text.
    QVERIFY(Child<QPushButton>(*box, "btnOK")->y() > text->geometry().bottom());
    AnswerNextBox("btnOK", nullptr);
    ShowInfoBox("short", false);
    QCOMPARE(box->size(), QSize(TfInfo::kWidth, TfInfo::kHeight));
  }

  // The answer is prepared on the GUI thread, where its timer needs an event loop to fire.
  void aCallFromAnotherThreadRunsOnTheGuiThread() {
    Answer("btnNo");
    auto result = std::async(std::launch::async, [] { return ShowYesNo("from a worker"); });
    // `WaitFor` polls with a zero wait so that the GUI thread goes on handling events. Calling
    // `get()` straight away would block the very thread that has to show the box, and neither
    // would finish.
    QVERIFY(WaitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    QCOMPARE(result.get(), DialogResult::No);
  }

  void aboutBox() {
    TAboutWin t;
    TFakeEnv& fake = t.fake;
    TfSVMainWin2& w = t.w;
    TfAbout* about = w.About();

    // `Offline` is set before each `show()`, and the version button is checked after it: disabled
    // without a connection, enabled with one.
    Offline = true;
    about->show();
    QVERIFY(!Child<QPushButton>(*about, "btnVersion")->isEnabled());
    QCOMPARE(Child<QLabel>(*about, "txtVersion")->text(), QString::fromStdString("Version " + ProgVersion + " (64 bit)"));
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());

    Offline = false;
    about->show();
    SaveScreen(about, "about");
    QVERIFY(Child<QPushButton>(*about, "btnVersion")->isEnabled());
    about->btnSVLNewsClick();
    QCOMPARE(fake.Opened.size(), size_t{1});
    QVERIFY(fake.Opened[0].toLocalFile().endsWith("/Sonavell64/SonavellVersionInfo.html"));

    // Without a viewer on the desktop, or without the document, the box tells why.
    QString seen;
    // From here the fake opener reports failure, so each request ends in a message box, which
    // needs an answer prepared beforehand.
    fake.OpenResult = false;
    AnswerNextBox("btnOK", &seen);
    about->btnSVLNewsClick();
    QVERIFY2(seen.endsWith(fake.Opened.back().toLocalFile()) && seen.startsWith("No program was found"), qPrintable(seen));
    AnswerNextBox("btnOK", &seen);
    about->GetHelpFile();
    QVERIFY2(seen.endsWith("/Sonavell (ENG).html"), qPrintable(seen));
    // An empty address stands for a document that was not found: the box names the file, and the
    // unchanged count shows that no opening was tried.
    const size_t opened = fake.Opened.size();
    AnswerNextBox("btnOK", &seen);
    OpenDocumentOrExplain(w.Env().OpenUrl, QUrl(), kVersionNotesFile);
    QCOMPARE(seen, QString("The document \"SonavellVersionInfo.html\" is not installed."));
    QCOMPARE(fake.Opened.size(), opened);
    fake.OpenResult = true;

    AnswerNextBox("btnOK", &seen);
    about->btnVersionClick();
    QCOMPARE(seen, QString("Nothing right now! Come back later"));
    // The same click now finds a newer version: the message carries the text of `Latest`, and
    // `NewVersionAvailable` is set.
    fake.Version->Newer = true;
    fake.Version->Latest = "2.0.0.0";
    AnswerNextBox("btnOK", &seen);
    about->btnVersionClick();
    QCOMPARE(seen, QString("A new version (2.0.0.0) of the software is available and can be installed when you exit the program"));
    QVERIFY(NewVersionAvailable);
    about->close();
  }

  // "See version history" opens the notes of the program's folders by a click, without a
  // connection too; with no program to show them, the box says so and gives their path.
  void theVersionHistoryShowsOffline() {
    TAboutWin t;
    TFakeEnv& fake = t.fake;
    TfAbout* about = t.w.About();
    Offline = true;
    about->show();
    auto* news = Child<QPushButton>(*about, "btnSVLNews");
    QTest::mouseClick(news, Qt::LeftButton);
    QCOMPARE(fake.Opened.size(), size_t{1});
    const QString notes = QString::fromStdString((t.home.DataFolder() / "SonavellVersionInfo.html").string());
    QCOMPARE(fake.Opened[0].toLocalFile(), notes);
    // The second click asks for the same file, but the opener now fails, so the message must end
    // with the full path for the user to open by hand.
    fake.OpenResult = false;
    QString seen;
    AnswerNextBox("btnOK", &seen);
    QTest::mouseClick(news, Qt::LeftButton);
    QCOMPARE(seen, "No program was found to show this document. You can open it yourself: " + notes);
    about->close();
    Offline = false;
  }

  // A click on a logo opens its site, none while offline; the build here names sites of its own.
  void aboutLogosOpenTheirSitesOnlyOnline() {
    TAboutWin t;
    TFakeEnv& fake = t.fake;
    TfAbout* about = t.w.About();
    // Replaces the build's own sites for the whole process, so the `std::nullopt` call at the end
    // has to take this back for later tests.
    SetWebSitesForTesting(TWebSites{"https://maker.example/", "https://partner.example/sf"});
    about->show();
    // The first entry spells out `std::pair` to fix the list's type, which lets the next one be
    // plain braces.
    for (auto [logo, site] : {std::pair{"Image1", "https://maker.example/"}, {"imPartner", "https://partner.example/sf"}}) {
      // Emptied for each logo, so the last check can compare the whole list: exactly one address,
      // from the online click alone.
      fake.Opened.clear();
      Offline = true;
      QTest::mouseClick(Child<QLabel>(*about, logo), Qt::LeftButton);
      QVERIFY2(fake.Opened.empty(), logo);
      Offline = false;
      QTest::mouseClick(Child<QLabel>(*about, logo), Qt::LeftButton);
      QCOMPARE(fake.Opened, std::vector<QUrl>{QUrl(site)});
    }
    SetWebSitesForTesting(std::nullopt);
    about->close();
  }
};

SV_WIDGET_TEST_MAIN(BoxesTest)
#include "boxes_widgettest.moc"
