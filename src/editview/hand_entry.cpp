// SPDX-License-Identifier: GPL-3.0-or-later
#include "editview/hand_entry.h"

#include "descriptions/entry.h"
#include "editview/comment_lines.h"
#include "editview/entry_editor.h"
#include "platform/ascii.h"
#include "screen/reply.h"

namespace editview {

// Asks for a file name and a description, joins them into one line and passes it to
// accept_new_line, whose step decides where control goes next. A full list is refused before
// anything is asked. F1 leaves for the browser at either question, with no line added.
session::Step hand_entry(session::State& st) {
  if (refuse_when_full(st)) return session::Step::BrowserPage;
  screen::Console& con = st.con;
  for (;;) {
    con.screen_reset();
    con.prompt_bar(screen::Bar::AddLine);
    con.text_colour();
    con.print_line("You may use this mode to hand enter a NEW file name and description.  Don't");
    con.print_line("forget to put a . in the file NAME even if it doesn't have an extension.");
    con.line_end();
    con.highlight_colour();
    con.line_end();
    con.print("Enter a NEW File NAME or press Function Key F1 to EXIT..... ");
    con.emphasis_colour();
    std::string name = con.read_field();
    if (name == screen::kF1Text) return session::Step::BrowserPage;
    // An entry needs a name, so ENTER alone, F2 and F3 draw the screen again.
    if (name.empty() || name == screen::kF2Text || name == screen::kF3Text) continue;
    st.lines.modified = true;
    con.highlight_colour();
    con.line_end();
    con.print_line("Enter a new file description or press ENTER");
    con.line_end();
    con.emphasis_colour();
    std::string description = con.read_line();
    if (description == screen::kF1Text) return session::Step::BrowserPage;
    // F2 or F3 here drops the typed name too, and the entry starts over. An empty description is
    // accepted.
    if (description == screen::kF2Text || description == screen::kF3Text) continue;
    bool cut = false;
    std::string line = descriptions::new_entry_line(platform::upper_ascii(name),
                                                    st.board.tags.padding, description, &cut);
    // The notice shows the line as cut, before it joins the list.
    if (cut) length_notice(st, line, CutLineNotice::HandEntry);
    return accept_new_line(st, line);
  }
}

}  // namespace editview
