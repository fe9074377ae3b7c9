#pragma once
// Every content file with the reader the game reads it through, so that tests and the fuzz
// targets (fuzz/, tools/fuzz) run exactly that reader on a text of their own. `read` raises
// ContentError for bad content, as the game's start-up meets it (it then logs the file, the
// field and the reason and plays the built-in content); anything else escaping is a fault.
// A reader of several files reads the others as they ship in content/.
#include <functional>
#include <string>
#include <vector>

namespace ContentReaders {
struct Reader {
    const char* name;  // the file's name without ".json" ("locale" stands for a language's table)
    const char* file;  // under content/
    std::function<void(const std::string& text)> read;
};
const std::vector<Reader>& All();
const Reader* Find(const std::string& name);
}  // namespace ContentReaders
