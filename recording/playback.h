#pragma once
// Playback of a recording: PlaybackLines (read on demand), PlaybackIndex (the line last played)
// and the stepping through measurement cycles. Each played line goes to the player wrapped as a
// block, "*CHA\n" + line + ";" + "#*#*", for DRAW_GRAPH to decode.
#include <functional>
#include <string>
#include <string_view>

#include "recording/recording_reader.h"

namespace zk::recording {

std::string wrapLine(std::string_view line);

class Playback {
  public:
    using Player = std::function<void(const std::string& block)>;
    explicit Playback(Player play) : play_(std::move(play)) {}

    // Loads the file's lines (indexes it); false with error() when it cannot be read.
    bool open(const std::string& path);
    // Empties PlaybackLines.
    void release();

    int lineCount() const { return count_; }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    const std::string& error() const { return reader_.error(); }

    // The slider handler's part: PlaybackIndex := position; when there are lines, the line at
    // that position is played. False when the line could not be read.
    bool playAt(int position);
    // One playback step's loop: advance (wrapping to 0) and play, and go on with the next line
    // while the index is below the line count - 2 and the channel digits rise.
    bool playCycle();

  private:
    bool readLine(int i, std::string& out);
    static int digitOf(std::string_view line);

    Player play_;
    RecordingReader reader_;
    int count_ = 0;
    int index_ = 0;
    int peeked_ = -1;  // index of the line held in peek_
    std::string current_, peek_;
};

}  // namespace zk::recording
