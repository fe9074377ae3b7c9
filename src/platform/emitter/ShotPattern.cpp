/*
 * Compiles JSON pattern descriptions into the flat fire, wait and repeat ops a controller runs.
 * ReadPattern checks the top-level keys and passes the node to a Compiler, which either recurses
 * through nested steps or expands the short volley form, appending to one pattern in both cases.
 * Values are range-checked as they are read, and the bullet total is checked last because it needs
 * the finished ops. Duration and BulletCount work out repeats by multiplication instead of playing
 * them through.
 */
#include "platform/emitter/ShotPattern.h"

#include "platform/Content.h"

namespace {

// Holds references, so the pattern and the kinds list must outlive it. `depth` counts the nested
// blocks open at the moment.
struct Compiler {
    ShotPattern& pattern;
    const std::vector<std::string>& kinds;
    int depth = 0;

    // The first match wins if a name is listed twice. An unknown name fails with the list of
    // accepted names in the message.
    int KindIndex(const ContentNode& n) const {
        const std::string name = n.String();
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == name) return static_cast<int>(i);
        std::string known;
        for (const std::string& k : kinds) known += (known.empty() ? "" : ", ") + k;
        n.Fail("unknown bullet \"" + name + "\" (known: " + known + ")");
    }

    ShotFire ReadFire(const ContentNode& n) const {
        n.OnlyKeys({"count", "spread", "direction", "jitter", "speed", "speedStep", "speedJitter", "accel",
                    "turn", "speedChange", "wave", "life", "bullet"});
        ShotFire f;
        f.count = n.Has("count") ? n["count"].IntIn(1, 200) : 1;
        f.spread = n.Has("spread") ? n["spread"].FloatIn(0.0f, 360.0f) : 0.0f;
        // Without this key the fire keeps ShotFire's defaults: aimed, 0 degrees off. An object
        // with two keys is refused because a fire has just one base for its angle.
        if (n.Has("direction")) {
            const ContentNode d = n["direction"];
            const std::vector<std::string> keys = d.Keys();
            if (keys.size() != 1) d.Fail("expected one of {\"aim\": deg}, {\"absolute\": deg}, {\"relative\": deg}, {\"sequence\": deg}");
            const std::string& k = keys[0];
            if (k == "aim")
                f.directionType = ShotDirection::Aim;
            else if (k == "absolute")
                f.directionType = ShotDirection::Absolute;
            else if (k == "relative")
                f.directionType = ShotDirection::Relative;
            else if (k == "sequence")
                f.directionType = ShotDirection::Sequence;
            else
                d[k].Fail("expected aim, absolute, relative or sequence");
            f.direction = d[k].FloatIn(-3600.0f, 3600.0f);
        }
        f.jitter = n.Has("jitter") ? n["jitter"].FloatIn(0.0f, 360.0f) : 0.0f;
        if (n.Has("speed")) {
            const ContentNode s = n["speed"];
            // A plain number is the speed itself. The object form adds to the previous fire's
            // speed, so it alone may be negative, to slow a sequence down.
            if (s.json().is_number()) {
                f.speed = s.FloatIn(0.0f, 100.0f);
            } else {
                s.OnlyKeys({"sequence"});
                f.speedType = ShotSpeed::Sequence;
                f.speed = s["sequence"].FloatIn(-100.0f, 100.0f);
            }
        }
        f.speedStep = n.Has("speedStep") ? n["speedStep"].FloatIn(-50.0f, 50.0f) : 0.0f;
        f.speedJitter = n.Has("speedJitter") ? n["speedJitter"].FloatIn(0.0f, 50.0f) : 0.0f;
        f.accel = n.Has("accel") ? n["accel"].FloatIn(-100.0f, 100.0f) : 0.0f;
        f.turn = n.Has("turn") ? n["turn"].FloatIn(-720.0f, 720.0f) : 0.0f;
        if (n.Has("speedChange")) {
            const ContentNode c = n["speedChange"];
            c.OnlyKeys({"to", "after", "over"});
            f.speedChange = true;
            f.speedChangeTo = c["to"].FloatIn(0.0f, 100.0f);
            f.speedChangeAfter = c.Has("after") ? c["after"].FloatIn(0.0f, 60.0f) : 0.0f;
            f.speedChangeOver = c.Has("over") ? c["over"].FloatIn(0.0f, 60.0f) : 0.0f;
        }
        if (n.Has("wave")) {
            const ContentNode w = n["wave"];
            w.OnlyKeys({"amplitude", "frequency"});
            f.waveAmplitude = w["amplitude"].FloatIn(0.0f, 20.0f);
            f.waveFrequency = w["frequency"].FloatIn(0.0f, 20.0f);
        }
        f.life = n.Has("life") ? n["life"].FloatIn(0.1f, 60.0f) : 8.0f;
        // Index 0 is valid as the default because ReadPattern refuses an empty kinds list before
        // any fire is read.
        f.bulletKind = n.Has("bullet") ? KindIndex(n["bullet"]) : 0;
        return f;
    }

