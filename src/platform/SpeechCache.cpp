/*
 * Keeps clips in a list ordered by use, with an index of iterators into it; both change together,
 * and bytes tracks the sum of the entries' sizes.
 */
#include "platform/SpeechCache.h"

namespace lexi {

size_t SpeechCache::SizeOf(const AudioClip& clip) {
    return sizeof(AudioClip) + clip.path.capacity() + clip.samples.capacity() * sizeof(float);
}

std::shared_ptr<const AudioClip> SpeechCache::Find(const std::string& voice, const std::string& text) {
    auto it = index.find(Key(voice, text));
    if (it == index.end()) return nullptr;
    // Splicing moves the node without copying it, so the iterator held in index stays valid.
    order.splice(order.begin(), order, it->second);
    return it->second->clip;
}

bool SpeechCache::Contains(const std::string& voice, const std::string& text) const {
    return index.count(Key(voice, text)) != 0;
}

void SpeechCache::Put(const std::string& voice, const std::string& text, std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    std::string key = Key(voice, text);
    if (auto it = index.find(key); it != index.end()) {
        bytes -= SizeOf(*it->second->clip);
        order.erase(it->second);
        index.erase(it);
    }
    size_t size = SizeOf(*clip);
    // Any older clip under this key is already gone by now, even when the new one is too large.
    if (size > limit) return;
    while (!order.empty() && bytes + size > limit) {
        bytes -= SizeOf(*order.back().clip);
        // The key lives in the list entry, so the index is cleared before the entry is popped.
        index.erase(order.back().key);
        order.pop_back();
    }
    order.push_front({key, std::move(clip)});
    index[key] = order.begin();
    bytes += size;
}

}  // namespace lexi
