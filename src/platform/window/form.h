// A modal dialog of drop-down lists and radio buttons, in titled groups above an OK and a Cancel button. Its
// controls are known by their ids, and every id given to a function must be that of a control of the right
// kind. `Dialogs::RunForm` shows it. Needs the `WindowSystem`; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/font.h"

class QDialog;

namespace platform {

class Window;

inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;

// The radio buttons of a group exclude each other.
enum class ControlKind { List, RadioButton };

struct ControlDesc {
  int id = 0;
  std::string label;
  ControlKind kind = ControlKind::List;
};

struct ControlGroup {
  std::string title;
  std::vector<ControlDesc> controls;
};

struct FormDesc {
  const Window* owner = nullptr;
  std::string caption;
  FontDesc font;
  std::vector<ControlGroup> groups;
  std::string okLabel;
  std::string cancelLabel;
};

struct ListItem {
  std::string text;
  int64_t value = 0;
};

class Form {
 public:
  // `onChange` gets the id of a list in which an item was selected, or of a radio button that was checked,
  // whether by the user or by a call. It may change the form.
  Form(const FormDesc& desc, std::function<void(int id)> onChange);
  ~Form();

  // Replaces the items, leaving out those whose value is there already. Selects the one with the `preferred`
  // value, or else the first.
  void Fill(int list, const std::vector<ListItem>& items, int64_t preferred);
  void Select(int list, int index);
  std::vector<std::string> Texts(int list) const;
  // Nothing for an empty list.
  std::optional<int64_t> SelectedValue(int list) const;

  void Check(int radioButton);
  bool IsChecked(int radioButton) const;

  void Enable(int id, bool enabled);
  bool IsEnabled(int id) const;

  // For the rest of the platform layer:
  QDialog& Dialog();

 private:
  class Sheet;
  std::function<void(int id)> onChange_;
  std::unique_ptr<Sheet> sheet_;
};

}  // namespace platform
