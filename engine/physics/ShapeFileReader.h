#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/ShapeBody.h"

namespace engine {

class PlistValue;

// Reads a shape file: a property list of named body outlines (format: docs/formats/shapes.md).
// Every value is checked. A fault in a body, fixture or polygon writes one log line naming the file
// and the element, and only that element is skipped; a file that cannot be read as a whole (bad XML,
// unknown format version, no usable scale) is rejected.
class ShapeFileReader {
  public:
    using Bodies = std::vector<std::pair<std::string, ShapeBody>>;

    static constexpr int kFormatVersion = 1;

    // Parses a buffer; `fileName` is used only in log lines. Bodies come out in file order.
    // False (and nothing in `bodies`) when the file is rejected.
    static bool read(const char* data, std::size_t size, const std::string& fileName, Bodies& bodies);

  private:
    explicit ShapeFileReader(const std::string& fileName) : fileName_(fileName) {}

    bool readScale(const PlistValue& root);
    bool readBody(const std::string& name, const PlistValue& value, ShapeBody& body) const;
    bool readFixture(const std::string& where, const PlistValue& value, ShapeFixture& fixture) const;
    bool readSettings(const std::string& where, const PlistValue& value, b2FixtureDef& settings) const;
    bool readPolygons(const std::string& where, const PlistValue& value, ShapeFixture& fixture) const;
    bool readPolygon(const std::string& where, const PlistValue& value, b2PolygonShape& shape) const;
    bool readCircle(const std::string& where, const PlistValue& value, ShapeFixture& fixture) const;
    // Converts a point in points to metres; false when the result is not a sane finite value.
    bool toMetres(Vec2 points, b2Vec2& metres) const;
    void report(const std::string& where, const std::string& what) const;

    const std::string& fileName_;
    float ptmRatio_ = 0;
};

}  // namespace engine
