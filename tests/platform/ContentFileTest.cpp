// A content file's text is parsed once and its document shared by later reads of the same
// text; what a reader sees must be what a fresh parse gives, whatever was read before.
#include <gtest/gtest.h>

#include <string>

#include "platform/Content.h"

namespace {
std::string ErrorOf(const std::string& name, const std::string& text) {
    try {
        ContentFile::FromText(name, text).Root().RefuseUnreadFields();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(ContentFile, TheSameTextSharesOneDocumentAChangedTextIsParsedAgain) {
    const std::string name = "content/shared-doc-test.json";
    const ContentFile a = ContentFile::FromText(name, R"({"speed": 3, "name": "tank"})");
    const ContentFile b = ContentFile::FromText(name, R"({"speed": 3, "name": "tank"})");
    EXPECT_TRUE(b.SharesDocumentWith(a));
    EXPECT_EQ(b.Root()["speed"].Int(), 3);

    // The file changed (an edit, a reload of other content): its new values, not the old.
    const ContentFile c = ContentFile::FromText(name, R"({"speed": 5, "name": "tank"})");
    EXPECT_FALSE(c.SharesDocumentWith(a));
    EXPECT_EQ(c.Root()["speed"].Int(), 5);
    EXPECT_EQ(c.Dump(), R"({"name":"tank","speed":5})");
    // Going back to the first text gives the first values again; the earlier files keep theirs.
    EXPECT_EQ(ContentFile::FromText(name, R"({"speed": 3, "name": "tank"})").Root()["speed"].Int(), 3);
    EXPECT_EQ(a.Root()["speed"].Int(), 3);

    // Another name with the same text is its own file: messages name it.
    const ContentFile other = ContentFile::FromText("content/other-doc-test.json", R"({"speed": 3, "name": "tank"})");
    EXPECT_EQ(other.Root().file(), "content/other-doc-test.json");
}

TEST(ContentFile, EachReadOfASharedDocumentCountsItsOwnFields) {
    const std::string name = "content/reads-test.json";
    const std::string text = R"({"known": 1, "misspelt": 2})";
    // A first reader that looks at every field...
    const ContentFile first = ContentFile::FromText(name, text);
    EXPECT_EQ(first.Root()["known"].Int(), 1);
    EXPECT_TRUE(first.Root().Has("misspelt"));
    EXPECT_NO_THROW(first.Root().RefuseUnreadFields());
    // ...does not let a second reader of the same text pass a field it never asked for.
    const ContentFile second = ContentFile::FromText(name, text);
    ASSERT_TRUE(second.SharesDocumentWith(first));
    EXPECT_EQ(second.Root()["known"].Int(), 1);
    try {
        second.Root().RefuseUnreadFields();
        ADD_FAILURE() << "an unread field passed";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "content/reads-test.json: misspelt: unknown field");
    }
}

TEST(ContentFile, ABadTextFailsEveryTimeAndNeverReplacesAGoodOne) {
    const std::string name = "content/bad-after-good-test.json";
    EXPECT_EQ(ContentFile::FromText(name, R"({"a": 1})").Root()["a"].Int(), 1);
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"a": )", "content/bad-after-good-test.json: not valid JSON"},
        {"", "content/bad-after-good-test.json: not valid JSON"},
        {R"({"a": 1} trailing)", "content/bad-after-good-test.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(name, c.text), c.error) << c.text;
        EXPECT_EQ(ErrorOf(name, c.text), c.error) << c.text << " (read a second time)";
    }
    std::string deep(200, '[');
    deep += std::string(200, ']');
    EXPECT_EQ(ErrorOf(name, deep), "content/bad-after-good-test.json: nested deeper than 64 levels");
    EXPECT_EQ(ErrorOf(name, deep), "content/bad-after-good-test.json: nested deeper than 64 levels");
    // The good text still reads as before.
    EXPECT_EQ(ContentFile::FromText(name, R"({"a": 1})").Root()["a"].Int(), 1);
}
