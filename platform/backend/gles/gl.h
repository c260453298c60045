#pragma once
// OpenGL ES 3.0: Mesa's GLES on the desktop, WebGL 2 in the browser. Nothing here uses a call
// outside what WebGL 2 offers.
#include <GLES3/gl3.h>
