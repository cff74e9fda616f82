#pragma once

#include <QString>
#include <QTimer>
#include <memory>
#include <string>

#include "canvas/colour.h"
#include "net/background_fetch.h"
#include "promo/promo_page.h"
#include "windows/program_window.h"

class QLabel;
class QPlainTextEdit;

namespace torvane {

// The promotion window: fetches the promotion page in the background when it is created and shows
// its two lines in turn in changing colours once it came; pressing the penguin opens the chat
// link.
class PromoWindow : public ProgramWindow {
 public:
  PromoWindow();

  void created() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tick();
  void setTextColour(Colour colour);
  void setText(std::string gbk);

  QLabel* picture_;
  QPlainTextEdit* editBox_;
  QTimer timer_;
  PromoTexts texts_;
  std::unique_ptr<BackgroundFetch> fetch_;
  Colour textColour_ = 0;
  // The GBK bytes last put into the box and the box's text right after: GBK does not always
  // survive the trip through the toolkit (CR LF, bytes that do not decode), so while the box
  // still holds that text it shows these bytes, and only text typed since is converted back.
  std::string givenBytes_;
  QString givenText_;
};

}  // namespace torvane
