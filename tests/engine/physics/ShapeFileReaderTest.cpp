/*
 * Feeds property list text built in memory to ShapeFileReader and checks the bodies, the return
 * value and the log. Small helpers nest inside one another to wrap a fixture in a body, the body
 * in a bodies dictionary and that in a document, so a case spells out just the part that is wrong.
 * Two levels of failure are told apart: a fault in the document rejects the whole input and leaves
 * no bodies, while a fault in one element drops that element and keeps the rest. Either way
 * exactly one log line is expected, naming the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/ShapeFileReader.h"
#include "support/LogCapture.h"

using engine::ShapeFileReader;
using testing_support::LogCapture;

namespace {

// A valid header with a scale of 32 points per metre; the metadata cases write their own instead.
const char* const kMetadata =
    "<key>metadata</key><dict><key>format</key><integer>1</integer>"
    "<key>ptm_ratio</key><real>32</real></dict>";

// The text is pasted in unescaped, so callers can pass broken or unbalanced markup.
std::string document(const std::string& dictBody) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>";
}

// Metadata comes first and is valid, which leaves the bodies as the one possible source of a
// fault.
std::string withBodies(const std::string& bodies) {
    return document(std::string(kMetadata) + "<key>bodies</key><dict>" + bodies + "</dict>");
}

// Body "b" with the given fixtures (dict elements).
std::string bodyB(const std::string& fixtures) {
    return withBodies("<key>b</key><dict><key>fixtures</key><array>" + fixtures + "</array></dict>");
}

// One fixture with a single polygon. When that polygon is refused nothing is left of the fixture,
// which is why the polygon cases expect 0 fixtures.
std::string polygon(const std::string& points) {
    return "<dict><key>fixture_type</key><string>POLYGON</string><key>polygons</key><array><array>" + points +
           "</array></array></dict>";
}

// Turns {"{0,0}", "{16,0}"} into <string>{0,0}</string><string>{16,0}</string>.
std::string pts(std::initializer_list<const char*> points) {
    std::string s;
    for (const char* p : points) s += std::string("<string>") + p + "</string>";
    return s;
}

// A valid circle of 8 points, 0.25 m at the scale above. The extra keys land at fixture level,
// beside the circle dictionary and not inside it; an empty string gives a good fixture.
std::string circleWith(const std::string& extra) {
    return "<dict><key>fixture_type</key><string>CIRCLE</string>" + extra +
           "<key>circle</key><dict><key>radius</key><real>8</real></dict></dict>";
}

// Returns null when the name is absent. The pointer leads into the given container, so it holds
// only while that container is alive and unchanged.
const ShapeFileReader::Bodies::value_type* findBody(const ShapeFileReader::Bodies& bodies,
                                                    const std::string& name) {
    for (const auto& entry : bodies) {
        if (entry.first == name) return &entry;
    }
    return nullptr;
}

// One faulty document and its expected outcome. When rejected is true fixturesOfB is not looked
// at, because no bodies may remain at all.
struct Case {
    const char* label;
    std::string xml;
    bool rejected;
    // A piece of the expected log line, enough to tell which check fired.
    const char* logText;
    int fixturesOfB;  // fixtures left on body "b"; -1 when the body is skipped
};

}  // namespace

// Where a fault is found decides its reach. A density of <real>1.5kg</real> is not a readable
// value, so the whole document goes; a density given as <string>1.2</string> is readable but of
// the wrong type, so just that fixture goes.
TEST(ShapeFileReader, FaultsLogOneLineAndSkipOnlyTheBadElement) {
    // Used in the last case, where a circle with a boolean restitution stands between this square
    // and a good circle: three fixtures go in and two stay.
    const std::string square = pts({"{0,0}", "{16,0}", "{16,16}", "{0,16}"});
    // Some of the shapes are chosen to slip past a simpler check. The star turns the same way at
    // all five corners but winds round twice, so comparing turn directions alone would accept it.
    // The sliver has some area, being 320 points wide and 0.2 high, or 10 m by 0.00625 m. Nine
    // vertices are one more than Box2D's default limit of 8. The truncated document is cut after
    // 60 characters, in the middle of the word metadata.
    const Case cases[] = {
        {"empty buffer", "", true, "empty", -1},
        {"truncated XML", withBodies("").substr(0, 60), true, "not well-formed XML", -1},
        {"root is not a plist", "<dict/>", true, "root element", -1},
        {"two top values", "<plist><dict/><dict/></plist>", true, "exactly one value", -1},
        {"no metadata", document("<key>bodies</key><dict/>"), true, "metadata", -1},
        {"wrong format version",
         document("<key>metadata</key><dict><key>format</key><integer>2</integer><key>ptm_ratio</key>"
                  "<real>32</real></dict><key>bodies</key><dict/>"),
         true, "format", -1},
        {"zero scale",
         document("<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key>"
                  "<real>0</real></dict><key>bodies</key><dict/>"),
         true, "ptm_ratio", -1},
        {"no bodies", document(kMetadata), true, "bodies", -1},
        {"repeated key", withBodies("<key>b</key><dict/><key>b</key><dict/>"), true, "is repeated", -1},
        {"dangling key", withBodies("<key>b</key>"), true, "has no value", -1},
        {"unsupported value type", withBodies("<key>b</key><date>2020</date>"), true, "supported value", -1},
        {"real with trailing text", bodyB(circleWith("<key>density</key><real>1.5kg</real>")), true,
         "finite number", -1},
        {"real that is not finite", bodyB(circleWith("<key>density</key><real>nan</real>")), true,
         "finite number", -1},
        {"body is not a dictionary", withBodies("<key>b</key><string>x</string>"), false, "'b': not a dict",
         -1},
        {"fixtures is not an array", withBodies("<key>b</key><dict><key>fixtures</key><dict/></dict>"), false,
         "fixtures is not an array", -1},
        {"bad anchor point",
         withBodies("<key>b</key><dict><key>anchorpoint</key><string>{0.5;0.5}</string></dict>"), false,
         "anchorpoint", 0},
        {"anchor point outside the picture",
         withBodies("<key>b</key><dict><key>anchorpoint</key><string>{1.5,0.5}</string></dict>"), false,
         "anchorpoint", 0},
        {"polygon with 2 vertices", bodyB(polygon(pts({"{0,0}", "{16,0}"}))), false, "2 vertices, not", 0},
        {"polygon with 9 vertices",
         bodyB(polygon(
             pts({"{0,0}", "{1,0}", "{2,0}", "{3,1}", "{3,2}", "{2,3}", "{1,3}", "{0,2}", "{-1,1}"}))),
         false, "9 vertices, not", 0},
        {"concave polygon", bodyB(polygon(pts({"{0,0}", "{16,8}", "{32,0}", "{16,32}"}))), false,
         "not convex", 0},
        {"star polygon", bodyB(polygon(pts({"{0,32}", "{19,-26}", "{-30,10}", "{30,10}", "{-19,-26}"}))),
         false, "not convex", 0},
        {"collinear polygon", bodyB(polygon(pts({"{0,0}", "{8,8}", "{16,16}"}))), false, "zero area", 0},
        {"sliver polygon", bodyB(polygon(pts({"{0,0}", "{320,0}", "{160,0.2}"}))), false, "thinner", 0},
        {"repeated vertex", bodyB(polygon(pts({"{0,0}", "{16,0}", "{16,0}", "{0,16}"}))), false, "same place",
         0},
        {"vertex is not a point", bodyB(polygon(pts({"{0,0}", "{16,}", "{0,16}"}))), false, "vertex", 0},
        {"vertex is not a string", bodyB(polygon("<real>1</real>" + pts({"{16,0}", "{0,16}"}))), false,
         "vertex", 0},
        {"huge vertex", bodyB(polygon(pts({"{0,0}", "{1e30,0}", "{0,16}"}))), false, "vertex", 0},
        {"string where a number belongs", bodyB(circleWith("<key>density</key><string>1.2</string>")), false,
         "density is a string, not a number", 0},
        {"density beyond any material", bodyB(circleWith("<key>density</key><real>1e30</real>")), false,
         "density is out", 0},
        {"negative friction", bodyB(circleWith("<key>friction</key><real>-1</real>")), false,
         "friction is out", 0},
        {"category beyond 16 bits",
         bodyB(circleWith("<key>filter_categoryBits</key><integer>65536</integer>")), false,
         "filter_categoryBits is out of range", 0},
        {"group as a real", bodyB(circleWith("<key>filter_groupIndex</key><real>1</real>")), false,
         "not an integer", 0},
        {"sensor flag as an integer", bodyB(circleWith("<key>isSensor</key><integer>1</integer>")), false,
         "not a boolean", 0},
        {"unknown fixture type", bodyB("<dict><key>fixture_type</key><string>EDGE</string></dict>"), false,
         "unknown fixture_type 'EDGE'", 0},
        {"no fixture type", bodyB("<dict><key>density</key><real>1</real></dict>"), false, "no fixture_type",
         0},
        {"circle without radius", bodyB("<dict><key>fixture_type</key><string>CIRCLE</string></dict>"), false,
         "radius", 0},
        {"circle of radius 0",
         bodyB("<dict><key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key>"
               "<integer>0</integer></dict></dict>"),
         false, "radius", 0},
        {"bad circle position",
         bodyB("<dict><key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key>"
               "<real>8</real><key>position</key><string>0,0</string></dict></dict>"),
         false, "position", 0},
        {"one bad fixture among good ones",
         bodyB(polygon(square) + circleWith("<key>restitution</key><true/>") + circleWith("")), false,
         "restitution", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        // New for each case, so a body left by an earlier case cannot satisfy the checks.
        ShapeFileReader::Bodies bodies;
        bool ok = ShapeFileReader::read(c.xml.data(), c.xml.size(), "t.plist", bodies);
        EXPECT_EQ(ok, !c.rejected);
        // An assertion, since lines()[0] is read next. A failure here ends the test and the
        // remaining cases do not run.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("t.plist"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.logText), std::string::npos) << log.lines()[0];
        if (c.rejected) {
            // Holds even when the fault sits deep inside a body, as with the unreadable density:
            // nothing read before it is handed over.
            EXPECT_TRUE(bodies.empty());
            continue;
        }
        const auto* b = findBody(bodies, "b");
        // Skipping a whole body still counts as success, so the return value alone does not show
        // it.
        if (c.fixturesOfB < 0) {
            EXPECT_EQ(b, nullptr);
        } else {
            ASSERT_NE(b, nullptr);
            EXPECT_NE(log.lines()[0].find("'b'"), std::string::npos) << log.lines()[0];
            EXPECT_EQ(static_cast<int>(b->second.fixtures.size()), c.fixturesOfB);
            // The rejected anchor points, such as {1.5,0.5}, are replaced by the centre, and the
            // body itself stays.
            EXPECT_EQ(b->second.anchorPoint, engine::Vec2(0.5f, 0.5f));
        }
    }
}

// Narrower than dropping the fixture: when a fixture has several polygons, a bad one is left out
// and the others are kept.
TEST(ShapeFileReader, GoodPolygonsOfAFixtureSurviveABadOne) {
    std::string xml = bodyB(
        "<dict><key>fixture_type</key><string>POLYGON</string><key>polygons</key><array>"
        "<array>" +
        pts({"{0,0}", "{16,0}"}) +
        "</array>"
        "<array>" +
        pts({"{0,0}", "{32,0}", "{0,32}"}) + "</array></array></dict>");
    LogCapture log;
    ShapeFileReader::Bodies bodies;
    ASSERT_TRUE(ShapeFileReader::read(xml.data(), xml.size(), "t.plist", bodies));
    // The log counts polygons by their place in the file.
    EXPECT_EQ(log.count("polygon 0: 2 vertices"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    const auto* b = findBody(bodies, "b");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->second.fixtures.size(), 1u);
    // The survivor was polygon 1 in the file and moves up to index 0; its three vertices below
    // identify it.
    ASSERT_EQ(b->second.fixtures[0].polygons.size(), 1u);
    const b2PolygonShape& shape = b->second.fixtures[0].polygons[0];
    EXPECT_EQ(shape.m_count, 3);
    EXPECT_TRUE(shape.Validate());
}

// Nesting is tried in two ways: 5000 arrays that are not closed, then 60 that are.
TEST(ShapeFileReader, HostileNestingIsRejectedWithoutRecursingAway) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    std::string xml = withBodies("<key>b</key>" + deep);
    LogCapture log;
    ShapeFileReader::Bodies bodies;
    EXPECT_FALSE(ShapeFileReader::read(xml.data(), xml.size(), "deep.plist", bodies));
    // Which reason is logged is left open here, as the input is both very deep and not well
    // formed.
    EXPECT_EQ(log.count("deep.plist"), 1);

    std::string nested;
    for (int i = 0; i < 60; ++i) nested += "<array>";
    // With the arrays closed the XML is well formed, so depth is the one thing left to object to.
    for (int i = 0; i < 60; ++i) nested += "</array>";
    xml = withBodies("<key>b</key>" + nested);
    // Drops the line from the first half so that the next count covers the second read alone.
    log.clear();
    EXPECT_FALSE(ShapeFileReader::read(xml.data(), xml.size(), "deep.plist", bodies));
    EXPECT_EQ(log.count("too deep"), 1);
}
