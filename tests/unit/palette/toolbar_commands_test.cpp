/*
 * Checks the toolbar's pure helpers: otherCommand turns a button index into a command, and
 * saveResultMessage and the exit constants give each message's text, title and kind, compared byte
 * for byte as UTF-8.
 */
#include "palette/toolbar_commands.h"

#include <gtest/gtest.h>

#include <climits>

namespace torvane {
namespace {

TEST(ToolbarCommands, OtherButtonsCountTheSeparator) {
  struct Case {
    int index;
    OtherCommand command;
  };
  // Index 1 is the separator's slot, so Save and Exit sit at 2 and 3; any index past 3, negative
  // or at either int extreme gives None.
  const Case cases[] = {
      {0, OtherCommand::Bucket},     {1, OtherCommand::None},       {2, OtherCommand::Save},
      {3, OtherCommand::Exit},       {4, OtherCommand::None},       {-1, OtherCommand::None},
      {INT_MIN, OtherCommand::None}, {INT_MAX, OtherCommand::None},
  };
  for (const Case& c : cases) EXPECT_EQ(otherCommand(c.index), c.command) << c.index;
}

// Expected texts spelled as UTF-8 bytes: ASCII blanks, "!" and "?", not their full-width forms.
TEST(ToolbarCommands, SaveMessagesExactBytes) {
  const std::string path = "/home/u/图片 1.bmp";
  // Success and failure share the leading bytes and put the path between two ASCII blanks; only
  // the closing bytes, the title and the kind differ.
  EXPECT_EQ(saveResultMessage(true, path),
            (SaveMessage{"\xe4\xbf\x9d\xe5\xad\x98\xe6\x96\x87\xe4\xbb\xb6\x20" + path +
                             "\x20\xe6\x88\x90\xe5\x8a\x9f\x21",
                         "\xe6\x88\x90\xe5\x8a\x9f", MessageKind::Report}));
  EXPECT_EQ(saveResultMessage(false, path),
            (SaveMessage{"\xe4\xbf\x9d\xe5\xad\x98\xe6\x96\x87\xe4\xbb\xb6\x20" + path +
                             "\x20\xe5\xa4\xb1\xe8\xb4\xa5\x21",
                         "\xe9\x94\x99\xe8\xaf\xaf", MessageKind::Error}));
  // An empty path still keeps both blanks, so they stand side by side.
  EXPECT_EQ(saveResultMessage(false, "").text,
            "\xe4\xbf\x9d\xe5\xad\x98\xe6\x96\x87\xe4\xbb\xb6\x20\x20\xe5\xa4\xb1\xe8\xb4\xa5\x21");
}

TEST(ToolbarCommands, ExitQuestionExactBytes) {
  EXPECT_STREQ(kExitQuestion,
               "\xe7\x9c\x9f\xe7\x9a\x84\xe8\xa6\x81\xe9\x80\x80\xe5\x87\xba\xe5\x90\x97\x3f");
  EXPECT_STREQ(kExitTitle, "\xe9\x80\x80\xe5\x87\xba");
  EXPECT_EQ(kExitKind, MessageKind::Question);
}

}  // namespace
}  // namespace torvane
