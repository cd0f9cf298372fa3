/*
 * Formats log lines, numbers them and passes them to the current `LogListBox`, or drops them when
 * there is none.
 */
#include "core/log.h"

#include <atomic>

#include "core/byte_reader.h"
#include "core/strings.h"

namespace kq {
namespace {

// `constinit` has both ready before any constructor of a global object runs, so such a constructor
// may log.
constinit std::atomic<LogListBox*> listBox = nullptr;
constinit std::atomic<int> lineCounter = 0;

}  // namespace

void SetLogListBox(LogListBox* box) {
  lineCounter = 0;
  listBox = box;
}

void LogPrintf(const char* format, ...) {
  // Read once, so that the box tested is the box used even if another thread changes it meanwhile.
  LogListBox* box = listBox;
  if (!box) return;
  va_list arguments;
  va_start(arguments, format);
  const std::string line = StringVPrintf(format, arguments);
  va_end(arguments);
  box->AddLine(lineCounter++, std::string(CutToShiftJisLength(line, kMaxNameBytes)));
}

void LogCouldNotOpen(const std::string& name) {
  LogPrintf("%s を開くことができませんでした。", name.c_str());
}

void DebugTrace(const char*, ...) {}

}  // namespace kq
