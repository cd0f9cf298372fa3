/*
 * Leads each model, queued group or animated part to the drawing method that its render mode asks
 * for. The callers put the world matrix on the device first; then DrawModel3Group or DrawModel3
 * wraps model, render data and group range in a ModelDraw for DrawGroups. The buffer, array and
 * face modes go group by group through DrawFixedFunctionGroup, while the effect modes are handed
 * on. Fill and texture are reset after each such draw.
 */
#include "render/model_drawing.h"

#include "anim/part_animation.h"
#include "core/light.h"
#include "core/numeric.h"
#include "core/scene.h"
#include "model/model_table.h"
#include "model/objects.h"
#include "platform/system/scope_exit.h"
#include "render/bone_effect.h"
#include "render/face_drawing.h"
#include "render/group_states.h"
#include "render/scene_renderer.h"

namespace kq {
namespace {

using platform::Transform;

constexpr auto kTriangles = platform::PrimitiveType::TriangleList;

// Null while the mesh has not been built.
template <class Mesh>
auto* GroupOf(const std::optional<Mesh>& mesh, int groupIndex) {
  // An index beyond the mesh's groups gives null as well.
  return mesh && HasIndex(mesh->groups, groupIndex) ? &mesh->groups[groupIndex] : nullptr;
}

void DrawFromBuffers(const ModelDraw& draw, int groupIndex, bool indexed) {
  const GroupBuffers* buffers = BuffersOf(draw, groupIndex);
  if (!buffers) return;
  platform::Device& device = TheDevice();
  device.SetStreamSource(buffers->vertices, sizeof(MeshVertex));
  // The count is of vertices here and of indexes below, three to a triangle: 36 make 12 triangles.
  if (!indexed) return device.DrawPrimitive(kTriangles, 0, buffers->count / 3);
  device.SetIndices(buffers->indexes);
  device.DrawIndexedPrimitive(kTriangles, 0, buffers->count / 3);
}

// Draws nothing when the mesh or buffers for the mode are not there; the group's points and lines
// are still drawn by the caller.
void DrawPreparedMesh(const ModelDraw& draw, int groupIndex) {
  platform::Device& device = TheDevice();
  device.SetFVF(MeshVertex::kFvf);
  const RenderMode mode = draw.model.RenderMode;
  if (mode == RenderMode::TriangleList) {
    if (const auto* group = GroupOf(draw.data.TriangleListMesh, groupIndex))
      device.DrawPrimitiveUP(kTriangles, group->vertices);
  } else if (mode == RenderMode::IndexedArrays) {
    const auto* group = GroupOf(draw.data.IndexedArrayMesh, groupIndex);
    if (group) device.DrawIndexedPrimitiveUP(kTriangles, group->indexes, group->vertices);
  } else if (mode != RenderMode::IndexedBuffers || draw.data.IndexedBufferMesh) {
    // Of the modes that get here, VertexBuffers alone draws without indexes. IndexedBuffers also
    // needs its mesh to have been built, while the others rely on the buffer check alone.
    DrawFromBuffers(draw, groupIndex, mode != RenderMode::VertexBuffers);
  }
}

// False when the displaced copy has no triangles for the group.
bool DrawDisplacedGroup(const ModelDraw& draw, int groupIndex) {
  const DisplacedModel* displaced = draw.data.DisplacedModel.get();
  if (!displaced || !HasIndex(displaced->copy.groups, groupIndex)) return false;
  const Model3Group& group = displaced->copy.groups[groupIndex];
  // Goes by the copy's own group and faces, and passes false for skinning because the copy is not
  // posed.
  DrawGroupPolygons(displaced->copy, group, draw.objectIndex, false);
  return !group.polygons.empty();
}

void DrawFixedFunctionGroup(const ModelDraw& draw, int groupIndex) {
  const Model3Group& group = draw.model.groups[groupIndex];
  // The two passes can be on together, and the group is still drawn once. A hidden group is drawn
  // only when the specular pass is on and the group belongs to it.
  const bool ordinary = Renderer.normalDraw && group.DrawMode != DrawMode::Hidden;
  if (!ordinary && !(Renderer.specularOnly && group.SpecularPassGroup)) return;

  // The group before may have drawn a line, or in a draw mode of its own.
  SetModelFill(draw.model);
  SetModelLighting(draw.model);
  // Must stay alive to the end of the method, so that the alpha test covers the points and lines
  // too.
  const GroupAlphaTest alphaTest(group);
  // With its texture switch off, a group shows its vertex colours alone.
  SetGroupMaterial(group, group.TextureSwitch ? GroupTexture(draw, groupIndex) : nullptr);
  bool skinned = draw.IsSkinned();
  if (draw.model.RenderMode == RenderMode::Faces) {
    DrawGroupPolygons(draw.model, group, draw.objectIndex, skinned);
  } else if (draw.model.RenderMode != RenderMode::Displaced) {
    DrawPreparedMesh(draw, groupIndex);
  } else if (DrawDisplacedGroup(draw, groupIndex)) {
    // The copy stands at rest, and so must the lines that go with it.
    skinned = false;
  }
  DrawGroupPointsAndLines(draw.model, group, skinned);
}

void DrawGroups(const ModelDraw& draw) {
  if (draw.model.faces.empty() || FrameGivenUp()) return;
  // Set up before the states are touched, so they are reset even when drawing runs out of memory
  // and throws.
  const platform::ScopeExit endStates(EndModelStates);
  // Each fixed-function group sets these two again for itself; the effect modes get them only from
  // here.
  SetModelFill(draw.model);
  SetModelLighting(draw.model);
  switch (draw.model.RenderMode) {
    case RenderMode::Faces:
    case RenderMode::TriangleList:
    case RenderMode::VertexBuffers:
    case RenderMode::IndexedBuffers:
    case RenderMode::SubMeshBuffers:
    case RenderMode::Displaced:
    case RenderMode::IndexedArrays:
      for (int group = draw.firstGroup; group < draw.endGroup; ++group) DrawFixedFunctionGroup(draw, group);
      break;
    case RenderMode::BoneEffect: DrawWithBoneEffect(draw); break;
    case RenderMode::BumpMap:
      // A pending reload uses up this call: it initialises the effect and draws nothing through
      // DrawBumpMapped.
      GetEffectSlot(EffectId::BumpMap).reload ? InitBumpMapEffect() : DrawBumpMapped(draw.objectIndex);
      break;
    case RenderMode::BumpGround:
      // Comes before the ready flag is read. Until that flag is set, the call initialises and does
      // not draw.
      RequireEffect(EffectId::BumpGround);
      Renderer.bumpGround.ready ? DrawBumpGround() : InitBumpGround();
      break;
  }
}

// At the object's place, with its z axis towards the camera, and neither turned nor scaled by the object.
Matrix BillboardMatrix(int objectIndex) {
  // The inverse of the view matrix holds the camera's axes in world space. Its translation would
  // be the eye, so it is replaced by the object's position.
  Matrix facing = MatrixInverse(platform::MatrixLookAtLH(Scene.lookAt, Scene.eye, Scene.up));
  facing.SetTranslation(GetObjectTransform(objectIndex)->world.Translation());
  return facing;
}

void DrawParts(const PartAnimSlot& slot, int objectIndex) {
  // Layout mode leaves out the placement, so the parts stand around the origin.
  const Matrix base = KQ.layout.LayoutMode ? MatrixIdentity() : slot.data->placement.ToMatrix();
  for (int part = 1; part < slot.data->PartCount(); ++part) {
    const Model3* model = GetModel3(slot.modelIds[part]);
    if (!IsModel3Drawable(model) || !slot.flags[part]) continue;
    // The part's own matrix applies first and the placement second; swapping them would place each
    // part wrongly. DrawModel3 sets no transform, so this must come before it.
    TheDevice().SetTransform(Transform::World, slot.pose.world[part] * base);
    DrawModel3(*model, objectIndex, &slot.pose, part);
  }
}

}  // namespace

void SetObjectTransform(int objectIndex) {
  TheDevice().SetTransform(Transform::World, GetObjectTransform(objectIndex)->world);
}

void DrawModel3Group(const DrawItem& item) {
  const Model3* model = GetModel3(item.modelId);
  if (!model || !model->visible) return;
  // The range is half open: group 4 is passed as 4 to 5, so just that one is drawn.
  DrawGroups(
      {*model, *GetModel3RenderData(item.modelId), item.objectIndex, item.groupIndex, item.groupIndex + 1});
}

void DrawModel3(const Model3& model, int objectIndex, const PartPose* pose, int part) {
  const KQL::OBJECT* object = ObjectGet(objectIndex);
  // The render data are the object's model's, which is the loader's until it is loaded.
  const Model3* owner = object ? GetModel3(object->modelId) : nullptr;
  // Visibility is that of the object's model, so hiding it hides all its parts. The model passed
  // in is not tested here, which is why DrawParts does so first.
  if (!IsModel3Drawable(owner) || !owner->visible) return;
  DrawGroups({model, *GetModel3RenderData(object->modelId), objectIndex, 0,
              static_cast<int>(model.groups.size()), pose, part});
}

void DrawQueuedGroups() {
  if (Model3Count() == 0) return;
  // Opaque groups come first, so that translucent ones blend with what is already behind them.
  // Both lists are drawn in the order they were built.
  for (const DrawItem& item : Renderer.opaque) {
    // The model is used without a null check, so a queued item must name a model that still
    // exists.
    GetModel3(item.modelId)->billboard
        ? TheDevice().SetTransform(Transform::World, BillboardMatrix(item.objectIndex))
        : SetObjectTransform(item.objectIndex);
    DrawModel3Group(item);
  }
  for (const DrawItem& item : Renderer.translucent) {
    SetObjectTransform(item.objectIndex);
    DrawModel3Group(item);
  }
}

void DrawAnimatedObjectParts() {
  if (!KQ.layout.ShowsPartAnimations()) return;
  for (int index = 0; index < kPartAnimationSlotCount; ++index) {
    // A slot is shown as the object of the same number.
    if (const PartAnimSlot& slot = (*KQ.PartAnimationSlots)[index]; slot.IsActive()) DrawParts(slot, index);
  }
}

}  // namespace kq
