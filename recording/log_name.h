#pragma once
// The name of a recording file: "ZELKOR-II_LOG_" + local start time "yyyy-mm-dd_hh_nn_ss" +
// ".zlg", e.g. ZELKOR-II_LOG_2026-03-05_14_03_09.zlg.
#include <ctime>
#include <string>

namespace zk::recording {

std::string recordingFileName(const std::tm& localTime);

}  // namespace zk::recording
