// Message boxes, the open-file dialog, forms and the web browser. They are modal and belong to the main
// thread, and the window procedure has its messages while they are up (`RunModalLoop`). A test puts
// `Dialogs` of its own in the place of the desktop's.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Form;
class Window;

enum class MessageBoxStyle { Ok, YesNo, Warning, Error };
enum class Answer { Ok, Yes, No };

struct MessageBoxDesc {
  const Window* owner = nullptr;
  std::string text;
  std::string caption;
  MessageBoxStyle style = MessageBoxStyle::Ok;
};

struct OpenFileDesc {
  const Window* owner = nullptr;
  std::string title;
  std::string filter;  // a label with its pattern in parentheses
  std::string defaultExtension;
  std::string folder;
  std::string fileName;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual Answer MessageBox(const MessageBoxDesc& desc) = 0;
  // The absolute path of the chosen file; nothing when the user cancels.
  virtual std::optional<std::string> ChooseFile(const OpenFileDesc& desc) = 0;
  // True when the user ends it with OK.
  virtual bool RunForm(Form& form) = 0;
  virtual void OpenWebPage(const std::string& address) = 0;
};

Dialogs& CurrentDialogs();
// Null brings back the desktop's. The caller keeps `dialogs` alive meanwhile.
void SetDialogs(Dialogs* dialogs);

}  // namespace platform
