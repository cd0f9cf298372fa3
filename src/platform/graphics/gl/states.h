// The device's states in OpenGL's terms. Each function acts on the current context.
#pragma once

#include "platform/graphics/device_state.h"

namespace platform::gl {

// Sends the groups of states that differ from `previous`, or all of them when that is null.
void SendRenderStates(const RenderStates& states, const RenderStates* previous);
// The colour, depth and stencil write masks alone.
void SendWriteMasks(const RenderStates& states);
void SendViewport(const Viewport& viewport);
// Points the attributes into the bound vertex buffer.
void SendVertexLayout(const VertexDeclaration& declaration, size_t stride);

// The name of a new sampler object.
unsigned MakeSampler(const Sampler& sampler);

}  // namespace platform::gl
