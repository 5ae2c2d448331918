// A constant table of strings laid out without pointers: one block of text
// and the offset at which each string begins (plus where the last one
// ends). Only the two addresses of the table itself are relocated when the
// program starts, not one per string. Read like an array of string_view.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace quillmere {

template <std::size_t Count>
class PackedStrings {
public:
    constexpr PackedStrings(const char* text, const std::uint32_t* offsets) : text_(text), offsets_(offsets) {}

    constexpr std::string_view operator[](std::size_t i) const {
        return {text_ + offsets_[i], offsets_[i + 1] - offsets_[i]};
    }
    static constexpr std::size_t size() { return Count; }

    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        constexpr Iterator() = default;
        constexpr Iterator(const PackedStrings* table, std::ptrdiff_t i) : table_(table), i_(i) {}

        constexpr std::string_view operator*() const { return (*table_)[static_cast<std::size_t>(i_)]; }
        constexpr std::string_view operator[](difference_type n) const { return *(*this + n); }
        constexpr Iterator& operator++() { return ++i_, *this; }
        constexpr Iterator operator++(int) { return {table_, i_++}; }
        constexpr Iterator& operator--() { return --i_, *this; }
        constexpr Iterator operator--(int) { return {table_, i_--}; }
        constexpr Iterator& operator+=(difference_type n) { return i_ += n, *this; }
        constexpr Iterator& operator-=(difference_type n) { return i_ -= n, *this; }
        friend constexpr Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend constexpr Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend constexpr Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend constexpr difference_type operator-(Iterator a, Iterator b) { return a.i_ - b.i_; }
        friend constexpr bool operator==(Iterator a, Iterator b) { return a.i_ == b.i_; }
        friend constexpr std::strong_ordering operator<=>(Iterator a, Iterator b) { return a.i_ <=> b.i_; }

    private:
        const PackedStrings* table_ = nullptr;
        std::ptrdiff_t i_ = 0;
    };

    constexpr Iterator begin() const { return {this, 0}; }
    constexpr Iterator end() const { return {this, static_cast<std::ptrdiff_t>(Count)}; }

private:
    const char* text_;
    const std::uint32_t* offsets_;
};

// Iterator arithmetic as on an array: WordIndex + n.
template <std::size_t Count>
constexpr typename PackedStrings<Count>::Iterator operator+(const PackedStrings<Count>& table, std::ptrdiff_t n) {
    return table.begin() + n;
}

}  // namespace quillmere
