// The JSON writer's commas between members at every depth of nesting,
// below, at and beyond the depth it keeps without allocating.

#include "export/jsonwriter.h"

#include <gtest/gtest.h>

#include <string>

namespace kladomer::sheetexport {
namespace {

// Arrays nested `depth` deep, each holding 1, the next array, and 2; an
// object in the innermost.
void Nested(JsonWriter& json, int depth)
{
    json.BeginArray();
    json.Integer(1);
    if (depth > 1) {
        Nested(json, depth - 1);
    } else {
        json.BeginObject();
        json.Key("a"), json.Integer(3);
        // Two arrays side by side: the second starts without a member.
        json.Key("b"), json.BeginArray();
        json.BeginArray(), json.Integer(4), json.EndArray();
        json.BeginArray(), json.Integer(5), json.EndArray();
        json.EndArray();
        json.EndObject();
    }
    json.Integer(2);
    json.EndArray();
}

std::string Expected(int depth)
{
    return "[1," + (depth > 1 ? Expected(depth - 1) : std::string("{\"a\":3,\"b\":[[4],[5]]}")) + ",2]";
}

TEST(JsonWriter, CommasAtEveryDepth)
{
    for (const int depth : {1, 2, 63, 64, 65, 66, 130}) {
        std::string out;
        JsonWriter json(out);
        Nested(json, depth);
        // A value after the outermost array: no comma at depth 0.
        json.Null();
        EXPECT_EQ(out, Expected(depth) + "null") << depth;
    }
}

} // namespace
} // namespace kladomer::sheetexport
