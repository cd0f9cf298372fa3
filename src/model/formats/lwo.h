// LightWave objects of the LWOB form: points, polygons, and a group with the colour of each surface.
#pragma once

#include "model/formats/import.h"

namespace kq {

// Refuses a file that lacks the points, the polygons or the surface names, as those of the LWO2 form do.
bool ReadLwo(Bytes file, Model3& model);

}  // namespace kq
