#include "palette/palette_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

#include "assets/assets.h"
#include "core/app_state.h"
#include "display/display.h"
#include "palette/image_toolbar.h"
#include "palette/picture_commands.h"
#include "palette/picture_shortcuts.h"
#include "palette/tab_pane.h"
#include "palette/toolbar_commands.h"
#include "text/user_text.h"
#include "tools/tool_catalogue.h"
#include "windows/open_window.h"
#include "windows/program_end.h"

namespace torvane {

namespace {

constexpr int kWidth = 342;
constexpr int kHeight = 103;
constexpr int kBorder = 3;
constexpr int kCaptionHeight = 22;
constexpr QPoint kClientOrigin{kBorder, kBorder + kCaptionHeight};
constexpr QRect kTabControlGeometry{0, 0, 336, 72};
constexpr QRect kWideToolbarGeometry{8, 24, 320, 40};
constexpr QRect kOtherToolbarGeometry{8, 24, 128, 40};
constexpr QRect kPromotionButtonGeometry{200, 32, 88, 32};
constexpr int kDockingPeriodMs = 100;
constexpr int kDockMargin = 5;
// The caption bar: a gradient from dark to light blue, its text inset from both ends.
constexpr QColor kCaptionLeft{10, 36, 106};
constexpr QColor kCaptionRight{166, 202, 240};
constexpr int kCaptionTextInset = 4;

const char* const kCaption =
    QT_TRANSLATE_NOOP("PaletteWindow", "Torvanev3.0 联系我们: torvane@example.com");

// A tool tab's buttons: its tools, in their order.
std::vector<ImageToolbar::Button> toolButtons(PalettePage page) {
  std::vector<ImageToolbar::Button> buttons;
  for (const ToolId id : toolsOnPage(page)) {
    const Tool& tool = *findTool(id);
    buttons.push_back({tool.toolbarImage, userText(tool.name)});
  }
  return buttons;
}

}  // namespace

PaletteWindow::PaletteWindow(OverlayControls& overlay, WindowSlot& promotion)
    : overlay_(overlay),
      promotion_(promotion),
      tabControl_(new TabPane(this, 0)),
      tabs_(new QTabBar(tabControl_)),
      promotionButton_(
          new QPushButton(QCoreApplication::translate("PaletteWindow", "一起学编程"), tabControl_)),
      stacking_(watchStacking([this] { stayBelowAnswerWindow(); })) {
  // Override-redirect: the window manager neither frames, clamps nor lists it; it stays on top
  // and reaches the hidden docking positions exactly.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::X11BypassWindowManagerHint);
  setFixedSize(kWidth, kHeight);
  // The name window lists, screen readers and tools that search by name see.
  setWindowTitle(QCoreApplication::translate("PaletteWindow", kCaption));

  tabControl_->setGeometry(kTabControlGeometry.translated(kClientOrigin));
  tabs_->addTab(QCoreApplication::translate("PaletteWindow", "涂鸦工具"));
  tabs_->addTab(QCoreApplication::translate("PaletteWindow", "破坏工具"));
  tabs_->addTab(QCoreApplication::translate("PaletteWindow", "其它"));
  tabs_->setGeometry(0, 0, kTabControlGeometry.width(), tabs_->sizeHint().height());
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  // Like a tab control, it takes the focus when clicked; Tab then goes on to the promotion button.
  tabs_->setFocusPolicy(Qt::StrongFocus);
  tabControl_->setTabRowHeight(tabs_->height());

  auto* graffiti = new ImageToolbar(tabControl_, toolButtons(PalettePage::Graffiti),
                                    [this](int i) { toolCommand(PalettePage::Graffiti, i); });
  auto* wreck = new ImageToolbar(tabControl_, toolButtons(PalettePage::Wreck),
                                 [this](int i) { toolCommand(PalettePage::Wreck, i); });
  std::vector<ImageToolbar::Button> otherButtons = toolButtons(PalettePage::Other);
  otherButtons.insert(otherButtons.end(),
                      {{nullptr, QString()},
                       {&kToolbarCamera, QCoreApplication::translate("PaletteWindow", "照相机")},
                       {&kToolbarExit, QCoreApplication::translate("PaletteWindow", "退出")}});
  auto* other = new ImageToolbar(tabControl_, otherButtons, [this](int i) { otherCommand(i); });
  graffiti->setGeometry(kWideToolbarGeometry);
  wreck->setGeometry(kWideToolbarGeometry);
  other->setGeometry(kOtherToolbarGeometry);
  promotionButton_->setGeometry(kPromotionButtonGeometry);
  promotionButton_->setAutoDefault(true);  // Enter presses it when it has the focus
  QObject::connect(promotionButton_, &QPushButton::clicked, this, [this] { promotionCommand(); });

  pages_ = {{graffiti}, {wreck}, {other, promotionButton_}};
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int page) { showPage(page); });
  showPage(0);

  // The window manager does not manage the palette, so nobody gives it the keyboard: a press
  // anywhere on it takes the focus.
  for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);

  installPictureShortcuts(overlay_);

  dockingTimer_.setInterval(kDockingPeriodMs);
  QObject::connect(&dockingTimer_, &QTimer::timeout, this, [this] { dockingTick(); });
}

