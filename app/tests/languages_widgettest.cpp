// The five languages: every text id of the program translated in the four translation files, the
// language chooser switching the windows' texts and the file lists' dates, and the chosen VBR
// quality kept.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "app/about_form.h"
#include "app/audio_file_tab.h"
#include "app/channel_strip.h"
#include "app/chnl_effects_form.h"
#include "app/languages.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/options_frame.h"
#include "app/tests/main_window_test_support.h"
#include "app/vst_plugins_form.h"
#include "app/wait_popup.h"
#include "browser/files_tab_frame.h"
#include "browser/list_grids.h"
#include "browser/preset_choosers.h"
#include "browser/soundfont_manager.h"
#include "browser/track_notes.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "common/testsupport/test_support.h"
#include "common/user_dialogs.h"
#include "platform/single_instance.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "synth/wasapi_binding.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

QString SourceTop() { return qEnvironmentVariable("SONAVELL_SOURCE_DIR"); }

// Every id the program's sources pass to qtTrId.
std::set<QString> SourceIds() {
  std::set<QString> ids;
  const QRegularExpression call("qtTrId\\(\"([^\"]+)\"\\)");
  for (const char* folder : {"program", "app", "browser"}) {
    QDirIterator it(SourceTop() + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.contains("/tests/")) continue;
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(f.readAll());
      for (auto m = call.globalMatch(text); m.hasNext();) ids.insert(m.next().captured(1));
    }
  }
  return ids;
}

// The ids of a translation file that have a finished, non-empty translation.
std::set<QString> FinishedIds(const QString& path) {
  std::set<QString> ids;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return ids;
  QXmlStreamReader xml(&f);
  QString id;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"message") id = xml.attributes().value("id").toString();
    if (xml.name() == u"translation") {
      const bool unfinished = xml.attributes().value("type") == u"unfinished";
      const QString text = xml.readElementText();
      if (!id.isEmpty() && !unfinished && !text.isEmpty()) ids.insert(id);
    }
  }
  return ids;
}

// The English texts that each language translates into another text, by language code: shown in
// that language, such a text was left untranslated.
std::map<QString, std::set<QString>> EnglishTextsTranslatedAway() {
  std::map<QString, std::set<QString>> english;
  for (const char* code : {"it", "es", "de", "fr"}) {
    QFile f(SourceTop() + "/program/translations/sonavell_" + code + ".ts");
    if (!f.open(QIODevice::ReadOnly)) continue;
    QXmlStreamReader xml(&f);
    QString source;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == u"source") source = xml.readElementText();
      if (xml.name() == u"translation")
        if (const QString text = xml.readElementText(); !text.isEmpty() && text != source) english[code].insert(source);
    }
  }
  return english;
}

// The texts a control shows: its own, its hint, the items of its list or box, its header titles.
QStringList ShownTexts(QWidget* w) {
  QStringList texts{w->toolTip()};
  if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
  if (auto* c = qobject_cast<QComboBox*>(w))
    for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
  if (auto* list = qobject_cast<QListWidget*>(w))
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  if (auto* h = qobject_cast<QHeaderView*>(w))
    for (int c = 0; c < h->count(); ++c) texts << h->model()->headerData(c, h->orientation()).toString();
  return texts;
}

// A one-line label whose letters reach above or below it (the marks of "Ö" over a label only as
// tall as the font's ascent and descent), as "name "text" inks rows A..B of H"; empty when they
// lie inside.
QString InkOutside(const QLabel& l) {
  const QString text = l.text();
  if (text.contains('\n')) return {};
  const QFontMetrics fm = l.fontMetrics();
  const int m = l.margin();
  const QRect room = l.contentsRect().adjusted(m, m, -m, -m);
  const QRect line = l.style()->itemTextRect(fm, room, QStyle::visualAlignment(l.layoutDirection(), l.alignment()), true, text);
  const QRect ink = fm.tightBoundingRect(text).translated(line.left(), line.top() + fm.ascent());
  if (ink.top() >= 0 && ink.bottom() < l.height()) return {};
  const QString name = l.objectName().isEmpty() ? QString(l.metaObject()->className()) : l.objectName();
  return QString("%1 \"%2\" inks rows %3..%4 of %5").arg(name, text).arg(ink.top()).arg(ink.bottom()).arg(l.height());
}

