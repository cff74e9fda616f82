<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CaptureFailureBox</name>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>桌面不允许 Torvane 截取屏幕。</source>
        <translation>The desktop does not allow Torvane to take a picture of the screen.</translation>
    </message>
    <message>
        <source>桌面记住了对“允许应用程序截图？”的回答“拒绝”，所以不再询问。GNOME 的设置中没有能把它改回来的开关。

选择“重新询问”，Torvane 会清除这个回答，桌面随即再次询问：在那里选择“允许”，Torvane 就会开始。</source>
        <translation>The desktop remembered the answer “Deny” to “Allow Applications to Take Screenshots?” and no longer asks. GNOME&apos;s Settings have no switch that changes it back.

Choose “Ask Again”: Torvane clears that answer and the desktop asks again at once. Choose “Allow” there and Torvane starts.</translation>
    </message>
    <message>
        <source>重新询问</source>
        <translation>Ask Again</translation>
    </message>
    <message>
        <source>无法清除桌面记住的回答：%1。</source>
        <translation>Cannot clear the answer the desktop remembered: %1.</translation>
    </message>
    <message>
        <source>桌面拒绝了截图请求，没有给出屏幕的画面。</source>
        <translation>The desktop refused the screenshot request and gave no picture of the screen.</translation>
    </message>
    <message>
        <source>请在桌面的隐私设置中检查是否允许应用程序截图，然后重新启动 Torvane。</source>
        <translation>Check in the desktop&apos;s privacy settings that applications may take screenshots, then start Torvane again.</translation>
    </message>
    <message>
        <source>请检查桌面的截图服务（xdg-desktop-portal 和本桌面的后端）是否在运行。在 KDE 上，已知的原因之一是缺少“图片”文件夹（~/Pictures）：KDE 先把截图存放在那里。</source>
        <translation>Check that the desktop&apos;s screenshot service (xdg-desktop-portal and this desktop&apos;s back end) is running. On KDE, one known cause is a missing Pictures folder (~/Pictures): KDE saves the screenshot there first.</translation>
    </message>
    <message>
        <source>这台计算机上没有 %1 文件夹，而 KDE 先把截图存放在那里：请创建它，然后重新启动 Torvane。</source>
        <translation>There is no folder %1 on this computer, and KDE saves the screenshot there first: create it, then start Torvane again.</translation>
    </message>
    <message>
        <source>桌面的截图服务取消了截图，或者没能完成截图。</source>
        <translation>The desktop&apos;s screenshot service cancelled the screenshot or could not take it.</translation>
    </message>
    <message>
        <source>KWin 没有用 OpenGL 合成，所以不提供屏幕的画面。</source>
        <translation>KWin does not composite with OpenGL, so it gives no picture of the screen.</translation>
    </message>
    <message>
        <source>KWin 只在用 OpenGL 合成时才提供截图接口（org.kde.KWin.ScreenShot2）；KDE 的截图门户向 KWin 要画面，KWin 的录屏也需要 OpenGL。这个会话中的 KWin 用软件（QPainter）合成，因此没有办法得到屏幕的准确画面。

请让 KWin 用 OpenGL 合成（这需要可用的图形驱动；在虚拟机中请打开 3D 加速），然后重新启动 Torvane。</source>
        <translation>KWin offers its screenshot interface (org.kde.KWin.ScreenShot2) only while it composites with OpenGL; KDE&apos;s screenshot portal asks KWin for its picture, and KWin&apos;s screen casts need OpenGL as well. KWin composites in software (QPainter) in this session, so there is no way to get an exact picture of the screen.

Let KWin composite with OpenGL (this needs a working graphics driver; in a virtual machine, turn on 3D acceleration), then start Torvane again.</translation>
    </message>
    <message>
        <source>桌面没有及时给出屏幕的画面。</source>
        <translation>The desktop did not give a picture of the screen in time.</translation>
    </message>
    <message>
        <source>桌面询问是否允许截图时只等待大约 25 秒，之后的回答不再算数。如果那个对话框还在屏幕上，请先关闭它（按哪个按钮都可以），然后选择“再试一次”：桌面会重新询问。</source>
        <translation>The desktop waits only about 25 seconds for the answer to its question whether to allow screenshots; a later answer does not count. If that dialog is still on the screen, close it first (either button will do), then choose “Try Again”: the desktop asks anew.</translation>
    </message>
    <message>
        <source>再试一次</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>无法截取屏幕：%1。</source>
        <translation>Cannot capture the screen: %1.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>用法：torvane [--help | --version]
</source>
        <translation>Usage: torvane [--help | --version]
</translation>
    </message>
    <message>
        <source>torvane：无效的参数“%1”
</source>
        <translation>torvane: invalid argument &apos;%1&apos;
</translation>
    </message>
    <message>
        <source>
Torvane 是一个解压小玩具：它给桌面拍一张照片，把照片铺满整个屏幕。桌面看上去没变，
却已经成了一张画。浮动的工具面板上有十件工具：铅笔、刷子、荧光笔、油漆桶、文字、
印章、打出弹孔的 AK47、烧出洞的激光、熏黑一片的火焰，还有一桶冲掉一切的水。
画可以存成 BMP 或 PNG 文件，也可以复制到剪贴板。真正的桌面不会被改动。

结束程序：在工具面板的“其它”页上点“退出”并确认。
在同一个显示上再次启动时不再拍照，而是把正在运行的 Torvane 连同工具面板带到最前面。

按键（焦点在画上或工具面板上都可以）：
  Ctrl+Z                撤销
  Ctrl+Shift+Z, Ctrl+Y  重做
  Ctrl+C                把屏幕上的画（不含工具面板）以 PNG 格式复制到剪贴板；
                        画留在剪贴板上直到程序结束，除非桌面保存剪贴板历史

