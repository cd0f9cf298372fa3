/*
 * Runs the player from start-up to exit code: the library first, then the default drawing state,
 * the start file and the message loop.
 */
#include "app/player.h"

#include "app/lib_init.h"
#include "app/message_loop.h"
#include "app/start_modes.h"
#include "core/dialogs.h"
#include "core/files.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "platform/window/window.h"
#include "program/program_state.h"

namespace kq {
namespace {

void InitPlayerDefaults() {
  SetBackgroundColor(128, 128, 128);
  SetFadeSpeed(kDefaultFadeSpeed);
  ClearProgram();
}

std::string TitleOf(const std::string& executablePath) {
  // Without a slash `rfind` gives npos, and adding 1 wraps to 0, so the whole name is kept.
  // "/opt/Demo.exe" becomes " Demo".
  const std::string name = executablePath.substr(executablePath.rfind('/') + 1);
  return " " + (FileExtension(name).empty() ? name : StripExtension(name));
}

}  // namespace

bool StartPlayer(const Instance& instance) {
  if (!LibInit(instance)) {
    ShowMessageBox("初期化に失敗しました。");
    return false;
  }
  InitPlayerDefaults();
  if (PlayStartFile() && KQ.window) KQ.window->SetTitle(TitleOf(instance.executablePath));
  ResetFrameClock();
  return true;
}

int WinMain(const Instance& instance) {
  if (!StartPlayer(instance)) return -1;
  MessageLoop();
  // `ShowMessageBox` posts a task when another thread calls it; one still queued after the loop
  // gets its turn here.
  platform::RunPostedTasks();
  return 0;
}

}  // namespace kq
