/*
 * Each importer hands the file's bytes to the reader of its format, loads the textures that the
 * reader listed, and then sanitises the model and fills in its normals. Four formats take that
 * path through `Import`; the other two have readers that return something else than success, and
 * spell the steps out.
 */
#include "model/importers.h"

#include "core/library_state.h"
#include "core/log.h"
#include "model/formats/dxf.h"
#include "model/formats/lwo.h"
#include "model/formats/mqo.h"
#include "model/formats/mx.h"
#include "model/formats/rok.h"
#include "model/formats/x.h"
#include "model/geometry.h"
#include "model/render_data.h"
#include "model/sanitize.h"

namespace kq {
namespace {

// Into the model's own render data. The image table belongs to the main thread and its movie.
void LoadTextures(Model3& model) {
  // Entry 0 is passed over, so a model with a single texture entry loads nothing.
  for (int i = 1; i < std::ssize(model.textures); ++i) LoadModel3Texture(model.id, i, model.textures[i].name);
}

void FinishShape(Model3& model) {
  // Must come first: a reader's indexes are unchecked until here, and the pass over the normals
  // follows them.
  SanitizeModel3(model);
  SupplyMissingNormals(model);
}

void Import(bool (*read)(Bytes, Model3&), Model3& model, Bytes file, const std::string& path) {
  model.fileName = path;
  if (!read(file, model)) return;
  LoadTextures(model);
  FinishShape(model);
}

}  // namespace

void ImportDxf(Model3& model, Bytes file, const std::string& path) { Import(ReadDxf, model, file, path); }
void ImportLwo(Model3& model, Bytes file, const std::string& path) { Import(ReadLwo, model, file, path); }
void ImportMqo(Model3& model, Bytes file, const std::string& path) { Import(ReadMqo, model, file, path); }
void ImportRok(Model3& model, Bytes file, const std::string& path) { Import(ReadRok, model, file, path); }

void ImportMx(Model3& model, Bytes file, const std::string& path) {
  model.fileName = path;
  const std::vector<int> faceTextures = ReadMx(file, model);
  LoadTextures(model);
  ScaleMxUvs(model, faceTextures);
  FinishShape(model);
}

void ImportXMesh(Model3& model, Bytes file, const std::string& path) {
  const size_t triangles = ReadX(file, model);
  if (triangles == 0) return;
  if (triangles > PolygonCapacity) {
    // Only a message. The import goes on, and sanitising brings the lists within their capacity.
    LogPrintf("%s : ポリゴン数 %zu ( 最大%dを超えています )", path.c_str(), triangles, PolygonCapacity);
  }
  model.fileName = path;
  LoadTextures(model);
  FinishShape(model);
}

}  // namespace kq
