#pragma once
// Reading a whole file that must be a regular file: a named pipe, a device or a folder in its
// place would block a read forever or never end, so it is refused with a reason instead.
#include <cstddef>
#include <string>

namespace lexi {

// Reads at most maxBytes of path into out; false when it cannot, with why completing the
// sentence "PATH ..." ("is a named pipe, not a regular file", "cannot be opened (...)").
bool ReadRegularFile(const std::string& path, std::string& out, std::string& why, size_t maxBytes = ~size_t{0});

}  // namespace lexi
