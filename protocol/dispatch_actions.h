#pragma once
// The actions the dispatcher performs itself, and the adapter that calls a mode handler.
#include <exception>

#include "protocol/dispatch_target.h"

namespace zk::dispatch {

template <void (DispatchTarget::*Handler)(const Message&)>
void handler(DispatchTarget& t, const Message& m) {
    (t.*Handler)(m);
}

void nothing(DispatchTarget& t, const Message& m);
void mainMenuReached(DispatchTarget& t, const Message& m);  // "*M100"
void fixedChannel(DispatchTarget& t, const Message& m);     // "*FIX"
void softwareVersion(DispatchTarget& t, const Message& m);  // "*ON1"
void german(DispatchTarget& t, const Message& m);           // "*GER"
void english(DispatchTarget& t, const Message& m);          // "*ENG", "*JAP"
void allOff(DispatchTarget& t, const Message& m);           // "*ALLOFF"
void channelActivity(DispatchTarget& t, const Message& m);  // "*CHON"
void vacuumStep(DispatchTarget& t, const Message& m);       // everything else

// Runs f, swallowing any std::exception it throws.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace zk::dispatch
