// Every content file through the reader the game uses: the shipped files read cleanly, a
// misspelt field anywhere in any of them is refused with its path, and the limits on what
// one file may ask for hold with the file, the field and the reason.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/Log.h"
#include "platform/Engine.h"
#include "scene/ContentReaders.h"

namespace {
using nlohmann::json;

std::string Shipped(const ContentReaders::Reader& r) {
    return ContentFile::Load(r.file).Dump();
}

// The error `read` raises for `text`, or what it logged as an error when it reads on
// without the bad part (a mission template is left out, the rest kept); "" when clean.
std::string ErrorOf(const ContentReaders::Reader& r, const std::string& text) {
    LogCapture log;
    try {
        r.read(text);
    } catch (const ContentError& e) {
        return e.what();
    }
    return log.Text();
}

// One object of each shape (its set of field names) in the document: objects of one shape
// are read by the same code.
void Objects(json& j, std::vector<json*>& out, std::set<std::string>& shapes) {
    if (j.is_object()) {
        std::string shape;
        for (auto it = j.begin(); it != j.end(); ++it) shape += it.key() + ",";
        if (shapes.insert(shape).second) out.push_back(&j);
    }
    if (j.is_structured())
        for (auto& child : j) Objects(child, out, shapes);
}

class ContentReadersTest : public ::testing::Test {
protected:
    LogCapture log;  // the readers that log keep it out of the test output
    Engine engine;   // the readers that are engine modules need a running engine
};

TEST_F(ContentReadersTest, EveryShippedFileReadsCleanly) {
    ASSERT_GE(ContentReaders::All().size(), 21u);
    for (const ContentReaders::Reader& r : ContentReaders::All()) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(ErrorOf(r, Shipped(r)), "");
    }
}

TEST_F(ContentReadersTest, AMisspeltFieldAnywhereIsRefusedWithItsPath) {
    int tried = 0, named = 0;
    for (const ContentReaders::Reader& r : ContentReaders::All()) {
        SCOPED_TRACE(r.file);
        json doc = json::parse(Shipped(r));
        std::vector<json*> objects;
        std::set<std::string> shapes;
        Objects(doc, objects, shapes);
        // Up to eight shapes per file, spread over it.
        const size_t step = objects.size() > 8 ? objects.size() / 8 : 1;
        for (size_t i = 0; i < objects.size(); i += step) {
            (*objects[i])["colour_typo"] = 1;
            const std::string error = ErrorOf(r, doc.dump());
            objects[i]->erase("colour_typo");
            ++tried;
            EXPECT_NE(error.find(std::string("content/") + r.file), std::string::npos) << "object " << i;
            // The message names the field, or the object that cannot hold it.
            named += error.find("colour_typo") != std::string::npos;
        }
    }
    EXPECT_GT(tried, 80);
    EXPECT_GT(named, tried * 9 / 10);
}

TEST_F(ContentReadersTest, ListsPastTheirLimitsAreRefused) {
    struct Case {
        const char* reader;
        std::function<void(json&)> grow;
        const char* said;
    } cases[] = {
        {"waves",
         [](json& d) {
             json& wave = d["waves"].begin().value();
             wave.erase("slots");
             wave.erase("enemyTypeToSpawnAmount");
             wave["grid"] = json::array();
             for (int r = 0; r < 20000; ++r) wave["grid"].push_back("X");
         },
         "20000 slots, at most 400"},
        {"levels",
         [](json& d) {
             json& groups = d["levels"][0]["groups"];
             while (groups.size() <= ContentLimits::kGroupsPerLevel) groups.push_back(groups[0]);
         },
         "groups, at most 64"},
        {"levels",
         [](json& d) {
             json& group = d["levels"][0]["groups"][0];
             while (group.size() <= ContentLimits::kWavesPerGroup) group.push_back(group[0]);
         },
         "waves, at most 64"},
        {"patterns",
         [](json& d) {
             json& model = d["bullets"]["orb"]["model"];
             while (model.size() <= ContentLimits::kModelParts) model.push_back(model[0]);
         },
         "model parts, at most 64"},
        {"patterns",
         [](json& d) {
             d["patterns"]["Huge"] = {{"volleys", 201}, {"interval", 0.1}, {"fire", {{"count", 100}, {"spread", 360}, {"speed", 5}}}};
         },
         "20100 bullets in one run, at most 20000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + ": " + c.said);
        const ContentReaders::Reader* r = ContentReaders::Find(c.reader);
        ASSERT_NE(r, nullptr);
        json doc = json::parse(Shipped(*r));
        c.grow(doc);
        const std::string error = ErrorOf(*r, doc.dump());
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("content/") + r->file), std::string::npos) << error;
    }
}

TEST_F(ContentReadersTest, AModelPartOfNoSizeOrEndlessSizeOrFarAwayIsRefused) {
    const ContentReaders::Reader* r = ContentReaders::Find("patterns");
    ASSERT_NE(r, nullptr);
    struct Case {
        const char* field;
        json value;
    } cases[] = {
        {"scale", {-1, 1, 1}}, {"scale", {1, 0, 1}}, {"scale", {1, 1, 1e308}},
        {"position", {0, -1e308, 0}}, {"position", {5000, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
        json doc = json::parse(Shipped(*r));
        doc["bullets"]["orb"]["model"][0][c.field] = c.value;
        const std::string error = ErrorOf(*r, doc.dump());
        EXPECT_NE(error.find(std::string("bullets.orb.model[0].") + c.field), std::string::npos) << error;
    }
}

}  // namespace
