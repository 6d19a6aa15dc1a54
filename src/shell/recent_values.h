#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// The last Count values added, oldest overwritten first: the clocks keep a
// short memory of frame times and epochs and ask for its least or middle one.
template <size_t Count>
class RecentValues {
public:
    void add(double value) {
        values_[next_] = value;
        next_ = (next_ + 1) % Count;
        held_ = std::min(held_ + 1, Count);
    }

    void clear() {
        held_ = 0;
        next_ = 0;
    }

    size_t size() const { return held_; }

    // Both need at least one value.
    double least() const { return *std::min_element(values_.begin(), values_.begin() + held_); }
    double median() const {
        std::array<double, Count> sorted = values_;
        std::nth_element(sorted.begin(), sorted.begin() + held_ / 2, sorted.begin() + held_);
        return sorted[held_ / 2];
    }

private:
    std::array<double, Count> values_{};
    size_t held_ = 0;
    size_t next_ = 0;
};
