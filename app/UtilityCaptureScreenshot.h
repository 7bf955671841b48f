#pragma once
// Utility.CaptureScreenshot: the pixels of a rectangle of the current frame as a PNG.
#include <vector>

namespace wp::Utility {

struct ScreenRect {
  int x = 0, y = 0;  // top-left, in frame pixels (the stage, letter-box excluded)
  int width = 0, height = 0;
};

// Reads the rectangle from the current frame into a 24-bit RGB image of its size and returns it
// encoded as PNG. The part outside the frame is cut off; empty (with an error line) when there
// is no frame or the rectangle misses it.
std::vector<unsigned char> CaptureScreenshot(const ScreenRect& rect);

}  // namespace wp::Utility
