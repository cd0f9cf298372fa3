/*
 * Loads models on one background thread, fed by a queue from the main thread. The loop copies the
 * front request, loads it with the mutex released, and removes it only afterwards, so that a
 * model's presence in the queue tells whether its load is still pending. `mutex_` guards the queue
 * and the state; `changed_` wakes the loop for work or a stop, and `CancelLoadRequests` when a
 * load ends.
 */
#include "model/loader.h"

#include <algorithm>
#include <system_error>

#include "core/files.h"
#include "core/log.h"
#include "core/message_pump.h"
#include "core/scene.h"
#include "model/model_load.h"
#include "model/model_table.h"
#include "platform/system/allocator.h"
#include "platform/system/file_system.h"
#include "platform/system/memory_budget.h"

namespace kq {
namespace {

void ServeLoadRequest(const LoadRequest& request) {
  Model3* model = GetModel3(request.id);
  if (!model) return;
  model->folder = request.folder;
  model->fileName = request.fileName;
  model->path = request.path;
  Model3_Load(request.id, request.path);
  // What the load read and did not keep, and all of a refused model.
  platform::ReturnFreedMemory(platform::FreedAt::Load);
}

}  // namespace

void LibDataLoader::StartLoaderThread() {
  if (thread_.joinable()) return LogPrintf("*** エラー *** 既にHANDLE作成済み");
  // Held while the thread is created: the new thread blocks on it until the state is `Running`.
  // Without it, the loop could see the old state and return at once.
  const std::lock_guard lock(mutex_);
  try {
    thread_ = std::thread(&LibDataLoader::RunLoaderLoop, this);
    state_ = LoaderState::Running;
  } catch (const std::system_error&) {
    LogPrintf("*** エラー *** スレッド作成");
    state_ = LoaderState::Idle;
  }
}

void LibDataLoader::StopLoaderThread() {
  std::unique_lock lock(mutex_);
  if (state_ == LoaderState::Stopped) return;
  LogPrintf("LibDataLoader 終了待ち");
  state_ = LoaderState::StopRequested;
  // The loop needs the mutex to finish its load and see the stop, so joining with it held would
  // never end.
  lock.unlock();
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  lock.lock();
  queue_.clear();
  LogPrintf("LibDataLoader 終了");
  state_ = LoaderState::Stopped;
}

LoaderState LibDataLoader::State() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

bool LibDataLoader::EnqueueLoadRequest(int id, const std::string& folder, const std::string& fileName) {
  const std::string path = JoinPath(folder, fileName);
  if (fileName.empty() || !FileExists(path)) return false;
  const std::lock_guard lock(mutex_);
  queue_.push_back({id, folder, fileName, path});
  changed_.notify_all();
  return true;
}

bool LibDataLoader::IsPending(int id) const {
  const std::lock_guard lock(mutex_);
  // The count includes the request in hand, which is still at the front.
  return state_ == LoaderState::Running && std::ranges::count(queue_, id, &LoadRequest::id) > 0;
}

void LibDataLoader::CancelLoadRequests() {
  std::unique_lock lock(mutex_);
  // A running loop may be serving the front request, so that one stays and is waited for. With
  // three queued, two are dropped; without a running loop all go, since nobody would ever remove
  // the front.
  const size_t inHand = state_ == LoaderState::Running ? 1 : 0;
  queue_.resize(std::min(queue_.size(), inHand));
  changed_.wait(lock, [&] { return queue_.empty(); });
}

void LibDataLoader::FreeReleasedModel3s() {
  const std::lock_guard lock(mutex_);
  // An empty queue means that no load is in progress, and the lock keeps it so while models are
  // freed.
  if (!queue_.empty()) return;
  bool freed = false;
  // A model's meshes in memory, and the copies in memory of its device buffers, which the device's ledger
  // counts.
  const auto inUse = [] {
    return platform::MemoryInUse() + platform::MemoryInUse(platform::MemoryLedger::Device);
  };
  // The difference to the use afterwards is what was freed. It is clamped, as an unsigned
  // subtraction would wrap if the use had grown: 100 before and 130 after give 0.
  const size_t held = inUse();
  for (int id = 0; id < Model3Count(); ++id) {
    const Model3* model = GetModel3(id);
    if (!model || !model->releaseRequested) continue;
    FreeModel3(id);
    freed = true;
  }
  // A model that the budget refused holds nothing, and a program may ask for one at every slice.
  if (freed) platform::ReturnFreedMemory(platform::FreedAt::Release, held - std::min(held, inUse()));
}

void LibDataLoader::RunLoaderLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return state_ != LoaderState::Running || !queue_.empty(); });
    // A stop takes precedence over requests that are still queued.
    if (state_ != LoaderState::Running) return;
    const LoadRequest request = queue_.front();
    lock.unlock();
    ServeLoadRequest(request);
    lock.lock();
    queue_.pop_front();
    changed_.notify_all();
  }
}

int Model3_LoadAsync(const std::string& folder, const std::string& fileName) {
  const int id = Model3_Create();
  return id != kNoModel && Scene.loader->EnqueueLoadRequest(id, folder, fileName) ? id : kNoModel;
}

void WaitModel3Loaded(int id) {
  if (id != kNoModel) PumpMessagesUntil([id] { return !Scene.loader->IsPending(id); });
}

int Model3_LoadSync(const std::string& fileName) {
  const int id = Model3_LoadAsync(platform::CurrentDirectory(), fileName);
  WaitModel3Loaded(id);
  return id;
}

void ReleasePendingModel3() { Scene.loader->FreeReleasedModel3s(); }

}  // namespace kq
