// A short text that one thread may rewrite while another reads it (a menu entry renamed
// from a host thread while the window draws it). Every character is a relaxed atomic in
// a fixed buffer, so nothing is ever freed or reallocated under a reader; a read that
// overlaps a write may show a mix of the two texts until the next repaint.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

template <std::size_t N>
class SharedText {
public:
    static constexpr std::size_t kCapacity = N - 1;  // characters, without the NUL

    SharedText() = default;
    SharedText(const SharedText& other) { assign(other); }
    SharedText& operator=(const SharedText& other) {
        if (this != &other) assign(other);
        return *this;
    }

    // Keeps at most kCapacity characters.
    void set(const char* text) {
        std::size_t n = 0;
        for (; text != nullptr && n < kCapacity && text[n] != 0; ++n)
            chars[n].store(text[n], std::memory_order_relaxed);
        for (; n < N; ++n) chars[n].store(0, std::memory_order_relaxed);
    }
    // Writes the text and its NUL into out, which has room for N characters.
    void copyTo(char* out) const {
        for (std::size_t n = 0; n < N; ++n) out[n] = chars[n].load(std::memory_order_relaxed);
        out[kCapacity] = 0;
    }

private:
    void assign(const SharedText& other) {
        for (std::size_t n = 0; n < N; ++n)
            chars[n].store(other.chars[n].load(std::memory_order_relaxed), std::memory_order_relaxed);
    }

    std::array<std::atomic<char>, N> chars{};
};
