// Stand-ins for the clock, the dialogs and the log. Each is in place for as long as it lives.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/log.h"
#include "platform/system/clock.h"
#include "platform/window/dialogs.h"
#include "platform/window/messages.h"

namespace kq::test {

// Time passes only by sleeping.
class FakeClock : public platform::Clock {
 public:
  FakeClock() { platform::SetClock(this); }
  ~FakeClock() override { platform::SetClock(nullptr); }

  std::chrono::nanoseconds Now() override { return std::chrono::nanoseconds(now_); }
  void Sleep(std::chrono::nanoseconds duration) override { now_ += duration.count(); }

 private:
  std::atomic<int64_t> now_ = 1'000'000'000'000;
};

class FakeDialogs : public platform::Dialogs {
 public:
  FakeDialogs() { platform::SetDialogs(this); }
  ~FakeDialogs() override { platform::SetDialogs(nullptr); }

  platform::Answer MessageBox(const platform::MessageBoxDesc& desc) override {
    boxes.push_back(desc);
    texts.push_back(desc.text);
    return answer;
  }
  std::optional<std::string> ChooseFile(const platform::OpenFileDesc& desc) override {
    fileDialogs.push_back(desc);
    return chosenFile;
  }
  bool RunForm(platform::Form& form) override { return fillInForm && fillInForm(form); }
  void OpenWebPage(const std::string& address) override { webPages.push_back(address); }

  platform::Answer answer = platform::Answer::Ok;
  std::optional<std::string> chosenFile;
  std::function<bool(platform::Form&)> fillInForm;  // true for OK

  std::vector<platform::MessageBoxDesc> boxes;
  std::vector<std::string> texts;
  std::vector<platform::OpenFileDesc> fileDialogs;
  std::vector<std::string> webPages;
};

class CapturedLog : public LogListBox {
 public:
  CapturedLog() { SetLogListBox(this); }
  ~CapturedLog() override { SetLogListBox(nullptr); }

  void AddLine(int, const std::string& line) override {
    const std::lock_guard lock(mutex_);
    lines_.push_back(line);
    if (cue_.empty() || line.find(cue_) == std::string::npos) return;
    for (const platform::Message& message : cued_) platform::PostMessage(message);
    cue_.clear();
  }
  // Posts `messages` when the first line that holds `cue` is logged, as though they came in during the work
  // that logs it. On any thread.
  void PostWhenLogged(std::string cue, std::vector<platform::Message> messages) {
    const std::lock_guard lock(mutex_);
    cue_ = std::move(cue);
    cued_ = std::move(messages);
  }
  std::vector<std::string> Lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::string cue_;
  std::vector<platform::Message> cued_;
};

}  // namespace kq::test
