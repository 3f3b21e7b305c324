#pragma once
// Plugs the web request pump into a world's frame: transfers advance in step 7, before delayed calls and
// routines, so a routine waiting on a request resumes in the frame its request completed. Web requests run on
// real time: the time scale does not touch them.
//
//     engine::WebRequestsHook web;
//     world.addHook(&web);

#include "platform/engine/web/WebRequest.h"
#include "platform/engine/world/FrameHook.h"

namespace engine {

class WebRequestsHook : public FrameHook {
public:
    void beforeTimers() override { WebRequests::advance(); }
};

}  // namespace engine