// A control whose text does not fit its room and is not cut with an ellipsis and a hint holding
// the whole text, as "name "text" needs N of W"; empty when it fits.
QString Misfit(QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  QString text;
  int need = 0, has = w->width();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    text = l->text();
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (text.isEmpty() || rich || !l->pixmap().isNull()) return {};
    if (l->wordWrap()) {
      need = l->heightForWidth(l->width());
      has = l->height();
    } else if (const QString cut = InkOutside(*l); !cut.isEmpty()) {
      return cut;
    } else {
      need = fm.size(0, text).width() + 2 * l->margin() + 2 * l->frameWidth() + std::max(l->indent(), 0);
    }
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    text = b->text();
    if (text.isEmpty()) return {};
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      need = b->sizeHint().width();
    } else if (qobject_cast<QPushButton*>(w)) {  // the text and its icon in the room the style leaves
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = text;
      need = fm.size(Qt::TextShowMnemonic, text).width() + icon;
      has = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
    } else {  // a tool button's text, icon and frame
      need = fm.size(Qt::TextShowMnemonic, text).width() + icon + 8;
    }
  } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
    // The first section that is cut: its title wider than the room the style gives the label.
    for (int c = 0; c < h->count(); ++c) {
      QStyleOptionHeader option;
      option.initFrom(h);
      option.rect = QRect(0, 0, h->sectionSize(c), h->height());
      option.text = h->model()->headerData(c, h->orientation()).toString();
      const QString& title = option.text;
      const int room = h->style()->subElementRect(QStyle::SE_HeaderLabel, &option, h).width();
      const int wanted = fm.horizontalAdvance(title);
      if (!h->isSectionHidden(c) && room < wanted)
        return QString("%1 header \"%2\" needs %3 of %4").arg(h->parentWidget()->objectName(), title).arg(wanted).arg(room);
    }
    return {};
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Each item as the closed box would show it once chosen: its text and icon in the box's frame.
    // The language chooser shows only the current language's own name: choosing another lists
    // them all again in that language (the list that drops down is as wide as its items).
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    const bool languages = c->objectName() == "cbLanguages";
    const int first = languages ? c->currentIndex() : 0, last = languages ? c->currentIndex() : c->count() - 1;
    for (int i = first; i <= last; ++i) {
      const QString item = c->itemText(i);
      const int icon = c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4;
      const QSize content(fm.horizontalAdvance(item) + icon, fm.height());
      const int wanted = c->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, c).width();
      if (wanted > c->width())
        return QString("%1 item \"%2\" needs %3 of %4").arg(c->objectName(), item).arg(wanted).arg(c->width());
    }
    return {};
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    text = g->title();
    if (text.isEmpty()) return {};
    need = fm.size(Qt::TextShowMnemonic, text).width() + 16;
  } else {
    return {};
  }
  const bool elided = text.contains(QChar(0x2026)) && !w->toolTip().isEmpty();
  if (need <= has || elided) return {};
  const QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
  return QString("%1 \"%2\" needs %3 of %4").arg(name, text).arg(need).arg(has);
}

// What the shown controls of windows get wrong, with where each was first seen; each is also
// written to the test's output.
class TFaults {
 public:
  void Look(QWidget* window, const char* language, const char* where) {
    const auto untranslated = english_.find(language);
    for (QWidget* c : window->findChildren<QWidget*>()) {
      if (c->window() != window || !c->isVisibleTo(window)) continue;
      if (const QString m = Misfit(c); !m.isEmpty()) Add(QString(language) + ": " + m, where);
      if (untranslated == english_.end()) continue;
      for (const QString& text : ShownTexts(c))
        if (untranslated->second.count(text) > 0)
          Add(QString("%1: %2 shows \"%3\" in English").arg(language, c->objectName(), text), where);
    }
  }
  bool None() const { return english_.size() == 4 && seen_.empty(); }
  size_t Count() const { return seen_.size(); }

 private:
  void Add(const QString& fault, const char* where) {
    if (seen_.emplace(fault, where).second) qWarning("%s (%s)", qPrintable(fault), where);
  }
  const std::map<QString, std::set<QString>> english_ = EnglishTextsTranslatedAway();
  std::map<QString, QString> seen_;
};

