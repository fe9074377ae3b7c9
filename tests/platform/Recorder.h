/*
 * Turns engine callbacks into text: a hook appends the component's tag and a suffix to a log the
 * test owns, and Joined() flattens that log into one space-separated string to compare. Callbacks
 * that come many times are counted instead. Update and LateUpdate also write lines when asked to,
 * while FixedUpdate is only counted.
 */
#pragma once
// A component that writes every lifecycle call it receives into a shared log, so tests
// can compare whole call sequences.
#include <string>
#include <vector>

#include "platform/GameObject.h"

struct CallLog {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    std::string Joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    void Clear() { lines.clear(); }
};

class Recorder : public Component {
public:
    Recorder(CallLog& log, std::string tag, bool logUpdates = false)
        : log_(&log), tag_(std::move(tag)), logUpdates_(logUpdates) {}
    void Awake() override { log_->Add(tag_ + ".Awake"); }
    void OnEnable() override { log_->Add(tag_ + ".OnEnable"); }
    void Start() override { log_->Add(tag_ + ".Start"); }
    void Update() override {
        ++updates;
        if (logUpdates_) log_->Add(tag_ + ".Update");
    }
    void LateUpdate() override {
        if (logUpdates_) log_->Add(tag_ + ".LateUpdate");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { log_->Add(tag_ + ".OnDisable"); }
    void OnDestroy() override { log_->Add(tag_ + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { log_->Add(tag_ + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { log_->Add(tag_ + ".Quit"); }

    int updates = 0;
    int fixedUpdates = 0;

private:
    // Not owned. The log has to outlive the component, since OnDisable and OnDestroy write to it
    // even while the engine shuts down.
    CallLog* log_;
    std::string tag_;
    bool logUpdates_;
};
