#include "program/program_texts.h"

#include "common/rounding.h"
#include "platform/single_instance.h"

namespace sv {

QString StrNewVersionFound() {
  //% "A new version (%s) of the software is available and can be installed when you exit the program"
  return qtTrId("strlaNewVersionFound");
}

QString StrNothingFound() {
  //% "Nothing right now! Come back later"
  return qtTrId("strlnNothingFound");
}

QString StrProceed() {
  //% ". Proceed?"
  return qtTrId("strlaProceed");
}

QString StrArrChangedSave() {
  //% "The Arrangement has changed and can be saved in an Arrangement file with MIDI data. Save now?"
  return qtTrId("strARRChangedSave");
}

QString StrNoFileLoadedYet() {
  //% "No file loaded yet"
  return qtTrId("noFileLoadedYet");
}

QString LocalisedStatus(const std::string& text) {
  //% "Finalizing.... Wait"
  if (text == "Finalizing.... Wait") return qtTrId("strFinalizingWait");
  return QString::fromStdString(text);
}

QString ModeText(int gmMode) {
  // The standards' names stay as they are.
  //% "Mode: %s"
  return FormatS(qtTrId("strMode"), gmMode == 2 ? "XG" : "GM");
}

QString InstanceLockUnusableText(const SingleInstanceMarker& marker) {
  const QString path = QString::fromStdString(marker.Path());
  QString why;
  switch (marker.InPlace()) {
    case SingleInstanceMarker::TInPlace::Link:
      //% "the lock file \"%s\" is a link, not a file"
      why = FormatS(qtTrId("strInstanceLockIsLink"), path);
      break;
    case SingleInstanceMarker::TInPlace::Folder:
      //% "the lock file \"%s\" is a folder, not a file"
      why = FormatS(qtTrId("strInstanceLockIsFolder"), path);
      break;
    case SingleInstanceMarker::TInPlace::OtherKind:
      //% "the lock file \"%s\" is not a plain file"
      why = FormatS(qtTrId("strInstanceLockIsNoFile"), path);
      break;
    case SingleInstanceMarker::TInPlace::Nothing:
      why = QString::fromStdString(marker.Problem());
      break;
  }
  //% "The program cannot make sure that it runs only once: %s. This instance will exit."
  return FormatS(qtTrId("strInstanceLockUnusable"), why);
}

QString QuotedPath(const std::string& path) { return '"' + QString::fromStdString(path) + '"'; }

QString FormatS(const QString& text, const QString& argument) {
  QString out = text;
  const int at = out.indexOf("%s");
  if (at >= 0) out.replace(at, 2, argument);
  return out;
}

QString LengthText(double seconds) {
  const int s = RoundHalfEven(seconds);
  return QString::asprintf("%d:%.2d", s / 60, s % 60);
}

}  // namespace sv
