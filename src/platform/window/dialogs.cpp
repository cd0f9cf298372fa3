/*
 * Shows dialogs as Qt widgets, but runs them in the player's own modal loop instead of Qt's.
 * Message boxes, the file dialog and forms all go through `RunModal`, which turns the way the
 * dialog ended into a result code that each caller translates. `CurrentDialogs` hands out this
 * implementation unless `SetDialogs` has put another in its place.
 */
#include "platform/window/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>

#include "platform/window/form.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {
namespace {

// Null, for a description without an owner, gives the dialog no parent.
QWidget* WidgetOf(const Window* window) { return window ? window->Widget() : nullptr; }

// What `exec` does, but in the loop of `RunModalLoop`, so that the window keeps having its messages.
int RunModal(QDialog& dialog) {
  // Stands unless the dialog reports another code, so one that merely disappears counts as
  // cancelled.
  int result = QDialog::Rejected;
  QObject::connect(&dialog, &QDialog::finished, [&result](int code) { result = code; });
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  // Accepting or rejecting hides the dialog and emits `finished` in the same call, so `result` is
  // set by the time the loop looks at the visibility again.
  RunModalLoop([&dialog] { return !dialog.isVisible(); });
  return result;
}

QMessageBox::Icon IconOf(MessageBoxStyle style) {
  if (style == MessageBoxStyle::Error) return QMessageBox::Critical;
  return style == MessageBoxStyle::Warning ? QMessageBox::Warning : QMessageBox::NoIcon;
}

class DesktopDialogs : public Dialogs {
 public:
  // Errors go to stderr even when a box follows. Without a desktop every text goes there and the
  // answer comes at once: No to a question, so that nothing is agreed to unasked, and Ok
  // otherwise.
  Answer MessageBox(const MessageBoxDesc& desc) override {
    const bool asks = desc.style == MessageBoxStyle::YesNo;
    if (desc.style == MessageBoxStyle::Error || !WindowSystem::IsConnected()) {
      std::fprintf(stderr, "%s\n", desc.text.c_str());
    }
    if (!WindowSystem::IsConnected()) return asks ? Answer::No : Answer::Ok;

    QMessageBox box(IconOf(desc.style), QString::fromStdString(desc.caption), {},
                    asks ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, WidgetOf(desc.owner));
    // The text may quote a content file, which must not be able to smuggle in markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(desc.text));
    box.setDefaultButton(asks ? QMessageBox::Yes : QMessageBox::Ok);
    RunModal(box);
    if (!asks) return Answer::Ok;
    // Whatever is not the Yes button counts as No, a dismissed box included.
    return box.standardButton(box.clickedButton()) == QMessageBox::Yes ? Answer::Yes : Answer::No;
  }

  std::optional<std::string> ChooseFile(const OpenFileDesc& desc) override {
    QFileDialog dialog(WidgetOf(desc.owner), QString::fromStdString(desc.title));
    // Qt's own dialog speaks Japanese on every desktop and matches the extension in either case.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QString::fromStdString(desc.folder));
    dialog.setNameFilter(QString::fromStdString(desc.filter));
    dialog.setDefaultSuffix(QString::fromStdString(desc.defaultExtension));
    // Comes after `setDirectory`, since a relative name is looked up in the current folder of the
    // dialog.
    dialog.selectFile(QString::fromStdString(desc.fileName));
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.selectedFiles().value(0).toStdString();
  }

  // The form stays with the caller, who can still read its controls afterwards.
  bool RunForm(Form& form) override { return RunModal(form.Dialog()) == QDialog::Accepted; }

  void OpenWebPage(const std::string& address) override {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
  }
};

// Not owned. While it is null the desktop's dialogs are in use.
Dialogs* replacement = nullptr;

}  // namespace

Dialogs& CurrentDialogs() {
  static DesktopDialogs desktop;
  return replacement ? *replacement : desktop;
}

void SetDialogs(Dialogs* dialogs) { replacement = dialogs; }

}  // namespace platform
