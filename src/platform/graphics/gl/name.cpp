/*
 * Creates OpenGL objects and puts off their deletion: a dying `Name` queues its object under a
 * mutex, and `DeleteBuried` later makes the OpenGL calls where the context is current.
 */
#include "platform/graphics/gl/name.h"

#include "platform/graphics/gl/api.h"

namespace platform::gl {

void Graveyard::Bury(ObjectKind kind, unsigned id, size_t bytes) {
  const std::lock_guard lock(mutex_);
  buried_.push_back({kind, id});
  buriedBytes_ += bytes;
}

size_t Graveyard::DeleteBuried() {
  const std::lock_guard lock(mutex_);
  for (const auto& [kind, id] : buried_) {
    switch (kind) {
      case ObjectKind::Texture: glDeleteTextures(1, &id); break;
      case ObjectKind::Buffer: glDeleteBuffers(1, &id); break;
      case ObjectKind::Renderbuffer: glDeleteRenderbuffers(1, &id); break;
      case ObjectKind::Program: glDeleteProgram(id); break;
    }
  }
  buried_.clear();
  // Hands over the sum and restarts it at 0 under the lock that emptied the list, so no burial is
  // missed or counted twice.
  return std::exchange(buriedBytes_, 0);
}

Name::Name(ObjectKind kind, std::shared_ptr<Graveyard> graveyard)
    : graveyard_(std::move(graveyard)), kind_(kind) {
  switch (kind) {
    case ObjectKind::Texture: glGenTextures(1, &id_); break;
    case ObjectKind::Buffer: glGenBuffers(1, &id_); break;
    case ObjectKind::Renderbuffer: glGenRenderbuffers(1, &id_); break;
    case ObjectKind::Program: id_ = glCreateProgram(); break;
  }
}

// The swap leaves this name's old object with `other`, whose destructor buries it.
Name& Name::operator=(Name&& other) noexcept {
  std::swap(graveyard_, other.graveyard_);
  std::swap(kind_, other.kind_);
  std::swap(id_, other.id_);
  std::swap(bytes_, other.bytes_);
  return *this;
}

Name::~Name() {
  // A default-made or moved-from name has a null graveyard and buries nothing.
  if (graveyard_) graveyard_->Bury(kind_, id_, bytes_);
}

}  // namespace platform::gl
