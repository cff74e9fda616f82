#include "app/program.h"

#include <QApplication>
#include <QFont>
#include <string>
#include <utility>

#include "app/command_line_text.h"
#include "capture/start_hand_over.h"
#include "overlay/overlay_window.h"
#include "palette/palette_window.h"
#include "promo/promo_window.h"
#include "sound/sdl_sound.h"
#include "system/background_work.h"
#include "system/termination_signals.h"
#include "text/translation.h"
#include "windows/instance_listener.h"
#include "windows/open_window.h"
#include "windows/program_end.h"

int torvaneRunProgram(char** argv, torvane::StartHandOver* start, int instanceSocket) {
  using namespace torvane;
  // Every pointer position is a point of the stroke: merged moves would cut corners off strokes
  // whenever the program falls behind.
  QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  // The launcher has answered the command line; the toolkit sees none.
  int argc = 1;
  QApplication application(argc, argv);
  installTranslation();
  QFont::insertSubstitutions(QStringLiteral("宋体"),
                             {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                              QStringLiteral("WenQuanYi Zen Hei")});

  // A polite kill ends the program as its exit command does, with exit code 0.
  handleTerminationSignals([] { endProgram(0); });
  // The overlay opens the palette, the palette the promotion window.
  WindowSlot promotion([] { return new PromoWindow; });
  OverlayWindow* overlay = nullptr;
  WindowSlot palette([&] { return new PaletteWindow(*overlay, promotion); });
  WindowSlot overlaySlot([&] { return overlay = new OverlayWindow(palette, *start); });
  openWindow(overlaySlot, nullptr, false);
  // Later starts on this display ask this program to come to the front.
  InstanceListener instance(instanceSocket, [&](const std::string& activationToken) {
    if (overlay) comeForward(*overlay, palette, activationToken);
  });
  application.exec();

  waitForBackgroundWork();
  shutdownSound();
  return 0;
}

const char* torvaneCommandLineText(int which, const char* argument) {
  static std::string text;
  text = which == kCommandLineHelp ? torvane::helpText() : torvane::misuseText(argument);
  return text.c_str();
}
