/*
 * Installs the English translation under an English locale and checks that userText turns fixed
 * Chinese texts and composed save messages into English, keeping the path as written even when it
 * holds %1. Texts outside the catalogue, including one that ends in a space, pass through
 * unchanged. After the translator is removed the Chinese comes back, and under a Chinese locale
 * loadTranslation finds nothing to load.
 */
#include "text/user_text.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QTranslator>

#include "palette/toolbar_commands.h"
#include "text/translation.h"

namespace torvane {
namespace {

// The texts of code free of the toolkit reach the user translated, also when composed around a
// path; under a Chinese locale they stay as written.
TEST(UserText, TranslatedWhereShown) {
  int argc = 1;
  char name[] = "user_text_test";
  char* argv[] = {name, nullptr};
  // A QCoreApplication must exist before a translator can be installed.
  QCoreApplication app(argc, argv);
  // Only LANG is left set, so the choice of language rests on it alone.
  setenv("LANG", "en_US.UTF-8", 1);
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  QTranslator english;
  ASSERT_TRUE(loadTranslation(english));
  QCoreApplication::installTranslator(&english);

  const SaveMessage saved = saveResultMessage(true, "/tmp/我的 画.bmp");
  // The %1 in the path must come through as written and not be taken for a placeholder.
  const SaveMessage failed = saveResultMessage(false, "/tmp/a %1 b.bmp");
  struct Case {
    std::string chinese;
    const char* english;
  };
  const Case cases[] = {
      {kExitQuestion, "Do you really want to quit?"},
      {kExitTitle, "Exit"},
      {saved.title, "Success"},
      {failed.title, "Error"},
      {saved.text, "The picture was saved as /tmp/我的 画.bmp."},
      {failed.text, "The picture could not be saved as /tmp/a %1 b.bmp."},
      {"选择图片文件", "Choose a Picture File"},
      {"图片文件|*.jpg;*.bmp;*.gif", "Pictures|*.jpg;*.bmp;*.gif"},
      {"输入文本", "Enter Text"},
      {"不在表里", "不在表里"},
      {"保存文件 ", "保存文件 "},
  };
  for (const Case& c : cases) EXPECT_EQ(userText(c.chinese), QString::fromUtf8(c.english));

  QCoreApplication::removeTranslator(&english);
  EXPECT_EQ(userText(saved.text), QString::fromUtf8("保存文件 /tmp/我的 画.bmp 成功!"));
  setenv("LANG", "zh_CN.UTF-8", 1);
  QTranslator none;
  EXPECT_FALSE(loadTranslation(none));
  // Leaves LANG at a C locale for anything that runs later in the process.
  setenv("LANG", "C.UTF-8", 1);
}

}  // namespace
}  // namespace torvane
