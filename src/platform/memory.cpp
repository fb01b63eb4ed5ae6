// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory.h"

#include <malloc.h>

namespace platform {

void return_big_blocks_when_freed() {
  // A threshold that is set stays where it is; the one malloc starts with
  // rises with every big block freed, until big blocks come from the heap.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

}  // namespace platform
