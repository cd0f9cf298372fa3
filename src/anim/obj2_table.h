// The table of cut-out objects in `Scene`. An object's id is its index. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/obj2.h"

namespace kq {

struct Obj2Table {
  std::vector<std::unique_ptr<Obj2>> objects;  // none is null
};

int Obj2Count();
// Null for an id outside the table.
Obj2* GetObj2(int id);

// A default object in the first slot that is not in use, or in a new one.
int Obj2_Create();

// The new object's id, or -1. A failed load leaves its default object in the table. Pictures that are left
// when the user waits for the player (`UserIsWaiting`) are not loaded, and their images name nothing.
int Obj2_Load(const std::string& folder, const std::string& file);

// Does nothing without a device, or for an image that the object does not have.
void LoadObj2Image(int id, int image, const std::string& path);

// False for null.
bool SetObj2Position(Obj2* object, Vector2 position);
bool SetObj2PositionInt(Obj2* object, platform::Point position);

// Removes the objects whose render data is `released`. The later ones move down, and their ids with them.
void DeleteReleasedObj2();

}  // namespace kq
