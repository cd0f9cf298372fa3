// The pictures that the window system shows for the player: its icon and the arrow of the device's cursor.
#pragma once

#include <QIcon>

namespace platform {

QIcon PlayerIcon();

}  // namespace platform
