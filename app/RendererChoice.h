#pragma once

namespace wp::app {

// How a window draws. A GPU renderer needs a graphics device; without one, OpenGL is emulated on
// the CPU and costs more than drawing into the window's own pixels, which also lets a frame
// send only the rectangles that changed. Auto takes the GPU when there is one.
enum class RendererChoice { Auto, Gpu, Software };

}  // namespace wp::app
