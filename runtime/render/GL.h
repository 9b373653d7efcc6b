// The one place the runtime includes OpenGL ES 2.0. Only render/ and the context backends use it.
#pragma once

#include <GLES2/gl2.h>
