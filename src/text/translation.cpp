#include "text/translation.h"

#include <QCoreApplication>
#include <QTranslator>

#include "text/ui_language.h"

namespace torvane {

bool loadTranslation(QTranslator& translator) {
  if (uiLanguageFromEnvironment() == UiLanguage::Chinese) return false;
  // Compiled from translations/torvane_en.ts at build time and embedded as a resource.
  return translator.load(QStringLiteral(":/i18n/torvane_en.qm"));
}

void installTranslation() {
  static QTranslator translator;
  if (loadTranslation(translator)) QCoreApplication::installTranslator(&translator);
}

}  // namespace torvane
