#include "app/program.h"

#include <QApplication>
#include <QFont>
#include <utility>

#include "core/app_state.h"
#include "overlay/overlay_window.h"
#include "palette/palette_window.h"
#include "platform/screen_capture.h"
#include "platform/termination_signals.h"
#include "promo/promo_window.h"
#include "tools/sound.h"
#include "windows/open_window.h"
#include "windows/program_end.h"

int torvaneRunProgram(char** argv, torvane::EarlyCapture* capture) {
  using namespace torvane;
  adoptScreenCapture(std::move(*capture));
  // Every pointer position is a point of the stroke: merged moves would cut corners off strokes
  // whenever the program falls behind.
  QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  // The program takes no command line.
  int argc = 1;
  QApplication application(argc, argv);
  QFont::insertSubstitutions(QStringLiteral("宋体"),
                             {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                              QStringLiteral("WenQuanYi Zen Hei")});

  registerCleanup(releaseAppState);
  // A polite kill ends the program as its exit command does: clean-up once, exit code 0.
  handleTerminationSignals([] { endProgram(0); });
  registerWindowForm(WindowId::Overlay, [] { return new OverlayWindow; });
  registerWindowForm(WindowId::Palette, [] { return new PaletteWindow; });
  registerWindowForm(WindowId::Promo, [] { return new PromoWindow; });
  openWindow(WindowId::Overlay, nullptr, false);
  prepareSound();
  application.exec();

  runCleanup();
  shutdownSound();
  return 0;
}
