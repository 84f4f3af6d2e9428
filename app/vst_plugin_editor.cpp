/*
 * Connects one plug-in to an editing window, either by lending it a native child widget to draw in
 * or by showing generic rows. CreateEditor binds the plug-in and fills the program list; then
 * showEvent opens the plug-in's editor if needed, lets SetupEditorView choose view and size, and
 * starts the idle timer. closeEvent and the destructor end that session. Edits go from a row
 * through ParameterChanged to the plug-in, whose own text for the value comes back into the row.
 * ThisPlugin is a plain pointer, so the plug-in must outlive the window or the pointer must be
 * cleared first.
 */
#include "app/vst_plugin_editor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "app/vst_parameter_frame.h"
#include "common/rounding.h"
#include "program/program_state.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace {

constexpr int kDefaultWidth = 520, kDefaultHeight = 420;
constexpr int kIdleMs = 30;
constexpr int kProgramNameLength = 250;
constexpr int32_t kParameterIsSwitch = 1 << 0;
constexpr int kParamsTop = 0;  // the rows start at the window's top

}  // namespace

// Only right and bottom are used, scaled before they are compared with the limits. At factor 1 and
// a bar of 44, an editor of 400 x 300 gives 521 x 344; at factor 1.5 it gives 600 x 494. A scaled
// height of 50 or less leaves Height at 0.
TEditorClientSize EditorClientSize(const vst::ERect& rect, float dpiFactor, int barHeight) {
  const float width = rect.right * dpiFactor;
  const float height = rect.bottom * dpiFactor;
  TEditorClientSize size;
  size.Width = width > kVstEditorMinWidth ? RoundHalfEven(width) : kVstEditorMinWidth;
  if (height > 50) size.Height = RoundHalfEven(height + barHeight);
  return size;
}

int ParameterClientHeight(int shownRows, int paramsTop, int barHeight) {
  // Adding 1 rounds an odd count up: 5 parameters take 3 rows, so the height is 3 * 52 + 0 + 45 +
  // 44 = 245 with the bar.
  const int rows = (shownRows + 1) / 2;
  return RoundHalfEven(rows * TfParameter::kHeight + paramsTop + 45.0 + barHeight);
}

