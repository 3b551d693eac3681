#pragma once
// The one place of the window host that includes the GL headers, plus the few helpers both
// renderers share. Only what OpenGL 3.3 core and OpenGL ES 3.0 / WebGL 2 have in common is
// used, so the shaders are written once and get their version line at start-up.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
#else
#include <GL/glew.h>
#endif

#include <string>

namespace lexi::gl {

// Chooses the shader header for the context in use ("#version 330 core" or "#version 300 es").
void SetEs(bool es);
bool IsEs();

// Compiles and links a program from vertex and fragment bodies (without version line);
// 0 with one log line on failure.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody);

// Column-major 4x4 matrix, as GL takes it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Mat4 operator*(const Mat4& o) const;
};

}  // namespace lexi::gl
