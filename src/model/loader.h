// The thread on which models load, one at a time. Everything here is called on the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace kq {

struct LoadRequest {
  int id = 0;
  std::string folder;
  std::string fileName;
  std::string path;
};

enum class LoaderState { Idle = 0, Running = 1, StopRequested = 2, Stopped = 3 };

// Its thread runs for as long as it lives.
class LibDataLoader {
 public:
  LibDataLoader() { StartLoaderThread(); }
  ~LibDataLoader() { StopLoaderThread(); }

  void StartLoaderThread();
  // Waits for the load in hand. The other requests are not served.
  void StopLoaderThread();
  LoaderState State() const;

  // False when there is no such file. Until the model is loaded, the caller leaves it alone.
  bool EnqueueLoadRequest(int id, const std::string& folder, const std::string& fileName);
  // Whether a load of the model is in progress or still to come.
  bool IsPending(int id) const;
  // Drops the requests that wait, and returns once no load is in progress.
  void CancelLoadRequests();

  // Does nothing while a request is queued.
  void FreeReleasedModel3s();

 private:
  void RunLoaderLoop();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<LoadRequest> queue_;  // the front stays until it has been served
  LoaderState state_ = LoaderState::Idle;
  std::thread thread_;
};

// The id of a new model that will be loaded; `kNoModel` when the file is missing or the table full.
int Model3_LoadAsync(const std::string& folder, const std::string& fileName);
// Returns when the load has ended, well or not. Window messages are handled meanwhile; a close or a menu
// command waits until afterwards.
void WaitModel3Loaded(int id);
// Both, for a name relative to the current directory.
int Model3_LoadSync(const std::string& fileName);

// Called once a frame: frees the models whose release was asked for.
void ReleasePendingModel3();

}  // namespace kq
