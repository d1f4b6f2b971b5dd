// The page's command line is what web/storage.js gives it: the data folder, on the browser's storage. The
// desktop's option parser stays out of the page's download.
#include <cstdio>
#include <string_view>

#include "CommandLine.h"

namespace Candy {

std::optional<int> CommandLine::Parse(int argc, char** argv, PlayerOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--data-dir" && i + 1 < argc) {
            options.dataDir = argv[++i];
            continue;
        }
        std::fprintf(stderr, "The page takes --data-dir FOLDER only, not '%s'\n", argv[i]);
        return UsageError;
    }
    return std::nullopt;
}

} // namespace Candy
