/*
 * Runs a room's physics on Box2D and keeps bodies and instances in agreement. A game step moves
 * path followers, removes the bodies of marked instances, runs the library in sub steps, copies
 * positions back and then raises collision events. During the sub steps the contact listener
 * gathers manifolds into one record per fixture pair, and delivery takes these records off one by
 * one. The contact queries answer from the record being delivered, so they find points only while
 * its events run. Bodies point to their instance through user data, while fixtures use theirs for
 * the category and mask that the contact filter reads.
 */
#include "physics/physics_world.h"

#include <cmath>
#include <cstdio>

#include "collision/collision_tree.h"
#include "core/console.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/value_conversion.h"
#include "motion/instance_motion.h"
#include "physics/physics_debug_draw.h"
#include "physics/physics_fixture.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/game_speed.h"
#include "world/object.h"
#include "world/room.h"

namespace {

constexpr int32_t kOtherPathEnd = 8;
// Bits of the script's debug flags. They differ from the library's own bits, so DebugDraw
// translates them one by one.
constexpr uint32_t kDrawShapes = 1, kDrawJoints = 2, kDrawCentres = 4, kDrawBoxes = 8, kDrawPairs = 64;

// The library's user-data getters are not const.
CInstance* InstanceOf(const b2Body* body) {
    // CreateBody stores the instance's address in the body's user data. A null body answers null,
    // which lets callers pass a fixture that has been forgotten.
    return body != nullptr ? reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

CInstance* InstanceOf(const b2Fixture* fixture) {
    return fixture != nullptr ? InstanceOf(fixture->GetBody()) : nullptr;
}

const char* ObjectName(const CObject* object) {
    return object != nullptr && object->name != nullptr ? object->name : "<undefined>";
}

// Sensors report the touch when it begins; solid contacts every time the library solves them.
class ContactListener final : public b2ContactListener {
public:
    explicit ContactListener(CPhysicsWorld* world) : m_world(world) {}
    void BeginContact(b2Contact* contact) override {
        // The library does not solve contacts that involve a sensor, so PostSolve is not called
        // for them and the beginning of the touch is the moment to record.
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) m_world->PushContact(contact);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override { m_world->PushContact(contact); }

private:
    CPhysicsWorld* m_world;
};

// Our 32-bit categories in place of the library's 16-bit ones; the group index keeps its meaning.
class ContactFilter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int16 groupA = a->GetFilterData().groupIndex;
        // A shared group other than 0 decides alone: two fixtures in group 3 collide and two in
        // group -3 do not, whatever their masks say.
        if (groupA == b->GetFilterData().groupIndex && groupA != 0) return groupA > 0;
        // Both sides must accept each other. A fixture whose user data is 0 has no category and no
        // mask, so this test fails for it against any partner.
        return (PhysicsFilter_Category(a) & PhysicsFilter_Mask(b)) != 0 &&
               (PhysicsFilter_Category(b) & PhysicsFilter_Mask(a)) != 0;
    }
};

// Counts the pairs that name the object on either side. A pair of an object with itself counts
// once.
int32_t PairCount(int32_t objectIndex) {
    const CollisionPairList& pairs = CollisionPairs_Get();
    int32_t count = 0;
    for (int32_t i = 0; i < pairs.count; ++i) {
        if (pairs.items[i].first == objectIndex || pairs.items[i].second == objectIndex) ++count;
    }
    return count;
}

// A fixture's user data: the mask in the high half, the category in the low half.
uintptr_t PackedFilter(uint32_t category, uint32_t mask) {
    // The mask is widened before the shift because shifting a 32-bit value by 32 is undefined.
    // Category 2 with mask 5 gives 0x500000002.
    return static_cast<uintptr_t>((static_cast<uint64_t>(mask) << 32) | category);
}

b2Vec2 Rotated(float x, float y, float angle) {
    // Without an offset there is nothing to turn, so the sine and cosine are skipped.
    if (x == 0.0f && y == 0.0f) return {0.0f, 0.0f};
    const float c = std::cos(angle), s = std::sin(angle);
    return {x * c - y * s, x * s + y * c};
}

}  // namespace

