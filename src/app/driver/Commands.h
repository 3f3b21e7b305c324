#pragma once
// Carrying out one parsed command against the session.

#include "app/driver/Script.h"

namespace driver {

class Session;

// Throws ScriptError on a script or scene error; failed expectations are reported through the session.
void executeCommand(Session& session, const Command& command);

}  // namespace driver
