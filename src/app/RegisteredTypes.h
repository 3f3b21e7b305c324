#pragma once
// What the program registered while starting (component classes, static classes, asset kinds), for
// `twinform --list-types`. A registration lives in an object file nothing else refers to, so a link that
// drops such a file loses it without a word; the list shows what actually arrived.

#include <string>
#include <vector>

namespace app {

// One line each, sorted: "component NAME", "static NAME" or "asset KIND".
std::vector<std::string> registeredTypes();

}  // namespace app
