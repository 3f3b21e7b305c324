#pragma once
// The static state of the configuration sequence: the stage and the flags of its one-time window. The
// start-up component that drives the sequence (local read, fetches, the receiver of their outcomes) joins
// this class later; these statics are shared by all of its instances and live for the process.

#include "publisher/sdk/XML.h"

class Brevantlocal {
public:
    static inline PlomaraAdSdk::XML xmltype = PlomaraAdSdk::XML::Local;  // current stage
    static inline bool onetimecall = true;   // the sequence may still act; cleared when it ends
    static inline bool onetimetimer = true;  // the 10-second window is open; never set again once cleared

    // Back to the state at process start (tests).
    static void resetForTests();
};
