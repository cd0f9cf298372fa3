// Gives resources their OpenGL objects in one context, and keeps those up to date. Each call leaves the
// object bound to the target of its kind and returns its name.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/graphics/resources.h"

namespace platform::gl {

class Residency {
 public:
  // Binds the resource, a texture on the active texture unit once what changed in it is uploaded, and
  // returns its object.
  unsigned Bind(Texture& texture);
  unsigned Bind(VertexBuffer& buffer);
  unsigned Bind(IndexBuffer& buffer);
  unsigned Bind(ConstantBuffer& buffer);
  unsigned Bind(DepthSurface& surface);

  Name Make(ObjectKind kind) const { return {kind, graveyard_}; }
  // Deletes the objects of the resources that have died, and hands back to the system what the driver then
  // frees, when that is more than a little. Between frames.
  void Collect();

 private:
  // True when the resource is new to this context.
  bool Adopt(Resource& resource, ObjectKind kind);
  unsigned BindBuffer(Resource& buffer, unsigned target);
  static void NoteDeviceCopy(Resource& resource, size_t bytes);

  // Memory for what an upload makes and hands over at once, such as the lower levels of a picture's
  // texture: kept from one upload to the next until the frame ends, so that a frame of many large pictures
  // does not take fresh pages from the system for each.
  class Scratch {
   public:
    // Uninitialised; empty when the allocator cannot spare it.
    std::span<std::byte> Room(size_t bytes);

   private:
    std::unique_ptr<std::byte[]> bytes_;
    size_t size_ = 0;
  };

  std::shared_ptr<Graveyard> graveyard_ = std::make_shared<Graveyard>();
  Scratch scratch_;
};

}  // namespace platform::gl
