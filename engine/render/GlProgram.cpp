/*
 * Compiles a vertex and a fragment stage from source parts and links them into one program.
 * BuildProgram runs CompileStage once per stage and lets its GlError through to the caller. The
 * shader objects are needed only until the link; the returned program is the caller's to delete.
 */
#include "engine/render/GlProgram.h"

#include <array>
#include <string>
#include <vector>

#include "engine/render/GlContext.h"

namespace engine::render {
namespace {

GLuint CompileStage(std::string_view owner, GLenum type, std::initializer_list<const char*> sources) {
    const GLuint shader = glCreateShader(type);
    const std::vector<const GLchar*> parts(sources.begin(), sources.end());
    // The null length array makes GL read each part up to its terminating zero, so an empty part
    // adds nothing.
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw GlError(std::string(owner) + ": a shader does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(std::string_view owner, std::initializer_list<const char*> vertex,
                    std::initializer_list<const char*> fragment) {
    const GLuint vertexShader = CompileStage(owner, GL_VERTEX_SHADER, vertex);
    GLuint fragmentShader = 0;
    try {
        fragmentShader = CompileStage(owner, GL_FRAGMENT_SHADER, fragment);
    } catch (const GlError&) {
        // The vertex stage has already compiled and would leak if the fragment stage's error left
        // without this.
        glDeleteShader(vertexShader);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here and go when the program is deleted, also
    // after a failed link.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(program);
        throw GlError(std::string(owner) + ": a shader program does not link: " + log.data());
    }
    return program;
}

}  // namespace engine::render
