#pragma once
// The player's command line. The desktop's (Desktop/CommandLine.cpp) has every option, with help; the page's
// (Web/PageCommandLine.cpp) is what web/storage.js gives it.
#include <optional>

#include "PlayerOptions.h"

namespace Candy {

class CommandLine {
public:
    // Fills `options`; gives the exit code when the run ends here (help, version, a bad option).
    static std::optional<int> Parse(int argc, char** argv, PlayerOptions& options);
};

} // namespace Candy
