#pragma once
// One complete device message, from its "*" to its "#*#*", and its fields.
#include <string_view>
#include <vector>

namespace zk {

// A view: the text the message was made from must outlive it.
class Message {
  public:
    explicit Message(std::string_view raw);

    // The whole message; the byte offsets of binary layouts refer to it.
    std::string_view raw() const { return raw_; }
    // Field i (0 = the tag). A field the message does not have reads as empty text.
    std::string_view field(std::size_t i) const {
        return i < fields_.size() ? fields_[i] : std::string_view{};
    }
    std::string_view tag() const { return field(0); }
    std::size_t fieldCount() const { return fields_.size(); }

  private:
    std::string_view raw_;
    std::vector<std::string_view> fields_;
};

}  // namespace zk
