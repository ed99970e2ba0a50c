#pragma once
// The files under content/, embedded in the binary when it is built (art/EmbedContent.cmake
// writes the table; nothing is read from disk at run time).
//
// To add a picture: put a text file anywhere under content/ (say content/boss/robot.txt, see the
// README's "Content" section for the format), rebuild, and ask for its grids by the file's path
// without ".txt": Picture("boss/robot", "arm") or Frames("boss/robot"). The build picks new files
// up by itself; ContentTest checks every file's format and letters and that no name the art asks
// for is missing.
#include <cstddef>
#include <span>

namespace tr::art {

struct ContentFile {
  const char* name;  // path under content/ without ".txt", e.g. "hero"
  const unsigned char* data;
  std::size_t size;
};

[[nodiscard]] std::span<const ContentFile> ContentFiles();

}  // namespace tr::art