uint32_t PhysicsFilter_Category(const b2Fixture* fixture) {
    return static_cast<uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer & 0xFFFFFFFFu);
}

uint32_t PhysicsFilter_Mask(const b2Fixture* fixture) {
    return static_cast<uint32_t>(static_cast<uint64_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) >> 32);
}

void PhysicsFilter_Set(b2Fixture* fixture, uint32_t category, uint32_t mask) {
    fixture->GetUserData().pointer = PackedFilter(category, mask);
    // Contacts that already exist keep their earlier filter decision until the library is told to
    // ask again.
    fixture->Refilter();
}

CPhysicsWorld::CPhysicsWorld(float scale, int32_t updateSpeed)
    : scale(scale),
      updateSpeed(updateSpeed),
      m_world({0.0f, 10.0f}),
      m_listener(std::make_unique<ContactListener>(this)),
      m_filter(std::make_unique<ContactFilter>()) {
    // The library keeps plain pointers to both objects; the unique_ptr members own them.
    m_world.SetContactListener(m_listener.get());
    m_world.SetContactFilter(m_filter.get());
    // Forces gathered over a game step act on every one of its library steps; the step clears them at its end.
    m_world.SetAutoClearForces(false);
    m_contacts.reserve(10);
}

CPhysicsWorld::~CPhysicsWorld() {
    // From here on nothing the library reports can add a contact record to a world that is going
    // away.
    m_world.SetContactListener(nullptr);
    for (b2Body* body = m_world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (CInstance* instance = InstanceOf(body); instance != nullptr && instance->physicsBody != nullptr) {
            delete instance->physicsBody;
            // Instances can outlive the world, so their link is cleared. The bodies themselves
            // stay in the list, which keeps this loop valid, and are freed with m_world after this
            // destructor's body.
            instance->physicsBody = nullptr;
        }
    }
    PhysicsJoint_ReleaseWorld(this);
}

void CPhysicsWorld::SetGravity(float x, float y) {
    m_world.SetGravity({x, y});
    // Sleeping bodies are skipped by the library's integration. Under a new pull they would hang
    // where they are, so they are woken below; with zero gravity they may sleep on.
    if (x == 0.0f && y == 0.0f) return;
    for (b2Body* body = m_world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody && !body->IsAwake()) body->SetAwake(true);
    }
}

void CPhysicsWorld::Step(int32_t roomSpeed, bool advancePaths) {
    // The number of sub steps is the update speed divided by the room speed, so 0 must not get
    // further.
    if (roomSpeed <= 0) return;
    if (advancePaths && CurrentRoom != nullptr) {
        for (CInstance* instance = CurrentRoom->activeInstances.first; instance != nullptr;) {
            // The next link is read before the path-end event runs, because that event's code may
            // change the list.
            CInstance* next = instance->next;
            if (instance->pathState != nullptr) {
                if (CInstance_AdvancePath(instance)) Perform_Event(instance, instance, EVENT_OTHER, kOtherPathEnd);
                // The body is looked up after the event, so a change the event made to it is seen
                // here. Dynamic bodies are left out because the library moves them.
                if (CPhysicsObject* object = instance->physicsBody;
                    object != nullptr && object->body->GetType() != b2_dynamicBody) {
                    object->body->SetTransform({instance->x * scale, instance->y * scale}, object->body->GetAngle());
                    // SetTransform alone does not wake a sleeping body.
                    object->body->SetAwake(true);
                }
            }
            instance = next;
        }
    }
    // Paths have already advanced at this point, so a pause stops the library, the copy back and
    // the events but not path motion.
    if (paused) return;
    PreStep();
    // Update speed 60 at room speed 45 gives 60 / 45 = 1.33 steps: one of 1/60 second and one of a
    // third of that. Particles take the same dt and gravity as the bodies, so the two stay in
    // time.
    PhysicsWorld_ForEachSubStep(updateSpeed, roomSpeed, [this](float dt) {
        m_world.Step(dt, iterations, iterations);
        particles.Step(dt, m_world.GetGravity());
    });
    // Automatic clearing is off, so without this call a force applied once would go on acting in
    // later game steps.
    m_world.ClearForces();
    // Positions go back before the events run, so collision code sees the instances where the step
    // left them.
    CopyBodiesToInstances();
    DeliverContacts();
}

