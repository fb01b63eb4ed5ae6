// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the programs hold their memory.

namespace platform {

// A merge of a big area holds a few big blocks one after the other (the
// listing, a file's text, the views of its lines, the sort's entries). Mapped
// each on its own, a big block goes back to the system as soon as it is
// freed, instead of staying in the heap and adding to the next one's peak.
// Called once at the start of a program.
void return_big_blocks_when_freed();

}  // namespace platform
