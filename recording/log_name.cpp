/*
 * Formats a std::tm into a zero-padded file name; tm_year 126 and tm_mon 2 give 2026-03.
 */
#include "recording/log_name.h"

#include <cstdio>

namespace zk::recording {

std::string recordingFileName(const std::tm& t) {
    char name[64];
    std::snprintf(name, sizeof name, "ZELKOR-II_LOG_%04d-%02d-%02d_%02d_%02d_%02d.zlg",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

}  // namespace zk::recording
