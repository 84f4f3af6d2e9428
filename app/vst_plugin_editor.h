#pragma once
// TfVSTPluginEditor: the window of one loaded plug-in, created by its effects panel on the first
// edit request and kept in the plug-in's EditWindow. On Qt's X11 platform a plug-in with an
// editor of its own draws it into a native child of the window; otherwise the window shows up to
// 12 generic parameter rows. Below them: the program list, the "Enabled" box and a close button.
// It stays on top and, parented to its panel, takes input over the modal channel window.
#include <QWidget>
#include <array>

#include "synth/vst/vst_abi.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QToolButton;

namespace sv {

class TVSTPlugin;
class TfParameter;

constexpr int kVstEditorMinWidth = 521;
constexpr int kVstEditorBarHeight = 44;
constexpr int kVstEditorMaxParameters = 12;

// The client size for a plug-in's editor rectangle in window units (x DpiFactor): at least 521
// wide; the height of the editor plus the bottom bar, or 0 (keep the height) for an editor of
// 50 or less.
struct TEditorClientSize {
  int Width = 0;
  int Height = 0;
};
TEditorClientSize EditorClientSize(const vst::ERect& rect, float dpiFactor, int barHeight);
// The client height for k parameter rows, two to a row, below a top of paramsTop.
int ParameterClientHeight(int shownRows, int paramsTop, int barHeight);

class TfVSTPluginEditor : public QWidget {
  Q_OBJECT

 public:
  explicit TfVSTPluginEditor(QWidget* owner);
  ~TfVSTPluginEditor() override;

  void CreateEditor(TVSTPlugin* effect);
  // The editor's rectangle or the parameter rows, and the window's size for them.
  void SetupEditorView();
  // Whether the plug-in's own editor is embedded (X11 and a plug-in that has one).
  bool Embeds() const;
  bool HasEditor() const { return hasEditor_; }
  void popProgramChange(int index);
  void cbEnabledClick();
  void btnCloseClick();
  // The parameter rows shown.
  int ShownParameters() const;

  TVSTPlugin* ThisPlugin = nullptr;
  float DefClientWidth = 0, DefClientHeight = 0, EffWidth = 0, EffHeight = 0;
  WId WinHandle = 0;

 signals:
  // The user switched the plug-in on or off here; its panel ticks the list entry.
  void enabledChanged(TVSTPlugin* plugin, bool on);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::array<TfParameter*, kVstEditorMaxParameters> fParameters{};
  QWidget* EditorHost;  // the native child the plug-in draws into
  QWidget* RectangleParams;
  QWidget* Rectangle1;  // the bottom bar
  QLabel* Label1;
  QComboBox* popProgram;
  QCheckBox* cbEnabled;
  QToolButton* btnClose;

  void RetranslateUi();
  void ParameterChanged(int index, float value);
  QString ValueText(int index) const;

  QTimer* idleTimer_;
  QString pluginCaption_;  // the plug-in's file name, once it is known
  bool hasEditor_ = false;
  bool placed_ = false;
};

}  // namespace sv
