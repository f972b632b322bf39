/*
 * Turns a property list into body outlines in metres that Box2D can use unchanged. Faults that
 * concern the whole file, such as its syntax, format number, scale or missing body list, reject
 * it. After that a fault stays local: the bad polygon, fixture or body is logged and left out
 * while its neighbours are kept. The scale has to be read before any geometry, since every length
 * is divided by it. The place text grows on the way down, so a log line names body, fixture and
 * polygon.
 */
#include "engine/physics/ShapeFileReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/Log.h"
#include "engine/physics/PlistValue.h"

namespace engine {

namespace {

// Outlines stay within this distance of their origin (1000 m is 32000 points at the game's scale).
// Box2D computes masses in float: larger outlines lose the precision its area checks need.
constexpr float kMaxMetres = 1000;
// Limits for the divisor of all lengths; a lower limit above 0 rules out division by zero and
// mirrored outlines.
constexpr double kMinPtmRatio = 1.0e-3;
constexpr double kMaxPtmRatio = 1.0e6;
// Keeps the mass of the largest allowed outline a finite float (the game's heaviest is 2000).
constexpr double kMaxDensity = 1.0e6;
// The limit for settings without a tighter one: a larger double would not fit the cast to float.
constexpr double kMaxFloat = std::numeric_limits<float>::max();
// Names quoted in log lines are cut to this length.
constexpr std::size_t kMaxQuoted = 40;

std::string quoted(const std::string& name) {
    return "'" + (name.size() > kMaxQuoted ? name.substr(0, kMaxQuoted) + "..." : name) + "'";
}

void skipSpaces(const char*& p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
}

// Works without a terminating zero, up to the end pointer. On success the position stands just
// after the number; on failure the whole point is given up, so the position no longer matters.
bool parseFloat(const char*& p, const char* end, float& out) {
    skipSpaces(p, end);
    if (p < end && *p == '+') ++p;
    auto result = std::from_chars(p, end, out);
    if (result.ec != std::errc() || !std::isfinite(out)) return false;
    p = result.ptr;
    return true;
}

bool expect(const char*& p, const char* end, char c) {
    skipSpaces(p, end);
    if (p == end || *p != c) return false;
    ++p;
    return true;
}

// "{x,y}", spaces allowed around the parts.
bool parsePoint(const std::string& text, Vec2& out) {
    const char* p = text.data();
    const char* end = p + text.size();
    // The calls run from left to right and share one position, and the first failure ends the
    // chain. "{ 12 , -3.5 }" gives 12 and -3.5; "{3,}" fails after x has been written, so the
    // output counts only when the result is true.
    if (!expect(p, end, '{') || !parseFloat(p, end, out.x) || !expect(p, end, ',') ||
        !parseFloat(p, end, out.y) || !expect(p, end, '}')) {
        return false;
    }
    skipSpaces(p, end);
    // Anything but blanks after the brace makes the text invalid, as in "{1,2}x".
    return p == end;
}

// The product of two floats is exact in double, so only the subtraction can round. The result is
// positive when b points counter-clockwise from a.
double cross(const b2Vec2& a, const b2Vec2& b) {
    return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
}

// Checks that the vertices make a convex polygon Box2D can use as it stands, and winds them
// counter-clockwise. Box2D would replace a bad outline by its hull or a box, or stop on an assertion
// (Debian builds it with assertions on).
const char* checkConvex(std::vector<b2Vec2>& v) {
    // Returns null for a usable outline, otherwise a fixed text naming the fault. The slop is
    // Box2D's own length tolerance, compared in squared form to spare a square root.
    const double slop = b2_linearSlop;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // All pairs are compared, not just neighbours, so an outline closed by repeating its first
        // point is refused as well.
        for (std::size_t j = i + 1; j < v.size(); ++j) {
            if (b2DistanceSquared(v[i], v[j]) <= slop * slop) return "two vertices at the same place";
        }
    }
    double area = 0;
    // The cross products add up to twice the signed area. The square (0,0), (1,0), (1,1), (0,1)
    // gives 0 + 1 + 1 + 0 = 2, so area 1; listed the other way round it gives -1 and is reversed.
    for (std::size_t i = 0; i < v.size(); ++i) area += cross(v[i], v[(i + 1) % v.size()]);
    area /= 2;
    if (std::fabs(area) <= slop * slop) return "degenerate (zero area)";
    if (area < 0) std::reverse(v.begin(), v.end());
    // Relies on the winding set above: counter-clockwise, every vertex of a convex outline lies to
    // the left of each edge or on it.
    for (std::size_t i = 0; i < v.size(); ++i) {
        const b2Vec2& a = v[i];
        b2Vec2 edge = v[(i + 1) % v.size()] - a;
        // The cross product with an edge is the distance from it times the edge's length, so the
        // tolerance is scaled likewise. With a slop of 0.005 and an edge of 2 m it is 0.01, and a
        // vertex 0.01 m outside gives -0.02 and fails.
        double tolerance = slop * edge.Length();
        double width = 0;
        for (const auto& point : v) {
            double side = cross(edge, point - a);
            if (side < -tolerance) return "not convex";
            // Ends up as the distance of the farthest vertex from this edge, again times the
            // edge's length.
            width = std::max(width, side);
        }
        // A sliver thinner than two slops has no area Box2D's float arithmetic can rely on.
        if (width <= 2 * tolerance) return "degenerate (thinner than 1 cm)";
    }
    return nullptr;
}

bool readNumber(const PlistValue& fixture, const char* key, double min, double max, float& out,
                std::string& why) {
    const PlistValue* value = fixture.find(key);
    // An absent key is no fault: the output keeps the default the caller put there.
    if (!value) return true;
    if (!value->isNumber()) {
        why = std::string(key) + " is " + PlistValue::typeName(value->type()) + ", not a number";
        return false;
    }
    // Compared as double, before the cast, so a value too large for a float is refused and not
    // converted.
    if (value->number() < min || value->number() > max) {
        why = std::string(key) + " is out of range";
        return false;
    }
    out = static_cast<float>(value->number());
    return true;
}

bool readInteger(const PlistValue& fixture, const char* key, int64_t min, int64_t max, int64_t& out,
                 std::string& why) {
    const PlistValue* value = fixture.find(key);
    if (!value) return true;
    // A real is refused even when it is whole, such as 1.0, so the value comes from the exact
    // 64-bit field.
    if (value->type() != PlistValue::Type::Integer) {
        why = std::string(key) + " is " + PlistValue::typeName(value->type()) + ", not an integer";
        return false;
    }
    if (value->integer() < min || value->integer() > max) {
        why =
            std::string(key) + " is out of range (" + std::to_string(min) + ".." + std::to_string(max) + ")";
        return false;
    }
    out = value->integer();
    return true;
}

}  // namespace

