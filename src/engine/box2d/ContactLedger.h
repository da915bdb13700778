#pragma once
// Contacts per pair of shapes. Box2D reports begin and end per contact, and a chain makes one
// contact per segment, so a box sliding along a chain begins and ends contacts at every seam. The
// ledger counts the touching contacts of each shape pair; the game sees one Enter when the
// first contact of a pair begins and one Exit when the last one ends.
//
// The listener only records (it runs inside b2World::Step). Collect turns the record into a list
// of hook calls that the world runs after the step; the list holds handles, so a hook that
// removes or disables anything cannot make a later call reach freed memory.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/box2d/PhysicsImpl.h"

namespace tw {

class ContactLedger : public b2ContactListener {
public:
    enum class Hook { SolidBegins, SolidLasts, SolidEnds, SensorBegins, SensorLasts, SensorEnds };

    struct Call {
        Ref<Component> target;
        Ref<Shape> self;
        Ref<Shape> other;
        Hook hook = Hook::SolidBegins;
        Contact contact;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// After a step: Enter for pairs that started touching, Stay for pairs still touching, Exit
    /// for pairs that stopped. Pairs that stopped are forgotten.
    void CollectStep(std::vector<Call>& out);
    /// Outside a step: Exit for pairs whose contacts were removed (a shape or body was
    /// disabled or removed). Objects that are being removed or are hidden get no hooks.
    void CollectEnded(std::vector<Call>& out);
    /// Drops every pair of a shape whose record is about to be freed, without hooks.
    void Forget(std::uint64_t colliderId);

    bool HasEnded() const;
    std::size_t pairCount() const { return pairs_.size(); }

    /// Runs the calls in order, skipping any whose component or shapes no longer exist.
    static void Run(const std::vector<Call>& calls);

private:
    struct Pair {
        Shape::Impl* a = nullptr;  ///< the lower id
        Shape::Impl* b = nullptr;
        std::vector<b2Contact*> touching;
        bool reported = false;          ///< Enter went out, Exit has not
        bool reportedSensor = false;   ///< the kind of hooks the Enter used
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    static bool IsSensorPair(const Pair& p) { return p.a->sensor || p.b->sensor; }
    static void Emit(const Pair& p, Hook hook, bool skipLeaving, std::vector<Call>& out);
    static void EmitSide(const Pair& p, bool sideA, Hook hook, bool skipLeaving, std::vector<Call>& out);
    static Contact MakeContact(const Pair& p, bool sideA, bool withPoints);
    static Hook Ends(bool sensor) { return sensor ? Hook::SensorEnds : Hook::SolidEnds; }
    static Hook Begins(bool sensor) { return sensor ? Hook::SensorBegins : Hook::SolidBegins; }
    static Hook Lasts(bool sensor) { return sensor ? Hook::SensorLasts : Hook::SolidLasts; }

    Pair* Find(b2Contact* contact, bool create);

    std::map<Key, Pair> pairs_;
};

}  // namespace tw
