// What a page shows of a reader's own data on each verse: its highlight
// colour and whether a note is on it. Plain data, filled by the owner of
// the reader's data and looked up by the page builders.
#pragma once

#include <cstdint>
#include <vector>

#include "data/VerseStore.h"

namespace quillmere {

struct VerseMark {
    std::uint8_t colour = 0;  // 0: none; else a HighlightNumber
    bool note = false;
    bool Any() const { return colour != 0 || note; }
    friend bool operator==(const VerseMark&, const VerseMark&) = default;
};

class VerseMarks {
public:
    VerseMark At(VerseIndex v) const {
        return v >= 0 && static_cast<std::size_t>(v) < marks_.size() ? marks_[static_cast<std::size_t>(v)] : VerseMark{};
    }
    void SetColour(VerseIndex v, std::uint8_t colour) { Slot(v).colour = colour; }
    void SetNote(VerseIndex v) { Slot(v).note = true; }
    void Clear() { marks_.clear(); }
    // True when no verse is marked (the pages are then as without marks).
    bool Empty() const { return marks_.empty(); }

private:
    VerseMark& Slot(VerseIndex v) {
        if (marks_.empty()) marks_.resize(VerseCount);
        static VerseMark none;
        if (v < 0 || v >= VerseCount) return none = {};
        return marks_[static_cast<std::size_t>(v)];
    }
    std::vector<VerseMark> marks_;
};

}  // namespace quillmere