// Prepares each body for the step. Bodies of marked instances go now, before they can make
// contacts; the others have their position in metres saved as the previous one.
void CPhysicsWorld::PreStep() {
    for (b2Body* body = m_world.GetBodyList(); body != nullptr;) {
        // DestroyBody frees the body, so its successor is read first.
        b2Body* next = body->GetNext();
        CInstance* instance = InstanceOf(body);
        CPhysicsObject* object = instance != nullptr ? instance->physicsBody : nullptr;
        if (object != nullptr && (instance->flags & INSTANCE_MARKED) != 0) {
            // DestroyBody reads the body from the object, so the object is deleted after it and
            // the instance's link is cleared last.
            DestroyBody(object);
            delete object;
            instance->physicsBody = nullptr;
        } else if (object != nullptr) {
            object->previousX = body->GetPosition().x;
            object->previousY = body->GetPosition().y;
        }
        body = next;
    }
}

void CPhysicsWorld::CopyBodiesToInstances() {
    for (b2Body* body = m_world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        CInstance* instance = InstanceOf(body);
        if (instance == nullptr || instance->physicsBody == nullptr) continue;
        const CPhysicsObject* object = instance->physicsBody;
        const float angle = body->GetAngle();
        // The offset is in pixels and turns with the body. This undoes the placement in
        // CreateBody: there the turned offset is taken off the instance's position, here it is
        // added back.
        const b2Vec2 offset = Rotated(object->offsetX, object->offsetY, angle);
        instance->x = body->GetPosition().x / scale + offset.x;
        instance->y = body->GetPosition().y / scale + offset.y;
        // Image angles are in degrees and run the opposite way to the body's radians: -pi/2
        // becomes 90.
        CInstance_SetImageAngle(instance, angle * -180.0f / kPhysicsPi);
        // The coordinates were written straight into the fields, so the cached bounding box and
        // the collision tree must be told that they are out of date.
        instance->flags |= INSTANCE_BBOX_STALE;
        CollisionTree_MarkDirty(instance);
    }
}

// Takes records from the back, so the pair recorded last has its events first. Each record is
// copied out and popped before its events run, so the vector may change during them without
// touching the record in use.
void CPhysicsWorld::DeliverContacts() {
    while (!m_contacts.empty()) {
        m_delivering = m_contacts.back();
        m_contacts.pop_back();
        // Both instances are fetched before the first event. If that event removes a fixture, the
        // second event can still run with the right pair.
        CInstance* a = InstanceOf(m_delivering.fixtureA);
        CInstance* b = InstanceOf(m_delivering.fixtureB);
        // A fixture removed while its record waited is null here, and the pair gets no events.
        if (a == nullptr || b == nullptr) continue;
        m_currentContact = &m_delivering;
        if (((a->flags | b->flags) & INSTANCE_MARKED) == 0) {
            Perform_Event(a, b, EVENT_COLLISION, b->objectIndex);
            Perform_Event(b, a, EVENT_COLLISION, a->objectIndex);
        }
        m_currentContact = nullptr;
    }
}

