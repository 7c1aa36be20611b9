/*
 * Computes each figure afresh from the times in the order added; an empty run gives 0, or -1 as
 * index.
 */
#include "bench/support/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double FrameStats::Mean() const {
    if (times_.empty()) return 0;
    return std::accumulate(times_.begin(), times_.end(), 0.0) / static_cast<double>(times_.size());
}

double FrameStats::Percentile(double percent) const {
    if (times_.empty()) return 0;
    // A copy, since sorting times_ itself would break WorstIndex.
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    const auto rank =
        static_cast<size_t>(std::ceil(percent * static_cast<double>(sorted.size()) / 100));
    // For 600 frames, 99 percent is rank 594, element 593; 0 percent is raised to rank 1.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

double FrameStats::Worst() const {
    return times_.empty() ? 0 : times_[static_cast<size_t>(WorstIndex())];
}

int FrameStats::WorstIndex() const {
    if (times_.empty()) return -1;
    return static_cast<int>(std::max_element(times_.begin(), times_.end()) - times_.begin());
}
