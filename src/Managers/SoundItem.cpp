/*
 * Registers the four fields of a sound item under the names that content uses for them.
 */
#include "Managers/SoundItem.h"

#include "Platform/Content/Reflection.h"

namespace Velmora::Managers {

VELMORA_REGISTER(SoundItem) {
    type.Field("name", &SoundItem::name)
        .Field("source", &SoundItem::source)
        .Field("volume", &SoundItem::volume)
        .Field("pitchVariation", &SoundItem::pitchVariation);
}

} // namespace Velmora::Managers