void PaletteWindow::created() {
  // Where the compositor places every window itself, the palette becomes a panel on the overlay,
  // whose coordinates are the primary output's.
  if (!placesOwnWindows()) {
    setParent(&overlay_.overlayWindow(), Qt::Widget);
    raise();
  }
  const Rect screen = primaryArea();
  left_ = (screen.width - kWidth) / 2;
  top_ = (screen.height - kHeight) / 2;
  place();
  // The position-changed event also comes once when the palette opens.
  positionChanged();
  watchPrimaryScreen(QGuiApplication::primaryScreen());
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
                   [this](QScreen* screen) { watchPrimaryScreen(screen); });
}

// Always on top, except that a window waiting for the user's answer must not be covered: while
// one is open the palette sits just above the picture, under whatever the window manager puts
// over the picture, the waiting window among them.
void PaletteWindow::stayBelowAnswerWindow() {
  QWidget* answer = windowAwaitingAnswer();
  if (answer) {
    stackAbove(this, &overlay_.overlayWindow());
    if (answer != answerWindow_) {
      answerWindow_ = answer;
      answer->installEventFilter(this);
    }
  }
  updateMask();
}

void PaletteWindow::showPage(int page) {
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
    for (QWidget* control : pages_[i]) control->setVisible(i == page);
  }
}

PaletteGeometry PaletteWindow::geometryNow() const { return {left_, top_, kWidth, kHeight}; }

void PaletteWindow::writeLeft(int left) { moveTo(left, top_); }
void PaletteWindow::writeTop(int top) { moveTo(left_, top); }

void PaletteWindow::moveTo(int left, int top) {
  if (left == left_ && top == top_) return;
  left_ = left;
  top_ = top;
  place();
  positionChanged();
}

QPoint PaletteWindow::origin() const {
  if (!isWindow()) return parentWidget()->mapToGlobal(QPoint(0, 0));
  const Rect primary = primaryArea();
  return {primary.x, primary.y};
}

void PaletteWindow::place() {
  move(isWindow() ? origin() + QPoint(left_, top_) : QPoint(left_, top_));
  updateMask();
}

// What of the palette shows. A docked palette slides mostly off the primary output; what would
// stick out onto a neighbouring output is cut away, so it hides there as it does at an outer edge.
// Where a window waiting for the user's answer lies over it, it is cut away too: compositors that
// draw every unmanaged window above the managed ones (KWin, mutter) would show it over that window
// whatever the stacking order.
void PaletteWindow::updateMask() {
  const Rect primary = primaryArea();
  QRegion shown(rect() & QRect(-left_, -top_, primary.width, primary.height));
  if (isWindow()) {
    if (QWidget* answer = windowAwaitingAnswer()) {
      shown -= frameOnScreen(answer).translated(-mapToGlobal(QPoint(0, 0)));
    }
  }
  if (shown == QRegion(rect())) {
    clearMask();
  } else {
    setMask(shown.isEmpty() ? QRegion(0, 0, 1, 1) : shown);
  }
}

void PaletteWindow::positionChanged() {
  const Rect screen = primaryArea();
  const auto write = snapRule(geometryNow(), screen.width, screen.height, kDockMargin);
  applyWrite(write);
  updateDockingTimer();
}

void PaletteWindow::applyWrite(const std::optional<CoordinateWrite>& write) {
  if (!write) return;
  if (write->axis == CoordinateWrite::Left) {
    writeLeft(write->value);
  } else {
    writeTop(write->value);
  }
}

