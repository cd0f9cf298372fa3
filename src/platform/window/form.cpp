/*
 * Builds a dialog from a description and gives access to its controls by id. `Form` owns the
 * callback and the `Sheet`, a `QDialog` that creates the widgets and records them in a map; the
 * functions of `Form` look them up there. A user's choice reaches the callback through Qt's
 * signals, a choice made by a call through `Select` and `Check`. The OK and Cancel buttons end the
 * dialog and do not reach the callback.
 */
#include "platform/window/form.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <map>

#include "platform/window/window.h"

namespace platform {
namespace {

// In characters. Lists are filled again and again, and the dialog must not change its size meanwhile.
constexpr int kListWidth = 38;

}  // namespace

class Form::Sheet : public QDialog {
 public:
  Sheet(const FormDesc& desc, const std::function<void(int)>& onChange)
      : QDialog(desc.owner ? desc.owner->Widget() : nullptr), onChange_(onChange) {
    setWindowTitle(QString::fromStdString(desc.caption));
    setFont(MatchFont(desc.font));
    auto* column = new QVBoxLayout(this);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (const ControlGroup& group : desc.groups) column->addWidget(MakeGroup(group));
    // Has to follow the groups, whose labels become children of the dialog as they are added.
    AlignLabels();

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch();
    buttons->addWidget(MakeButton(kOkButton, desc.okLabel, &QDialog::accept));
    buttons->addWidget(MakeButton(kCancelButton, desc.cancelLabel, &QDialog::reject));
    Control<QPushButton>(kOkButton).setDefault(true);
  }

  template <class Widget>
  Widget& Control(int id) const {
    // An unknown id throws from `at`, and a control of another kind from the cast. `QWidget` fits
    // every control.
    return dynamic_cast<Widget&>(*controls_.at(id));
  }

 private:
  // The box becomes the parent of its radio buttons, and Qt makes those of one parent exclude each
  // other.
  QGroupBox* MakeGroup(const ControlGroup& group) {
    auto* box = new QGroupBox(QString::fromStdString(group.title));
    auto* rows = new QFormLayout(box);
    for (const ControlDesc& control : group.controls) {
      const QString label = QString::fromStdString(control.label);
      const auto notify = [this, id = control.id] { onChange_(id); };
      if (control.kind == ControlKind::RadioButton) {
        auto* button = new QRadioButton(label);
        // `clicked`, like `activated` below, is emitted for the user's actions and not for
        // `setChecked` or `setCurrentIndex`. So a change made by a call is not reported twice.
        connect(button, &QRadioButton::clicked, this, notify);
        rows->addRow(controls_[control.id] = button);
      } else {
        auto* list = new QComboBox;
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(kListWidth);
        connect(list, &QComboBox::activated, this, notify);
        rows->addRow(label, controls_[control.id] = list);
      }
    }
    return box;
  }

  QPushButton* MakeButton(int id, const std::string& label, void (QDialog::*end)()) {
    auto* button = new QPushButton(QString::fromStdString(label));
    connect(button, &QPushButton::clicked, this, end);
    controls_[id] = button;
    return button;
  }

  // So that the lists of all groups stand in one column.
  void AlignLabels() const {
    // Each group has a layout of its own, which aligns its own rows and no others. Giving all
    // labels the width of the widest lines the groups up.
    const QList<QLabel*> labels = findChildren<QLabel*>();
    int width = 0;
    for (const QLabel* label : labels) width = std::max(width, label->sizeHint().width());
    for (QLabel* label : labels) label->setMinimumWidth(width);
  }

  // Refers to the field of `Form`, which is declared before `sheet_` and so is built earlier and
  // destroyed later.
  const std::function<void(int)>& onChange_;
  std::map<int, QWidget*> controls_;
};

Form::Form(const FormDesc& desc, std::function<void(int id)> onChange)
    : onChange_(std::move(onChange)), sheet_(std::make_unique<Sheet>(desc, onChange_)) {}

Form::~Form() = default;

// The first item with a value wins: values 5, 7, 5 leave two items, and a preferred 7 selects
// index 1. A preferred 9 is not found, and the -1 becomes index 0. Without items the list stays
// empty and `onChange_` is not called.
void Form::Fill(int list, const std::vector<ListItem>& items, int64_t preferred) {
  auto& box = sheet_->Control<QComboBox>(list);
  box.clear();
  for (const ListItem& item : items) {
    // `QVariant` takes a `qint64`, which need not be the same type as `int64_t`.
    const qint64 value = item.value;
    if (box.findData(value) < 0) box.addItem(QString::fromStdString(item.text), value);
  }
  if (!items.empty()) Select(list, std::max(box.findData(qint64{preferred}), 0));
}

// Reports the selection even if that item was selected before, so what depends on the list is
// brought up to date either way.
void Form::Select(int list, int index) {
  sheet_->Control<QComboBox>(list).setCurrentIndex(index);
  onChange_(list);
}

std::vector<std::string> Form::Texts(int list) const {
  const auto& box = sheet_->Control<QComboBox>(list);
  std::vector<std::string> texts(box.count());
  for (int index = 0; index < box.count(); ++index) texts[index] = box.itemText(index).toStdString();
  return texts;
}

std::optional<int64_t> Form::SelectedValue(int list) const {
  const QVariant value = sheet_->Control<QComboBox>(list).currentData();
  // With nothing selected the data is an invalid `QVariant`, which `toLongLong` alone would turn
  // into 0.
  return value.isValid() ? std::optional<int64_t>(value.toLongLong()) : std::nullopt;
}

// Qt unchecks the other buttons of the group. The callback hears of the checked one, not of those.
void Form::Check(int radioButton) {
  sheet_->Control<QRadioButton>(radioButton).setChecked(true);
  onChange_(radioButton);
}

bool Form::IsChecked(int radioButton) const { return sheet_->Control<QRadioButton>(radioButton).isChecked(); }

void Form::Enable(int id, bool enabled) { sheet_->Control<QWidget>(id).setEnabled(enabled); }

bool Form::IsEnabled(int id) const { return sheet_->Control<QWidget>(id).isEnabled(); }

QDialog& Form::Dialog() { return *sheet_; }

}  // namespace platform
