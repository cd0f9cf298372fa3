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

// Whether the name is that of an ASX list.
bool NamesPlaylist(std::string_view name);

// The file itself, or the files of an ASX list. Empty when none can be played. The files of `refused` are
// not tried, and those found to play nothing are added to it; they stay in the list, to be passed over while
// they stay as they were.
Playlist OpenPlaylist(std::string_view name, RefusedFiles& refused);

// Nothing, and quickly, for a file of another kind.
std::optional<MidiSequence> LoadMidiFile(std::string_view name);

}  // namespace kq
