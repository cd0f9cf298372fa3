// What every executable of the project asks of AddressSanitizer, whoever starts it. Without the sanitizer
// nothing calls this.

// The leak checker of these toolchains guesses the bounds of the thread-local storage that the C library
// allocates for a library loaded at run time (the OpenGL driver's compiler has some). When such a block
// starts 16 bytes past a page boundary, it takes the 16 bytes in front for the header that old C libraries
// wrote there; today the block comes from malloc, so they are the allocator's own, and the checker scans from
// the address it finds in them and crashes at exit. Without that bookkeeping the block is still a heap block,
// which its thread points to, so the pointers in it count all the same.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
  return "intercept_tls_get_addr=0";
}
