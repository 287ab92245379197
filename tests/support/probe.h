/*
 * Turns lifecycle callbacks into strings that a test can compare: the overrides pass their names
 * to Note, which appends them to the probe's own list and, if a journal is set, to one list shared
 * by all probes. Describe registers fields and methods by name with the engine's type system.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "engine/scene/type.h"

namespace testing_support {

/// A component that records what the engine does to it.
class Probe : public engine::Component {
public:
    float speed = 1;
    std::string label;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Probe> self;
    engine::Event onHit;
    int count = 0;
    std::vector<std::string> calls;
    engine::Vec3 createdAt{0};  ///< Where it stood when OnCreate ran.
    // Not owned, and null by default, which turns shared recording off; a test that sets it must
    // reset it before its vector dies.
    static inline std::vector<std::string>* journal = nullptr;

    void Count(int n) { count += n; }
    void Bump() { ++count; }
    void Fail() { throw std::runtime_error("probe failed on purpose"); }
    int Twice(int n) const { return 2 * n; }

    static void Describe(engine::Type<Probe>& type) {
        type.Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("other", &Probe::other)
            .Field("self", &Probe::self)
            .Field("onHit", &Probe::onHit)
            .State("count", &Probe::count)
            .Method("Count", &Probe::Count)
            .Method("Bump", &Probe::Bump)
            .Method("Fail", &Probe::Fail)
            .Method("Twice", &Probe::Twice);
    }

    void OnCreate() override {
        createdAt = GetTransform().Position();
        Note("OnCreate");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // A run of frames leaves one entry: Start and three updates give Start, Update.
        if (calls.empty() || calls.back() != "Update") Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& what) {
        calls.push_back(what);
        if (journal) journal->push_back(label + ":" + what);
    }
};

}  // namespace testing_support
