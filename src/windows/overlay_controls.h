#pragma once

#include "core/bytes.h"
#include "dialogs/common_dialog.h"
#include "formats/raster_image.h"
#include "windows/program_window.h"

namespace torvane {

// The overlay, the full-screen window that shows the picture, as the palette's commands reach it.
class OverlayControls {
 public:
  virtual ~OverlayControls() = default;

  // The window that shows the picture: boxes open above it, and where the compositor places the
  // windows, the palette becomes a panel on it.
  virtual ProgramWindow& overlayWindow() = 0;
  // Gives the canvas the cursor and pen of the current tool.
  virtual void applyTool() = 0;
  // The file dialogs, which remember their folder between openings.
  virtual CommonDialog& commonDialog() = 0;
  // The canvas's pixels, the picture as the screen shows it.
  virtual const RasterImage& picture() = 0;
  // Undoes the last gesture, or redoes the last one undone; nothing while the button is held.
  virtual void undo() = 0;
  virtual void redo() = 0;
};

}  // namespace torvane
