#include "Managers/SoundItem.h"

namespace Velmora::Managers {

VELMORA_REGISTER(SoundItem) {
    type.Field("name", &SoundItem::name).Field("source", &SoundItem::source);
}

} // namespace Velmora::Managers
