#pragma once

#include <QString>
#include <QStringList>

#include "tools/gesture_dialogs.h"

class QWidget;

namespace torvane {

// The extension a saved name without one takes under `filter` ("description|*.png;..."): that of
// its first pattern, or `fallback` where that pattern names none ("*", "*.*", "name.*").
QString extensionOf(const QString& filter, const QString& fallback);

// The overlay's dialogs: file open and save dialogs and a font dialog that share
// one set of properties. Only a confirmation changes the result properties.
class CommonDialog {
 public:
  // The dialogs are transient for `owner`, so that they stay above it; a Wayland compositor shows
  // a window without one behind a full-screen window.
  explicit CommonDialog(QWidget* owner = nullptr) : owner_(owner) {}
  QWidget* owner() const { return owner_; }

  // Each filter is "description|pattern;pattern", shown by its description; the first is chosen.
  // A saved name without an extension takes the chosen filter's, `defaultExtension` under the
  // first.
  bool showOpen(const QString& title, const QStringList& filters, const QString& defaultExtension);
  bool showSave(const QString& title, const QStringList& filters, const QString& defaultExtension);
  bool showFont();

  // The path confirmed last in any of the file dialogs.
  const QString& fileName() const { return fileName_; }
  const FontChoice& font() const { return font_; }

 private:
  bool showFileDialog(bool save, const QString& title, const QStringList& filters,
                      const QString& defaultExtension);

  QWidget* owner_;
  QString fileName_;
  FontChoice font_;
  bool fontChosen_ = false;
};

}  // namespace torvane