// Gathers the manifolds of one fixture pair, in either order, into one record. However many sub
// steps solve the contact, the pair gets one round of events. Manifolds are copied because the
// library updates or frees its contacts in later steps.
void CPhysicsWorld::PushContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    for (PhysicsContactRecord& record : m_contacts) {
        if ((record.fixtureA == a && record.fixtureB == b) || (record.fixtureA == b && record.fixtureB == a)) {
            // A contact solved once in each sub step fills the record at update speed 240 and room
            // speed 30, which is 8 sub steps. Further manifolds are dropped with a warning.
            if (record.manifoldCount == kPhysicsManifoldsPerContact) {
                debugOutputConsole.Output("WARNING: Too many manifolds in collision\n");
                return;
            }
            record.manifolds[record.manifoldCount] = *contact->GetManifold();
            record.worldManifolds[record.manifoldCount++] = world;
            return;
        }
    }
    if (m_contacts.size() == m_contacts.capacity()) m_contacts.reserve(m_contacts.size() + 10);
    PhysicsContactRecord& record = m_contacts.emplace_back();
    record.manifoldCount = 1;
    record.fixtureA = a;
    record.fixtureB = b;
    record.manifolds[0] = *contact->GetManifold();
    record.worldManifolds[0] = world;
}

// Clears just the pointers and leaves the manifolds, so the other instance of the pair can still
// read the points.
void CPhysicsWorld::ForgetFixture(const b2Fixture* fixture) {
    const auto forget = [fixture](PhysicsContactRecord& record) {
        if (record.fixtureA == fixture) record.fixtureA = nullptr;
        if (record.fixtureB == fixture) record.fixtureB = nullptr;
    };
    for (PhysicsContactRecord& record : m_contacts) forget(record);
    // The events of the contact being delivered may remove one of its fixtures.
    forget(m_delivering);
}

// Finds or claims a slot, then links it with its partners' slots. Fixtures hold copies of the
// masks, so existing ones need RefreshFilters to see what changed here.
int32_t CPhysicsWorld::AssignCollisionCategory(int32_t objectIndex) {
    const CollisionPairList& pairs = CollisionPairs_Get();
    std::vector<int32_t> partners;
    for (int32_t i = 0; i < pairs.count; ++i) {
        const CollisionPair& pair = pairs.items[i];
        // Pairs are read from both sides, because an object may be named only in its partner's
        // event. An object paired with itself is added twice, which does no harm as the masks are
        // joined with OR.
        if (pair.first == objectIndex && pair.second != -1) partners.push_back(pair.second);
        if (pair.second == objectIndex && pair.first != -1) partners.push_back(pair.first);
    }
    if (partners.empty()) return -1;

    // Children that share their parent's collision events share its category.
    const int32_t ownPairs = PairCount(objectIndex);
    const CObject* key = Object_Find(objectIndex);
    // Climbs while the parent appears in as many pairs as the object itself. With 2 pairs for
    // child and parent and 3 for the grandparent, the parent's index becomes the key.
    while (key != nullptr && key->parent != nullptr && PairCount(key->parent->objectIndex) == ownPairs) {
        key = key->parent;
    }
    const int32_t keyIndex = key != nullptr ? key->objectIndex : objectIndex;

    int32_t slot = -1;
    // An existing owner is sought in all slots before a free one is taken; otherwise a second body
    // of the same object would use up another slot.
    for (int32_t i = 0; i < kPhysicsCategorySlots && slot == -1; ++i) {
        if (categories[i].ownerKey == keyIndex) slot = i;
    }
    for (int32_t i = 0; i < kPhysicsCategorySlots && slot == -1; ++i) {
        if (categories[i].ownerKey == -1) {
            slot = i;
            // Each slot owns the bit of its index, so slot 5 has category 32. The mask starts
            // empty and is filled from the partners below.
            categories[i] = {keyIndex, 1u << i, 0};
        }
    }
    if (slot == -1) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                      "collision overheads where possible.",
                      ObjectName(key));
        Error_Report(text, false);
        return -1;
    }
    for (const int32_t partner : partners) {
        for (CollisionCategorySlot& other : categories) {
            // A partner without a slot is passed over. When it claims one later, its own call
            // finds this object in the pairs and sets both masks.
            if (other.ownerKey != partner) continue;
            other.mask |= categories[slot].category;
            categories[slot].mask |= other.category;
        }
    }
    return slot;
}

