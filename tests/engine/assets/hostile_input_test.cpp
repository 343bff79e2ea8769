// Inputs the fuzzers found: each must be refused with a reason, never crash or exhaust memory.
#include <gtest/gtest.h>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/DocumentAsset.h"

TEST(HostileInput, NumberTooLargeForJsonIsMalformedNotFatal) {
    nlohmann::json j;
    std::string error;
    // The exponent is far beyond a double's range of about 1.8e308. nlohmann raises that as an
    // out-of-range error rather than a syntax error, and both have to end up as malformed JSON.
    EXPECT_FALSE(engine::AssetCodec::ParseJson("{\"root\": 8888888e88888}", j, error));
    EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
    EXPECT_EQ(engine::DocumentAsset::Parse("d", "[8888888e88888]"), nullptr);
}

// Both payloads hold little-endian 32-bit counts and lengths: 4 bytes for the table count, 4 for
// the name's length, 1 for T and 4 for the column count make 13. The size is passed to std::string
// because the zero bytes would otherwise end the text.
TEST(HostileInput, TableCountsBeyondThePayloadAreDamage) {
    // One table named "T" claiming 0x7fffffff columns, with nothing after it.
    std::string payload("\x01\x00\x00\x00\x01\x00\x00\x00T\xff\xff\xff\x7f", 13);
    std::string error;
    EXPECT_EQ(engine::AssetCodec::Decode("t", engine::AssetType::Table, payload, error), nullptr);
    EXPECT_NE(error.find("damaged table data"), std::string::npos) << error;
    // The same for rows: one column "id", then 0x7fffffff rows.
    std::string rows("\x01\x00\x00\x00\x01\x00\x00\x00T\x01\x00\x00\x00\x02\x00\x00\x00id\xff\xff\xff\x7f", 23);
    EXPECT_EQ(engine::AssetCodec::Decode("t", engine::AssetType::Table, rows, error), nullptr);
}

#include "engine/core/SceneObject.h"
#include "support/World.h"

TEST(HostileInput, ObjectsNestedTooDeepAreCutWithAProblem) {
    testsupport::World world;
    // Wraps the leaf in depth objects, so nested(100) is 101 levels deep, well inside the limit of
    // 256.
    auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += "{\"name\":\"n" + std::to_string(i) + "\",\"children\":[";
            close += "]}";
        }
        return "{\"kind\":\"template\",\"root\":" + open + "{\"name\":\"leaf\"}" + close + "}";
    };
    auto fine = engine::DocumentAsset::Parse("fine", nested(100));
    ASSERT_NE(fine, nullptr);
    EXPECT_TRUE(fine->Validate().empty());
    auto deep = engine::DocumentAsset::Parse("deep", nested(20000));
    ASSERT_NE(deep, nullptr);
    auto problems = deep->Validate();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].reason.find("nested deeper than 256"), std::string::npos);
    engine::SceneObject* root = deep->Instantiate();
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // Counts steps from parent to first child: 255 steps join 256 objects, so everything below the
    // 256th level has been cut.
    for (engine::SceneObject* o = root; !o->Children().empty(); o = o->Children().front().get()) ++depth;
    EXPECT_EQ(depth, 255);
}

TEST(HostileInput, FieldValuesNestedTooDeepAreRefused) {
    std::string text = std::string(100000, '[') + std::string(100000, ']');
    // The parser itself accepts 100000 levels, so the refusal has to come from ToFieldValue's own
    // limit of 16.
    nlohmann::json j = nlohmann::json::parse(text);
    engine::FieldValue v;
    std::string error;
    EXPECT_FALSE(engine::AssetCodec::ToFieldValue(j, v, error));
    EXPECT_NE(error.find("nested deeper than 16"), std::string::npos);
    EXPECT_TRUE(engine::AssetCodec::ToFieldValue(nlohmann::json::parse("[[1,2],[3]]"), v, error)) << error;
}
