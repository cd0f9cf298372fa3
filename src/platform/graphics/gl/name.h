// Ownership of an OpenGL object. A `Name` may die on any thread, and after its context: it only leaves word
// in the context's `Graveyard`, which the drawing thread empties.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::gl {

enum class ObjectKind { Texture, Buffer, Renderbuffer, Program };

class Graveyard {
 public:
  void Bury(ObjectKind kind, unsigned id);
  // Deletes what was buried. The context must be current.
  void DeleteBuried();

 private:
  std::mutex mutex_;
  std::vector<std::pair<ObjectKind, unsigned>> buried_;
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

 private:
  std::shared_ptr<Graveyard> graveyard_;
  ObjectKind kind_ = ObjectKind::Texture;
  unsigned id_ = 0;
};

}  // namespace platform::gl
