/*
 * Starts what the player plays: `PlayStartFile` goes through a table of file names, and the start
 * function beside the first existing one loads it and sets the player mode.
 */
#include "app/start_modes.h"

#include "anim/movie_loader.h"
#include "anim/obj2_table.h"
#include "core/files.h"
#include "media/media_window.h"
#include "program/program_state.h"

namespace kq {
namespace {

constexpr Vector2 kCutOutPosition = {320, 240};

void StartCutOutObject(const std::string& name) {
  SetObj2Position(GetObj2(Obj2_Load(KQ.DataFolder, name)), kCutOutPosition);
  KQ.PlayerMode = PlayerMode::CutOutObject;
}

void StartProgram(const std::string& name) {
  // The state and routine 0 are allocated before the program is cleared and loaded into them.
  AllocProgramState();
  AllocRoutine(0);
  KQ.PlayerMode = PlayerMode::Program;
  ClearProgram();
  LoadProgramFile(name);
  ResetProgramRun();
}

struct StartFile {
  const char* name;
  void (*start)(const std::string& name);
};

// The order is the priority: if Start.KQA and Program.KQS both exist, only Start.KQA is started.
constexpr StartFile kStartFiles[] = {
    {"Movie.KQV", StartMovie}, {"Start.KQA", StartCutOutObject}, {"Program.KQS", StartProgram}};

}  // namespace

void StartMovie(const std::string& name) {
  ForgetRefusedMedia();
  MovieLoad(name);
  // Set after loading, because these fields belong to the movie in `KQ.Movie`.
  KQ.Movie->loop = true;
  KQ.Movie->MovieState = MovieState::Playing;
  KQ.PlaybackMode = PlaybackMode::LoopingMovie;
  KQ.PlayerMode = PlayerMode::Movie;
}

bool PlayStartFile() {
  for (const StartFile& file : kStartFiles) {
    if (!FileExists(file.name)) continue;
    file.start(file.name);
    return true;
  }
  return false;
}

}  // namespace kq
