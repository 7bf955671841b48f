/*
 * Passes the rectangle to the current front end for capture; with none open it logs an error and
 * returns no bytes.
 */
#include "app/UtilityCaptureScreenshot.h"

#include "app/Frontend.h"
#include "engine/Log.h"

namespace wp::Utility {

std::vector<unsigned char> CaptureScreenshot(const ScreenRect& rect) {
  app::Frontend* f = app::Frontend::Current();
  if (!f) {
    log::Error("Utility", "CaptureScreenshot: there is no frame to read (no front end is open)");
    return {};
  }
  return f->CapturePng(SDL_Rect{rect.x, rect.y, rect.width, rect.height});
}

}  // namespace wp::Utility
