/*
 * Holds one process-wide binding table, built on first use, and answers keyboard presence from the
 * platform check.
 */
#include "platform/engine/input/Controls.h"

#include "platform/engine/app/Application.h"

namespace engine {

InputBindings& Controls::table() {
    static InputBindings table;
    return table;
}

bool Controls::keyboard() { return !Application::isAndroid(); }

}  // namespace engine
