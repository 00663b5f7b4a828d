#pragma once
// The OpenGL core entry points, declared directly (linked from libGL, no loader). Include only in .cpp files.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/glcorearb.h>
