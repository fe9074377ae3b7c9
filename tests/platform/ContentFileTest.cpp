// A content file's text is parsed once and its document shared by later reads of the same
// text; what a reader sees must be what a fresh parse gives, whatever was read before. A
// node's path is worked out only for a message: every message must still name the field.
#include <gtest/gtest.h>

#include <functional>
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

TEST(ContentFile, MessagesNameTheFieldWhereverItSits) {
    const ContentFile file = ContentFile::FromText(
        "content/paths-test.json",
        R"({"levels": [{"groups": [{"delay": "soon"}]}], "name": 5, "list": [1, 2], "extra": {"deep": {"x": 1}}})");
    const ContentFile array = ContentFile::FromText("content/array-test.json", R"([[1], {"a": true}])");
    const nlohmann::json outside = {{"k", "x"}};
    const ContentNode root = file.Root();
    struct Case {
        std::function<void()> read;
        const char* error;
    } cases[] = {
        {[&] { (void)root["levels"][0]["groups"][0]["delay"].Float(); },
         "content/paths-test.json: levels[0].groups[0].delay: expected a number"},
        {[&] { (void)root["name"].String(); }, "content/paths-test.json: name: expected a string"},
        {[&] { (void)root["nothing"]; }, "content/paths-test.json: nothing: missing"},
        {[&] { (void)root["levels"][3]; }, "content/paths-test.json: levels[3]: missing"},
        {[&] { (void)root["levels"][0]["groups"][0]["speed"]; },
         "content/paths-test.json: levels[0].groups[0].speed: missing"},
        {[&] { (void)root["list"][1]["x"]; }, "content/paths-test.json: list[1]: expected an object"},
        {[&] { (void)root.Int(); }, "content/paths-test.json: (top level): expected a whole number"},
        {[&] { root["extra"].OnlyKeys({"other"}); }, "content/paths-test.json: extra.deep: unknown field"},
        {[&] { (void)array.Root()[1]["a"].Int(); }, "content/array-test.json: [1].a: expected a whole number"},
        {[&] { (void)array.Root()[0][0].String(); }, "content/array-test.json: [0][0]: expected a string"},
        // A value made outside a file's tree keeps the path it was given.
        {[&] { (void)ContentNode("content/spelled.json", "collectSFX.coin", &outside)["k"].Int(); },
         "content/spelled.json: collectSFX.coin.k: expected a whole number"},
        {[&] { (void)ContentNode("content/spelled.json", "collectSFX.coin", &outside)["none"]; },
         "content/spelled.json: collectSFX.coin.none: missing"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error, expected: " << c.error;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // The first field a reader never asked for, at any depth.
    (void)root["levels"][0]["groups"][0]["delay"];
    (void)root["name"];
    (void)root["list"];
    (void)root["extra"]["deep"];
    try {
        root.RefuseUnreadFields();
        ADD_FAILURE() << "an unread field passed";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "content/paths-test.json: extra.deep.x: unknown field");
    }
}
