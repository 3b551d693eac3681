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
    // A framebuffer that holds only a part of the window: its pixel (0, 0) is the window's
    // (x, y), counted in GL's way from the bottom left.
    struct PartTarget {
        GLuint fbo = 0;
        int x = 0, y = 0;
    };
    void Render(const ImDrawData* data, int fbWidth, int fbHeight, GLuint fontTexture, const PartTarget* part = nullptr);

private:
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0;
    GLint uProj = -1, uTex = -1, uCoverage = -1;
};

}  // namespace lexi