bool ShapeFileReader::read(const char* data, std::size_t size, const std::string& fileName, Bodies& bodies) {
    // Emptied before anything can fail, so the caller does not find bodies of an earlier file
    // after a false result.
    bodies.clear();
    PlistValue root;
    std::string error;
    if (!PlistValue::parse(data, size, root, error)) {
        log("shape file %s: rejected: %s", fileName.c_str(), error.c_str());
        return false;
    }
    ShapeFileReader reader(fileName);
    if (!reader.readScale(root)) return false;
    const PlistValue* list = root.find("bodies");
    if (!list || list->type() != PlistValue::Type::Dict) {
        log("shape file %s: rejected: no \"bodies\" dictionary", fileName.c_str());
        return false;
    }
    // Names are unique here because the parser refuses repeated keys. The result is true even when
    // the list is empty or every body was skipped.
    for (const auto& [name, value] : list->entries()) {
        ShapeBody body;
        if (reader.readBody(name, value, body)) bodies.emplace_back(name, std::move(body));
    }
    return true;
}

bool ShapeFileReader::readScale(const PlistValue& root) {
    const PlistValue* metadata = root.find("metadata");
    if (!metadata || metadata->type() != PlistValue::Type::Dict) {
        log("shape file %s: rejected: no \"metadata\" dictionary", fileName_.c_str());
        return false;
    }
    const PlistValue* format = metadata->find("format");
    // The type is tested as well as the value, so the right number written as a real is rejected
    // too.
    if (!format || format->type() != PlistValue::Type::Integer || format->integer() != kFormatVersion) {
        log("shape file %s: rejected: metadata format must be the integer %d", fileName_.c_str(),
            kFormatVersion);
        return false;
    }
    const PlistValue* ptm = metadata->find("ptm_ratio");
    if (!ptm || !ptm->isNumber() || ptm->number() < kMinPtmRatio || ptm->number() > kMaxPtmRatio) {
        log("shape file %s: rejected: metadata ptm_ratio must be a number from 0.001 to 1000000",
            fileName_.c_str());
        return false;
    }
    ptmRatio_ = static_cast<float>(ptm->number());
    return true;
}

