#include "platform/backends/glfw_gles/UiPainter.h"

bool UiPainter::Init(const std::string&) { return true; }
void UiPainter::Draw(int, int, int, int) {}
void UiPainter::DrawWorldCanvases(const Mat4&, int, int) {}
void UiPainter::Shutdown() {}
