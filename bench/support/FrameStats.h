#pragma once
// The times of a run of frames, in milliseconds: the mean, a percentile and
// the worst with its place in the run, so a slow frame can be traced back to
// what the game was doing then instead of only showing up as a maximum.
#include <vector>

class FrameStats {
public:
    void Add(double ms) { times_.push_back(ms); }

    int Count() const { return static_cast<int>(times_.size()); }
    double Mean() const;
    // Nearest rank: the smallest time that at least `percent` of the frames do not exceed.
    double Percentile(double percent) const;
    double Worst() const;
    // Index in the run (0 = the first frame added) of the first frame that took Worst().
    int WorstIndex() const;

private:
    std::vector<double> times_;
};
