#pragma once

namespace kq {

// Destroys the global records and builds them again, as an exit and a new start would. For tests.
void RebuildGlobalRecords();

}  // namespace kq
