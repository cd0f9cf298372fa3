// Usage: write_seeds SEED_FOLDER SYSTEM_DATA_FOLDER
// Writes the seeds of each fuzz target into a folder of the target's name, and the system's own effect and
// mesh files beside them.
#include <cctype>
#include <filesystem>
#include <string>

#include "fuzz/seeds.h"
#include "support/writers/temp_folder.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) return 2;
  const fs::path root = fs::absolute(argv[1]);
  int count = 0;
  for (const kq::fuzz::Seed& seed : kq::fuzz::WriteSeeds()) {
    kq::test::SaveFile(root / seed.target / std::to_string(count++), seed.bytes);
  }
  for (const auto& entry : fs::recursive_directory_iterator(argv[2])) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(c));
    const bool isPicture =
        extension == ".bmp" || extension == ".jpg" || extension == ".png" || extension == ".tga";
    const fs::path target = extension == ".fx"  ? "effect"
                            : extension == ".x" ? "x"
                            : isPicture         ? "picture"
                                                : "";
    if (target.empty()) continue;
    fs::create_directories(root / target);
    fs::copy_file(entry.path(), root / target / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  }
}
