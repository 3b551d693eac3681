#include "app/TimedEvents.h"

#include <algorithm>

namespace lexi {

void TimedEvents::Push(const SDL_Event& e, double now, Uint32 ticksNow) {
    // Events carry SDL's millisecond stamp; one from the future (a clock wrap) counts as now.
    Uint32 age = ticksNow >= e.common.timestamp ? ticksNow - e.common.timestamp : 0;
    double t = now - std::min(age, Uint32{1000}) / 1000.0;
    // Order is kept as SDL gave it, even where stamps of one millisecond tie or disagree.
    if (!events.empty()) t = std::max(t, events.back().time);
    events.push_back({t, e});
}

void TimedEvents::DeliverUntil(double stepTime, const std::function<void(const SDL_Event&)>& deliver) {
    while (!events.empty() && events.front().time <= stepTime) {
        SDL_Event e = events.front().event;
        events.pop_front();
        deliver(e);
    }
}

}  // namespace lexi
