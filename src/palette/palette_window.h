#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "palette/docking_rules.h"
#include "tools/tool_catalogue.h"
#include "windows/open_window.h"
#include "windows/overlay_controls.h"
#include "windows/program_window.h"

class QPushButton;
class QScreen;
class QTabBar;

namespace torvane {

class TabPane;

// The floating tool palette: three tabbed toolbars, the promotion button, and edge docking.
// It draws its own caption bar and moves itself, so its outer frame is exactly its geometry
// whatever window manager runs, and it can slide to positions a manager would refuse.
class PaletteWindow : public ProgramWindow {
 public:
  PaletteWindow(OverlayControls& overlay, WindowSlot& promotion);

  void created() override;

  // Geometry of the outer frame, caption included.
  PaletteGeometry geometryNow() const;
  // Writes `left` or `top`; a change raises the position-changed event at once.
  void writeLeft(int left);
  void writeTop(int top);
  bool pointerOverPalette() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void stayBelowAnswerWindow();
  void moveTo(int left, int top);
  // Global position of the palette's coordinate origin: the primary output's top-left corner.
  QPoint origin() const;
  void place();
  void updateMask();
  void positionChanged();
  void applyWrite(const std::optional<CoordinateWrite>& write);
  void dockingTick();
  void updateDockingTimer();
  void watchPrimaryScreen(QScreen* screen);
  void showPage(int page);
  void toolCommand(PalettePage page, int index);
  void otherCommand(int index);
  void promotionCommand();

  OverlayControls& overlay_;
  WindowSlot& promotion_;
  int left_ = 0;
  int top_ = 0;
  QPoint dragOffset_;
  bool dragging_ = false;
  TabPane* tabControl_;
  QTabBar* tabs_;
  std::vector<std::vector<QWidget*>> pages_;
  QPushButton* promotionButton_;
  QTimer dockingTimer_;
  std::unique_ptr<QAbstractNativeEventFilter> stacking_;
  // The window waiting for an answer whose moves the palette follows; null once it is gone.
  QPointer<QWidget> answerWindow_;
};

}  // namespace torvane
