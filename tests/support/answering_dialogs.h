// Dialogs for a run that nobody watches: every message box is answered at once, and nothing else is chosen.
#pragma once

#include "platform/window/dialogs.h"

namespace kq::test {

class AnsweringDialogs : public platform::Dialogs {
 public:
  platform::Answer MessageBox(const platform::MessageBoxDesc&) override { return platform::Answer::Ok; }
  std::optional<std::string> ChooseFile(const platform::OpenFileDesc&) override { return std::nullopt; }
  bool RunForm(platform::Form&) override { return false; }
  void OpenWebPage(const std::string&) override {}
};

}  // namespace kq::test
