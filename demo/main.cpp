// Usage: write_demo DATA_FOLDER
#include <filesystem>

#include "demo.h"
#include "platform/window/window_system.h"
#include "support/writers/animation_writer.h"
#include "support/writers/temp_folder.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) return 2;
  // Lives until the end of main, as the title's lettering needs fonts.
  const platform::WindowSystem fonts;
  // Made absolute before the current folder changes; a relative path would then lead elsewhere
  // when the movie is saved.
  const fs::path data = fs::absolute(argv[1]);
  fs::create_directories(data / kq::demo::kFolder);
  fs::current_path(data / kq::demo::kFolder);
  kq::test::SaveFile(data / "Movie.KQV", kq::test::WriteKqv(kq::demo::ComposeMovie()));
}
