#pragma once
// Hands the software mixer's output to an OpenAL device with a few streaming buffers.
class AlOutput {
public:
    // False (and a log line) when no device can be opened; the game then runs silent.
    bool Open();
    // Refills the buffers OpenAL has finished with; call once per frame.
    void Pump();
    void Close();
};
