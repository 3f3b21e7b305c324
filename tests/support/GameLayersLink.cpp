// Links the game's components into every test program (see GameLayersLink.h).

#include "support/GameLayersLink.h"

namespace testing_support {

extern const GameLayerAnchors kGameLayerAnchors;
const GameLayerAnchors kGameLayerAnchors = gameLayerAnchors();

}  // namespace testing_support
