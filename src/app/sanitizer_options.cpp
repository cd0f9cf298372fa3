// What the sanitizer builds ask of their checkers, whoever starts the executable: the test runner or a person
// at a shell. Only those builds compile this file.

// The leak checker of these toolchains guesses the bounds of the thread-local storage that the C library
// allocates for a library loaded at run time (the OpenGL driver's compiler has some). When such a block
// starts 16 bytes past a page boundary, it takes the 16 bytes in front for the header that old C libraries
// wrote there; today the block comes from malloc, so they are the allocator's own, and the checker scans from
// the address it finds in them and crashes at exit. Without that bookkeeping the block is still a heap block,
// which its thread points to, so the pointers in it count all the same.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
  return "intercept_tls_get_addr=0";
}

// What the drivers and toolkits under the player allocate once and keep until the process ends. They stay
// loaded to the end (`KeepLibrariesLoaded`), so that their frames can be named here.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libfontconfig\n"
         "leak:libdbus\n"
         "leak:swrast_dri\n"
         "leak:libLLVM\n"
         "leak:libGLX\n";
}
