#pragma once
// The program's file dialogs: the folder picker SelectFolderDlg ("Select Directory", confirmed
// with "Select") and the open dialogs of the main window's seam.
#include <QString>
#include <memory>
#include <string>

#include "program/main_window_env.h"

class QFileDialog;
class QWidget;

namespace sv {

// Lets the user pick a folder, starting in dir; when confirmed, dir becomes the chosen folder and
// the result is true. The dialog goes through the window's seam `open` when it is set, else it is
// Qt's own.
bool SelectFolderDlg(std::string& dir, const TOpenDialog& open = {});
// SelectFolderDlg for a caller that asks with a start folder: the chosen folder, or an empty text
// when cancelled. The picker keeps its own title.
QString PickFolder(const TOpenDialog& open, const QString& start);

// Qt's dialog for a request: the open dialogs, or the folder picker built by CreateFolderDialog.
QString RunFileDialog(QWidget* parent, const TOpenDialogRequest& request);
// The folder picker of a request (existing folders only), for RunFileDialog and for pictures.
std::unique_ptr<QFileDialog> CreateFolderDialog(QWidget* parent, const TOpenDialogRequest& request);

}  // namespace sv
