#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Geometry.h"
#include "engine/physics/ShapeBody.h"

class b2Body;

namespace engine {

// Named body outlines loaded from shape files (docs/formats/shapes.md), added as fixtures to Box2D
// bodies. Points are turned into metres with each file's own ptm_ratio when the file is read.
class PhysicsShapeCache {
  public:
    static PhysicsShapeCache& getInstance();
    // Drops the singleton and every body it holds; the next getInstance() starts empty.
    static void destroyInstance();

    // Loads the bodies of an asset file found through FileUtils. A file already loaded is not read
    // again (true). A body name that is already defined keeps its first definition (one log line).
    // False when the file is missing or rejected as a whole.
    bool addShapesWithFile(const std::string& assetName);

    // Creates the named body's fixtures on `body`. False (one log line) for an unknown name, a null
    // body, or a world in the middle of a step, where Box2D cannot create fixtures.
    bool addFixturesToBody(b2Body* body, const std::string& bodyName) const;

    // Anchor point of the body's picture; (0.5, 0.5) with a log line for an unknown name.
    Vec2 anchorPointForShape(const std::string& bodyName) const;

    bool hasShape(const std::string& bodyName) const { return bodies_.count(bodyName) != 0; }

    // Forgets every body and every loaded file.
    void reset();

  private:
    PhysicsShapeCache() = default;

    std::unordered_map<std::string, ShapeBody> bodies_;
    std::unordered_set<std::string> loadedFiles_;
};

}  // namespace engine
