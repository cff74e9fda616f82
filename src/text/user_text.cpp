/*
 * Translates Chinese interface texts given as UTF-8. An exact match against the known texts is
 * translated in the UserText context. A message whose fixed text surrounds a pattern's %1 has its
 * pattern translated and the middle part put back. Anything else is returned unchanged.
 */
#include "text/user_text.h"

#include <QCoreApplication>

namespace torvane {
namespace {

// Must equal the context named in every QT_TRANSLATE_NOOP below, or lookups miss and the Chinese
// text shows.
constexpr const char* kContext = "UserText";

// The texts of the palette's commands, the gesture dialogs and the tools' names, written where
// those are decided.
const char* const kTexts[] = {
    QT_TRANSLATE_NOOP("UserText", "真的要退出吗?"),
    QT_TRANSLATE_NOOP("UserText", "退出"),
    QT_TRANSLATE_NOOP("UserText", "成功"),
    QT_TRANSLATE_NOOP("UserText", "错误"),
    QT_TRANSLATE_NOOP("UserText", "输入文本"),
    QT_TRANSLATE_NOOP("UserText", "输入要涂鸦的文本"),
    QT_TRANSLATE_NOOP("UserText", "选择图片文件"),
    QT_TRANSLATE_NOOP("UserText", "图片文件|*.jpg;*.bmp;*.gif"),
    // The tools' names, shown as the palette's tooltips.
    QT_TRANSLATE_NOOP("UserText", "水桶"),
    QT_TRANSLATE_NOOP("UserText", "刷子"),
    QT_TRANSLATE_NOOP("UserText", "铅笔"),
    QT_TRANSLATE_NOOP("UserText", "文字钢笔"),
    QT_TRANSLATE_NOOP("UserText", "印章"),
    QT_TRANSLATE_NOOP("UserText", "激光"),
    QT_TRANSLATE_NOOP("UserText", "荧光笔"),
    QT_TRANSLATE_NOOP("UserText", "油漆桶"),
    QT_TRANSLATE_NOOP("UserText", "火焰"),
};

// Messages composed around one variable part, the %1.
const char* const kPatterns[] = {
    QT_TRANSLATE_NOOP("UserText", "保存文件 %1 成功!"),
    QT_TRANSLATE_NOOP("UserText", "保存文件 %1 失败!"),
};

}  // namespace

QString userText(std::string_view chinese) {
  for (const char* text : kTexts) {
    if (chinese == text) return QCoreApplication::translate(kContext, text);
  }
  for (const char* pattern : kPatterns) {
    const std::string_view whole = pattern;
    // Every pattern listed holds %1, so at is never npos here.
    const std::size_t at = whole.find("%1");
    const std::string_view before = whole.substr(0, at);
    const std::string_view after = whole.substr(at + 2);
    // The length check keeps the two fixed parts from overlapping, so the middle part, possibly
    // empty, comes only from between them.
    if (chinese.size() >= before.size() + after.size() && chinese.starts_with(before) &&
        chinese.ends_with(after)) {
      const std::string_view part =
          chinese.substr(before.size(), chinese.size() - before.size() - after.size());
      return QCoreApplication::translate(kContext, pattern)
          .arg(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
    }
  }
  return QString::fromUtf8(chinese.data(), static_cast<qsizetype>(chinese.size()));
}

}  // namespace torvane
