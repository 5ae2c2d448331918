/*
 * Keeps the run's queries, a cursor that is -1 at the live end, and per-entry scroll points for
 * the first 200 entries; Back and Forward move the cursor.
 */
#include "session/History.h"

namespace quillmere {

void NavigationHistory::SaveScroll(int k, ScrollPoint at) {
    const int n = Count();
    if (n < 1 || n > StoredPositions - 1) return;
    if (k < 0 || k >= StoredPositions) return;
    scroll_[k] = at;
}

ScrollPoint NavigationHistory::ScrollOf(int k) const {
    if (k < 0 || k >= StoredPositions) return {};
    return scroll_[k];
}

std::optional<NavigationHistory::Move> NavigationHistory::Back() {
    const int n = Count();
    if (n < 2 || cursor_ == 0) return std::nullopt;
    // Back from the live end skips the last entry, which is the one on screen: with 5 entries the
    // cursor becomes 3 and the Move is {3, 4}.
    cursor_ = cursor_ == -1 ? n - 2 : cursor_ - 1;
    return Move{cursor_, cursor_ + 1};
}

std::optional<NavigationHistory::Move> NavigationHistory::Forward() {
    const int n = Count();
    if (n < 2 || cursor_ == -1 || cursor_ >= n - 1) return std::nullopt;
    ++cursor_;
    return Move{cursor_, cursor_ - 1};
}

bool NavigationHistory::DropForwardEntries() {
    if (cursor_ == -1 || cursor_ + 1 >= Count()) return false;
    entries_.resize(static_cast<std::size_t>(cursor_) + 1);
    return true;
}

}  // namespace quillmere