    void Emit(ShotOp op) { pattern.ops.push_back(op); }

    // Stores its own copy of the fire, which lets Volleys change its fire and emit it a second
    // time without altering the first.
    void EmitFire(ShotFire f) {
        pattern.fires.push_back(f);
        ShotOp op;
        op.kind = ShotOp::Kind::Fire;
        op.arg = static_cast<int>(pattern.fires.size()) - 1;
        Emit(op);
    }
    void EmitWait(float seconds) {
        // A zero wait leaves no op, so the controller runs straight on to the next step.
        if (seconds <= 0.0f) return;
        ShotOp op;
        op.kind = ShotOp::Kind::Wait;
        op.seconds = seconds;
        Emit(op);
    }
    // Returns the op's index for EndRepeat. An index stays good while the body is appended,
    // whereas a pointer or reference could dangle when the vector reallocates.
    int BeginRepeat(int count) {
        ShotOp op;
        op.kind = ShotOp::Kind::RepeatBegin;
        op.count = count;
        Emit(op);
        return static_cast<int>(pattern.ops.size()) - 1;
    }
    // Links the pair both ways, now that the end's place is known. With the begin at 2 and a body
    // at 3 and 4, the end lands at 5: ops[5].arg is 2 and ops[2].arg becomes 5.
    void EndRepeat(int begin) {
        ShotOp op;
        op.kind = ShotOp::Kind::RepeatEnd;
        op.arg = begin;
        Emit(op);
        pattern.ops[static_cast<size_t>(begin)].arg = static_cast<int>(pattern.ops.size()) - 1;
    }

    void Steps(const ContentNode& list) {
        if (!list.json().is_array()) list.Fail("expected a list of steps");
        for (size_t i = 0; i < list.size(); ++i) Step(list[i]);
    }

    // The first key recognised picks the kind of step, and OnlyKeys then refuses mixtures such as
    // a fire and a wait in one object.
    void Step(const ContentNode& n) {
        if (n.Has("fire")) {
            n.OnlyKeys({"fire"});
            EmitFire(ReadFire(n["fire"]));
        } else if (n.Has("wait")) {
            n.OnlyKeys({"wait"});
            EmitWait(n["wait"].FloatIn(0.0f, 60.0f));
        } else if (n.Has("repeat")) {
            n.OnlyKeys({"repeat", "do"});
            const int times = n["repeat"].IntIn(0, 10000);
            Nested(n["do"], times);
        } else if (n.Has("do")) {
            n.OnlyKeys({"do"});
            Nested(n["do"], 1);
        } else {
            n.Fail("expected a step: {\"fire\": …}, {\"wait\": s}, {\"repeat\": n, \"do\": […]} or {\"do\": […]}");
        }
    }

    // One pass is compiled inline with no repeat ops, and zero passes emit nothing, leaving the
    // body unread. Every block counts toward the depth, inline ones too, so the repeats emitted
    // here cannot nest deeper than the controller's stack.
    void Nested(const ContentNode& body, int times) {
        if (++depth > ShotPattern::kMaxRepeatDepth)
            body.Fail("nested too deep (at most " + std::to_string(ShotPattern::kMaxRepeatDepth) + " levels)");
        if (times == 1) {
            Steps(body);
        } else if (times > 1) {
            const int begin = BeginRepeat(times);
            Steps(body);
            EndRepeat(begin);
        }
        --depth;
    }

