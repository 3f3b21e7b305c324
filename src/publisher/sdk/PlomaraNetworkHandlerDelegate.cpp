/*
 * Registers the abstract receiver type with the engine as a component.
 */
#include "publisher/sdk/PlomaraNetworkHandlerDelegate.h"

#include "platform/engine/core/Registration.h"

namespace PlomaraAdSdk {

TF_COMPONENT(PlomaraNetworkHandlerDelegate);

}  // namespace PlomaraAdSdk
