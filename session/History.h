// The navigation history: the queries of this run in the order they ran,
// which entry is shown while the user goes Back and Forward, and where each
// page was scrolled to when the user left it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

struct ScrollPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScrollPoint&, const ScrollPoint&) = default;
};

class NavigationHistory {
public:
    static constexpr int StoredPositions = 200;

    const std::vector<std::string>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    // -1 at the live end; otherwise the entry shown after Back, Forward or
    // a choice from the list.
    int Cursor() const { return cursor_; }

    void Append(std::string entry) { entries_.push_back(std::move(entry)); }
    void SetCursor(int cursor) { cursor_ = cursor; }

    // Remembers where entry k was left; only while the history holds 1 to
    // 199 entries, and only for the first 200 entries.
    void SaveScroll(int k, ScrollPoint at);
    // Where to show entry k again: the top of the page for an entry whose
    // position was never stored.
    ScrollPoint ScrollOf(int k) const;

    // A step Back or Forward: the entry to show and the entry being left.
    struct Move {
        int show;
        int leave;
    };
    std::optional<Move> Back();
    std::optional<Move> Forward();

    // A link is followed: the entries after the cursor go, so the entry
    // shown becomes the last one. Returns whether any went.
    bool DropForwardEntries();

private:
    std::vector<std::string> entries_;
    int cursor_ = -1;
    std::array<ScrollPoint, StoredPositions> scroll_{};
};

}  // namespace quillmere