void PaletteWindow::dockingTick() {
  const Rect screen = primaryArea();
  const int margin = kDockMargin;
  const auto away = slideRule(geometryNow(), screen.width, screen.height, margin, false);
  const auto over = slideRule(geometryNow(), screen.width, screen.height, margin, true);
  // Away from the edges the pointer changes nothing, and the X server need not be asked.
  applyWrite(away == over || !pointerOverPalette() ? away : over);
  updateDockingTimer();
}

// The tick can move only a palette at or near an edge. Elsewhere it would do nothing until the
// palette moves or the screen changes size, so it sleeps until then: no wake-ups at rest.
void PaletteWindow::updateDockingTimer() {
  const Rect screen = primaryArea();
  const int margin = kDockMargin;
  const bool idle = !slideRule(geometryNow(), screen.width, screen.height, margin, false) &&
                    !slideRule(geometryNow(), screen.width, screen.height, margin, true);
  if (idle) {
    dockingTimer_.stop();
  } else if (!dockingTimer_.isActive()) {
    dockingTimer_.start();
  }
}

void PaletteWindow::watchPrimaryScreen(QScreen* screen) {
  if (!screen) return;
  QObject::connect(screen, &QScreen::geometryChanged, this, [this] { updateDockingTimer(); });
  updateDockingTimer();
}

bool PaletteWindow::pointerOverPalette() const {
  // One request: the top-level window under the pointer must be this one, which covers the
  // controls, and the pointer not on the promotion button.
  if (const std::optional<PointerOnScreen> pointer = globalPointer()) {
    if (pointer->topLevel != internalWinId()) return false;
    const QPoint local =
        QPoint(pointer->position.x, pointer->position.y) - origin() - QPoint(left_, top_);
    const QRect button(promotionButton_->mapTo(this, QPoint()), promotionButton_->size());
    return !(promotionButton_->isVisible() && button.contains(local));
  }
  for (const QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget()) {
    if (w == promotionButton_) return false;
    if (w == this) return true;
  }
  return false;
}

void PaletteWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  painter.fillRect(rect(), colours.color(QPalette::Window));
  // A raised dialog frame and a caption bar with the caption text.
  painter.setPen(colours.color(QPalette::Light));
  painter.drawLine(0, 0, kWidth - 1, 0);
  painter.drawLine(0, 0, 0, kHeight - 1);
  painter.setPen(colours.color(QPalette::Shadow));
  painter.drawLine(kWidth - 1, 0, kWidth - 1, kHeight - 1);
  painter.drawLine(0, kHeight - 1, kWidth - 1, kHeight - 1);
  const QRect caption(kBorder, kBorder, kWidth - 2 * kBorder, kCaptionHeight - 1);
  QLinearGradient gradient(caption.topLeft(), caption.topRight());
  gradient.setColorAt(0, kCaptionLeft);
  gradient.setColorAt(1, kCaptionRight);
  painter.fillRect(caption, gradient);
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(caption.adjusted(kCaptionTextInset, 0, -kCaptionTextInset, 0),
                   Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
}

bool PaletteWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == answerWindow_) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
        type == QEvent::Hide) {
      updateMask();
    }
  } else if (event->type() == QEvent::MouseButtonPress) {
    activateWindow();
  }
  return ProgramWindow::eventFilter(watched, event);
}

// The window moves itself: a press on the caption or on any free point of the client area drags
// it, as the window manager does not manage it. Presses that a control left unhandled (the blank
// part of a toolbar, a page's body) come here too, and do not drag.
void PaletteWindow::mousePressEvent(QMouseEvent* event) {
  activateWindow();
  if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) return;
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - origin() - QPoint(left_, top_);
}

void PaletteWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPoint p = event->globalPosition().toPoint() - origin() - dragOffset_;
  moveTo(p.x(), p.y());
}

void PaletteWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

// An index that names no button selects nothing, and the current tool is applied anyway.
void PaletteWindow::toolCommand(PalettePage page, int index) {
  const std::span<const ToolId> tools = toolsOnPage(page);
  if (index >= 0 && index < static_cast<int>(tools.size())) appState().currentTool = tools[index];
  overlay_.applyTool();
}

void PaletteWindow::otherCommand(int index) {
  const OtherCommand command = torvane::otherCommand(index);
  if (command == OtherCommand::Bucket) toolCommand(PalettePage::Other, index);
  if (command == OtherCommand::Save) savePicture(overlay_);
  if (command == OtherCommand::Exit && confirmExit(overlay_)) endProgram(0);
}

void PaletteWindow::promotionCommand() { openWindow(promotion_, &overlay_.overlayWindow(), true); }

}  // namespace torvane
