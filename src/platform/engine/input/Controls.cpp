#include "platform/engine/input/Controls.h"

#include "platform/engine/app/Application.h"

namespace engine {

namespace {
InputBindings*& installed() {
    static InputBindings* table = nullptr;
    return table;
}
}  // namespace

void Controls::install(InputBindings* table) { installed() = table; }
InputBindings* Controls::table() { return installed(); }
bool Controls::keyboard() { return installed() && !Application::isAndroid(); }

}  // namespace engine