bool ShapeFileReader::readBody(const std::string& name, const PlistValue& value, ShapeBody& body) const {
    std::string where = "body " + quoted(name);
    if (value.type() != PlistValue::Type::Dict) {
        report(where, "not a dictionary; body skipped");
        return false;
    }
    const PlistValue* fixtures = value.find("fixtures");
    if (fixtures && fixtures->type() != PlistValue::Type::Array) {
        report(where, "fixtures is not an array; body skipped");
        return false;
    }
    if (const PlistValue* anchor = value.find("anchorpoint")) {
        Vec2 point;
        // The point is parsed into a local first and its range tested only after parsing worked. A
        // fault costs just the anchor: the body keeps its default and its fixtures are still read.
        if (anchor->type() != PlistValue::Type::String || !parsePoint(anchor->text(), point) || point.x < 0 ||
            point.x > 1 || point.y < 0 || point.y > 1) {
            report(where, "anchorpoint is not \"{x,y}\" within 0..1; using {0.5,0.5}");
        } else {
            body.anchorPoint = point;
        }
    }
    // A body without a fixtures key is valid; it carries an anchor point and creates no fixtures.
    if (!fixtures) return true;
    int index = 0;
    for (const auto& item : fixtures->items()) {
        ShapeFixture fixture;
        // The index also counts skipped entries, so the number in a log line is the zero-based
        // position in the file.
        if (readFixture(where + " fixture " + std::to_string(index++), item, fixture)) {
            body.fixtures.push_back(std::move(fixture));
        }
    }
    return true;
}

bool ShapeFileReader::readFixture(const std::string& where, const PlistValue& value,
                                  ShapeFixture& fixture) const {
    if (value.type() != PlistValue::Type::Dict) {
        report(where, "not a dictionary; fixture skipped");
        return false;
    }
    const PlistValue* type = value.find("fixture_type");
    if (!type || type->type() != PlistValue::Type::String) {
        report(where, "no fixture_type string; fixture skipped");
        return false;
    }
    // Settings come before the shape, so one bad setting drops the fixture with all its polygons.
    if (!readSettings(where, value, fixture.settings)) return false;
    if (type->text() == "POLYGON") return readPolygons(where, value, fixture);
    if (type->text() == "CIRCLE") return readCircle(where, value, fixture);
    report(where, "unknown fixture_type " + quoted(type->text()) + "; fixture skipped");
    return false;
}

bool ShapeFileReader::readSettings(const std::string& where, const PlistValue& value,
                                   b2FixtureDef& settings) const {
    std::string why;
    // The filter fields start from Box2D's defaults and pass through 64-bit variables, so the
    // range is tested before narrowing. A mask of 70000 is refused here; a bare cast to 16 bits
    // would turn it into 4464.
    int64_t category = settings.filter.categoryBits;
    int64_t mask = settings.filter.maskBits;
    int64_t group = settings.filter.groupIndex;
    // The chain stops at the first fault, so the log line names one key even if several are wrong.
    bool ok = readNumber(value, "density", 0, kMaxDensity, settings.density, why) &&
              readNumber(value, "friction", 0, kMaxFloat, settings.friction, why) &&
              readNumber(value, "restitution", 0, kMaxFloat, settings.restitution, why) &&
              readInteger(value, "filter_categoryBits", 0, UINT16_MAX, category, why) &&
              readInteger(value, "filter_maskBits", 0, UINT16_MAX, mask, why) &&
              readInteger(value, "filter_groupIndex", INT16_MIN, INT16_MAX, group, why);
    if (ok) {
        if (const PlistValue* sensor = value.find("isSensor")) {
            if (sensor->type() != PlistValue::Type::Bool) {
                why = std::string("isSensor is ") + PlistValue::typeName(sensor->type()) + ", not a boolean";
                ok = false;
            } else {
                settings.isSensor = sensor->boolean();
            }
        }
    }
    if (!ok) {
        report(where, why + "; fixture skipped");
        return false;
    }
    // The ranges were checked above, so these casts lose nothing; for an absent key they write the
    // default back.
    settings.filter.categoryBits = static_cast<uint16>(category);
    settings.filter.maskBits = static_cast<uint16>(mask);
    settings.filter.groupIndex = static_cast<int16>(group);
    return true;
}

