#pragma once
// A POSIX pseudo-terminal pair in raw mode, and an optional symlink naming its slave side.
// The server keeps its own descriptor of the slave open, so the master never sees a hang-up
// while the program has the port closed.
#include <memory>
#include <string>
#include <string_view>

namespace zk::sim {

class PseudoTerminal {
  public:
    // Opens a new pair; nullptr with `error` set when the system refuses.
    static std::unique_ptr<PseudoTerminal> open(std::string& error);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // Appends what the program wrote; false when the master reports an error (EIO etc.).
    bool readAvailable(std::string& out);
    // Writes what the terminal takes now and returns the count (0 when it is full).
    std::size_t writeSome(std::string_view bytes);

  private:
    PseudoTerminal(int master, int slave, std::string slavePath);
    int master_;
    int slave_;
    std::string slavePath_;
};

// A symlink at a path the user chose, pointing at the current slave. An existing symlink there
// is replaced; anything else at that path is left alone and reported.
class SlaveLink {
  public:
    explicit SlaveLink(std::string path) : path_(std::move(path)) {}
    ~SlaveLink() { remove(); }
    SlaveLink(const SlaveLink&) = delete;
    SlaveLink& operator=(const SlaveLink&) = delete;

    bool create(const std::string& target, std::string& error);
    // Removes the link if it still points at the target it was made for.
    void remove();

  private:
    std::string path_;
    std::string target_;
};

}  // namespace zk::sim
