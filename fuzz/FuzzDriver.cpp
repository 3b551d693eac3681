// Any lines as driver commands against a running game: every answer must be one JSON line and
// nothing may crash, whatever scene, object path, tile name or message arrives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "headless/Driver.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (lexi::Log::Get().SetEcho(false), true);
    (void)quiet;
    lexi::GameOptions opts;
    opts.seed = 1;
    lexi::Game game(opts);
    lexi::Driver driver(game);
    game.Begin();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int commands = 0;
    while (std::getline(in, line) && commands++ < 64 && !driver.QuitRequested()) {
        // Long waits only slow the fuzzer down; they find nothing new.
        if (line.rfind("step", 0) == 0 || line.rfind("wait", 0) == 0 || line.rfind("tap", 0) == 0) {
            if (line.size() > 12) continue;
        }
        std::string answer = driver.Execute(line);
        if (answer.empty() || answer.front() != '{' || answer.back() != '}') __builtin_trap();
    }
    lexi::Log::Get().ClearCaptured();
    return 0;
}
