#include "media/media_window.h"

#include "core/library_state.h"

namespace kq {

bool VideoPlaying() { return KQ.media->VideoPlaying; }

}  // namespace kq
