// The page takes neither --record nor --replay.
#include "RecordedSession.h"

namespace Candy {

std::optional<int> RecordedSession::Open(PlayerOptions&, std::unique_ptr<RecordedSession>*) {
    return std::nullopt;
}

} // namespace Candy
