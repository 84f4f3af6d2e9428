// The colour picker: the palette opens under the swatch, a click takes that pixel and closes it,
// Escape and leaving the palette close it unchanged; only the user's choice is signalled.
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "browser/frame_color_picker.h"
#include "program/tests/widget_test_support.h"

using namespace sv;
using namespace sv::test;

// Opens the colour picker's palette with real mouse clicks and checks which colour it holds and
// what it signals afterwards. One test picks a pixel inside a host window, the other closes the
// palette without picking. Both reach the button, the panel and the palette through child names,
// set a known colour first, and count colorPicked with a spy.
class FramePickerTest : public QObject {
  Q_OBJECT

 private slots:
  void aPaletteClickTakesThePixelAndCloses() {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* picker = new TF_FrameColorPicker(&window);
    picker->HideAlpha = true;
    row->addWidget(picker);
    window.resize(240, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    picker->SetColor(Qt::red);
    // The spy starts after SetColor, so the single signal counted further down belongs to the
    // palette click.
    QSignalSpy picked(picker, &TF_FrameColorPicker::colorPicked);
    QCOMPARE(picked.count(), 0);
    auto* button = Child<QAbstractButton>(*picker, "LayoutColorButton");
    auto* panel = Child<TColorPickerPanel>(*picker, "LayoutColorPickerColors");
    auto* palette = Child<TPaletteImage>(*picker, "ColorBoxImage");

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(picker->PickerOpen());
    QVERIFY(Child<TColorSwatch>(*picker, "FMXColorBox")->isHidden());
    QCOMPARE(panel->size(), QSize(TPaletteImage::kWidth, TPaletteImage::kHeight));
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // The picture of the open panel under its picker.
    QPixmap shot(240, 60 + TPaletteImage::kHeight);
    shot.fill(Qt::black);
    {
      // The painter has its own block so that it has finished with the pixmap before the label
      // takes it. The panel is grabbed separately and drawn at the picker's lower left corner,
      // mapped into window coordinates.
      QPainter p(&shot);
      p.drawPixmap(0, 0, window.grab());
      p.drawPixmap(picker->mapTo(&window, QPoint(0, picker->height())), panel->grab());
    }
    QLabel composed;
    composed.setPixmap(shot);
    composed.resize(shot.size());
    SaveScreen(&composed, "colour_picker");

    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(30, 40));
    // The expected colour is read from the palette's own picture at the clicked point, so no
    // colour value is fixed here.
    const QColor expected = palette->Image().pixelColor(30, 40);
    QVERIFY(!picker->PickerOpen());
    QCOMPARE(picker->Color(), expected);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.front().front().value<QColor>(), expected);

    // A click on the button while the panel is open only closes it.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(picker->PickerOpen());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!picker->PickerOpen());
  }

  void escapeAndHidePickerCloseUnchanged() {
    TF_FrameColorPicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.SetColor(Qt::blue);
    QSignalSpy picked(&picker, &TF_FrameColorPicker::colorPicked);
    auto* button = Child<QAbstractButton>(picker, "LayoutColorButton");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!Child<TColorSwatch>(picker, "FMXColorBox")->isHidden());  // shown unless HideAlpha
    // The key goes to the open panel, not to the picker itself.
    QTest::keyClick(Child<TColorPickerPanel>(picker, "LayoutColorPickerColors"), Qt::Key_Escape);
    QVERIFY(!picker.PickerOpen());
    QTest::mouseClick(button, Qt::LeftButton);
    picker.HidePicker();
    QVERIFY(!picker.PickerOpen());
    // Two closings, by Escape and by HidePicker, leave the colour from SetColor and send no
    // signal.
    QCOMPARE(picker.Color(), QColor(Qt::blue));
    QCOMPARE(picked.count(), 0);
  }
};

SV_WIDGET_TEST_MAIN(FramePickerTest)
#include "frame_color_picker_widgettest.moc"