bool ShapeFileReader::readPolygons(const std::string& where, const PlistValue& value,
                                   ShapeFixture& fixture) const {
    const PlistValue* polygons = value.find("polygons");
    if (!polygons || polygons->type() != PlistValue::Type::Array || polygons->items().empty()) {
        report(where, "no polygons array; fixture skipped");
        return false;
    }
    int index = 0;
    for (const auto& item : polygons->items()) {
        b2PolygonShape shape;
        if (readPolygon(where + " polygon " + std::to_string(index++), item, shape)) {
            fixture.polygons.push_back(shape);
        }
    }
    // One usable polygon is enough: of three with one bad, two are kept. If none is left there is
    // no further log line, as each was reported when skipped.
    return !fixture.polygons.empty();
}

bool ShapeFileReader::readPolygon(const std::string& where, const PlistValue& value,
                                  b2PolygonShape& shape) const {
    if (value.type() != PlistValue::Type::Array) {
        report(where, "not an array of points; polygon skipped");
        return false;
    }
    const auto& items = value.items();
    // Box2D keeps vertices in an array of fixed size, so the count has to be checked before Set.
    if (items.size() < 3 || items.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        report(where, std::to_string(items.size()) + " vertices, not 3.." +
                          std::to_string(b2_maxPolygonVertices) + "; polygon skipped");
        return false;
    }
    std::vector<b2Vec2> vertices;
    for (const auto& item : items) {
        Vec2 point;
        b2Vec2 metres;
        if (item.type() != PlistValue::Type::String || !parsePoint(item.text(), point) ||
            !toMetres(point, metres)) {
            report(where, "a vertex is not a \"{x,y}\" point; polygon skipped");
            return false;
        }
        vertices.push_back(metres);
    }
    // This may also reverse the vertices, so it has to run before they are handed to the shape.
    if (const char* fault = checkConvex(vertices)) {
        report(where, std::string(fault) + "; polygon skipped");
        return false;
    }
    shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
    // Set works out the hull in float arithmetic, so Box2D's own convexity test is run on the
    // result as well.
    if (!shape.Validate()) {
        report(where, "not convex; polygon skipped");
        return false;
    }
    return true;
}

bool ShapeFileReader::readCircle(const std::string& where, const PlistValue& value,
                                 ShapeFixture& fixture) const {
    const PlistValue* circle = value.find("circle");
    // A missing circle, one that is not a dictionary and a missing radius all become null here,
    // then a radius of 0, and share one log line.
    const PlistValue* radius =
        circle && circle->type() == PlistValue::Type::Dict ? circle->find("radius") : nullptr;
    const float metres = radius && radius->isNumber() ? static_cast<float>(radius->number() / ptmRatio_) : 0;
    if (!(metres > 0) || metres > kMaxMetres) {
        report(where, "no circle radius above 0; fixture skipped");
        return false;
    }
    b2Vec2 centre(0, 0);
    // The circle pointer cannot be null here: a radius above 0 was only possible with a
    // dictionary. Without a position the centre stays at the body's origin.
    if (const PlistValue* position = circle->find("position")) {
        Vec2 point;
        if (position->type() != PlistValue::Type::String || !parsePoint(position->text(), point) ||
            !toMetres(point, centre)) {
            report(where, "circle position is not a \"{x,y}\" point; fixture skipped");
            return false;
        }
    }
    fixture.isCircle = true;
    fixture.circle.m_radius = metres;
    fixture.circle.m_p = centre;
    return true;
}

bool ShapeFileReader::toMetres(Vec2 points, b2Vec2& metres) const {
    // With a ratio of 32 the point (64,-16) becomes (2,-0.5), and 32000 is the largest coordinate
    // accepted. A quotient that overflows to infinity fails the comparison too. The output is
    // written in either case, so it counts only when the result is true.
    metres.Set(points.x / ptmRatio_, points.y / ptmRatio_);
    return std::fabs(metres.x) <= kMaxMetres && std::fabs(metres.y) <= kMaxMetres;
}

void ShapeFileReader::report(const std::string& where, const std::string& what) const {
    log("shape file %s: %s: %s", fileName_.c_str(), where.c_str(), what.c_str());
}

}  // namespace engine
