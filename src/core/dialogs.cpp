/*
 * Shows the platform's dialogs with the player's window as owner, and remembers in
 * `KQ.dialogFolder` where the user last chose a file.
 */
#include "core/dialogs.h"

#include "core/files.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "platform/system/file_system.h"
#include "platform/system/process.h"
#include "platform/window/dialogs.h"
#include "platform/window/messages.h"

namespace kq {

void ShowMessageBox(const std::string& text) {
  // The lambda holds its own copy of the text, since the caller may be gone when the task runs.
  if (!platform::IsMainThread()) return platform::PostTask([text] { ShowMessageBox(text); });
  platform::CurrentDialogs().MessageBox({KQ.window.get(), text, kApplicationTitle});
  ResetFrameClock();
}

std::string OpenFileDialog(const std::string& extension, const std::string& title,
                           const std::string& initialName) {
  // The first dialog starts in the data folder.
  if (KQ.dialogFolder.empty()) KQ.dialogFolder = KQ.DataFolder;
  const std::optional<std::string> path =
      platform::CurrentDialogs().ChooseFile({.owner = KQ.window.get(),
                                             .title = title,
                                             .filter = extension + " Files (*." + extension + ")",
                                             .defaultExtension = extension,
                                             .folder = platform::ResolvePath(KQ.dialogFolder).value_or(""),
                                             .fileName = initialName});
  if (!path) return {};
  // The slash stays with the folder: "/a/b/c.KQV" splits at 5 into "/a/b/" and "c.KQV".
  const size_t nameStart = path->rfind('/') + 1;
  ChangeDirectory(path->substr(0, nameStart));
  // Read back after the change, so the next dialog opens in the folder that is really current.
  KQ.dialogFolder = platform::CurrentDirectory();
  return path->substr(nameStart);
}

void OpenUrl(const std::string& target) { platform::CurrentDialogs().OpenWebPage(target); }

}  // namespace kq
