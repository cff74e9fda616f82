#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>

#include "core/app_state.h"
#include "overlay/overlay_window.h"
#include "palette/palette_window.h"
#include "platform/display_session.h"
#include "platform/screen_capture.h"
#include "platform/termination_signals.h"
#include "promo/promo_window.h"
#include "tools/sound.h"
#include "windows/open_window.h"
#include "windows/program_end.h"

int main(int, char** argv) {
  using namespace torvane;
  const DisplaySession session = chooseDisplaySession();
  if (!session.reachable) {
    std::fprintf(stderr,
                 "torvane: cannot open a display; start it from a Wayland or X11 desktop.\n");
    return 255;
  }
  // The picture must be taken before any window of ours shows; where it can, it starts now and
  // runs while the toolkit starts.
  beginScreenCapture(captureSourceForSession(session.wayland));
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
  application.exec();

  runCleanup();
  shutdownSound();
  return 0;
}
