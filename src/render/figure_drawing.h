// Draws the 2D figures as they were last posed: bone models and cut-out objects.
#pragma once

namespace kq {

struct Obj2;

void DrawKQBModels();

// Nothing for null or a hidden object.
void DrawObj2(Obj2* object);
void DrawAllObj2();

}  // namespace kq