    // The short form: one fire, `volleys` times, `interval` apart, each volley turned by
    // `rotation` degrees from the one before (a spiral).
    void Volleys(const ContentNode& n) {
        ShotFire fire = ReadFire(n["fire"]);
        const int volleys = n.Has("volleys") ? n["volleys"].IntIn(1, 10000) : 1;
        const float interval = n.Has("interval") ? n["interval"].FloatIn(0.0f, 60.0f) : 0.0f;
        const float rotation = n.Has("rotation") ? n["rotation"].FloatIn(-360.0f, 360.0f) : 0.0f;
        // The first volley stands outside the repeat because it sets the starting direction, and
        // because waits belong only between volleys: 4 volleys 0.5 s apart take 1.5 s.
        EmitFire(fire);
        if (volleys == 1) return;
        // An absolute direction of 30 with a rotation of 10 fires at 30, 40, 50 and so on. With no
        // rotation the original direction type stays, so aimed volleys take aim afresh each time.
        if (rotation != 0.0f) {
            fire.directionType = ShotDirection::Sequence;
            fire.direction = rotation;
        }
        // Two volleys need just one more fire, so no repeat pair is made and −1 marks that. Four
        // give Fire, RepeatBegin(3), Wait, Fire, RepeatEnd.
        const int begin = volleys > 2 ? BeginRepeat(volleys - 1) : -1;
        EmitWait(interval);
        EmitFire(fire);
        if (begin >= 0) EndRepeat(begin);
    }
};

}  // namespace

float ShotPattern::Duration() const {
    double total = 0.0;
    double scale = 1.0;
    std::vector<double> scales;
    for (const ShotOp& op : ops) {
        switch (op.kind) {
            case ShotOp::Kind::Wait: total += op.seconds * scale; break;
            case ShotOp::Kind::RepeatBegin:
                scales.push_back(scale);
                scale *= op.count;
                break;
            case ShotOp::Kind::RepeatEnd:
                scale = scales.back();
                scales.pop_back();
                break;
            case ShotOp::Kind::Fire: break;
        }
    }
    return static_cast<float>(total);
}

// Uses the same scale stack as Duration: a fire of 5 within repeats of 4 and 3 adds 60. It counts
// what the fires ask for; a controller ends a fire early when a launch returns false.
int ShotPattern::BulletCount() const {
    long long total = 0;
    long long scale = 1;
    std::vector<long long> scales;
    for (const ShotOp& op : ops) {
        switch (op.kind) {
            case ShotOp::Kind::Fire: total += scale * fires[static_cast<size_t>(op.arg)].count; break;
            case ShotOp::Kind::RepeatBegin:
                scales.push_back(scale);
                scale *= op.count;
                break;
            case ShotOp::Kind::RepeatEnd:
                scale = scales.back();
                scales.pop_back();
                break;
            case ShotOp::Kind::Wait: break;
        }
    }
    return static_cast<int>(total > 1000000000 ? 1000000000 : total);
}

ShotPattern PatternLibrary::ReadPattern(const std::string& name, const ContentNode& node,
                                        const std::vector<std::string>& bulletKinds) {
    if (bulletKinds.empty()) node.Fail("no bullet kinds to fire");
    ShotPattern p;
    p.name = name;
    Compiler c{p, bulletKinds};
    node.OnlyKeys({"origin", "do", "fire", "volleys", "interval", "rotation"});
    if (node.Has("origin")) p.origin = node["origin"].ToVec3();
    // Equal answers mean both keys are present or both are missing, and either case is refused.
    if (node.Has("do") == node.Has("fire")) node.Fail("a pattern has either \"do\" steps or one \"fire\"");
    if (node.Has("do")) {
        if (node.Has("volleys") || node.Has("interval") || node.Has("rotation"))
            node.Fail("\"volleys\", \"interval\" and \"rotation\" go with \"fire\"; use \"repeat\" in \"do\" steps");
        c.Steps(node["do"]);
    } else {
        c.Volleys(node);
    }
    // Also catches a pattern whose only fires sit in a repeat of 0, since those are never
    // compiled.
    if (p.fires.empty()) node.Fail("the pattern never fires");
    node.AtMost(static_cast<size_t>(p.BulletCount()), ContentLimits::kPatternBullets, "bullets in one run");
    return p;
}

// A failure in one pattern abandons the whole read, so no partly filled library is returned.
PatternLibrary PatternLibrary::Read(const ContentFile& file, const std::vector<std::string>& bulletKinds) {
    PatternLibrary lib;
    const ContentNode root = file.Root();
    const ContentNode list = root["patterns"];
    for (const std::string& name : list.Keys()) lib.patterns_[name] = ReadPattern(name, list[name], bulletKinds);
    return lib;
}

// The pointer refers to the element inside the map, so it is valid only as long as that element.
// An unknown name gives null.
const ShotPattern* PatternLibrary::Find(const std::string& name) const {
    auto it = patterns_.find(name);
    return it == patterns_.end() ? nullptr : &it->second;
}
