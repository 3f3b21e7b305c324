#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports every core function, so they are linked directly
// instead of being looked up one by one at run time.

#ifdef __EMSCRIPTEN__
// The browser build: WebGL 2, which offers every call the renderer makes.
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
