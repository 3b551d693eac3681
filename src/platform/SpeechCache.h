#pragma once
// Synthesised utterances kept for the next time they are asked for, bounded by their size: the
// one used longest ago goes first. Not locked: its owner holds the lock.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Resources.h"

namespace lexi {

class SpeechCache {
public:
    explicit SpeechCache(size_t maxBytes) : limit(maxBytes) {}

    // The clip, now the most recently used; null when not kept.
    std::shared_ptr<const AudioClip> Find(const std::string& voice, const std::string& text);
    bool Contains(const std::string& voice, const std::string& text) const;
    // Keeps clip, dropping the least recently used until it fits. A clip larger than the whole
    // cache is not kept.
    void Put(const std::string& voice, const std::string& text, std::shared_ptr<const AudioClip> clip);

    size_t Bytes() const { return bytes; }
    size_t Count() const { return order.size(); }
    size_t Limit() const { return limit; }
    static size_t SizeOf(const AudioClip& clip);

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const AudioClip> clip;
    };
    static std::string Key(const std::string& voice, const std::string& text) { return voice + '\n' + text; }

    size_t limit;
    size_t bytes = 0;
    std::list<Entry> order;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
};

}  // namespace lexi
