#include "palette/picture_shortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <functional>

namespace torvane {

void installPictureShortcuts(QWidget& window, OverlayControls& overlay) {
  const struct {
    const char* keys;
    std::function<void()> command;
  } shortcuts[] = {
      {"Ctrl+Z", [&overlay] { overlay.undo(); }},
      {"Ctrl+Shift+Z", [&overlay] { overlay.redo(); }},
      {"Ctrl+Y", [&overlay] { overlay.redo(); }},
  };
  for (const auto& [keys, command] : shortcuts) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), &window);
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, command);
  }
}

}  // namespace torvane
