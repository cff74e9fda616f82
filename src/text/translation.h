#pragma once

class QTranslator;

namespace torvane {

// Loads the English translation into `translator` when the environment asks for a language other
// than Chinese (see ui_language.h); false when the texts stay as written.
bool loadTranslation(QTranslator& translator);

// Gives the whole program the translation the environment asks for; needs the application object.
void installTranslation();

}  // namespace torvane
