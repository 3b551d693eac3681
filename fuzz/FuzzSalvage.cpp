// Any bytes as a damaged settings file: the page-by-page salvage must neither crash nor read out
// of bounds. The input is used twice: as a whole file, and as changes laid over a real settings
// file (three bytes each: where, in 1/65536ths of the file, and what to XOR there), so the
// salvage meets torn pages of a true file and not only noise.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PrefsSalvage.h"

namespace {

// A settings file of 400 rows, made once.
const std::string& RealFile() {
    static const std::string bytes = [] {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("lexi-fuzz-salvage-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        std::string out;
        {
            lexi::SqlitePrefs store(dir.string());
            store.Update([](lexi::PrefsTxn& t) {
                for (int i = 0; i < 400; ++i) t.PutInt("RecordCount0_" + std::to_string(i), i);
                t.PutFloat("RecordTime0_0", 95.25f);
            });
        }
        std::ifstream in(dir / "prefs.sqlite3", std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), {});
        fs::remove_all(dir);
        return out;
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lexi::Log::Get().SetEcho(false);
    lexi::SalvageFromPages(std::string(reinterpret_cast<const char*>(data), size));
    std::string torn = RealFile();
    for (size_t i = 0; i + 3 <= size; i += 3) {
        size_t at = ((static_cast<size_t>(data[i]) << 8 | data[i + 1]) * torn.size()) >> 16;
        torn[at] = static_cast<char>(torn[at] ^ data[i + 2]);
    }
    lexi::SalvageFromPages(torn);
    lexi::Log::Get().ClearCaptured();
    return 0;
}
