/*
 * Loads one effect: reads the file, has ParseEffect take it apart, has CompileShaders compile what
 * comes out, and builds an Effect for the device. ParseEffect calls back with the name of an
 * include, which ReadInside looks up from the folder of the effect. An EffectError from any of
 * these steps ends up as text in the result, cut to length and led by the file name unless it
 * already holds that.
 */
#include "platform/graphics/effect/effect_loader.h"

#include <algorithm>
#include <filesystem>

#include "platform/graphics/effect/shader_compiler.h"
#include "platform/system/file_system.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// It may quote the file, and must fit into a message box.
constexpr size_t kLongestErrorText = 1000;

// Goes by where the file really is, so that neither ".." nor a link leads out of `folder`.
std::optional<std::vector<uint8_t>> ReadInside(const fs::path& folder, const std::string& name) {
  const std::optional<std::string> found = ResolveFile(folder.string() + "/" + name);
  if (!found) return std::nullopt;
  std::error_code rootError, fileError;
  const fs::path root = fs::canonical(folder, rootError), file = fs::canonical(*found, fileError);
  // Compares whole components of the paths, not their letters: with /data/fx as root,
  // /data/fxold/a.fxh differs at the second name and is refused, though its text begins the same.
  if (rootError || fileError ||
      std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first != root.end()) {
    return std::nullopt;
  }
  return ReadFile(file.string());
}

}  // namespace

LoadedEffect CreateEffectFromFile(Device& device, std::string_view name) {
  const std::optional<std::string> found = ResolveFile(name);
  const std::optional<std::vector<uint8_t>> bytes = ReadFile(name);
  if (!found || !bytes) return {};
  const fs::path path = *found;
  const std::string file = path.filename();
  try {
    const fx::EffectSource source = fx::ParseEffect(
        *bytes, file, [&](const std::string& included) { return ReadInside(path.parent_path(), included); });
    return {std::make_unique<Effect>(source, fx::CompileShaders(source), device)};
  } catch (const fx::EffectError& error) {
    const std::string text = std::string(error.what()).substr(0, kLongestErrorText);
    return {.error = text.find(file) == text.npos ? file + ": " + text : text};
  }
}

}  // namespace platform