// Rewrites the filter copies held by the fixtures. A newly claimed slot also changes its partners'
// masks, so bodies made earlier must be updated too.
void CPhysicsWorld::RefreshFilters() {
    for (b2Body* body = m_world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        const CInstance* instance = InstanceOf(body);
        if (instance == nullptr || instance->physicsBody == nullptr) continue;
        const int32_t slot = instance->physicsBody->categorySlot;
        if (slot < 0) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
            PhysicsFilter_Set(fixture, categories[slot].category, categories[slot].mask);
        }
    }
}

int32_t CPhysicsWorld::CreateBody(CPhysicsFixture& definition, CInstance* instance, float offsetX, float offsetY) {
    const b2Shape* shape = definition.BuildShape(ObjectName(instance->object));
    // A failed shape ends the call before a category or a body has been made.
    if (shape == nullptr) return -1;
    const int32_t slot = AssignCollisionCategory(instance->objectIndex);

    b2FixtureDef fixtureDef;
    fixtureDef.shape = shape;
    fixtureDef.density = definition.density;
    fixtureDef.friction = definition.friction;
    fixtureDef.restitution = definition.restitution;
    fixtureDef.isSensor = definition.sensor;
    fixtureDef.filter.groupIndex = definition.group;
    // Without a slot the user data stays 0, and the contact filter then rejects the fixture unless
    // a positive group is shared.
    if (slot >= 0) fixtureDef.userData.pointer = PackedFilter(categories[slot].category, categories[slot].mask);
    // Density is tested first, so a definition with positive density makes a dynamic body even
    // when it is marked kinematic.
    const b2BodyType type = definition.density > 0.0f ? b2_dynamicBody
                            : definition.kinematic    ? b2_kinematicBody
                                                      : b2_staticBody;

    if (CPhysicsObject* object = instance->physicsBody; object != nullptr) {
        // A body that still has fixtures keeps its type. Only one whose fixtures are all gone
        // takes the type of the new definition.
        if (object->body->GetFixtureList() == nullptr) object->body->SetType(type);
        return object->AddFixture(object->body->CreateFixture(&fixtureDef));
    }
    b2BodyDef bodyDef;
    bodyDef.type = type;
    bodyDef.linearDamping = definition.linearDamping;
    bodyDef.angularDamping = definition.angularDamping;
    bodyDef.awake = definition.awake;
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    bodyDef.angle = instance->imageAngle * -kPhysicsPi / 180.0f;
    const b2Vec2 offset = Rotated(offsetX, offsetY, bodyDef.angle);
    // At scale 0.1 and no offset, an instance at x 100 gets a body at 10 metres.
    bodyDef.position = {(instance->x - offset.x) * scale, (instance->y - offset.y) * scale};
    b2Body* body = m_world.CreateBody(&bodyDef);
    b2Fixture* fixture = body->CreateFixture(&fixtureDef);
    instance->physicsBody = new CPhysicsObject(this, body, slot, offsetX, offsetY);
    const int32_t id = instance->physicsBody->AddFixture(fixture);
    // Must follow the assignment of physicsBody, because RefreshFilters skips bodies whose
    // instance has none.
    RefreshFilters();
    return id;
}

// Leaves the physics object and the instance's link to the caller.
void CPhysicsWorld::DestroyBody(CPhysicsObject* object) {
    // The library deletes attached joints along with a body, so the joints on our side are taken
    // down while they still exist.
    PhysicsJoint_DestroyAttached(object->body);
    for (const b2Fixture* fixture = object->body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        ForgetFixture(fixture);
    }
    m_world.DestroyBody(object->body);
}

