#pragma once
// The real terminal, drawn with ncursesw.

#include <memory>

#include "screen/code_page.h"
#include "screen/terminal.h"

namespace screen {

class NcursesTerminal : public Terminal {
 public:
  explicit NcursesTerminal(CodePage code_page);
  ~NcursesTerminal() override;

  bool has_colours() const override { return has_colours_; }
  void show(const Screen& s, bool colour_mode) override;
  Key read_key() override;
  void suspend(const Screen& s) override;
  void hand_over() override;
  void resume() override;
  void close(const Screen& s, bool keep_screen) override;

 private:
  void draw();
  bool big_enough() const;

  CodePage code_page_;
  Screen last_;
  bool colour_mode_ = true;
  bool has_colours_ = false;
  bool wide_palette_ = false;
  bool open_ = false;
};

}  // namespace screen
