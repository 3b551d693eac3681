#pragma once
// Draws ImGui's draw lists with the shared GL subset. Written here instead of using the
// packaged OpenGL3 backend because the font atlas is a one-channel texture (a quarter of the
// memory of the backend's RGBA copy) and the shader header must follow the context (GL or ES).
#include "render/Gl.h"

struct ImDrawData;

namespace lexi {

class ImGuiGl {
public:
    ImGuiGl() = default;
    ~ImGuiGl();
    ImGuiGl(const ImGuiGl&) = delete;
    ImGuiGl& operator=(const ImGuiGl&) = delete;

    bool Init();
    // fontTexture is sampled as coverage (red channel), every other texture as colour.
    void Render(const ImDrawData* data, int fbWidth, int fbHeight, GLuint fontTexture);

private:
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0;
    GLint uProj = -1, uTex = -1, uCoverage = -1;
};

}  // namespace lexi
