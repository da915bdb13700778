/*
 * Turns Box2D's contact callbacks into ordered hook calls for the components on both objects.
 * BeginContact and EndContact only edit the list of touching contacts of a pair; CollectStep or
 * CollectEnded later compares that list with what was last reported and appends calls; Run then
 * delivers them. Pairs hold raw record and contact pointers, so EndContact and Forget must remove
 * these before they are freed. The calls hold handles instead, which lets hooks remove objects
 * while the list is being run.
 */
#include "engine/box2d/ContactLedger.h"

#include <algorithm>

namespace tw {

namespace {
Shape::Impl* ImplOf(b2Fixture* f) {
    return reinterpret_cast<Shape::Impl*>(f->GetUserData().pointer);
}

// An object on its way out (marked, or under a marked parent) or hidden gets no end-of-contact
// hooks: they would reach components in the middle of their own teardown.
bool Leaving(const SceneObject* go) {
    if (!go->IsShownInTree()) return true;
    // The mark may sit on an ancestor only, so the whole parent chain is checked.
    for (const SceneObject* g = go; g; g = g->Parent())
        if (g->IsRemovalMarked()) return true;
    return false;
}

ContactPhase PhaseOf(ContactLedger::Hook hook) {
    using Hook = ContactLedger::Hook;
    switch (hook) {
        case Hook::SolidBegins:
        case Hook::SensorBegins: return ContactPhase::Begins;
        case Hook::SolidLasts:
        case Hook::SensorLasts: return ContactPhase::Lasts;
        case Hook::SolidEnds:
        case Hook::SensorEnds: break;
    }
    return ContactPhase::Ends;
}

bool IsSensorHook(ContactLedger::Hook hook) {
    using Hook = ContactLedger::Hook;
    return hook == Hook::SensorBegins || hook == Hook::SensorLasts || hook == Hook::SensorEnds;
}

void Invoke(Component& c, const ContactLedger::Call& call) {
    // The call is const, so phase and sensor are filled in on a copy; MakeContact leaves both
    // unset.
    Contact contact = call.contact;
    contact.phase = PhaseOf(call.hook);
    contact.sensor = IsSensorHook(call.hook);
    c.OnContact(contact);
}
}  // namespace

ContactLedger::Pair* ContactLedger::Find(b2Contact* contact, bool create) {
    Shape::Impl* x = ImplOf(contact->GetFixtureA());
    Shape::Impl* y = ImplOf(contact->GetFixtureB());
    if (!x || !y) return nullptr;
    // Box2D may give the two fixtures in either order. Sorting by id makes shapes 7 and 3 share
    // the key (3, 7) with 3 and 7, so a pair has one entry.
    if (y->id < x->id) std::swap(x, y);
    const Key key{x->id, y->id};
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return &it->second;
    if (!create) return nullptr;
    Pair& p = pairs_[key];
    p.a = x;
    p.b = y;
    return &p;
}

void ContactLedger::BeginContact(b2Contact* contact) {
    if (Pair* p = Find(contact, true)) p->touching.push_back(contact);
}

void ContactLedger::EndContact(b2Contact* contact) {
    // Nothing is created here: an end that arrives after Forget dropped the pair is ignored.
    Pair* p = Find(contact, false);
    if (!p) return;
    auto& t = p->touching;
    t.erase(std::remove(t.begin(), t.end(), contact), t.end());
}

void ContactLedger::CollectStep(std::vector<Call>& out) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        // Only the state at collection time counts. If one chain segment ends and the next begins
        // within a step, the list is not empty here and the pair gets Lasts, with no Ends and
        // Begins at the seam.
        const bool touching = !p.touching.empty();
        const bool sensor = IsSensorPair(p);
        if (!touching) {
            // A pair that began and ended between two collections was never reported, so it
            // disappears without hooks. The end uses the reported kind because the sensor flags
            // may have changed since.
            if (p.reported) Emit(p, Ends(p.reportedSensor), false, out);
            it = pairs_.erase(it);
            continue;
        }
        if (!p.reported) {
            Emit(p, Begins(sensor), false, out);
        } else if (sensor != p.reportedSensor) {
            // A shape switched its sensor flag while touching: end one kind, start the other.
            Emit(p, Ends(p.reportedSensor), false, out);
            Emit(p, Begins(sensor), false, out);
        } else {
            Emit(p, Lasts(sensor), false, out);
        }
        p.reported = true;
        p.reportedSensor = sensor;
        ++it;
    }
}

