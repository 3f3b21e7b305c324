#pragma once
// The receiver of a configuration fetch's outcome: a scene component, so the fetch's waiting routine runs on
// it and ends with it.

#include <string>

#include "platform/engine/core/Component.h"

namespace PlomaraAdSdk {

class PlomaraNetworkHandlerDelegate : public engine::Component {
public:
    virtual void NetworkCallFailure(std::string errorMsg) = 0;
    virtual void NetworkCallSuccess(std::string data) = 0;
};

}  // namespace PlomaraAdSdk
