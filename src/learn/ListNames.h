#pragma once
// The names of the four word lists (the difficulties) in both interface languages, as the menu
// and the level list show them.
#include "state/Difficulty.h"

namespace lexi {

struct ListName {
    const char* en;
    const char* zh;
    const char* In(bool zh) const { return zh ? this->zh : en; }
};

inline constexpr ListName kListNames[] = {{"Easy", "初級"}, {"Medium", "中級"}, {"Hard", "檢定"}, {"Common", "常用"}};

// Any other difficulty plays the Easy list.
inline const ListName& ListNameOf(int list) { return kListNames[PlayedList(list)]; }

}  // namespace lexi
