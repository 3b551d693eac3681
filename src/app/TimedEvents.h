#pragma once
// Input events held with the real time they happened, so each reaches the game in the step that
// stands for that time: a host that wakes late, or runs several steps at once, still delivers a
// 0.08 s click as a press and a release 0.08 s of game time apart.
#include <SDL.h>

#include <deque>
#include <functional>

namespace lexi {

class TimedEvents {
public:
    // `now` is the host's clock in seconds; `ticksNow` SDL's millisecond clock at the same moment,
    // which dates the event by its own timestamp (it may have waited in SDL's queue).
    void Push(const SDL_Event& e, double now, Uint32 ticksNow);

    // Hands every event that happened at or before `stepTime` to `deliver`, oldest first.
    void DeliverUntil(double stepTime, const std::function<void(const SDL_Event&)>& deliver);

    bool Empty() const { return events.empty(); }

private:
    struct Timed {
        double time;
        SDL_Event event;
    };
    std::deque<Timed> events;
};

}  // namespace lexi
