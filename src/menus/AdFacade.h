#pragma once
// The ad facade the menus call (more games, rate us): the publisher layer's.

#include "publisher/PlomaraAds.h"

using AdFacade = PlomaraAds;
