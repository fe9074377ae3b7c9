#include "platform/backends/glfw_gles/GlRenderer.h"

bool GlRenderer::Init() { return true; }
void GlRenderer::DrawScene(Scene&, int, int, int, int) {}
void GlRenderer::Shutdown() {}
