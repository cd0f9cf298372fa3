// Finds out what a media name stands for. A name is a local file and never a URL, inside a list too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/midi_file.h"
#include "media/refused_files.h"

namespace kq {

// Absolute names on disk, so they hold when the current directory changes.
using Playlist = std::vector<std::string>;

// The file itself, or the files of an ASX list. Empty when none can be played; otherwise the first can. The
// files of `refused` are passed over, and those found to play nothing are added to it.
Playlist OpenPlaylist(std::string_view name, RefusedFiles& refused);

// Nothing, and quickly, for a file of another kind.
std::optional<MidiSequence> LoadMidiFile(std::string_view name);

}  // namespace kq
