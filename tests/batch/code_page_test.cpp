// SPDX-License-Identifier: GPL-3.0-or-later
// The board's code page as a setting of the board: a CP866 board shows its
// texts in Cyrillic without QORMGR_CODEPAGE, and the variable still names
// another one for one run.

#include <gtest/gtest.h>

#include <cstdlib>

#include "batch/batch_board.h"
#include "config/board_settings.h"
#include "platform/board_code_page.h"

namespace {

using testing_support::read_file;
using testing_support::run_qormgr;
using testing_support::TempDir;
using testing_support::write_batch_board;
using testing_support::write_file;

// "Привет, мир" in CP866.
const std::string kCp866Text = "\x8f\xe0\xa8\xa2\xa5\xe2, \xac\xa8\xe0";

TEST(BoardCodePage, ACp866BoardShowsCyrillicWithoutTheVariable) {
  TempDir board(false);
  write_batch_board(board.path(),
                    {{"TEXTS", "Texts", 'A', {"HELLO.TXT"}, {"HELLO.TXT " + kCp866Text}}});
  write_file(board / ".qormgr.ini", "code_page=cp866\r\n");
  ::unsetenv("QORMGR_CODEPAGE");
  ASSERT_EQ(run_qormgr(board.path(), {"all-files", "--html", "page.html"}).status, 0);
  EXPECT_NE(read_file(board / "page.html")
                .find("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, "
                      "\xd0\xbc\xd0\xb8\xd1\x80"),
            std::string::npos);
  // The variable names the code page of one run.
  ::setenv("QORMGR_CODEPAGE", "CP437", 1);
  const auto ran = run_qormgr(board.path(), {"all-files", "--html", "page437.html"});
  ::unsetenv("QORMGR_CODEPAGE");
  ASSERT_EQ(ran.status, 0);
  // 0x8F 0xE0 in CP437: Å α
  EXPECT_NE(read_file(board / "page437.html").find("\xc3\x85\xce\xb1"), std::string::npos);
}

TEST(BoardCodePage, TheSettingTakesOnlyCodePagesOfOneByteACharacter) {
  const struct {
    const char* line;
    const char* code_page;
  } cases[] = {{"code_page=cp866", "CP866"},
               {"CODE_PAGE = CP850", "CP850"},
               {"code_page=utf-8", "CP437"},
               {"code_page=SHIFT_JIS", "CP437"},
               {"code_page=nonsense", "CP437"}};
  TempDir dir(false);
  for (const auto& c : cases) {
    write_file(dir / "settings", std::string(c.line) + "\r\n");
    EXPECT_EQ(config::load_board_settings(dir / "settings").code_page, c.code_page) << c.line;
  }
  // Kept as a line of its own only when not the default.
  config::BoardSettings s;
  EXPECT_TRUE(config::board_settings_lines(s).empty());
  s.code_page = "CP866";
  EXPECT_EQ(config::board_settings_lines(s), std::vector<std::string>{"code_page=CP866"});
}

}  // namespace
