/*
 * Turns a shape's JSON text into a checked record whose outline is one flat counter-clockwise
 * ring. Parse checks the top-level values and passes the outline to Reader, which flattens the
 * circle, polygon or path into points, cleans and tests the ring, and then rounds its corners if
 * asked. Arc and Curve continue from the last point in the ring, so Path has to put its start
 * there first. Failed checks throw a ShapeError that begins with the label, and no partly filled
 * record is returned.
 */
#include "ShapeFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Math/Scalar.h"

namespace Velmora::LevelGen {

using Engine::Vec2;
using nlohmann::json;

namespace {

// The largest angle between neighbouring points of a circle or arc; a circle gets 360 / 4 = 90
// points.
constexpr float ArcStepDegrees = 4;
constexpr int CurveSegments = 24;

struct Reader {
    std::string label;

    // Marked noreturn because the callers go on to use the value they have just checked.
    [[noreturn]] void Fail(const std::string& what) const { throw ShapeError(label + ": " + what); }

    Vec2 Point(const json& value, const std::string& what) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            Fail(what + " is not a point [x, y]");
        const Vec2 p{value[0].get<float>(), value[1].get<float>()};
        // Tested after the conversion to float, since a number such as 1e300 is finite in the file
        // but not as a float.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) Fail(what + " is not finite");
        return p;
    }

    float Number(const json& object, const char* key, float fallback) const {
        // A const json object must not be indexed with a key it lacks, so the missing key is
        // handled first.
        if (!object.contains(key)) return fallback;
        const json& value = object[key];
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            Fail(std::string("'") + key + "' is not a finite number");
        return value.get<float>();
    }

    void Circle(const json& circle, Ring& ring) const {
        if (!circle.is_object()) Fail("'circle' is not an object");
        const Vec2 center =
            circle.contains("center") ? Point(circle["center"], "the circle's centre") : Vec2();
        const float radius = Number(circle, "radius", 0);
        // A missing radius arrives here as the fallback 0 and is refused too.
        if (!(radius > 0)) Fail("the circle needs a radius above 0");
        const int segments = static_cast<int>(360 / ArcStepDegrees);
        // Stops one step short of the full turn, at 356 degrees, so the first point is not
        // repeated.
        for (int i = 0; i < segments; ++i) {
            const float angle = 2 * Engine::Scalar::Pi * static_cast<float>(i) / static_cast<float>(segments);
            ring.push_back(center + Vec2{std::cos(angle), std::sin(angle)} * radius);
        }
    }

    void Arc(const json& arc, Ring& ring, size_t index) const {
        const std::string what = "path entry " + std::to_string(index);
        if (!arc.is_object() || !arc.contains("center") || !arc.contains("to"))
            Fail(what + ": an arc needs a centre and a 'to' point");
        const Vec2 center = Point(arc["center"], what + "'s centre"), to = Point(arc["to"], what + "'s end");
        const bool clockwise = arc.value("clockwise", false);
        const Vec2 from = ring.back();
        // The file gives no radius: it follows from the previous point, and the end must lie on
        // the same circle to within 0.001.
        const float radius = Vec2::Distance(from, center);
        if (radius < 1e-4f) Fail(what + ": the arc starts at its own centre");
        if (std::abs(Vec2::Distance(to, center) - radius) > 1e-3f)
            Fail(what + ": the arc's end is not on the circle through its start");
        const float start = std::atan2(from.y - center.y, from.x - center.x);
        float sweep = std::atan2(to.y - center.y, to.x - center.x) - start;
        const float turn = 2 * Engine::Scalar::Pi;
        // The difference of two atan2 angles may point the wrong way round, so it is moved by full
        // turns. From 170 to -170 degrees it is -340: counter-clockwise makes that 20, clockwise
        // keeps it. Both tests include 0, which turns an arc back to its own start into a full
        // circle.
        if (clockwise) {
            while (sweep >= 0)
                sweep -= turn;
        } else {
            while (sweep <= 0)
                sweep += turn;
        }
        // Rounded up so that no step exceeds the limit: 90 degrees need 22.5, so 23 steps. At
        // least two keep a point between the ends of a very short arc.
        const int steps = std::max(
            2, static_cast<int>(std::ceil(std::abs(sweep) * Engine::Scalar::Rad2Deg / ArcStepDegrees)));
        // Starts at 1 because the ring already holds the arc's start. The last point is computed
        // from the radius and sweep, so it can differ from `to` by the tolerance above.
        for (int i = 1; i <= steps; ++i) {
            const float angle = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
            ring.push_back(center + Vec2{std::cos(angle), std::sin(angle)} * radius);
        }
    }

    void Curve(const json& curve, Ring& ring, size_t index) const {
        const std::string what = "path entry " + std::to_string(index);
        if (!curve.is_array() || curve.size() != 3) Fail(what + ": a curve is [control1, control2, end]");
        const Vec2 p0 = ring.back(), p1 = Point(curve[0], what + "'s first control"),
                   p2 = Point(curve[1], what + "'s second control"), p3 = Point(curve[2], what + "'s end");
        // The start is already in the ring, and the last step has t = 1 and u = 0, which leaves
        // just p3. Halfway, at i = 12, the weights are 1/8, 3/8, 3/8 and 1/8.
        for (int i = 1; i <= CurveSegments; ++i) {
            const float t = static_cast<float>(i) / CurveSegments, u = 1 - t;
            ring.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
        }
    }

