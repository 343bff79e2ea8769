/*
 * Runs a table of strings through RichText::KeepColourTags and checks that colour tags survive in
 * any letter case, that other complete tags vanish while the text between them is kept, and that
 * loose brackets stay.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RichText.h"

namespace {

TEST(RichText, OutsideTextKeepsOnlyItsColourTags) {
    // Tags are judged singly, not in pairs: an opening colour tag without a value goes while its
    // closing tag stays.
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"plain text", "Welcome back!", "Welcome back!"},
        {"colour tags stay", "<color=#ff0000>red</color> rest", "<color=#ff0000>red</color> rest"},
        {"letter case of colour tags", "<Color=red>x</COLOR>", "<Color=red>x</COLOR>"},
        {"size and bold go", "<size=400>huge</size> <b>bold</b>", "huge bold"},
        {"an image tag goes", "a<quad material=1 size=900>b", "ab"},
        {"a colour tag without a value goes", "<color=>x</color>", "x</color>"},
        {"a lone opening bracket stays", "1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"a bracket before a tag stays", "a << <i>b</i>", "a << b"},
        {"an unclosed tag stays as text", "left <size=80", "left <size=80"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::RichText::KeepColourTags(c.in), c.out);
    }
}

}  // namespace