struct TLanguageWindow {
  TLanguageWindow() : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    // The file tab lists a folder of songs and a playlist of one of them, dated the 21st of March
    // 2025 (a day that cannot be a month); the options list the null WASAPI endpoint.
    const fs::path songs = home / "songs";
    fs::create_directories(songs);
    WriteFixtureSong(songs / "song.mid");
    const qint64 noon = QDateTime(QDate(2025, 3, 21), QTime(12, 0)).toMSecsSinceEpoch();
    fs::last_write_time(songs / "song.mid", fs::file_time_type::clock::from_sys(
                                                std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(noon))));
    fake.WasapiNames = {WASAPI_NULL_ENDPOINT_NAME};
    WriteWholeFile(home.DataFolder() / "list.plst", (songs / "song.mid").string() + "\r\n");
    TIniFile ini;
    ini.WriteString("Files", "Top folder", songs.string());
    ini.WriteString("Files", "Selected folder", songs.string());
    ini.WriteString("Files", "Playlist", "list.plst");
    fs::create_directories(home.ConfigFile().parent_path());
    ini.SaveToFile(home.ConfigFile());
    w.FormCreate();
    w.CreateForms();
    w.show();
    w.ReadMidiFile((home.DataFolder() / "33H_R&P.mid").string());
  }
  ~TLanguageWindow() {
    w.SelectLanguage(0);
    QCoreApplication::processEvents();
  }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

}  // namespace

class LanguagesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Offline = false;
    VolumeDbScale = false;
  }

  void everyIdIsTranslated() {
    const std::set<QString> ids = SourceIds();
    QVERIFY(ids.size() > 100);
    for (const char* code : {"it", "es", "de", "fr"}) {
      const std::set<QString> done = FinishedIds(SourceTop() + "/program/translations/sonavell_" + code + ".ts");
      QStringList missing;
      for (const QString& id : ids)
        if (done.count(id) == 0) missing << id;
      QVERIFY2(missing.isEmpty(), qPrintable(QString(code) + " lacks: " + missing.join(", ")));
    }
  }

  void eachLanguageShowsItsTexts() {
    TLanguageWindow t;
    TfSVMainWin2& w = t.w;
    auto* cbLanguages = Child<QComboBox>(*w.MasterControlsFrame(), "cbLanguages");
    auto* btnAbout = Child<QPushButton>(*w.MasterControlsFrame(), "btnAbout");
    QCOMPARE(cbLanguages->count(), kLanguageCount);
    Child<QPushButton>(*w.MasterControlsFrame(), "btnDb")->click();  // the pictures show the dB rule
    struct Case {
      const char* code;
      const char* options;
      const char* about;
      const char* liveGroup;
      const char* english;
      const char* qtCancel;  // Qt's own dialogs (file, folder, input) in the language too
    };
    const Case cases[] = {
        {"it", "1 Opzioni", "Info su Sonavell64", "Riproduzione dal vivo (ingresso MIDI)", "Inglese", "Annulla"},
        {"es", "1 Opciones", "Acerca de Sonavell64", "Reproducción en directo (entrada MIDI)", "Inglés", "Cancelar"},
        {"de", "1 Optionen", "Über Sonavell64", "Live-Wiedergabe (MIDI-Eingang)", "Englisch", "Abbrechen"},
        {"fr", "1 Options", "À propos de Sonavell64", "Lecture en direct (entrée MIDI)", "Anglais", "Annuler"},
        {"en", "1 Options", "About Sonavell64", "Live playback (MIDI In)", "English", "Cancel"},
    };
    for (const Case& c : cases) {
      const int index = QString("en it es de fr").split(' ').indexOf(c.code);
      cbLanguages->setCurrentIndex(index);
      QCOMPARE(Language.load(), index);
      QVERIFY(WaitFor([&] { return btnAbout->text() == QString::fromUtf8(c.about); }));
      QCOMPARE(Child<QToolButton>(w, "btnOptions1")->text(), QString::fromUtf8(c.options));
      QCOMPARE(btnAbout->text(), QString::fromUtf8(c.about));
      QCOMPARE(Child<QGroupBox>(*w.OptionsFrame(), "gbMIDIIn")->title(), QString::fromUtf8(c.liveGroup));
      QCOMPARE(cbLanguages->itemText(0), QString::fromUtf8(c.english));
      QCOMPARE(cbLanguages->currentIndex(), index);
      QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.qtCancel));
      SaveScreen(&w, QString("main_") + c.code);
      w.About()->show();
      SaveScreen(w.About(), QString("about_") + c.code);
      w.About()->hide();
    }
  }

  // Every tab in every language at the window's own sizes: each text fits its control or is cut
  // with an ellipsis and the whole text in its hint, and none stays English.
  void everyTextFitsItsControl() {
    TLanguageWindow t;
    TfSVMainWin2& w = t.w;
    TFaults faults;
    EachTabInEachLanguage(w, [&](const char* language, const char* tab) {
      faults.Look(&w, language, tab);
      SaveScreen(&w, QString("tab_%1_%2").arg(language, tab));
    });
    QVERIFY2(faults.None(), qPrintable(QString("%1 texts do not fit").arg(faults.Count())));
  }

  // The same for the windows of their own, shown in every language.
  void everyWindowsTextFits() {
    TLanguageWindow t;
    TfSVMainWin2& w = t.w;
    const std::pair<QWidget*, const char*> windows[] = {
        {w.ChannelEffects(), "channel_effects"}, {w.SoundFontManager(), "remove_sf2"},
        {w.PresetsTree(), "presets_tree"},      {w.PresetPicker(), "sf2_presets"},
        {w.PluginsForm(), "vst_plugins"},       {w.TrackNotes(), "note_strips"},
        {w.About(), "about"}};
    TFaults faults;
    for (int language = 0; language < kLanguageCount; ++language) {
      ChooseLanguage(w, language);
      for (auto [window, name] : windows) {
        QVERIFY2(window != nullptr, name);
        window->show();
        SaveScreen(window, QString("%1_%2").arg(name, LanguageCode(language)));  // laid out as seen
        faults.Look(window, LanguageCode(language), name);
        window->hide();
      }
    }
    QVERIFY2(faults.None(), qPrintable(QString("%1 texts do not fit").arg(faults.Count())));
  }

  // A start that finds a link or a folder in place of its lock file says which, in every language
  // (not the error of opening a link, "Too many levels of symbolic links"); the box shows it all.
  void theLockBoxSaysWhatStandsInPlaceOfTheLockFile() {
    TLanguageWindow t;
    struct Case {
      const char* code;
      const char* link;
      const char* folder;
    };
    const Case cases[] = {
        {"en", "is a link, not a file", "is a folder, not a file"},
        {"it", "è un collegamento, non un file", "è una cartella, non un file"},
        {"es", "es un enlace, no un archivo", "es una carpeta, no un archivo"},
        {"de", "ist ein Link, keine Datei", "ist ein Ordner, keine Datei"},
        {"fr", "est un lien, pas un fichier", "est un dossier, pas un fichier"},
    };
    for (const Case& c : cases) {
      ChooseLanguage(t.w, QString("en it es de fr").split(' ').indexOf(c.code));
      for (const bool link : {true, false}) {
        TempDir dir;
        SingleInstanceMarker marker(dir.Path().string());
        if (link)
          fs::create_symlink(dir.Path() / "elsewhere", marker.Path());
        else
          fs::create_directory(marker.Path());
        QVERIFY(!marker.Acquire());
        const QString text = InstanceLockUnusableText(marker);
        QString seen;
        AnswerNextBox("btnOK", &seen, QString("lock_box_%1_%2").arg(link ? "link" : "folder", c.code));
        ShowInfoBox(text.toStdString(), true);
        QCOMPARE(seen, text);
        QVERIFY2(text.contains(QString::fromStdString(marker.Path()) + "\" " + QString::fromUtf8(link ? c.link : c.folder)),
                 qPrintable(text));
        QVERIFY(!text.contains(QString::fromLocal8Bit(std::strerror(ELOOP))));
      }
    }
  }

  // The names the program gives itself, the file lists' dates and the loudness boxes follow the
  // chosen language; the strips' loudness row keeps the margins of the strip's other controls.
  void namesDatesAndLoudnessFollowTheLanguage() {
    TLanguageWindow t;
    TfSVMainWin2& w = t.w;
    auto* endpoints = Child<QListWidget>(*w.OptionsFrame(), "lbWASAPIPorts");
    const QAbstractItemModel* explorer = Child<TListGrid>(*w.FilesTab(), "ExplGrid")->model();
    const QAbstractItemModel* playlist = Child<TListGrid>(*w.FilesTab(), "sgMidiFiles")->model();
    QVERIFY(WaitFor([&] { return playlist->rowCount() == 1 && explorer->rowCount() == 1; }));
    const QList<TChnlCtrlFrame*> strips = w.findChildren<TChnlCtrlFrame*>();
    QVERIFY(!strips.isEmpty());
    struct Case {
      const char* code;
      const char* nullOutput;
      const char* loudness;
      const char* date;  // English dates are in the user's own format
      const char* cancelWriting;
    };
    const Case cases[] = {
        {"it", "Uscita nulla (nessun suono)", "Sonorità", "21/03/25", "Annulla la scrittura dei file"},
        {"es", "Salida nula (sin sonido)", "Sonoridad", "21/3/25", "Cancelar la escritura de archivos"},
        {"de", "Null-Ausgabe (kein Ton)", "Lautheit", "21.03.25", "Schreiben der Dateien abbrechen"},
        {"fr", "Sortie nulle (aucun son)", "Sonie", "21/03/2025", "Annuler l'écriture des fichiers"},
        {"en", "Null output (no sound)", "Loudness", nullptr, "Cancel writing files"},
    };
    auto* popup = Child<TWaitPopup>(w, "WaitPopup");
    for (const Case& c : cases) {
      ChooseLanguage(w, QString("en it es de fr").split(' ').indexOf(c.code));
      // The side buttons read alike in French and English: the texts of the language, once shown.
      QVERIFY(WaitFor([&] { return endpoints->item(0)->text() == QString::fromUtf8(c.nullOutput); }));
      // The endpoint is stored by its own name, whatever the language.
      QCOMPARE(w.OptionsFrame()->Devices().WASAPIDeviceName, std::string(WASAPI_NULL_ENDPOINT_NAME));
      QCOMPARE(Child<QCheckBox>(*w.MasterControlsFrame(), "cbLoudness")->text(), QString::fromUtf8(c.loudness));
      for (TChnlCtrlFrame* strip : strips) QCOMPARE(Child<QCheckBox>(*strip, "cbLoudness")->text(), QString::fromUtf8(c.loudness));
      if (c.date != nullptr) {
        QCOMPARE(explorer->index(0, kColModified).data().toString(), QString(c.date));
        QCOMPARE(playlist->index(0, kColPlDate).data().toString(), QString(c.date));
      }
      popup->ShowMode(TWaitPopup::kWriting, "song.mid");
      QCOMPARE(Child<QPushButton>(*popup, "btnCancelWriting")->text(), QString::fromUtf8(c.cancelWriting));
      popup->hide();
    }
    for (TChnlCtrlFrame* strip : strips) {
      const QRect box = Child<QCheckBox>(*strip, "cbLoudness")->geometry();
      const QRect amount = Child<QComboBox>(*strip, "popLoudness")->geometry();
      const QRect effects = Child<QPushButton>(*strip, "btnFX")->geometry();
      QVERIFY2(box.left() >= effects.left() && amount.right() <= effects.right() && box.right() < amount.left(),
               qPrintable(QString("box %1..%2, amount %3..%4, the strip's buttons %5..%6")
                              .arg(box.left()).arg(box.right()).arg(amount.left()).arg(amount.right())
                              .arg(effects.left()).arg(effects.right())));
    }
  }

  void switchingKeepsTheVbrItem() {
    TLanguageWindow t;
    QComboBox* vbr = Child<QComboBox>(*t.w.AudioFileFrame(), "cbVBRQuality");
    vbr->setCurrentIndex(4);
    Child<QComboBox>(*t.w.MasterControlsFrame(), "cbLanguages")->setCurrentIndex(3);
    QVERIFY(WaitFor([&] { return vbr->currentText() == QString("Sehr hoch"); }));
    QCOMPARE(vbr->currentIndex(), 4);
    QCOMPARE(vbr->currentText(), QString("Sehr hoch"));
    QCOMPARE(TopChild<TElidedLabel>(t.w, "laFileName")->text(), QString("33H_R&P.mid"));
    t.w.ArrHasChanged();
    // A name longer than its room is cut before the mark, which stays whole.
    QCOMPARE(TopChild<TElidedLabel>(t.w, "laFileName")->FullText(), QString("33H_R&P.mid [Arrangement geändert]"));
    QVERIFY(TopChild<TElidedLabel>(t.w, "laFileName")->text().endsWith(" [Arrangement geändert]"));
  }
};

SV_WIDGET_TEST_MAIN(LanguagesTest)
#include "languages_widgettest.moc"
