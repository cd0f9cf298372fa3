/*
 * Builds the menu and carries out its commands, which arrive through `WindowProc`. Files are asked
 * for by dialog, and an empty name means that nothing happens. A movie chosen inside a nested loop
 * is parked in `KQ.chosenMovie`, and a posted command starts it later. `MenuCommandDuringLoads`
 * tells the message pump which commands may run while something loads.
 */
#include "app/menu.h"

#include "app/framework.h"
#include "app/start_modes.h"
#include "core/dialogs.h"
#include "core/files.h"
#include "core/frame_clock.h"
#include "core/library_state.h"
#include "media/media_window.h"
#include "media/music.h"
#include "platform/system/file_system.h"
#include "platform/window/dialogs.h"
#include "platform/window/virtual_keys.h"

namespace kq {
namespace {

using platform::MessageId;

void QuitAfterAsking() {
  const platform::Answer answer = platform::CurrentDialogs().MessageBox(
      {KQ.window.get(), "終了しても、よろしいですか？", kApplicationTitle, platform::MessageBoxStyle::YesNo});
  if (answer == platform::Answer::Yes) RequestClose();
}

// While something loads, the chosen movie waits for those loads to be given up, and then replaces it.
void OpenMovie() {
  const std::string name = OpenFileDialog("KQV", "読み込むムービーファイル( KQV )を選択して下さい");
  if (name.empty()) return;
  if (!platform::InNestedLoop()) return StartMovie(name);
  KQ.chosenMovie = ChosenFile{platform::CurrentDirectory(), name};
  platform::PostMessage({MessageId::Command, kCommandStartChosenMovie});
}

// The folder of the file went with the dialog, and the loads have changed the current one since.
void StartChosenMovie() {
  if (!KQ.chosenMovie) return;
  // Emptied before the movie starts. If two movies were chosen during one load, the first posted
  // command starts the later choice and the second finds nothing and returns.
  const ChosenFile chosen = *std::exchange(KQ.chosenMovie, std::nullopt);
  ChangeDirectory(chosen.folder);
  StartMovie(chosen.name);
}

std::string ChooseMidiFile() { return OpenFileDialog("MID", "読み込む MIDI ファイルを選択して下さい"); }

void PlayMidiInMediaWindow() {
  const std::string name = ChooseMidiFile();
  if (name.empty()) return;
  // The music stops only after a file was chosen, so cancelling the dialog leaves it playing.
  MusicStop();
  ForgetRefusedMedia();
  MediaPlay(name, true);
}

void PlayMidiAsMusic() {
  const std::string name = ChooseMidiFile();
  if (name.empty()) return;
  // The reverse of the case above: the media window gives way to the music player, so the two do
  // not sound together.
  MediaClose();
  MusicPlay(name, true);
}

}  // namespace

std::vector<platform::MenuPopup> MainMenu() {
  return {{"ファイル",
           {{kCommandOpenMovie, "KQＶ ( リアルタイムムービー )"},
            {kCommandMidiInMediaWindow, "MID ( MCI )"},
            {kCommandMidiAsMusic, "MID ( DirectMusic )"},
            {},
            {kCommandQuit, "終了"}}},
          {"その他", {{kCommandDownloadPage, "最新版のダウンロードはこちらへ"}}}};
}

void HandleMenuCommand(const platform::Message& message) {
  if (message == platform::Message{MessageId::KeyUp, platform::kKeyEscape}) RequestClose();
  if (message.id != MessageId::Command) return;
  switch (message.param) {
    case kCommandOpenMovie: OpenMovie(); break;
    case kCommandMidiInMediaWindow: PlayMidiInMediaWindow(); break;
    case kCommandMidiAsMusic: PlayMidiAsMusic(); break;
    case kCommandQuit: QuitAfterAsking(); break;
    case kCommandStartChosenMovie: StartChosenMovie(); break;
    case kCommandDownloadPage: return OpenUrl(KQ_DOWNLOAD_PAGE);
    default: return;
  }
  // Dialogs and loads can take long, and without this the time spent in them would count as time
  // to catch up on. The download page and unknown commands return before it.
  ResetFrameClock();
}

DuringLoads MenuCommandDuringLoads(int command) {
  switch (command) {
    case kCommandQuit:
    case kCommandOpenMovie: return DuringLoads::RunAtOnce;
    case kCommandStartChosenMovie: return DuringLoads::CutShort;
    default: return DuringLoads::RunAfter;
  }
}

}  // namespace kq
