#pragma once
// zelkor2 --export-csv: a recording as a table. One header line, then one row per recording
// line in file order with the state after that line went through the playback's decode, speed
// step and differential arithmetic (as the page "Differenzdruck" shows it):
// line,channel,ok,rpm,active1..4,min1..4,max1..4,fault,dev1..4
#include <cstdio>
#include <string>

namespace zk::recording {

inline constexpr const char* kCsvHeader =
    "line,channel,ok,rpm,active1,active2,active3,active4,min1,min2,min3,min4,max1,max2,max3,max4,"
    "fault,dev1,dev2,dev3,dev4";

// Writes the table of the recording at path to out, FixedChannel = fixedChannel from the start.
// Returns 0, or 1 after one line on err when the file cannot be read.
int exportCsv(const std::string& path, int fixedChannel, std::FILE* out, std::FILE* err);

}  // namespace zk::recording
