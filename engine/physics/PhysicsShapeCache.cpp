/*
 * Keeps one shared table of body outlines by name, filled from shape files and read when fixtures
 * are put on Box2D bodies. A file is first parsed into a local list and merged only if the reader
 * accepts it, so a rejected file leaves the table untouched. Files must be loaded before their
 * bodies are asked for; an unknown name is logged and answered with a fallback.
 */
#include "engine/physics/PhysicsShapeCache.h"

#include <box2d/box2d.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/physics/ShapeFileReader.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// Holding the pointer in a function-local static lets destroyInstance empty it and getInstance
// fill it again. References obtained before the destruction dangle.
std::unique_ptr<PhysicsShapeCache>& instance() {
    static std::unique_ptr<PhysicsShapeCache> p;
    return p;
}
}  // namespace

PhysicsShapeCache& PhysicsShapeCache::getInstance() {
    if (!instance()) instance().reset(new PhysicsShapeCache());
    return *instance();
}

void PhysicsShapeCache::destroyInstance() {
    instance().reset();
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& assetName) {
    if (loadedFiles_.count(assetName)) return true;
    std::string data = FileUtils::getInstance().getStringFromFile(assetName);
    if (data.empty()) {
        log("shape file %s: missing or empty", assetName.c_str());
        return false;
    }
    ShapeFileReader::Bodies bodies;
    if (!ShapeFileReader::read(data.data(), data.size(), assetName, bodies)) return false;
    for (auto& [name, body] : bodies) {
        // emplace does not overwrite: if two files define the same name, the later outline is
        // dropped and the rest of its file is still merged.
        if (!bodies_.emplace(name, std::move(body)).second) {
            log("shape file %s: body '%s' is already defined by an earlier file; kept the first",
                assetName.c_str(), name.c_str());
        }
    }
    // Recorded only after success, so a file that failed is read again on the next call.
    loadedFiles_.insert(assetName);
    return true;
}

bool PhysicsShapeCache::addFixturesToBody(b2Body* body, const std::string& bodyName) const {
    auto it = bodies_.find(bodyName);
    if (it == bodies_.end()) {
        log("shape cache: no body named '%s'", bodyName.c_str());
        return false;
    }
    if (!body) {
        log("shape cache: no Box2D body to take the fixtures of '%s'", bodyName.c_str());
        return false;
    }
    // Tested before the first fixture is created, so a locked world does not leave the body with
    // part of its outline.
    if (body->GetWorld()->IsLocked()) {
        log("shape cache: fixtures of '%s' cannot be added during a world step", bodyName.c_str());
        return false;
    }
    it->second.createFixtures(body);
    return true;
}

Vec2 PhysicsShapeCache::anchorPointForShape(const std::string& bodyName) const {
    auto it = bodies_.find(bodyName);
    if (it == bodies_.end()) {
        log("shape cache: no body named '%s'; anchor point (0.5, 0.5)", bodyName.c_str());
        return {0.5f, 0.5f};
    }
    return it->second.anchorPoint;
}

void PhysicsShapeCache::reset() {
    // Both sets go together: if the file names stayed, loading a file again would return true
    // without bringing its bodies back.
    bodies_.clear();
    loadedFiles_.clear();
}

}  // namespace engine
