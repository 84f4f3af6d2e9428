/*
 * Turns a dialog request into a Qt file dialog and its answer into a text. PickFolder wraps
 * SelectFolderDlg, which fills in a folder request and passes it to the caller's function or to
 * RunFileDialog. An empty text means that nothing was chosen.
 */
#include "app/select_folder_dlg.h"

#include <QFileDialog>

namespace sv {

std::unique_ptr<QFileDialog> CreateFolderDialog(QWidget* parent, const TOpenDialogRequest& request) {
  auto dialog = std::make_unique<QFileDialog>(parent, request.Title, request.Folder);
  dialog->setObjectName("SelectFolderDialog");
  dialog->setFileMode(QFileDialog::Directory);
  // Qt's own dialog: it shows the program's labels and only folders on every desktop.
  dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  if (!request.AcceptLabel.isEmpty()) dialog->setLabelText(QFileDialog::Accept, request.AcceptLabel);
  // Makes the start folder itself the selection, beyond the place where browsing begins.
  if (!request.Folder.isEmpty()) dialog->selectFile(request.Folder);
  return dialog;
}

QString RunFileDialog(QWidget* parent, const TOpenDialogRequest& request) {
  // Qt writes the filter the user picked into this variable. It is a local copy, so the request
  // stays as it was and the picked filter is not returned.
  QString filter = request.SelectedFilter;
  switch (request.Kind) {
    case TDialogKind::OpenFile:
      return QFileDialog::getOpenFileName(parent, request.Title, request.Folder, request.Filter, &filter);
    case TDialogKind::OpenFiles:
      // Several paths come back as one text, one path per line; a cancelled dialog gives an empty
      // list and so an empty text.
      return QFileDialog::getOpenFileNames(parent, request.Title, request.Folder, request.Filter, &filter).join('\n');
    case TDialogKind::Folder: {
      const auto dialog = CreateFolderDialog(parent, request);
      if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
      return dialog->selectedFiles().first();
    }
  }
  return {};
}

bool SelectFolderDlg(std::string& dir, const TOpenDialog& open) {
  TOpenDialogRequest request;
  //% "Select Directory"
  request.Title = qtTrId("UnitPickFolder.Title");
  //% "Select"
  request.AcceptLabel = qtTrId("UnitPickFolder.OK");
  request.Folder = QString::fromStdString(dir);
  request.Kind = TDialogKind::Folder;
  const QString chosen = open ? open(request) : RunFileDialog(nullptr, request);
  // On cancel dir is left untouched, so the caller keeps its start folder.
  if (chosen.isEmpty()) return false;
  dir = chosen.toStdString();
  return true;
}

QString PickFolder(const TOpenDialog& open, const QString& start) {
  // SelectFolderDlg overwrites its argument, so it gets a copy of start.
  std::string dir = start.toStdString();
  return SelectFolderDlg(dir, open) ? QString::fromStdString(dir) : QString();
}

}  // namespace sv
