#pragma once
// Remembers which fields were edited in the running game and writes their current values back into the
// content files they came from (see ContentOrigin), each by an in-place edit of the file's text (JsonSplicer)
// so that the rest of the file stays byte for byte. A file is written only when the edited text still loads as
// content, and then whole at once (a new file renamed over the old), so a save never leaves half a file.
//
// Content written by a generator is kept elsewhere: a redirect claims the fields of such files and stores them
// where its generator reads them (e.g. beside its source), so the next generation keeps them.
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Authoring/ContentOrigin.h"
#include "Platform/Objects/ObjectId.h"

namespace Engine {

class Component;

class EditSaver {
public:
    // True when it took the field; it says what it did in `what`, or throws std::runtime_error.
    using Redirect = std::function<bool(const ContentOrigin& origin, const nlohmann::json& value, std::string& what)>;
    void AddRedirect(Redirect redirect);

    void Edited(const Component& component, const std::string& field);
    size_t Pending() const { return _edits.size(); }

    // Writes every edit remembered; those written are forgotten, and each problem is returned (and logged)
    // naming the object, the field and why. Logs one line per file written.
    std::vector<std::string> Save();

private:
    using Key = std::pair<ObjectId, std::string>;
    struct Edit {
        Key key;
        std::string describe;
        nlohmann::json value;
        ContentOrigin origin;
    };
    // Splices the file's edits into its text, checks it still loads, then replaces the file.
    void WriteFile(const std::string& file, const std::vector<Edit>& edits);

    std::vector<Key> _edits; // each once, in the order first edited
    std::vector<Redirect> _redirects;
};

} // namespace Engine
