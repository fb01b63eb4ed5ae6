// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One directory merge of an area while it runs: the lines and names it works
// on, and its stages in the order they run. Option 4 runs one stage a step, so
// that a recovery repeats the stage that failed; the batch merge runs them one
// after the other. A dry run keeps its listing in a scratch file and leaves
// the board as it is.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "descriptions/line_store.h"
#include "dos/interpreter.h"
#include "fileops/merge_operation.h"
#include "platform/text_file.h"

namespace fileops {

// The stages of a directory merge, in the order they run.
enum class MergeStage {
  Capture,  // the names in the files directory, into the listing file
  Gather,   // the names and the descriptions file's lines (the listing goes after)
  Clean,    // the list cleaned and ordered
  Write,    // the list over the descriptions file
  Done,
};

class MergeRun {
 public:
  // Where a dry run keeps the listing, and how it has DIR's listing (of the
  // command line without its redirection) written there.
  struct DryRun {
    std::string listing_host;
    std::function<void(const std::string& command_line, const std::string& listing_host)> list_into;
  };

  MergeRun() = default;
  explicit MergeRun(DryRun dry) : dry_(std::move(dry)) {}

  // Capture: the names in the files directory, changed by `adjust` (files
  // held back, renames) and kept in the listing file for the gather.
  using NamesAdjustment = std::function<void(descriptions::LineStore& names)>;
  void capture(const config::BoardArea& board, const dos::CommandRunner& run,
               const NamesAdjustment& adjust = {});
  // Gather: the names and the descriptions file's lines, in the order of the
  // area's placement. A real run creates a missing descriptions file.
  void gather(const config::BoardArea& board);
  // The listing file goes once the lines are gathered.
  void delete_listing(const config::BoardArea& board, const dos::CommandRunner& run) const;
  // Clean and order: see clean_and_order. The long names of the run's
  // renames go in beside the options' own.
  // A repeat (a recovery after a failed write) leaves the list as it is.
  const MergeOrder& clean_and_order(const config::BoardArea& board, MergeOptions options);
  // Write: the merged list as the bytes of a descriptions file at `host`
  // (a copy, a dry run's result), or over the area's descriptions file,
  // checked against the file as the gather read it (a real run only).
  void write_copy(const std::string& host) const;
  // Returns the file as written (a dry run's: the file as the gather read it).
  platform::FileIdentity write(const config::BoardArea& board);

  // The stage running, or the next to run once one has ended: a stage that
  // fails stays the run's stage, so a recovery runs it again.
  MergeStage stage() const { return stage_; }
  bool dry() const { return dry_.has_value(); }
  const descriptions::LineStore& lines() const { return lines_; }
  const std::vector<std::string_view>& names() const { return names_; }
  const MergeOrder& order() const { return order_; }
  platform::LineEnds line_ends() const { return line_ends_; }
  const platform::FileIdentity& read_from() const { return read_from_; }
  // The renamed files: each new listed name and the long host name it replaced.
  void add_long_name(std::string listed, std::string long_name);
  // What the board's checks of the new files found, as notes for the sysop.
  void set_arrival_notes(std::vector<std::string> notes) { arrival_notes_ = std::move(notes); }
  const std::vector<std::string>& arrival_notes() const { return arrival_notes_; }

 private:
  std::string listing_host(const config::BoardArea& board) const;

  std::optional<DryRun> dry_;
  descriptions::LineStore lines_;
  std::vector<std::string_view> names_;  // the captured names, in lines_
  platform::LineEnds line_ends_ = platform::LineEnds::CrLf;
  platform::FileIdentity read_from_;
  std::vector<std::pair<std::string, std::string>> long_names_;
  MergeOrder order_;
  std::vector<std::string> arrival_notes_;
  MergeStage stage_ = MergeStage::Capture;
};

}  // namespace fileops
