#pragma once
// The firmware worker runs at the highest priority the system grants its thread.
namespace zk {

// Raises the calling thread within the normal scheduling class to the lowest nice value the
// system allows it (down to -20; unchanged when it may not go lower). Returns the nice value
// the thread runs at afterwards.
int raiseThreadPriority();

// The calling thread's nice value.
int threadNiceValue();

}  // namespace zk
