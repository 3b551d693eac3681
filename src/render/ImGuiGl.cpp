/*
 * Draws ImGui's command lists with one program, one vertex array and two buffers that are refilled
 * for each list. Init creates these objects and must succeed first, or Render returns without
 * drawing. Render sets the blend, scissor and projection state itself, then turns each command
 * into a scissored, indexed draw, changing the texture and the coverage flag only when they differ
 * from the previous command.
 */
#include "render/ImGuiGl.h"

#include <imgui.h>

#include <cstddef>

namespace lexi {

namespace {

const char* kVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// With uCoverage at 1 the red channel only scales the vertex alpha, so glyphs take their colour
// from the vertices; otherwise the texture colour is multiplied in.
const char* kFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    oColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

// Needs the GL context still current. Names left at 0 were never created and are skipped.
ImGuiGl::~ImGuiGl() {
    if (program) glDeleteProgram(program);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool ImGuiGl::Init() {
    program = gl::BuildProgram("interface", kVs, kFs);
    if (!program) return false;
    uProj = glGetUniformLocation(program, "uProj");
    uTex = glGetUniformLocation(program, "uTex");
    uCoverage = glGetUniformLocation(program, "uCoverage");
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    // The vertex array records the ebo when it is bound and the vbo at each glVertexAttribPointer
    // call, so both are bound while vao is. Refilling the buffers later keeps these links.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: the four colour bytes reach the shader as 0 to 1, so 255 reads as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

void ImGuiGl::Render(const ImDrawData* data, int fbWidth, int fbHeight, GLuint fontTexture, const PartTarget* part) {
    if (!program || !data || fbWidth <= 0 || fbHeight <= 0) return;
    // A part's framebuffer sees the window's viewport moved by whole pixels, so every pixel
    // in it comes out as it does in the window.
    const int px = part ? part->x : 0, py = part ? part->y : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, part ? part->fbo : 0);
    glViewport(-px, -py, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own source factor of GL_ONE so that coverage adds up: half-opaque over
    // half-opaque gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program);
    float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    // Column-major, with y turned over because ImGui counts down from the top: for a 1280x720
    // display at the origin, (0, 0) goes to (-1, 1) and (1280, 720) to (1, -1).
    const float proj[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0,
                            (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUniformMatrix4fv(uProj, 1, GL_FALSE, proj);
    glUniform1i(uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    // Framebuffer pixels per ImGui unit, which differ from 1 on high-density screens.
    float sx = fbWidth / data->DisplaySize.x, sy = fbHeight / data->DisplaySize.y;
    GLuint bound = 0;
    // Neither 0 nor 1, so the first command drawn sets the uniform whatever an earlier frame left
    // in it.
    int coverage = -1;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
            float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor box from the bottom: with fbHeight 720, a clip bottom y1 of
            // 200 becomes 520, and 470 in a part whose y is 50.
            glScissor(static_cast<GLint>(x0) - px, static_cast<GLint>(fbHeight - y1) - py, static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0));
            GLuint tex = static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            if (tex != bound) {
                glBindTexture(GL_TEXTURE_2D, tex);
                bound = tex;
            }
            int cov = tex == fontTexture ? 1 : 0;
            if (cov != coverage) {
                glUniform1i(uCoverage, cov);
                coverage = cov;
            }
            // IdxOffset counts indices, while GL wants a byte offset into the bound ebo.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // Left on, the last clip box would also cut later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace lexi
