#pragma once
// What the page does for the game in the browser: sound through Web Audio, words spoken by the
// page's speech synthesis, and the store kept on IndexedDB. Each is the engine interface the
// desktop implements over SDL, espeak-ng and a local file.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Speech.h"

namespace lexi {

// One-shot clips through the page's AudioContext, which the first touch or key unlocks (a
// browser starts none before a gesture; sounds before it are dropped). Each clip is handed
// to the page once and played from there.
class PageAudio : public AudioOut {
public:
    void PlayOneShot(const AudioClip& clip, float volume) override;

private:
    std::map<const AudioClip*, int> ids;
};

// The page's speechSynthesis with an English voice (American or British as asked, another
// English one otherwise); on a device with none the game plays on silently, with one log line.
class PageSpeech : public Speech {
public:
    void Prepare(const std::vector<std::string>&, const std::string&) override {}
    void Speak(const std::string& text, const std::string& voice, float volume) override;
    std::vector<Utterance> TakeSpoken() override;
    void SetOutput(AudioOut*) override {}

private:
    std::vector<Utterance> said;
    bool silentLogged = false;
};

// The desktop's SQLite store, on a folder the page keeps in IndexedDB: after each write the
// folder is written back (FS.syncfs), and the host runs no step until that is done, so a
// record is on storage before the game goes on, as on the desktop. The learning tables share
// its file and are written back the same way.
class PageStore : public Prefs {
public:
    explicit PageStore(const std::string& dir) : db(dir) {}
    std::optional<PrefEntry> Find(const std::string& key) const override { return db.Find(key); }
    std::vector<PrefEntry> All() const override { return db.All(); }
    bool Update(PrefsUpdate update) override;
    void Retry() override;
    size_t KeptUpdates() const override { return db.KeptUpdates(); }
    bool Persistent() const { return db.Persistent(); }
    const std::string& Path() const { return db.Path(); }

    // Writes the folder back to IndexedDB; each write to a file in it calls this.
    static void WriteBack();
    // True while a write is still on its way to IndexedDB.
    static bool Syncing();

private:
    SqlitePrefs db;
};

}  // namespace lexi
