// The log and the trace. The player has no log window, so in it both are discarded. Any thread, and also
// before `main`.
#pragma once

#include <string>

namespace kq {

// Where log lines go. It is called from several threads.
class LogListBox {
 public:
  virtual ~LogListBox() = default;
  virtual void AddLine(int number, const std::string& line) = 0;
};

// Null discards the lines again. The caller keeps `box` alive meanwhile.
void SetLogListBox(LogListBox* box);

// A line is cut at 255 bytes of Shift-JIS.
[[gnu::format(printf, 1, 2)]] void LogPrintf(const char* format, ...);

// The line that every load writes for a file that it cannot open.
void LogCouldNotOpen(const std::string& name);

// A place for a debugger's breakpoint.
[[gnu::format(printf, 1, 2)]] void DebugTrace(const char* format, ...);

}  // namespace kq
