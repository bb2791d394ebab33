/*
 * Splits once at construction; fields end at the first zero byte, raw_ doesn't.
 */
#include "protocol/message.h"

#include "protocol/explode.h"

namespace zk {

Message::Message(std::string_view raw) : raw_(raw), fields_(explode(raw, '\n')) {}

}  // namespace zk
