/*
 * Turns a media name into the absolute paths of the files to play, and reads MIDI files.
 * `OpenPlaylist` resolves the name, expands a list into at most one file per entry, then probes
 * the files in order until one plays. Failures go into the caller's record, which is asked before
 * each probe.
 */
#include "media/playlist.h"

#include <algorithm>
#include <filesystem>

#include "core/files.h"
#include "media/asx_file.h"
#include "platform/system/file_system.h"
#include "platform/video/media_decoders.h"

namespace kq {
namespace {

std::optional<std::string> AbsoluteFile(std::string_view name) {
  const std::optional<std::string> path = platform::ResolveFile(name);
  if (!path) return std::nullopt;
  // Joining an absolute path to a folder gives that path alone, so either kind of result is
  // handled here.
  return std::filesystem::path(platform::CurrentDirectory()) / *path;
}

// References are alternatives: the first that resolves to a file wins, whether or not it can be
// played.
std::optional<std::string> FindEntryFile(const AsxEntry& entry, const std::string& listFolder) {
  for (const std::string& reference : entry.references) {
    const bool absolute = reference.starts_with('/') || reference.starts_with('\\');
    if (auto path = AbsoluteFile(absolute ? reference : JoinPath(listFolder, reference))) return path;
  }
  return std::nullopt;
}

Playlist ListedFiles(const std::string& listPath) {
  const auto file = platform::ReadFile(listPath);
  if (!file) return {};
  const std::string folder = std::filesystem::path(listPath).parent_path();
  Playlist files;
  for (const AsxEntry& entry : ReadAsx(*file)) {
    if (std::optional<std::string> path = FindEntryFile(entry, folder)) files.push_back(std::move(*path));
  }
  return files;
}

bool CanPlay(const std::string& path) { return LoadMidiFile(path) || platform::CanDecode(path); }

}  // namespace

bool NamesPlaylist(std::string_view name) { return HasExtension(name, "ASX"); }

Playlist OpenPlaylist(std::string_view name, RefusedFiles& refused) {
  const std::optional<std::string> path = AbsoluteFile(name);
  if (!path) return {};
  Playlist files = NamesPlaylist(name) ? ListedFiles(*path) : Playlist{*path};
  // A list plays when one of its entries does. Those that do not are kept, so that one that is mended plays
  // at the next loop; one refused file may stand in many entries.
  const bool plays = std::ranges::any_of(files, [&](const std::string& file) {
    // The search ends at the first file that plays, so those after it are neither probed nor
    // recorded.
    if (refused.Hold(file)) return false;
    if (CanPlay(file)) return true;
    refused.Add(file);
    return false;
  });
  return plays ? files : Playlist{};
}

std::optional<MidiSequence> LoadMidiFile(std::string_view name) {
  // Reading only the signature first spares loading a whole movie just to find that it is not
  // MIDI.
  if (!LooksLikeMidi(platform::ReadFileStart(name, kMidiSignatureBytes))) return std::nullopt;
  const auto file = platform::ReadFile(name);
  return file ? ReadMidiFile(*file) : std::nullopt;
}

}  // namespace kq
