/*
 * Turns the big-endian chunks of a LightWave object into positions, faces and coloured groups.
 * ReadLwo first has ReadChunks walk the file and keep views of the point and polygon chunks plus
 * the list of surfaces; the model is touched only when all three were found. Groups and their
 * colours are set next, since the polygon step derives each face's group and colour from them. The
 * views point into the file's bytes, which must stay in place until ReadLwo returns.
 */
#include "model/formats/lwo.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/fan.h"
#include "core/library_state.h"
#include "core/numeric.h"
#include "model/formats/text.h"

namespace kq {
namespace {

constexpr size_t kIdBytes = 4;
constexpr size_t kPointBytes = 12;
constexpr float kScale = 10;

struct LwoSurface {
  std::string_view name;
  Color colour = {128, 128, 128, 255};
};

// Of each kind of chunk the last one counts.
struct LwoObject {
  std::optional<Bytes> points;
  std::optional<Bytes> polygons;
  std::optional<std::vector<LwoSurface>> surfaces;
  int currentSurface = 0;
};

// A name ends with one zero byte or two, whichever makes its length even.
std::string_view TakeName(Bytes& bytes) {
  const std::string_view name = AsText(bytes).substr(0, AsText(bytes).find('\0'));
  // A name of 3 characters takes 3 + 2 - 1 = 4 bytes, one of 4 takes 4 + 2 - 0 = 6. The minimum
  // keeps a name that is cut off by the end of the chunk from running past it.
  bytes = bytes.subspan(std::min(name.size() + 2 - name.size() % 2, bytes.size()));
  return name;
}

std::vector<LwoSurface> ReadLwoSurfaceNames(Bytes chunk) {
  std::vector<LwoSurface> surfaces;
  while (!chunk.empty() && surfaces.size() < kMaxGroups) surfaces.push_back({TakeName(chunk)});
  return surfaces;
}

// A chunk whose name is unknown describes the surface after that of the chunk before it.
void ReadLwoSurface(Bytes chunk, LwoObject& object) {
  // Without an earlier SRFS chunk there are no surfaces, and the colours read here go nowhere.
  const std::span<LwoSurface> surfaces = object.surfaces ? *object.surfaces : std::span<LwoSurface>();
  const auto named = std::ranges::find(surfaces, TakeName(chunk), &LwoSurface::name);
  if (named != surfaces.end()) object.currentSurface = named - surfaces.begin();
  for (ByteReader in(chunk); in.Remaining() > 0;) {
    const std::string_view id = AsText(in.Take(kIdBytes));
    ByteReader value(in.Take(in.ReadBigEndian16()));
    if (id == "COLR" && HasIndex(surfaces, object.currentSurface)) {
      Color& colour = surfaces[object.currentSurface].colour;
      for (float* channel : {&colour.r, &colour.g, &colour.b}) *channel = value.Byte();
    }
  }
  ++object.currentSurface;
}

LwoObject ReadChunks(ByteReader in) {
  in.Skip(kIdBytes);
  const size_t formBytes = in.ReadBigEndian32();
  // With 112 bytes left and a form length of 100, 12 bytes lie behind the form, and the loop ends
  // once no more than those remain. A form length beyond the end of the file counts as reaching
  // it.
  const size_t bytesBehindForm = in.Remaining() - std::min(formBytes, in.Remaining());
  in.Skip(kIdBytes);

  LwoObject object;
  while (in.Remaining() > bytesBehindForm) {
    const std::string_view id = AsText(in.Take(kIdBytes));
    const Bytes chunk = in.Take(in.ReadBigEndian32());
    if (id == "PNTS") object.points = chunk;
    if (id == "POLS") object.polygons = chunk;
    if (id == "SRFS") object.surfaces = ReadLwoSurfaceNames(chunk);
    if (id == "SURF") ReadLwoSurface(chunk, object);
  }
  return object;
}

void ReadLwoPoints(Bytes chunk, Model3& model) {
  ByteReader in(chunk);
  const auto coordinate = [&] { return std::bit_cast<float>(in.ReadBigEndian32()) * kScale; };
  model.positions.resize(std::min<size_t>(chunk.size() / kPointBytes, VertexCapacity));
  for (Vector3& position : model.positions) position = {coordinate(), coordinate(), coordinate()};
}

// Surfaces of one colour share the last of their groups.
std::vector<int> GroupsOfSurfaces(const std::vector<Model3Group>& groups) {
  std::vector<int> shared;
  for (const Model3Group& group : groups) {
    // The search runs from the back and stops at the group itself at the latest. The colours red,
    // grey, red give 2, 1, 2.
    int last = std::ssize(groups) - 1;
    while (groups[last].colour != group.colour) --last;
    shared.push_back(last);
  }
  return shared;
}

void AddFace(std::span<const int> points, int group, Model3& model) {
  if (model.faces.size() >= PolygonCapacity) return;
  Model3Face face{.group = group};
  for (const int point : points) {
    // All corners take the colour that is appended below, so its index is the size of the list
    // before that push.
    face.corners[face.cornerCount++] = {.position = point, .colour = static_cast<int>(model.colours.size())};
  }
  model.faces.push_back(face);
  model.colours.push_back(model.groups[group].colour);
}

void AddPolygon(std::span<const int> points, int group, Model3& model) {
  if (points.size() <= kMaxCorners) return AddFace(points, group, model);
  for (int t = 0; t < FanTriangleCount(std::ssize(points)); ++t) {
    std::array<int, 3> triangle = FanTriangle(t);
    // The fan counts corners within the polygon; this turns them into the file's point numbers.
    for (int& corner : triangle) corner = points[corner];
    AddFace(triangle, group, model);
  }
}

// A negative surface number announces a count of detail polygons, which then follow like any others.
void ReadLwoPolygons(Bytes chunk, Model3& model) {
  const std::vector<int> groups = GroupsOfSurfaces(model.groups);
  std::vector<int> points;
  for (ByteReader in(chunk); in.Remaining() > 0;) {
    points.resize(in.ReadBigEndian16());
    for (int& point : points) point = in.ReadBigEndian16();
    const int surface = static_cast<int16_t>(in.ReadBigEndian16());
    if (surface < 0) in.Skip(sizeof(uint16_t));
    // Surface numbers count from 1: both 3 and -3 mean index 2, while 0 gives -1 and drops the
    // polygon.
    if (const int index = std::abs(surface) - 1; HasIndex(groups, index))
      AddPolygon(points, groups[index], model);
  }
}

}  // namespace

bool ReadLwo(Bytes file, Model3& model) {
  if (!AsText(file).starts_with('F')) return false;
  const LwoObject object = ReadChunks(ByteReader(file));
  if (!object.points || !object.polygons || !object.surfaces) return false;

  SetGroupCount(model, std::ssize(*object.surfaces));
  // The colours must be in place before the polygons are read, because GroupsOfSurfaces compares
  // them.
  for (size_t i = 0; i < model.groups.size(); ++i) model.groups[i].colour = (*object.surfaces)[i].colour;
  ReadLwoPoints(*object.points, model);
  ReadLwoPolygons(*object.polygons, model);
  RequestAutoSkin(model);
  return true;
}

}  // namespace kq
