#include "dialogs/common_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>

#include "dialogs/font_colour_dialog.h"

namespace torvane {

namespace {

// "description|*.a;*.b" → "description (*.a *.b)"; the details are hidden in the dialog, so the
// user sees the description as written.
QString qtNameFilter(const QString& filter) {
  const qsizetype bar = filter.indexOf(u'|');
  if (bar < 0) return filter;
  QString patterns = filter.mid(bar + 1);
  patterns.replace(u';', u' ');
  return filter.left(bar) + QStringLiteral(" (") + patterns + u')';
}

// A save dialog that, like the system's, takes only a path whose folder exists: it says so and
// stays open instead of closing on a path that cannot be written.
class SaveFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (acceptMode() == AcceptSave && !files.isEmpty() && !QFileInfo(files.constFirst()).isDir() &&
        !QFileInfo(QFileInfo(files.constFirst()).absolutePath()).isDir()) {
      QMessageBox::warning(
          this, windowTitle(),
          QCoreApplication::translate("CommonDialog", "%1\n路径不存在。\n请检查路径是否正确。")
              .arg(QDir::toNativeSeparators(files.constFirst())));
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

QString extensionOf(const QString& filter, const QString& fallback) {
  const qsizetype bar = filter.indexOf(u'|');
  const QString first = filter.mid(bar + 1).section(u';', 0, 0).trimmed();
  if (!first.startsWith(QStringLiteral("*."))) return fallback;
  const QString extension = first.mid(2);
  const bool plain =
      !extension.isEmpty() &&
      std::all_of(extension.begin(), extension.end(), [](QChar c) { return c.isLetterOrNumber(); });
  return plain ? extension : fallback;
}

bool CommonDialog::showOpen(const QString& title, const QStringList& filters,
                            const QString& defaultExtension) {
  return showFileDialog(false, title, filters, defaultExtension);
}

bool CommonDialog::showSave(const QString& title, const QStringList& filters,
                            const QString& defaultExtension) {
  return showFileDialog(true, title, filters, defaultExtension);
}

bool CommonDialog::showFileDialog(bool save, const QString& title, const QStringList& filters,
                                  const QString& defaultExtension) {
  SaveFileDialog dialog(owner_, title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList nameFilters;
  for (const QString& filter : filters) nameFilters.append(qtNameFilter(filter));
  dialog.setNameFilters(nameFilters);
  dialog.setDefaultSuffix(defaultExtension);
  if (save) {
    // "shot" typed under png(*.png) is shot.png, as the chosen type says.
    // The dialog names the chosen filter as it shows it, by its description alone.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, &filters, &defaultExtension](const QString& chosen) {
          qsizetype index = -1;
          for (qsizetype i = 0; index < 0 && i < filters.size(); ++i) {
            if (filters[i].section(u'|', 0, 0) == chosen || qtNameFilter(filters[i]) == chosen) {
              index = i;
            }
          }
          dialog.setDefaultSuffix(index <= 0 ? defaultExtension
                                             : extensionOf(filters[index], defaultExtension));
        });
  }
  dialog.setWindowModality(Qt::ApplicationModal);
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = dialog.selectedFiles().constFirst();
  return true;
}

bool CommonDialog::showFont() {
  FontColourDialog dialog(owner_, fontChosen_ ? &font_ : nullptr);
  if (dialog.exec() != QDialog::Accepted) return false;
  font_ = dialog.result();
  fontChosen_ = true;
  return true;
}

}  // namespace torvane
