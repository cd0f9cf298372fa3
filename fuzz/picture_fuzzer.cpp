// The pictures that the platform decodes, through the library's one loader of textures and its limits.
#include "core/textures.h"
#include "fuzz/fresh_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kq::fuzz::FreshLibrary library;
  kq::ImageLoad(library.Save("picture.img", {data, size}));
  return 0;
}
