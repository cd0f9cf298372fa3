// Gives resources their OpenGL objects in one context, and keeps those up to date. Each call leaves the
// object bound to the target of its kind and returns its name.
#pragma once

#include <memory>

#include "platform/graphics/resources.h"

namespace platform::gl {

class Residency {
 public:
  // On the active texture unit.
  unsigned Bind(Texture& texture);
  unsigned Bind(VertexBuffer& buffer);
  unsigned Bind(IndexBuffer& buffer);
  unsigned Bind(ConstantBuffer& buffer);
  unsigned Bind(DepthSurface& surface);

  Name Make(ObjectKind kind) const { return {kind, graveyard_}; }
  // Deletes the objects of the resources that have died.
  void Collect() { graveyard_->DeleteBuried(); }

 private:
  // True when the resource is new to this context.
  bool Adopt(Resource& resource, ObjectKind kind);
  unsigned BindBuffer(Resource& buffer, unsigned target);
  static void NoteDeviceCopy(Resource& resource, size_t bytes);

  std::shared_ptr<Graveyard> graveyard_ = std::make_shared<Graveyard>();
};

}  // namespace platform::gl
