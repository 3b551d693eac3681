// lexitiles in the browser: the page (page/shell.html, page/lexitiles.js) starts this once its
// files and the stored folder are ready; the page's script calls the exported functions.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "platform/Log.h"
#include "web/WebHost.h"

namespace {

std::unique_ptr<lexi::WebHost> host;

EM_JS(char*, PageQuery, (), { return allocateUTF8(location.search || ""); });

EM_BOOL OnAnimationFrame(double time, void*) {
    if (host) host->Frame(time);
    return EM_TRUE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lexi_send(const char* line) {
    static std::string answer;
    answer = host ? host->Send(line ? line : "") : std::string("{\"error\": \"the game has not started\"}");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void lexi_field_focus(int index) {
    if (host) host->FieldFocus(index);
}

EMSCRIPTEN_KEEPALIVE void lexi_field_text(int index, const char* value) {
    if (host) host->FieldText(index, value ? value : "");
}

// 0 Enter, 1 Tab.
EMSCRIPTEN_KEEPALIVE void lexi_field_key(int index, int key) {
    if (host) host->FieldKey(index, key == 1 ? lexi::Key::Tab : lexi::Key::Enter);
}

EMSCRIPTEN_KEEPALIVE void lexi_back() {
    if (host) host->Back();
}

}  // extern "C"

int main() {
    char* query = PageQuery();
    const lexi::PageOptions options = lexi::ReadPageOptions(query);
    free(query);
    host = std::make_unique<lexi::WebHost>(options);
    if (!host->Start()) return 1;
    emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
    // The runtime stays: frames and the page's calls go on after main returns.
    emscripten_exit_with_live_runtime();
    return 0;
}
