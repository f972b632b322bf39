// Shape files: whatever the reader accepts must build bodies Box2D can weigh and step.
#include <box2d/box2d.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/physics/ShapeFileReader.h"

// Reads the input as a shape file and builds a dynamic Box2D body from each accepted entry.
// Anchor, mass, inertia and polygons are checked per body before the world takes one step with all
// of them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Rejections are expected by the thousand; formatting still runs, printing does not.
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ShapeFileReader::Bodies bodies;
    if (!engine::ShapeFileReader::read(reinterpret_cast<const char*>(data), size, "fuzz.plist", bodies))
        return 0;
    b2World world(b2Vec2(0, -10));
    for (const auto& entry : bodies) {
        const engine::Vec2 anchor = entry.second.anchorPoint;
        // Written as a negated range so that a NaN anchor, which fails every comparison, traps
        // too.
        if (!(anchor.x >= 0 && anchor.x <= 1 && anchor.y >= 0 && anchor.y <= 1)) __builtin_trap();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        entry.second.createFixtures(body);
        if (!std::isfinite(body->GetMass()) || !std::isfinite(body->GetInertia()) || body->GetMass() < 0) {
            __builtin_trap();
        }
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() == b2Shape::e_polygon &&
                !static_cast<b2PolygonShape*>(f->GetShape())->Validate()) {
                __builtin_trap();
            }
        }
    }
    // No body was given a position, so all start at the origin, where their shapes can overlap and
    // give the solver contacts to work on.
    world.Step(1 / 60.0f, 12, 1);
    return 0;
}
