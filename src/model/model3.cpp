/*
 * Creates, resets, resizes and copies model records, and sets their lighting and render mode. A
 * reset starts from the defaults in the struct and then goes through `SetModel3RenderMode`, so a
 * new model obeys the same rule for the toon ramp as a later change of mode.
 */
#include "model/model3.h"

#include "core/library_state.h"
#include "core/strings.h"
#include "core/textures.h"

namespace kq {
namespace {

template <class Entry>
void SetCount(std::vector<Entry>& list, int count, Entry (*makeDefault)(int index)) {
  while (std::ssize(list) < count) list.push_back(makeDefault(std::ssize(list)));
  // Only shortens, as the loop has already supplied missing entries: going from 2 to 4 makes those
  // with indexes 2 and 3. The count must not be negative.
  list.resize(count);
}

}  // namespace

Model3Group NewModel3Group(int index) { return {.name = StringPrintf("グループ %d", index)}; }

Model3Bone NewModel3Bone(int index) {
  return {.name = index == 0 ? "親ボーン" : StringPrintf("ボーン_%02d", index)};
}

std::unique_ptr<Model3> NewModel3() {
  auto model = std::make_unique<Model3>();
  ResetModel3(*model);
  return model;
}

void ResetModel3(Model3& model) {
  // Only the id survives. Every other member returns to its default, the flags `loaded` and
  // `releaseRequested` included.
  model = {.id = model.id, .version = KQ.FormatVersionTable.kqp};
  SetModel3RenderMode(&model, KQ.layout.IsStaged() ? RenderMode::Faces : RenderMode::IndexedBuffers);
}

void SetGroupCount(Model3& model, int count) { SetCount(model.groups, count, NewModel3Group); }

void SetBoneCount(Model3& model, int count) { SetCount(model.bones, count, NewModel3Bone); }

// `count` is the new total, not a number to add: with 3 motions, 5 adds two and 2 drops one.
void AppendDefaultMotions(std::vector<Model3Motion>& motions, int count) { motions.resize(count); }

const BoneTrack& BoneTrackOf(const Model3Bone& bone, int motion) {
  // One empty track shared by all callers, so the returned reference stays valid.
  static const BoneTrack none;
  return motion >= 0 && motion < std::ssize(bone.tracks) ? bone.tracks[motion] : none;
}

const GroupTrack& GroupTrackOf(const Model3Motion& motion, int group) {
  static const GroupTrack none;
  return group >= 0 && group < std::ssize(motion.groupTracks) ? motion.groupTracks[group] : none;
}

void CopyModel3(const Model3& source, Model3& destination) {
  // Assigns the listed members one by one. A member that is not named below keeps the
  // destination's value, so a new one that belongs to the copy must be added.
  const auto copy = [&](auto... members) { ((destination.*members = source.*members), ...); };
  copy(&Model3::version, &Model3::fileName);
  copy(&Model3::positions, &Model3::normals, &Model3::colours, &Model3::uvs, &Model3::skins, &Model3::faces);
  copy(&Model3::skinnedPositions, &Model3::skinnedNormals);
  copy(&Model3::textures, &Model3::displacementTexture, &Model3::displacementStrength);
  copy(&Model3::groups, &Model3::ColourScale, &Model3::RenderMode);
  copy(&Model3::motions, &Model3::bones);
  copy(&Model3::currentFrame, &Model3::frameAccumulator, &Model3::currentMotion);
}

bool SetModel3Lighting(Model3* model, int value) {
  // Keeps the low eight bits: 257 becomes 1 and is lit, 256 becomes 0.
  if (model) model->lighting = static_cast<uint8_t>(value);
  return model != nullptr;
}

bool SetModel3RenderMode(Model3* model, RenderMode mode) {
  if (!model) return false;
  // The ramp is looked up at this moment; loading one later does not change the mode of a model
  // already set.
  const bool toon = mode == RenderMode::IndexedBuffers && ToonRampLoaded();
  model->RenderMode = toon ? RenderMode::VertexBuffers : mode;
  model->setupNeeded = true;
  return true;
}

}  // namespace kq
