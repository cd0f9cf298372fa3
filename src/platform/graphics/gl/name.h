// Ownership of an OpenGL object. A `Name` may die on any thread, and after its context: it only leaves word
// in the context's `Graveyard`, which the drawing thread empties.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::gl {

enum class ObjectKind { Texture, Buffer, Renderbuffer, Program };

class Graveyard {
 public:
  // `bytes`: what the driver holds for the object.
  void Bury(ObjectKind kind, unsigned id, size_t bytes);
  // Deletes what was buried, and returns what the driver held for it, which it has now freed. The context
  // must be current.
  size_t DeleteBuried();

 private:
  struct Grave {
    ObjectKind kind;
    unsigned id;
  };

  std::mutex mutex_;
  std::vector<Grave> buried_;
  size_t buriedBytes_ = 0;
};

class Name {
 public:
  Name() = default;
  // Makes an object in the current context, to which `graveyard` belongs.
  Name(ObjectKind kind, std::shared_ptr<Graveyard> graveyard);
  Name(Name&&) = default;
  Name& operator=(Name&& other) noexcept;
  ~Name();

  unsigned Id() const { return id_; }
  bool BelongsTo(const std::shared_ptr<Graveyard>& graveyard) const { return graveyard_ == graveyard; }
  // What the driver holds for the object, once it has been given content.
  void NoteBytes(size_t bytes) { bytes_ = bytes; }

 private:
  std::shared_ptr<Graveyard> graveyard_;
  ObjectKind kind_ = ObjectKind::Texture;
  unsigned id_ = 0;
  size_t bytes_ = 0;
};

}  // namespace platform::gl
