#pragma once
// The ad facade the menus call (more games, rate us). The publisher layer's facade takes this place once it
// is in the build: this alias then names it, and the menu scene carries it instead of RecordedAds. Until then
// RecordedAds stands in, with the same single-instance rule and the same two calls.

#include "menus/RecordedAds.h"

using AdFacade = RecordedAds;
