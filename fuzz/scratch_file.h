#pragma once
// One file in a private temporary directory, rewritten for every input.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzz {

class ScratchFile {
 public:
  explicit ScratchFile(const char* name) {
    static std::string dir = [] {
      char pattern[] = "/tmp/qor-fuzz-XXXXXX";
      if (!::mkdtemp(pattern)) std::abort();
      return std::string(pattern);
    }();
    path_ = dir + "/" + name;
  }

  void write(const std::uint8_t* data, std::size_t size) const {
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    while (size > 0) {
      ssize_t n = ::write(fd, data, size);
      if (n <= 0) std::abort();
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
  }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace fuzz