void ContactLedger::CollectEnded(std::vector<Call>& out) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (!p.touching.empty()) {
            ++it;
            continue;
        }
        // Passing true leaves out a side whose object is hidden or being removed; the other side
        // still gets its Ends.
        if (p.reported) Emit(p, Ends(p.reportedSensor), true, out);
        it = pairs_.erase(it);
    }
}

bool ContactLedger::HasEnded() const {
    // Also true for ended pairs that were never reported, which CollectEnded erases without adding
    // a call.
    return std::any_of(pairs_.begin(), pairs_.end(), [](const auto& kv) { return kv.second.touching.empty(); });
}

void ContactLedger::Forget(std::uint64_t colliderId) {
    // The id can be either half of the key, so both are compared. A pair left behind would keep a
    // pointer to the freed record.
    std::erase_if(pairs_, [&](const auto& kv) { return kv.first.first == colliderId || kv.first.second == colliderId; });
}

void ContactLedger::Emit(const Pair& p, Hook hook, bool skipLeaving, std::vector<Call>& out) {
    EmitSide(p, true, hook, skipLeaving, out);
    EmitSide(p, false, hook, skipLeaving, out);
}

void ContactLedger::EmitSide(const Pair& p, bool sideA, Hook hook, bool skipLeaving, std::vector<Call>& out) {
    Shape* self = sideA ? p.a->owner : p.b->owner;
    Shape* other = sideA ? p.b->owner : p.a->owner;
    SceneObject* go = self->Owner();
    if (skipLeaving && Leaving(go)) return;
    // Ends and sensor hooks carry no points; after a real end there is no contact left to read
    // them from.
    const bool withPoints = hook == Hook::SolidBegins || hook == Hook::SolidLasts;
    const Contact contact = MakeContact(p, sideA, withPoints);
    // Hooks are not run inside this loop, so they cannot change the component list while it is
    // being walked.
    for (const auto& c : go->Components()) {
        Call call;
        call.target = c.get();
        call.self = self;
        call.other = other;
        call.hook = hook;
        call.contact = contact;
        out.push_back(std::move(call));
    }
}

Contact ContactLedger::MakeContact(const Pair& p, bool sideA, bool withPoints) {
    const Shape::Impl* self = sideA ? p.a : p.b;
    const Shape::Impl* other = sideA ? p.b : p.a;
    Contact c;
    c.other = other->owner;
    c.own = self->owner;
    c.otherObject = other->owner->Owner();
    c.otherBody = other->attached;
    if (!withPoints || p.touching.empty()) return c;
    // Several contacts (chain segments): report the one with the most points, first if tied.
    b2Contact* best = p.touching.front();
    for (b2Contact* k : p.touching)
        if (k->GetManifold()->pointCount > best->GetManifold()->pointCount) best = k;
    b2WorldManifold wm;
    best->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B; ours points towards this side.
    const bool selfIsA = best->GetFixtureA() == self->fixture;
    const b2Vec2 n = selfIsA ? -wm.normal : wm.normal;
    c.pointCount = std::min(best->GetManifold()->pointCount, 2);
    for (int i = 0; i < c.pointCount; ++i) {
        c.points[i].point = units::ToPixels(wm.points[i]);
        c.points[i].normal = {n.x, n.y};
    }
    return c;
}

void ContactLedger::Run(const std::vector<Call>& calls) {
    for (const Call& call : calls) {
        Component* target = call.target.get();
        // Tested just before each call, because an earlier hook in the same list may have removed
        // the component or either shape.
        if (!target || !call.self.Exists() || !call.other.Exists()) continue;
        Invoke(*target, call);
    }
}

}  // namespace tw
