/*
 * Speaks texts through one worker thread that synthesises clips and caches them. Speak plays a
 * cached clip at once, or else leaves a single request in asked; Prepare queues texts in ahead,
 * which the worker takes only when nothing is asked for. Each utterance gets a serial, and only
 * the latest may still sound. One mutex guards the queues, the cache, the output and the record
 * that TakeSpoken hands back.
 */
#include "platform/SynthSpeech.h"

#include <chrono>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace lexi {

namespace {
// The driver's state waits at most this long for an utterance's length.
constexpr auto kSettleWait = std::chrono::seconds(3);
}  // namespace

SynthSpeech::SynthSpeech(std::unique_ptr<SpeechSynth> s, size_t cacheBytes)
    : synth(std::move(s)), cache(cacheBytes), worker([this] { Work(); }) {}

// Sets stopping under the lock so the worker cannot miss it between its check and its wait. The
// join lasts until any synthesis under way ends, and the cleared output keeps that result silent.
SynthSpeech::~SynthSpeech() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        output = nullptr;
    }
    wake.notify_all();
    worker.join();
}

void SynthSpeech::SetOutput(AudioOut* out) {
    std::lock_guard<std::mutex> hold(lock);
    output = out;
}

void SynthSpeech::Prepare(const std::vector<std::string>& texts, const std::string& voice) {
    {
        std::lock_guard<std::mutex> hold(lock);
        // Serial 0 marks a job made ahead of time: the worker caches its clip but plays and
        // records nothing.
        for (const std::string& t : texts)
            if (!t.empty() && !cache.Contains(voice, t)) ahead.push_back({t, voice, 0, 0});
    }
    wake.notify_all();
}

void SynthSpeech::Speak(const std::string& text, const std::string& voice, float volume) {
    if (text.empty()) return;
    {
        std::lock_guard<std::mutex> hold(lock);
        Said s;
        s.u.text = text;
        s.u.voice = voice;
        s.serial = ++latest;
        if (asked) {
            // An older request still waiting is never heard.
            if (Said* old = FindSaid(asked->serial)) old->pending = false;
            asked.reset();
        }
        if (!output) {
            if (!noDeviceLogged) LogLine("No sound device: words are not spoken aloud");
            noDeviceLogged = true;
            said.push_back(std::move(s));
            return;
        }
        if (auto clip = cache.Find(voice, text)) {
            Play(s, *clip, volume);
            said.push_back(std::move(s));
            return;
        }
        // The last utterance stops now, not when this one is ready.
        output->StopSpeech();
        s.pending = true;
        asked = Job{text, voice, volume, s.serial};
        said.push_back(std::move(s));
    }
    wake.notify_all();
}

// Expects the lock to be held. The length is recorded even when nothing plays: 44100 samples at
// 22050 Hz give 2000 ms. A clip overtaken by a newer Speak stays unheard.
void SynthSpeech::Play(Said& s, const AudioClip& clip, float volume) {
    s.u.durationMs = static_cast<int>(std::lround(1000.0 * clip.samples.size() / std::max(1, clip.sampleRate)));
    s.pending = false;
    if (!output || s.serial != latest) return;
    output->PlaySpeech(clip, volume);
    s.u.heard = true;
}

SynthSpeech::Said* SynthSpeech::FindSaid(uint64_t serial) {
    for (Said& s : said)
        if (s.serial == serial) return &s;
    return nullptr;
}

void SynthSpeech::Work() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        wake.wait(hold, [this] { return stopping || asked || !ahead.empty(); });
        if (stopping) return;
        Job job;
        if (asked) {
            job = std::move(*asked);
            asked.reset();
        } else {
            job = std::move(ahead.front());
            ahead.pop_front();
        }
        // Looks again, since an earlier job may have cached the same text while this one was
        // queued.
        std::shared_ptr<const AudioClip> clip = cache.Find(job.voice, job.text);
        if (!clip) {
            working = true;
            // Synthesis runs unlocked so that Speak and the other callers need not wait for it;
            // working tells WaitIdle that a job is still in hand.
            hold.unlock();
            auto made = std::make_shared<AudioClip>();
            std::string why;
            bool ok = synth && synth->Synthesize(job.text, job.voice, *made, why);
            hold.lock();
            working = false;
            if (ok) {
                clip = made;
                cache.Put(job.voice, job.text, clip);
            } else if (failedLogged.insert(why).second) {
                LogLine("Cannot speak \"" + job.text + "\" (" + job.voice + "): " + why);
            }
        }
        if (job.serial) {
            // The record may be gone if TakeSpoken gave up waiting and cleared the list.
            if (Said* s = FindSaid(job.serial)) {
                if (clip) Play(*s, *clip, job.volume);
                // Cleared after a failure too, or TakeSpoken would wait out its full time.
                s->pending = false;
            }
        }
        settled.notify_all();
    }
}

std::vector<Utterance> SynthSpeech::TakeSpoken() {
    std::unique_lock<std::mutex> hold(lock);
    // Waits only for the newest utterance, as older ones can no longer play. On a timeout it is
    // returned with duration 0 and heard false.
    settled.wait_for(hold, kSettleWait, [this] {
        for (const Said& s : said)
            if (s.pending && s.serial == latest) return false;
        return true;
    });
    std::vector<Utterance> out;
    for (Said& s : said) out.push_back(std::move(s.u));
    said.clear();
    return out;
}

void SynthSpeech::WaitIdle() {
    std::unique_lock<std::mutex> hold(lock);
    // Both queues can be empty while a clip is still being made, so working is checked too.
    settled.wait(hold, [this] { return !asked && ahead.empty() && !working; });
}

bool SynthSpeech::IsCached(const std::string& text, const std::string& voice) {
    std::lock_guard<std::mutex> hold(lock);
    return cache.Contains(voice, text);
}

size_t SynthSpeech::CacheBytes() {
    std::lock_guard<std::mutex> hold(lock);
    return cache.Bytes();
}

size_t SynthSpeech::CacheCount() {
    std::lock_guard<std::mutex> hold(lock);
    return cache.Count();
}

std::shared_ptr<Speech> MakeHostSpeech() { return std::make_shared<SynthSpeech>(MakeEspeakSynth()); }

}  // namespace lexi
