#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::drawing_commands {

// A line of text in a buffer of its own, for the drawing commands' messages: they build no text
// on the heap, so a run starts no allocator (see system_calls.h). Text beyond the capacity is cut
// off; every message here is bounded well below it.
template <std::size_t Capacity>
class FixedText {
  public:
    FixedText() = default;
    FixedText(std::string_view text) { append(text); }
    FixedText(const char* text) : FixedText(std::string_view(text)) {}

    FixedText& append(std::string_view text) {
        for (char c : text)
            append(c);
        return *this;
    }
    FixedText& append(char c) {
        if (size_ < Capacity)
            text_[size_++] = c;
        return *this;
    }
    FixedText& appendNumber(long long value) {
        char digits[24];
        std::size_t count = 0;
        const bool negative = value < 0;
        unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            append('-');
        while (count > 0)
            append(digits[--count]);
        return *this;
    }

    std::string_view view() const { return {text_, size_}; }
    operator std::string_view() const { return view(); }
    const char* begin() const { return text_; }
    const char* end() const { return text_ + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

  private:
    char text_[Capacity];
    std::size_t size_ = 0;
};

}  // namespace quorvel::drawing_commands
