#pragma once
// Opens a recording for reading only when it is a regular file. The kind is looked at before
// the file is opened, and the open itself never waits: a FIFO (which would wait for a writer)
// or a device chosen in the file dialog is refused at once instead of freezing the window.
#include <cstdint>
#include <string>

namespace zk::recording {

struct RegularFile {
    int fd = -1;             // open for reading, or -1
    std::uint64_t size = 0;  // bytes when opened
    std::string failure;     // why it was refused: "cannot be opened: ...", "is not a file"
};

RegularFile openRegularFile(const std::string& path);

}  // namespace zk::recording
