// A character array of HIGH + 1 slots inside a larger block, for the writers' tests: the slots
// after the initial text's NUL hold '~' and the bytes around the array '#', so that a missing
// NUL, a stray write after it and a write outside the array all show.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/OpenArray.h"

class GuardedArray {
  public:
    static constexpr std::int32_t Pad = 8;
    static constexpr std::int32_t MaxHigh = 300;

    // `init` may fill the whole array, then it has no NUL.
    GuardedArray(std::int32_t high, const std::string& init) : high_(high) {
        std::memset(block_, '#', sizeof block_);
        std::memset(block_ + Pad, '~', static_cast<std::size_t>(high + 1));
        std::memcpy(block_ + Pad, init.data(), init.size());
        if (static_cast<std::int32_t>(init.size()) <= high) {
            block_[Pad + init.size()] = '\0';
        }
    }

    CharArray View() { return CharArray(block_ + Pad, high_); }

    // The text up to the first NUL, or all HIGH + 1 characters.
    std::string Text() const {
        const char* a = block_ + Pad;
        std::size_t n = 0;
        while (static_cast<std::int32_t>(n) <= high_ && a[n] != '\0') {
            ++n;
        }
        return std::string(a, n);
    }
    // All HIGH + 1 slots, whatever they hold.
    std::string Raw() const {
        return std::string(block_ + Pad, static_cast<std::size_t>(high_ + 1));
    }
    bool Terminated() const { return static_cast<std::int32_t>(Text().size()) <= high_; }

    bool GuardsIntact() const {
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(sizeof block_); ++i) {
            bool inside = i >= Pad && i <= Pad + high_;
            if (!inside && block_[i] != '#') {
                return false;
            }
        }
        return true;
    }

  private:
    std::int32_t high_;
    char block_[MaxHigh + 1 + 2 * Pad];
};