    void Path(const json& path, Ring& ring) const {
        if (!path.is_array() || path.empty()) Fail("'path' is not a list of entries");
        ring.push_back(Point(path[0], "the path's start"));
        for (size_t i = 1; i < path.size(); ++i) {
            const json& entry = path[i];
            if (entry.is_array())
                ring.push_back(Point(entry, "path entry " + std::to_string(i)));
            else if (entry.is_object() && entry.contains("arc"))
                Arc(entry["arc"], ring, i);
            else if (entry.is_object() && entry.contains("curve"))
                Curve(entry["curve"], ring, i);
            else
                Fail("path entry " + std::to_string(i) + " is neither a point, an arc nor a curve");
        }
        // A path that ends where it began closes there.
        if (ring.size() > 1 && Vec2::Distance(ring.front(), ring.back()) < 1e-4f) ring.pop_back();
    }

    Ring Outline(const json& outline) const {
        if (!outline.is_object()) Fail("'outline' is missing or not an object");
        Ring ring;
        if (outline.contains("circle"))
            Circle(outline["circle"], ring);
        else if (outline.contains("polygon")) {
            const json& points = outline["polygon"];
            if (!points.is_array()) Fail("'polygon' is not a list of points");
            for (size_t i = 0; i < points.size(); ++i)
                ring.push_back(Point(points[i], "polygon point " + std::to_string(i)));
        } else if (outline.contains("path"))
            Path(outline["path"], ring);
        else
            Fail("the outline is neither a circle, a polygon nor a path");
        // Cleaned before the tests, so that they judge the ring without its repeated and needless
        // points. Cleaning may leave fewer than three. The area is taken without its sign, as
        // either direction is accepted in the file and turned afterwards.
        ring = PolygonOps::Clean(ring);
        if (ring.size() < 3 || std::abs(SignedArea(ring)) < 1e-3) Fail("the outline encloses no area");
        if (PolygonOps::Simplify(ring).size() != 1) Fail("the outline crosses itself");
        ring = CounterClockwise(std::move(ring));
        const float round = Number(outline, "round", 0);
        if (round < 0) Fail("'round' is below 0");
        if (round > 0) ring = Rounded(ring, round);
        return ring;
    }

    // Opening then closing by `radius`: convex and concave corners both become arcs.
    Ring Rounded(const Ring& ring, float radius) const {
        // Growing and coming back fills gaps narrower than twice the radius and rounds concave
        // corners; going on inwards and coming back removes necks narrower than that and rounds
        // convex ones. The steps cancel for straight edges: with 0.1 they are 0.1 - 0.2 + 0.1 = 0.
        std::vector<Ring> rings = PolygonOps::Offset({ring}, radius);
        rings = PolygonOps::Offset(rings, -2.0 * radius);
        rings = PolygonOps::Offset(rings, radius);
        // A neck that breaks gives several rings, a shape too thin everywhere gives none, and a
        // gap closed at its mouth can leave a hole as a second ring.
        if (rings.size() != 1 || SignedArea(rings.front()) <= 0)
            Fail("rounding the corners by 'round' splits or removes the outline");
        return PolygonOps::Clean(rings.front());
    }
};

} // namespace

ShapeFile ShapeFile::Parse(const std::string& text, const std::string& label) {
    const Reader reader{label};
    // With exceptions turned off, bad syntax gives a discarded value, which can then be reported
    // under the label.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) reader.Fail("not a JSON object");
    // Unknown keys are refused because a misspelt optional key would otherwise quietly take its
    // default.
    for (const auto& [key, value] : document.items())
        if (key != "name" && key != "difficulty" && key != "pieces" && key != "seed" && key != "scale" &&
            key != "outline")
            reader.Fail("unknown key '" + key + "'");
    ShapeFile shape;
    if (!document.contains("name") || !document["name"].is_string() ||
        document["name"].get<std::string>().empty())
        reader.Fail("'name' is missing or not a text");
    shape.name = document["name"].get<std::string>();
    // The fallback is returned without the range check, which lets `pieces` be 0 for "not given"
    // although the file may state only 6 to 12. Values are compared as long long, so 5000000000 is
    // refused before the narrowing to int.
    auto integer = [&](const char* key, int low, int high, int fallback) {
        if (!document.contains(key)) return fallback;
        const json& value = document[key];
        if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high)
            reader.Fail(std::string("'") + key + "' is not a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high));
        return value.get<int>();
    };
    shape.difficulty = integer("difficulty", 1, 5, 1);
    shape.pieces = integer("pieces", 6, 12, 0);
    shape.seed = static_cast<uint32_t>(integer("seed", 0, 1 << 30, 1));
    const float scale = reader.Number(document, "scale", 1);
    if (!(scale > 0)) reader.Fail("'scale' is not above 0");
    // A missing outline is passed as a null value, which Outline refuses as not being an object.
    shape.outline = reader.Outline(document.contains("outline") ? document["outline"] : json());
    // Scaling comes after rounding, so 'round' is in the file's own units: 0.1 with a scale of 2
    // gives corners of radius 0.2. A factor above 0 keeps the ring counter-clockwise.
    for (Vec2& p : shape.outline)
        p *= scale;
    return shape;
}

ShapeFile ShapeFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ShapeError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

} // namespace Velmora::LevelGen
