// The font dialog: its family list, its size list around the given size, OK and Cancel.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "browser/font_dialog.h"
#include "program/tests/widget_test_support.h"

using namespace sv;
using namespace sv::test;

namespace {

// Drives real TMyFontDialog objects through their named child widgets and checks the family list,
// the size list and the font kept after either way of closing. Items turns a list widget into its
// row texts, so a whole list or the order of neighbouring rows can be compared. The tests pass
// their own families, which keeps results independent of the installed fonts, except for one
// dialog built without a list.
QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

}  // namespace

class FontDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void theFamiliesAreListedOnceWithoutAtNames() {
    TMyFontDialog d(nullptr, {"Gamma", "gamma", "@Alpha", "Alpha", "ALPHA", "Beta"});
    QCOMPARE(Items(Child<QListWidget>(d, "FontList")), (QStringList{"Alpha", "Beta", "Gamma"}));
    TMyFontDialog system;
    QVERIFY(Child<QListWidget>(system, "FontList")->count() > 0);
  }

  void theSizeListHoldsTheRoundedSize() {
    TMyFontDialog d(nullptr, {"Sans"});
    auto* list = Child<QListWidget>(d, "ListBoxSize");
    d.Select({"Sans", 17, false, false}, true);
    const QStringList sizes = Items(list);
    QCOMPARE(sizes.indexOf("17"), sizes.indexOf("16") + 1);
    QCOMPARE(sizes.indexOf("18"), sizes.indexOf("17") + 1);
    QCOMPARE(list->currentItem()->text(), QString("17"));
    // 16.5 is a tie and has to land on 16, as rounding half to even gives, not on 17.
    d.Select({"Sans", 16.5f, false, false}, true);
    QCOMPARE(list->currentItem()->text(), QString("16"));
    QCOMPARE(list->count(), 22);
    d.Select({"Sans", 300, false, false}, true);
    QCOMPARE(list->currentRow(), list->count() - 1);
  }

  void okReturnsOneAndCancelChangesNothing() {
    TMyFontDialog d(nullptr, {"Sans", "Serif"});
    d.Select({"Serif", 24, false, true}, false);
    QCOMPARE(Child<QListWidget>(d, "FontList")->currentItem()->text(), QString("Serif"));
    QVERIFY(Child<QPushButton>(d, "BtnI")->isChecked());
    QVERIFY(!Child<QPushButton>(d, "BtnB")->isChecked());
    QVERIFY(!Child<QCheckBox>(d, "cbAutoFontSize")->isChecked());
    // exec() blocks in its own event loop, so the click is queued beforehand and runs once that
    // loop turns.
    QTimer::singleShot(0, &d, [&] { QTest::mouseClick(Child<QPushButton>(d, "BtnCancel"), Qt::LeftButton); });
    QVERIFY(d.exec() != 1);
    const TKaraokeFont kept = d.ChosenFont();
    QCOMPARE(kept.Name, std::string("Serif"));
    QCOMPARE(kept.Size, 24.0f);
    QVERIFY(kept.Italic && !kept.Bold);

    // The cancelled run left Serif 24 italic, so the bold flag checked below can come from this
    // run alone.
    QTimer::singleShot(0, &d, [&] {
      QTest::mouseClick(Child<QPushButton>(d, "BtnB"), Qt::LeftButton);
      QTest::mouseClick(Child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    });
    QCOMPARE(d.exec(), 1);
    QVERIFY(d.ChosenFont().Bold);
    QCOMPARE(Child<QLabel>(d, "Labelsample")->text(), QString("Serif"));
  }
};

SV_WIDGET_TEST_MAIN(FontDialogTest)
#include "font_dialog_widgettest.moc"
