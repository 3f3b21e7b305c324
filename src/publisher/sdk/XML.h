#pragma once
// Which configuration document is being applied: the one shipped with the app, the global remote one or the
// account remote one. The order of the values is the stored and scripted order; do not reorder.

#include "platform/engine/core/Fields.h"

namespace PlomaraAdSdk {

enum class XML : int { Local = 0, Global = 1, AGlobal = 2 };

}  // namespace PlomaraAdSdk

TF_ENUM_NAMES(PlomaraAdSdk::XML, "Local", "Global", "AGlobal");
