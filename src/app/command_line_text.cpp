/*
 * Builds the command line's help and misuse texts, translated to the environment's language when a
 * translation loads. Each text is marked for extraction under the "CommandLine" context and looked
 * up through a short-lived QTranslator, since no application object exists yet. An empty or
 * missing translation falls back to the source text.
 */
#include "app/command_line_text.h"

#include <QCoreApplication>
#include <QTranslator>

#include "text/translation.h"

namespace torvane {
namespace {

// Runs before the application object exists, so the translator is asked directly.
QString translated(const char* source) {
  // A fresh translator is loaded for every text looked up; helpText loads it twice, misuseText
  // twice as well.
  QTranslator translator;
  // No translation loaded: the source text, decoded as UTF-8, is used as it stands.
  if (!loadTranslation(translator)) return QString::fromUtf8(source);
  const QString text = translator.translate("CommandLine", source);
  // translate() yields an empty string when the context has no entry for the source, so that case
  // also falls back.
  return text.isEmpty() ? QString::fromUtf8(source) : text;
}

// QT_TRANSLATE_NOOP only marks the literal for extraction; the pointer holds the source text
// itself.
const char* const kUsage = QT_TRANSLATE_NOOP("CommandLine", "用法：torvane [--help | --version]\n");

const char* const kHelp = QT_TRANSLATE_NOOP(
    "CommandLine",
    "\n"
    "Torvane 是一个解压小玩具：它给桌面拍一张照片，把照片铺满整个屏幕。桌面看上去没变，\n"
    "却已经成了一张画。浮动的工具面板上有十件工具：铅笔、刷子、荧光笔、油漆桶、文字、\n"
    "印章、打出弹孔的 AK47、烧出洞的激光、熏黑一片的火焰，还有一桶冲掉一切的水。\n"
    "画可以存成 BMP 或 PNG 文件，也可以复制到剪贴板。真正的桌面不会被改动。\n"
    "\n"
    "结束程序：在工具面板的“其它”页上点“退出”并确认。\n"
    "在同一个显示上再次启动时不再拍照，而是把正在运行的 Torvane 连同工具面板带到最前面。\n"
    "\n"
    "按键（焦点在画上或工具面板上都可以）：\n"
    "  Ctrl+Z                撤销\n"
    "  Ctrl+Shift+Z, Ctrl+Y  重做\n"
    "  Ctrl+C                把屏幕上的画（不含工具面板）以 PNG 格式复制到剪贴板；\n"
    "                        画留在剪贴板上直到程序结束，除非桌面保存剪贴板历史\n"
    "\n"
    "选项：\n"
    "  --help     显示本帮助并退出\n"
    "  --version  显示版本并退出\n"
    "\n"
    "环境变量：\n"
    "  TORVANE_WAYLAND_CAPTURE=portal\n"
    "      在 wlroots 合成器（sway 等）上也通过桌面的截图门户拍照\n"
    "  WAYLAND_DISPLAY, DISPLAY\n"
    "      要拍照的 Wayland 或 X11 显示；两者都有时用 Wayland\n"
    "  QT_QPA_PLATFORM=wayland|xcb\n"
    "      强制使用 Wayland 或 X11（XWayland）显示界面\n"
    "  QT_WAYLAND_DISABLE_WINDOWDECORATION\n"
    "      合成器自己画窗口边框时，程序把它设为 1，除非已经设置\n"
    "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
    "      界面语言：中文、C 或 POSIX 为中文，其他语言为英文\n");

const char* const kInvalid = QT_TRANSLATE_NOOP("CommandLine", "torvane：无效的参数“%1”\n");

}  // namespace

// Usage line first, then the longer help.
std::string helpText() { return (translated(kUsage) + translated(kHelp)).toStdString(); }

std::string misuseText(const std::string& argument) {
  // The unknown argument replaces %1, decoded from the locale's 8-bit encoding, and the usage line
  // follows it.
  return (translated(kInvalid).arg(QString::fromLocal8Bit(argument.c_str())) + translated(kUsage))
      .toStdString();
}

}  // namespace torvane