// Treats the manifolds as one run of points. With two manifolds of 2 points each, point 3 passes
// the first two and becomes point 1 of manifold 1. The outputs are left alone when it answers
// false.
bool CPhysicsWorld::FindPoint(const CInstance* instance, int32_t n, int32_t& manifold, int32_t& point) const {
    const PhysicsContactRecord* record = m_currentContact;
    if (record == nullptr || n < 0) return false;
    if (InstanceOf(record->fixtureA) != instance && InstanceOf(record->fixtureB) != instance) return false;
    int32_t before = 0;
    for (int32_t i = 0; i < record->manifoldCount; ++i) {
        const int32_t count = record->manifolds[i].pointCount;
        if (n < before + count) {
            manifold = i;
            point = n - before;
            return true;
        }
        before += count;
    }
    return false;
}

int32_t CPhysicsWorld::GetCollisionPointCount(const CInstance* instance) const {
    const PhysicsContactRecord* record = m_currentContact;
    if (record == nullptr) return 0;
    // An instance outside the pair gets 0, and so does one whose own fixture was removed during
    // the events.
    if (InstanceOf(record->fixtureA) != instance && InstanceOf(record->fixtureB) != instance) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < record->manifoldCount; ++i) count += record->manifolds[i].pointCount;
    return count;
}

bool CPhysicsWorld::GetCollisionPoint(const CInstance* instance, int32_t n, float& x, float& y) const {
    int32_t manifold = 0, point = 0;
    if (!FindPoint(instance, n, manifold, point)) return false;
    const b2Vec2 p = m_currentContact->worldManifolds[manifold].points[point];
    x = p.x / scale;
    y = p.y / scale;
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(const CInstance* instance, int32_t n, float& x, float& y) const {
    int32_t manifold = 0, point = 0;
    if (!FindPoint(instance, n, manifold, point)) return false;
    // A manifold has one normal for all its points. It is a direction of unit length, so unlike a
    // point it is not divided by the scale.
    const b2Vec2 normal = m_currentContact->worldManifolds[manifold].normal;
    x = normal.x;
    y = normal.y;
    return true;
}

void CPhysicsWorld::DebugDraw(int32_t flags) {
    const auto script = static_cast<uint32_t>(flags);
    uint32 library = 0;
    if ((script & kDrawShapes) != 0) library |= b2Draw::e_shapeBit;
    if ((script & kDrawJoints) != 0) library |= b2Draw::e_jointBit;
    if ((script & kDrawCentres) != 0) library |= b2Draw::e_centerOfMassBit;
    if ((script & kDrawBoxes) != 0) library |= b2Draw::e_aabbBit;
    if ((script & kDrawPairs) != 0) library |= b2Draw::e_pairBit;
    PhysicsDebugDraw draw(1.0f / scale);
    draw.SetFlags(library);
    m_world.SetDebugDraw(&draw);
    m_world.DebugDraw();
    // The drawer lives on this function's stack, so the world must not keep its address.
    m_world.SetDebugDraw(nullptr);
}

bool CPhysicsWorld::TestOverlap(const CInstance* a, float x, float y, float angle, const CInstance* b) const {
    if (a->physicsBody == nullptr || b->physicsBody == nullptr) return false;
    // Only this transform stands in for a's place; the body itself does not move. b is tested
    // where it is.
    const b2Transform placed({x, y}, b2Rot(angle));
    const b2Body* other = b->physicsBody->body;
    for (const b2Fixture* fa = a->physicsBody->body->GetFixtureList(); fa != nullptr; fa = fa->GetNext()) {
        for (const b2Fixture* fb = other->GetFixtureList(); fb != nullptr; fb = fb->GetNext()) {
            // A shape such as a chain has one child per edge, and the library tests one pair of
            // children at a time.
            for (int32 ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca) {
                for (int32 cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb) {
                    if (b2TestOverlap(fa->GetShape(), ca, fb->GetShape(), cb, placed, other->GetTransform()))
                        return true;
                }
            }
        }
    }
    return false;
}

CPhysicsWorld* PhysicsWorld_Current() { return CurrentRoom != nullptr ? CurrentRoom->physicsWorld : nullptr; }

int32_t PhysicsWorld_RoomUpdateSpeed(int32_t roomSpeed) {
    return LayerModeEnabled ? Real_TruncateInt32(GameSpeed_GetFPS()) : roomSpeed;
}
