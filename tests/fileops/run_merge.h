// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A directory merge of one area, its stages run one after the other as the
// batch merge runs them, up to the list that is to be written.

#include "fileops/merge_run.h"

namespace testing_support {

inline fileops::MergeRun run_merge(const config::BoardArea& board, const dos::CommandRunner& run,
                                   const fileops::MergeOptions& options = {}) {
  fileops::MergeRun merge;
  merge.capture(board, run);
  merge.gather(board);
  merge.delete_listing(board, run);
  merge.clean_and_order(board, options);
  return merge;
}

}  // namespace testing_support
