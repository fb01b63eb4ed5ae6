#include "allfiles/all_files_list.h"

#include "descriptions/entry.h"
#include "platform/text_file.h"

namespace allfiles {

namespace {

constexpr std::size_t kHeadWidth = 16;

// relaid() into a buffer that is used again for every line.
void relay(const std::string& line, const descriptions::TagList& tags, std::string& out) {
  out.clear();
  auto space = line.find(' ');
  std::size_t s = space == std::string::npos ? 0 : space + 1;
  if (line.size() <= s || descriptions::comment_tag(line, tags) != 0) {
    out = line;
    return;
  }
  out.append(line, 0, s);
  if (s < kHeadWidth) out.append(kHeadWidth - s, ' ');
  out.append(line, s, std::string::npos);
}

}  // namespace

std::string list_title(const std::string& board_name) {
  return "*** List of ALL Files on - " + board_name + " ***";
}

std::vector<int> included_areas(const config::AreaList& areas) {
  std::vector<int> included;
  for (int i = 1; i <= areas.count(); ++i)
    if (areas[i].all_files == 'Y') included.push_back(i);
  return included;
}

std::string relaid(const std::string& line, const descriptions::TagList& tags) {
  std::string out;
  relay(line, tags, out);
  return out;
}

void append_area(const LineSink& out, const std::string& area_name, const std::string& host_path,
                 const descriptions::TagList& tags) {
  platform::create_if_missing(host_path);
  platform::LineReader reader(host_path);
  std::string line;
  if (!reader.next(line)) return;
  const std::string stars(79, '*');
  out(" ");
  out(stars);
  out("*************** " + area_name + " ***************");
  out(stars);
  std::string relaid_line;
  do {
    relay(line, tags, relaid_line);
    out(relaid_line);
  } while (reader.next(line));
}

}  // namespace allfiles
