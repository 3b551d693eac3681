// Any bytes as a word list: the reader and the word check must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Log.h"
#include "state/WordList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lexi::Log::Get().SetEcho(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    auto records = lexi::ParseWordList(text);
    std::vector<std::string> w, ex, zw, zex;
    for (auto& r : records) {
        w.push_back(r.word);
        ex.push_back(r.example);
        zw.push_back(r.zhWord);
        zex.push_back(r.zhExample);
    }
    lexi::CheckExamStuff(w, ex, zw, zex, static_cast<int>(records.size()));
    lexi::Log::Get().ClearCaptured();
    return 0;
}
