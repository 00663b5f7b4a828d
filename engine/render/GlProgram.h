#pragma once
// Building a GL shader program from source parts (each stage's parts are joined in order). Include only in .cpp
// files: it brings the GL declarations.
#include <initializer_list>
#include <string_view>

#include "engine/render/Gl.h"

namespace engine::render {

// The linked program; GlError, naming `owner` and carrying the driver's log, when a stage does not compile or the
// program does not link (nothing is left allocated then).
GLuint BuildProgram(std::string_view owner, std::initializer_list<const char*> vertex,
                    std::initializer_list<const char*> fragment);

}  // namespace engine::render
