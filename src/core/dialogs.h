// The library's message box, open-file dialog and way to a web page.
#pragma once

#include <string>

namespace kq {

inline constexpr char kApplicationTitle[] = " VE Zudaza 2010";

// Restarts the frame clock afterwards. Another thread does not wait: the main thread shows its box when it
// next looks for messages.
void ShowMessageBox(const std::string& text);

// Makes the chosen file's folder current and returns the bare name; empty when the user cancels.
std::string OpenFileDialog(const std::string& extension, const std::string& title,
                           const std::string& initialName = {});

void OpenUrl(const std::string& target);

}  // namespace kq
