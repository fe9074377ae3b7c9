#pragma once
// Makes the samples of a clip a step at a time (one voice, one note), so that synthesis can
// be spread over idle moments instead of holding up the start. Stepping it through in any
// number of sittings gives the same samples as making them in one go.
#include <vector>

class SampleMaker {
public:
    virtual ~SampleMaker() = default;
    // Does one step; true once the samples are complete.
    virtual bool Step() = 0;
    // The finished samples (called once, after Step returned true).
    virtual std::vector<float> Take() = 0;
};