TfVSTPluginEditor::TfVSTPluginEditor(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("fVSTPluginEditor");
  resize(kDefaultWidth, kDefaultHeight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  EditorHost = new QWidget(this);
  EditorHost->setObjectName("EditorHost");
  EditorHost->setAutoFillBackground(true);
  EditorHost->setStyleSheet("background: #101010;");
  EditorHost->hide();
  column->addWidget(EditorHost, 1);
  RectangleParams = new QWidget(this);
  RectangleParams->setObjectName("RectangleParams");
  auto* grid = new QGridLayout(RectangleParams);
  grid->setContentsMargins(50, 10, 50, 10);
  grid->setHorizontalSpacing(200 - TfParameter::kWidth);
  grid->setVerticalSpacing(55 - TfParameter::kHeight);
  for (int i = 0; i < kVstEditorMaxParameters; ++i) {
    fParameters[i] = new TfParameter(RectangleParams);
    fParameters[i]->setObjectName(QString("fParameter%1").arg(i));
    grid->addWidget(fParameters[i], i / 2, i % 2, Qt::AlignTop);
    connect(fParameters[i], &TfParameter::valueChanged, this, [this, i](float v) { ParameterChanged(i, v); });
  }
  // The empty row below the last one takes the spare height, so the rows stay together at the top.
  grid->setRowStretch(kVstEditorMaxParameters / 2, 1);
  column->addWidget(RectangleParams, 1);

  Rectangle1 = new QWidget(this);
  Rectangle1->setObjectName("Rectangle1");
  Rectangle1->setFixedHeight(kVstEditorBarHeight);
  Rectangle1->setAutoFillBackground(true);
  auto* bar = new QHBoxLayout(Rectangle1);
  bar->setContentsMargins(8, 4, 8, 4);
  Label1 = new QLabel(Rectangle1);
  Label1->setObjectName("Label1");
  popProgram = new QComboBox(Rectangle1);
  popProgram->setObjectName("popProgram");
  popProgram->setMinimumWidth(180);
  cbEnabled = new QCheckBox(Rectangle1);
  cbEnabled->setObjectName("cbEnabled");
  btnClose = new QToolButton(Rectangle1);
  btnClose->setObjectName("btnClose");
  btnClose->setText(QString::fromUtf8("\u2715"));
  bar->addWidget(Label1);
  bar->addWidget(popProgram);
  bar->addSpacing(12);
  bar->addWidget(cbEnabled);
  bar->addStretch();
  bar->addWidget(btnClose);
  column->addWidget(Rectangle1);

  idleTimer_ = new QTimer(this);
  idleTimer_->setInterval(kIdleMs);
  connect(idleTimer_, &QTimer::timeout, this, [this] {
    if (ThisPlugin != nullptr) ThisPlugin->EditIdle();
  });
  connect(popProgram, &QComboBox::currentIndexChanged, this, &TfVSTPluginEditor::popProgramChange);
  connect(cbEnabled, &QCheckBox::clicked, this, &TfVSTPluginEditor::cbEnabledClick);
  connect(btnClose, &QToolButton::clicked, this, &TfVSTPluginEditor::btnCloseClick);
  RetranslateUi();
}

// The plug-in's editor is closed here, before QWidget's destructor removes the child window it
// draws into. EditWindow is cleared only while it still names this window.
TfVSTPluginEditor::~TfVSTPluginEditor() {
  if (ThisPlugin == nullptr) return;
  if (ThisPlugin->FEditOpen) ThisPlugin->EditClose();
  if (ThisPlugin->EditWindow == this) ThisPlugin->EditWindow = nullptr;
}

void TfVSTPluginEditor::RetranslateUi() {
  //% "VST Plugin Editor"
  setWindowTitle(pluginCaption_.isEmpty() ? qtTrId("TfVSTPluginEditor.Caption") : pluginCaption_);
  //% "Program"
  Label1->setText(qtTrId("TfVSTPluginEditor.Label1"));
  //% "Enabled"
  cbEnabled->setText(qtTrId("TfVSTPluginEditor.cbEnabled"));
  //% "Close"
  btnClose->setToolTip(qtTrId("TfVSTPluginEditor.btnClose.Hint"));
}

void TfVSTPluginEditor::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

void TfVSTPluginEditor::CreateEditor(TVSTPlugin* effect) {
  ThisPlugin = effect;
  ThisPlugin->EditWindow = this;
  // clear, the first addItem and setCurrentIndex can change the current index; unblocked, that
  // would reach popProgramChange and switch the plug-in's program while the list is filled.
  const QSignalBlocker filling(popProgram);
  popProgram->clear();
  if (effect->FnumPrograms <= 0) {
    popProgram->setEnabled(false);
    return;
  }
  popProgram->setEnabled(true);
  for (int32_t i = 0; i < effect->FnumPrograms; ++i) {
    char name[kProgramNameLength + 6] = {};
    effect->GetProgramNameIndexed(0, i, name);
    // Ends an overlong name at 250 characters; the buffer is 6 bytes longer.
    name[kProgramNameLength] = '\0';
    popProgram->addItem(QString::fromLocal8Bit(name));
  }
  popProgram->setCurrentIndex(effect->GetProgram());
  cbEnabled->setChecked(effect->Enabled.load(std::memory_order_relaxed));
  pluginCaption_ = QString::fromStdString(std::filesystem::path(effect->FVSTFileName).stem().string());
  setWindowTitle(pluginCaption_);
}

// EditOpen is given an X11 window, which winId yields only on the xcb platform; elsewhere the
// plug-in gets the rows.
bool TfVSTPluginEditor::Embeds() const {
  return ThisPlugin != nullptr && ThisPlugin->PVSTEffect != nullptr &&
         (ThisPlugin->PVSTEffect->flags & vst::effFlagsHasEditor) != 0 && QGuiApplication::platformName() == "xcb";
}

void TfVSTPluginEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (ThisPlugin == nullptr) return;
  cbEnabled->setChecked(ThisPlugin->Enabled.load(std::memory_order_relaxed));
  // Shown again after being minimised or hidden, the plug-in still draws into its window: a
  // second open without a close in between is more than many plug-ins survive.
  if (Embeds() && !ThisPlugin->FEditOpen) {
    // The attribute gives EditorHost a window handle of its own, so that the plug-in draws there
    // and not over the bar.
    EditorHost->setAttribute(Qt::WA_NativeWindow);
    WinHandle = EditorHost->winId();
    ThisPlugin->EditOpen(reinterpret_cast<void*>(WinHandle));
  }
  SetupEditorView();
  ThisPlugin->EditIdle();
  idleTimer_->start();
  // Centred at the first show only, so a window the user has moved stays where it is. This follows
  // SetupEditorView because it needs the final size: 520 x 245 around a centre of (500, 400)
  // starts at (240, 278).
  if (!placed_) {
    placed_ = true;
    const QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QRect around = main != nullptr ? main->geometry() : screen()->availableGeometry();
    move(around.center() - QPoint(width() / 2, height() / 2));
  }
}

