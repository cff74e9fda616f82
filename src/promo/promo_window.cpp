#include "promo/promo_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include "assets/assets.h"
#include "display/display.h"
#include "display/image_pixels.h"
#include "formats/picture_decoder.h"
#include "net/background_fetch.h"
#include "net/url_opener.h"
#include "promo/promo_page.h"
#include "promo/promo_rotation.h"
#include "text/gbk_codec.h"

namespace torvane {

namespace {

constexpr int kOuterWidth = 607;
constexpr int kOuterHeight = 75;
constexpr QRect kPictureGeometry{16, 8, 24, 24};
constexpr QRect kEditBoxGeometry{56, 0, 528, 40};
const char* const kInitialText =
    QT_TRANSLATE_NOOP("PromoWindow", "更多免费工具尽在我的空间，如果好用欢迎转载");

QPixmap penguin() {
  const std::optional<RasterImage> image = decodePicture(kPromoPenguin);
  if (!image) return {};
  return QPixmap::fromImage(imageView(*image).copy());
}

}  // namespace

PromoWindow::PromoWindow() : picture_(new QLabel(this)), editBox_(new QPlainTextEdit(this)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString());

  picture_->setGeometry(kPictureGeometry);
  picture_->setPixmap(penguin());
  picture_->setCursor(Qt::PointingHandCursor);
  picture_->installEventFilter(this);

  editBox_->setGeometry(kEditBoxGeometry);
  editBox_->setFrameShadow(QFrame::Sunken);
  editBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setText(utf8ToGbk(QCoreApplication::translate("PromoWindow", kInitialText).toStdString()));
  setTextColour(kPromoRed);

  // The outer frame is the window manager's: size the client so that the frame measures
  // 607 × 75, and place the client so that the frame is centred on the screen. The size is fixed
  // before asking, so that the manager reckons with a frame that has no resize handles.
  setFixedSize(kOuterWidth, kOuterHeight);
  // A modal window has no taskbar button.
  keepOffTaskbar(this);
  const FrameExtents frame = requestFrameExtents(this);
  const Rect screen = primaryArea();
  const QRect client(screen.x + (screen.width - kOuterWidth) / 2 + frame.left,
                     screen.y + (screen.height - kOuterHeight) / 2 + frame.top,
                     kOuterWidth - frame.left - frame.right,
                     kOuterHeight - frame.top - frame.bottom);
  setFixedSize(client.size());
  setGeometry(client);

  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void PromoWindow::created() {
  // The window shows at once; the lines take over at the first tick after the page came. Closing
  // the window cancels a fetch still running.
  fetch_ = std::make_unique<BackgroundFetch>(
      TORVANE_PROMO_PAGE_URL, [this](Bytes body) { texts_ = extractPromoTexts(body); });
  timer_.start(kPromoTickMs);
  showEmptyTitle(this);
}

void PromoWindow::tick() {
  setTextColour(nextPromoColour(textColour_));
  const QString boxText = editBox_->toPlainText();
  const std::string shown = boxText == givenText_ ? givenBytes_ : utf8ToGbk(boxText.toStdString());
  setText(nextPromoLine(shown, texts_.adText1, texts_.adText2));
}

void PromoWindow::setText(std::string gbk) {
  editBox_->setPlainText(QString::fromStdString(gbkToUtf8(gbk)));
  givenBytes_ = std::move(gbk);
  givenText_ = editBox_->toPlainText();
}

void PromoWindow::setTextColour(Colour colour) {
  textColour_ = colour;
  QPalette colours = editBox_->palette();
  colours.setColor(QPalette::Text, QColor(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF));
  colours.setColor(QPalette::Base, Qt::white);
  editBox_->setPalette(colours);
}

void PromoWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  ProgramWindow::keyPressEvent(event);
}

bool PromoWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    openUrl(TORVANE_CHAT_URL);
    return true;
  }
  return ProgramWindow::eventFilter(watched, event);
}

}  // namespace torvane