选项：
  --help     显示本帮助并退出
  --version  显示版本并退出

环境变量：
  TORVANE_WAYLAND_CAPTURE=portal
      在 wlroots 合成器（sway 等）上也通过桌面的截图门户拍照
  WAYLAND_DISPLAY, DISPLAY
      要拍照的 Wayland 或 X11 显示；两者都有时用 Wayland
  QT_QPA_PLATFORM=wayland|xcb
      强制使用 Wayland 或 X11（XWayland）显示界面
  QT_WAYLAND_DISABLE_WINDOWDECORATION
      合成器自己画窗口边框时，程序把它设为 1，除非已经设置
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
      界面语言：中文、C 或 POSIX 为中文，其他语言为英文
</source>
        <translation>
Torvane is a stress-relief toy: it photographs your desktop and lays the photograph over the
whole screen. The desktop looks unchanged, but it has become a picture. A floating palette
offers ten tools: pencil, brush, highlighter, paint can, text, stamps, an AK47 that leaves
bullet holes, a laser that burns a hole, a flame that spreads soot, and a bucket of water that
washes it all away. The picture can be saved as a BMP or PNG file, or copied to the clipboard.
The real desktop is never touched.

To end it: on the palette&apos;s &quot;Other&quot; page, click &quot;Exit&quot; and confirm.
Started again on the same display, it takes no new picture but brings the running Torvane
and its palette to the front.

Keys (with the keyboard on the picture or on the palette):
  Ctrl+Z                undo
  Ctrl+Shift+Z, Ctrl+Y  redo
  Ctrl+C                copy the picture as the screen shows it (without the palette) to the
                        clipboard as PNG; it stays there until the program ends, unless the
                        desktop keeps a clipboard history

Options:
  --help     show this help and exit
  --version  show the version and exit

Environment:
  TORVANE_WAYLAND_CAPTURE=portal
      take the picture through the desktop&apos;s Screenshot portal on wlroots compositors
      (sway and others) too
  WAYLAND_DISPLAY, DISPLAY
      the Wayland or X11 display to photograph; Wayland when both are set
  QT_QPA_PLATFORM=wayland|xcb
      show the windows through Wayland, or through X11 (also XWayland)
  QT_WAYLAND_DISABLE_WINDOWDECORATION
      set to 1 by the program where the compositor draws window frames, unless already set
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
      the language of the texts: Chinese under a Chinese, C or POSIX locale, else English
</translation>
    </message>
</context>
<context>
    <name>CommonDialog</name>
    <message>
        <source>%1
路径不存在。
请检查路径是否正确。</source>
        <translation>%1
The path does not exist.
Check that the path is correct.</translation>
    </message>
</context>
<context>
    <name>FontColourDialog</name>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>褐红色</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>橄榄色</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>深蓝色</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>紫色</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>深青色</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>银色</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>酸橙色</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>紫红色</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>水绿色</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>White</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>其他颜色...</source>
        <translation>Other colours...</translation>
    </message>
    <message>
        <source>颜色:</source>
        <translation>Colour:</translation>
    </message>
</context>
<context>
    <name>PaletteWindow</name>
    <message>
        <source>Torvanev3.0 联系我们: torvane@example.com</source>
        <translation>Torvanev3.0 Contact us: torvane@example.com</translation>
    </message>
    <message>
        <source>一起学编程</source>
        <translation>Learn to code</translation>
    </message>
    <message>
        <source>涂鸦工具</source>
        <translation>Graffiti</translation>
    </message>
    <message>
        <source>破坏工具</source>
        <translation>Destruction</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>照相机</source>
        <translation>Camera (save the picture)</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>Save File</translation>
    </message>
</context>
<context>
    <name>PromoWindow</name>
    <message>
        <source>更多免费工具尽在我的空间，如果好用欢迎转载</source>
        <translation>More free tools on my page. If you like them, feel free to pass them on.</translation>
    </message>
</context>
<context>
    <name>UserText</name>
    <message>
        <source>真的要退出吗?</source>
        <translation>Do you really want to quit?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>输入文本</source>
        <translation>Enter Text</translation>
    </message>
    <message>
        <source>输入要涂鸦的文本</source>
        <translation>Enter the text to scrawl:</translation>
    </message>
    <message>
        <source>选择图片文件</source>
        <translation>Choose a Picture File</translation>
    </message>
    <message>
        <source>图片文件|*.jpg;*.bmp;*.gif</source>
        <translation>Pictures|*.jpg;*.bmp;*.gif</translation>
    </message>
    <message>
        <source>保存文件 %1 成功!</source>
        <translation>The picture was saved as %1.</translation>
    </message>
    <message>
        <source>保存文件 %1 失败!</source>
        <translation>The picture could not be saved as %1.</translation>
    </message>
    <message>
        <source>水桶</source>
        <translation>Bucket</translation>
    </message>
    <message>
        <source>刷子</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>铅笔</source>
        <translation>Pencil</translation>
    </message>
    <message>
        <source>文字钢笔</source>
        <translation>Text pen</translation>
    </message>
    <message>
        <source>印章</source>
        <translation>Stamp</translation>
    </message>
    <message>
        <source>激光</source>
        <translation>Laser</translation>
    </message>
    <message>
        <source>荧光笔</source>
        <translation>Highlighter</translation>
    </message>
    <message>
        <source>油漆桶</source>
        <translation>Paint can</translation>
    </message>
    <message>
        <source>火焰</source>
        <translation>Flame</translation>
    </message>
</context>
</TS>
