// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed parts of the page of the board's files: its style sheet and the
// small script of the filter box.

#include <string_view>

namespace batch {

extern const std::string_view kHtmlStyle;
extern const std::string_view kHtmlScript;

}  // namespace batch
