/*
 * Carries the game's sound, speech and storage calls over to JavaScript on the page. Sound hands
 * over a clip's samples on first use and afterwards sends just an id and a volume. Speech keeps a
 * list of what was asked for until TakeSpoken empties it. Storage changes the database first, then
 * starts a sync whose progress the host can poll.
 */
#include "web/PageServices.h"

#include <emscripten.h>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

// The page side lives in page/lexitiles.js (window.lexiPage).
EM_JS(void, PageClip, (int id, const float* samples, int count, int rate), {
    lexiPage.audio.clip(id, HEAPF32.subarray(samples >> 2, (samples >> 2) + count), rate);
});
EM_JS(void, PagePlay, (int id, float volume), { lexiPage.audio.play(id, volume); });
EM_JS(int, PageSpeak, (const char* text, const char* lang, float volume), {
    return lexiPage.speech.speak(UTF8ToString(text), UTF8ToString(lang), volume) ? 1 : 0;
});
EM_JS(void, PageStoreSync, (), { lexiPage.store.sync(); });
EM_JS(int, PageStoreSyncing, (), { return lexiPage.store.syncing() ? 1 : 0; });

}  // namespace

void PageAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (clip.samples.empty() || clip.sampleRate <= 0) return;
    auto it = ids.find(&clip);
    // Ids count from 1 and stay unique because no entry is erased: with two clips known, the next
    // gets 3.
    if (it == ids.end()) {
        // Clips are the art's resources, alive for the whole run.
        it = ids.emplace(&clip, static_cast<int>(ids.size()) + 1).first;
        // The pointer crosses as a byte address, which PageClip shifts to a float index: 4096
        // becomes 1024.
        PageClip(it->second, clip.samples.data(), static_cast<int>(clip.samples.size()), clip.sampleRate);
    }
    PagePlay(it->second, volume);
}

void PageSpeech::Speak(const std::string& text, const std::string& voice, float volume) {
    const bool heard = PageSpeak(text.c_str(), voice == "en-gb" ? "en-GB" : "en-US", volume) != 0;
    if (!heard && !silentLogged) {
        silentLogged = true;
        LogLine("No English voice in this browser: words are not spoken");
    }
    // Unheard words are recorded too, with heard false.
    said.push_back({text, voice, 0, heard});
}

std::vector<Utterance> PageSpeech::TakeSpoken() {
    std::vector<Utterance> out;
    out.swap(said);
    return out;
}

bool PageStore::Update(PrefsUpdate update) {
    bool now = db.Update(std::move(update));
    // On false nothing is synced here; Retry syncs once kept updates get through.
    if (now) WriteBack();
    return now;
}

void PageStore::Retry() {
    const size_t kept = db.KeptUpdates();
    db.Retry();
    // A drop from 3 kept to 1 syncs; 3 still kept does not.
    if (db.KeptUpdates() < kept) WriteBack();
}

void PageStore::WriteBack() { PageStoreSync(); }

bool PageStore::Syncing() { return PageStoreSyncing() != 0; }

}  // namespace lexi

// The page's speech for the game (the desktop's is espeak-ng's, in platform/SynthSpeech.cpp).
std::shared_ptr<lexi::Speech> lexi::MakeHostSpeech() { return std::make_shared<PageSpeech>(); }