void TfVSTPluginEditor::SetupEditorView() {
  // The empty rectangle stands for a plug-in that is not embedded; an embedded one that reports no
  // height gets the rows too.
  const vst::ERect r = Embeds() ? ThisPlugin->GetEditRect() : vst::ERect{0, 0, 0, 0};
  hasEditor_ = r.bottom > 0;
  RectangleParams->setVisible(!hasEditor_);
  EditorHost->setVisible(hasEditor_);
  if (hasEditor_) {
    EffHeight = r.bottom * DpiFactor;
    EffWidth = r.right * DpiFactor;
    const TEditorClientSize size = EditorClientSize(r, DpiFactor, kVstEditorBarHeight);
    // The old minimum would stop the window from shrinking, so it is lifted before the resize and
    // set anew after it.
    setMinimumSize(0, 0);
    resize(size.Width, size.Height > 0 ? size.Height : height());
    setMinimumSize(size.Width, size.Height > 0 ? size.Height : height());
    DefClientWidth = static_cast<float>(width());
    DefClientHeight = static_cast<float>(height());
    return;
  }
  // A negative count becomes 0, and of 30 parameters the first 12 are shown.
  const int n = std::max<int32_t>(ThisPlugin->PVSTEffect != nullptr ? ThisPlugin->PVSTEffect->numParams : 0, 0);
  const int shown = std::min(n, kVstEditorMaxParameters);
  for (int i = 0; i < kVstEditorMaxParameters; ++i) {
    fParameters[i]->setVisible(i < shown);
    if (i >= shown) continue;
    const bool isSwitch = (ThisPlugin->GetParameterProperties(i).flags & kParameterIsSwitch) != 0;
    fParameters[i]->ShowParameter(QString::fromStdString(ThisPlugin->GetParamName(i)), ValueText(i),
                                  ThisPlugin->GetParameter(i), isSwitch);
  }
  EffHeight = static_cast<float>(ParameterClientHeight(shown, kParamsTop, 0));
  const int height = ParameterClientHeight(shown, kParamsTop, kVstEditorBarHeight);
  setMinimumSize(0, 0);
  resize(kDefaultWidth, height);
  setMinimumSize(0, height);
  DefClientHeight = static_cast<float>(height);
}

int TfVSTPluginEditor::ShownParameters() const {
  int shown = 0;
  for (const TfParameter* f : fParameters) shown += f->isHidden() ? 0 : 1;
  return shown;
}

QString TfVSTPluginEditor::ValueText(int index) const {
  return QString::fromStdString(ThisPlugin->GetParamDisplay(index) + " " + ThisPlugin->GetParamLabel(index));
}

void TfVSTPluginEditor::ParameterChanged(int index, float value) {
  if (ThisPlugin == nullptr) return;
  // The plug-in is set first, so that the text read back describes the new value.
  ThisPlugin->SetParameter(index, value);
  fParameters[index]->ShowValueText(ValueText(index));
}

void TfVSTPluginEditor::popProgramChange(int index) {
  // The index is -1 when no entry is current.
  if (ThisPlugin != nullptr && index >= 0) ThisPlugin->SetProgram(index);
}

void TfVSTPluginEditor::cbEnabledClick() {
  if (ThisPlugin == nullptr) return;
  // Stored before the signal, so a slot that reads Enabled finds the new state.
  ThisPlugin->Enabled.store(cbEnabled->isChecked(), std::memory_order_relaxed);
  emit enabledChanged(ThisPlugin, cbEnabled->isChecked());
}

void TfVSTPluginEditor::btnCloseClick() { close(); }

void TfVSTPluginEditor::closeEvent(QCloseEvent* event) {
  // However the window closes (its button, Esc, the window manager), the plug-in's editor closes.
  idleTimer_->stop();
  // The timer is stopped first so that no EditIdle from it follows EditClose. ThisPlugin stays
  // set, so a later showEvent can open the editor again.
  if (ThisPlugin != nullptr) ThisPlugin->EditClose();
  event->accept();
}

void TfVSTPluginEditor::keyPressEvent(QKeyEvent* event) {
  // A plain QWidget window, unlike a QDialog, does not close on Esc by itself.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace sv
