// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge_run.h"

#include "descriptions/descriptions_file.h"
#include "fileops/listing.h"
#include "platform/dos_path.h"

namespace fileops {

std::string MergeRun::listing_host(const config::BoardArea& board) const {
  if (dry_) return dry_->listing_host;
  return platform::resolve(config::files_directory_path(board.area, board.base_path()) +
                           kListingFile);
}

void MergeRun::capture(const config::BoardArea& board, const dos::CommandRunner& run,
                       const NamesAdjustment& adjust) {
  stage_ = MergeStage::Capture;
  // A folder that cannot be listed would pass for an empty one.
  platform::require_listable_directory(
      platform::resolve(config::files_directory_path(board.area, board.base_path())));
  descriptions::LineStore names;
  if (dry_) {
    dry_->list_into("DIR " + config::files_directory_path(board.area, board.base_path()) + "*.*",
                    dry_->listing_host);
    names = names_in_listing(dry_->listing_host);
  } else {
    names = capture_listing_names(board, run);
  }
  if (adjust) adjust(names);
  write_listing(listing_host(board), names.lines);
  names_ = names.lines;
  lines_ = std::move(names);
  stage_ = MergeStage::Gather;
}

void MergeRun::gather(const config::BoardArea& board) {
  const bool at_end = board.area.placement == config::Placement::AtEnd;
  // The names' text stays in the store: names_ points into it. A gather
  // repeated after a recovery starts again from the names alone.
  stage_ = MergeStage::Gather;
  if (at_end)
    lines_.lines.clear();
  else
    lines_.lines.assign(names_.begin(), names_.end());
  const std::string host =
      platform::resolve(config::descriptions_file_path(board.area, board.base_path()));
  if (!dry_) platform::create_if_missing(host);
  if (!dry_ || platform::file_is_there(host)) {
    read_from_ = platform::identity_of(host);
    line_ends_ = lines_.append_file(host);
  }
  if (at_end) {
    // The names read back stand for the captured ones from now on.
    const std::size_t from_file = lines_.lines.size();
    read_listing_back(listing_host(board), lines_);
    names_.assign(lines_.lines.begin() + static_cast<std::ptrdiff_t>(from_file),
                  lines_.lines.end());
  }
  stage_ = MergeStage::Clean;
}

void MergeRun::delete_listing(const config::BoardArea& board, const dos::CommandRunner& run) const {
  if (!dry_) fileops::delete_listing(board, run);
}

const MergeOrder& MergeRun::clean_and_order(const config::BoardArea& board, MergeOptions options) {
  options.long_names.insert(options.long_names.end(), long_names_.begin(), long_names_.end());
  stage_ = MergeStage::Clean;
  order_ = fileops::clean_and_order(board, lines_, names_, options);
  // The list begins with the file's leading block, if it has one, and a
  // repeat of the cleaning keeps it there.
  lines_.file_start = nullptr;
  for (std::string_view line : lines_.lines)
    if (!line.empty()) {
      lines_.file_start = line.data();
      break;
    }
  stage_ = MergeStage::Write;
  return order_;
}

void MergeRun::write_copy(const std::string& host) const {
  descriptions::write_descriptions(host, lines_.lines, line_ends_);
}

platform::FileIdentity MergeRun::write(const config::BoardArea& board) {
  stage_ = MergeStage::Write;
  if (dry_) {
    stage_ = MergeStage::Done;
    return read_from_;
  }
  // Leftovers of killed writes of the file go once in a run: the capture's
  // or the write's (one made since by another program is a hidden file,
  // which the next write removes).
  const platform::FileIdentity written = descriptions::write_descriptions(
      platform::resolve(config::descriptions_file_path(board.area, board.base_path())),
      lines_.lines, line_ends_, read_from_,
      capture_removes_leftovers() ? platform::SafeFileWriter::Leftovers::AlreadyRemoved
                                  : platform::SafeFileWriter::Leftovers::Remove);
  stage_ = MergeStage::Done;
  return written;
}

void MergeRun::add_long_name(std::string listed, std::string long_name) {
  long_names_.emplace_back(std::move(listed), std::move(long_name));
}

}  // namespace fileops
