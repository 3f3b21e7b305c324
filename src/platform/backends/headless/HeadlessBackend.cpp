#include "platform/backends/headless/HeadlessBackend.h"
// Everything lives in the header; this file keeps the headless layer a library of its own.
