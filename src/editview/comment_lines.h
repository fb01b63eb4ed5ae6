// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comment lines: adding one with a chosen tag, editing the tag and text of
// one, and the accept step that a new line (comment or hand entry) ends in.

#include <string>

#include "session/state.h"

namespace editview {

session::Step add_comment_line(session::State& st);
session::Step edit_comment_line(session::State& st);

// Appends a new line as the selected, last line and lets the sysop place it;
// the only line of the list goes straight to the browser's first page.
session::Step accept_new_line(session::State& st, std::string line);

// When the list is full: a notice, and true. Nothing is changed.
bool refuse_when_full(session::State& st);

// The notice of a line cut to 230 characters. The comment-line screens show
// one blank row more above the line, and one below it in the highlight colour.
enum class CutLineNotice { CommentLine, HandEntry };
void length_notice(const session::State& st, const std::string& cut_line,
                   CutLineNotice form = CutLineNotice::CommentLine);

}  // namespace editview
