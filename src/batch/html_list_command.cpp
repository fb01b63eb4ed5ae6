#include "batch/html_list_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "allfiles/all_files_list.h"
#include "batch/area_listing.h"
#include "batch/html_page.h"
#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"

namespace batch {

namespace {

constexpr std::size_t kPiece = 1 << 16;

std::string directory_of(const std::string& host_path) {
  std::size_t slash = host_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host_path.substr(0, slash);
}

// A file with no name, gone when it is closed: the sections wait there,
// beside the page, while the index that comes before them is counted.
class HeldSections {
 public:
  explicit HeldSections(const std::string& dir) : path_(dir) {
    fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      std::string name = dir + "/.qormgr-html.XXXXXX";
      fd_ = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd_ < 0) throw platform::DosError(platform::code_for_errno(errno, name), name);
      ::unlink(name.c_str());
    }
  }
  ~HeldSections() { ::close(fd_); }
  HeldSections(const HeldSections&) = delete;
  HeldSections& operator=(const HeldSections&) = delete;

  void write(const std::string& bytes) { platform::write_or_throw(fd_, bytes, path_); }

  // Everything written, handed on a piece at a time.
  template <typename Sink>
  void replay(Sink&& sink) {
    std::string piece(kPiece * 16, '\0');
    for (off_t at = 0;;) {
      ssize_t n = ::pread(fd_, piece.data(), piece.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw platform::DosError(platform::code_for_errno(errno, path_), path_);
      if (n == 0) return;
      sink(std::string_view(piece.data(), static_cast<std::size_t>(n)));
      at += n;
    }
  }

 private:
  std::string path_;
  int fd_ = -1;
};

std::string scratch_directory() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

int write_html_list(const Board& board, const HtmlRun& run, const Reporter& report) {
  const std::string& name = run.path;
  const std::time_t now = std::time(nullptr);
  std::optional<std::time_t> since;
  if (run.days) since = start_of_day_before(now, *run.days);
  bool all_done = true;
  try {
    const HtmlPage page(screen::CodePage::from_environment());
    HeldSections sections(run.dry_run ? scratch_directory() : directory_of(name));
    std::vector<IndexedArea> index;
    AreaListing area;
    std::string bytes;
    bytes.reserve(kPiece * 2);
    for (int number : allfiles::included_areas(board.areas)) {
      const config::Area& a = board.areas[number];
      const std::string label = area_label(a);
      report.step("listing " + label);
      if (!read_area_listing(board, number, since, report, area)) {
        all_done = false;
        continue;
      }
      if (area.files_directory_missing) all_done = false;
      const std::size_t files = entry_count(area.listed);
      if (!run.dry_run)
        report.result(label + ": " +
                      (area.listed.empty() ? std::string("nothing to list")
                                           : std::to_string(files) +
                                                 (files == 1 ? " file listed" : " files listed")));
      if (area.listed.empty()) continue;
      index.push_back({number, a.name, files});
      page.append_section(index.back(), area.listed, bytes);
      if (bytes.size() >= kPiece) {
        sections.write(bytes);
        bytes.clear();
      }
    }
    sections.write(bytes);

    const std::string subtitle =
        since ? "New files since " + iso_date(*since) : "All files, as listed on " + iso_date(now);
    std::optional<platform::SafeFileWriter> writer;
    if (!run.dry_run) writer.emplace(name);
    auto put = [&](std::string_view b) {
      if (run.dry_run)
        report.out(b);
      else
        writer->write(b);
    };
    put(page.top(board.cfg.board_name, subtitle, index));
    sections.replay(put);
    put(page.bottom());
    if (!run.dry_run) {
      writer->commit();
      report.result(name + ": written");
    }
  } catch (const platform::DosError& e) {
    report.problem(name + ": error " + std::to_string(e.code()) + " (" + e.what() +
                   "); the page was not written");
    return 1;
  } catch (const std::runtime_error& e) {  // a code page iconv does not know
    report.problem(std::string(e.what()) + "; the page was not written");
    return 1;
  }
  return all_done ? 0 : 1;
}

}  // namespace batch
