#include "palette/picture_shortcuts.h"

#include <QKeySequence>
#include <QShortcut>

#include "palette/picture_commands.h"

namespace torvane {

namespace {

struct PictureShortcut {
  QKeySequence keys;
  void (*command)(OverlayControls&);
};

}  // namespace

void installPictureShortcuts(OverlayControls& overlay) {
  const PictureShortcut shortcuts[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Z), [](OverlayControls& o) { o.undo(); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [](OverlayControls& o) { o.redo(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_Y), [](OverlayControls& o) { o.redo(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_C), copyPicture},
  };
  // The overlay owns them, as it stays shown while the program runs; an application-wide context
  // lets them act also where the palette, a window of its own on X11, has the keyboard.
  QWidget* owner = &overlay.overlayWindow();
  for (const PictureShortcut& entry : shortcuts) {
    auto* shortcut = new QShortcut(entry.keys, owner);
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, owner,
                     [&overlay, command = entry.command] { command(overlay); });
  }
}

}  // namespace torvane
