#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quorvel {

// The file a screenshot is written into through stdio. Every failure, at the open, on the way or
// at the close, throws FatalError as the one screenshot error line naming the path.
class ScreenshotFile {
  public:
    // Opens the file afresh, without waiting for a FIFO's reader.
    explicit ScreenshotFile(std::string path);
    ~ScreenshotFile();
    ScreenshotFile(const ScreenshotFile&) = delete;
    ScreenshotFile& operator=(const ScreenshotFile&) = delete;

    std::FILE* stream() const { return file_; }

    void write(std::string_view bytes);

    // Flushes and closes the file: a full disk or a network file system may lose data only
    // here, so a picture counts as written only once this returns.
    void close();

    [[noreturn]] void fail(const std::string& reason) const;

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace quorvel
