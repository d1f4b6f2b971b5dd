#include "Gameplay/Candy/CandyProgress.h"

#include <algorithm>

#include "Gameplay/Candy/StageController.h"
#include "Gameplay/Candy/test.h"
#include "Platform/Content/Reflection.h"

using namespace Engine;

void CandyProgress::OnFrame() {
    // The controller samples the outline and hides the pieces on its own first frame, which may come after
    // this component's: nothing is told before there are points to count.
    if (crack->pieceHold <= 0) return;
    if (!_piecesFound) {
        _pieces = crack->piecesRoot->GetComponentsInChildren<Piece>(true);
        _piecesFound = true;
    }
    const size_t cracked = CrackedCount();
    for (; _cracked < cracked; ++_cracked)
        if (onPieceCracked) onPieceCracked->Raise();
    const float crackedShare =
        _pieces.empty() ? 0.0f : static_cast<float>(cracked) / static_cast<float>(_pieces.size());
    const float progress = LickedShare() * lickShare + crackedShare * (1 - lickShare);
    if (_told && progress == _progress) return;
    _progress = progress;
    _told = true;
    if (onProgressChange) onProgressChange->Raise(progress);
}

float CandyProgress::LickedShare() const {
    if (crack->stageController->progress != Progress::lick) return 1;
    // The stage ends before the last points go, so the share reaches 1 where it ends.
    const float toLick = crack->pieceHold - Crack::LickLimit(crack->pieceHold);
    const float licked = crack->pieceHold - static_cast<float>(crack->test->points.size());
    return toLick > 0 ? std::clamp(licked / toLick, 0.0f, 1.0f) : 0.0f;
}

size_t CandyProgress::CrackedCount() const {
    return static_cast<size_t>(std::count_if(_pieces.begin(), _pieces.end(), [](const Ref<Piece>& piece) {
        return !piece || piece->Cracked();
    }));
}

VELMORA_REGISTER(CandyProgress) {
    type.Base<ScriptComponent>()
        .Field("crack", &CandyProgress::crack)
        .Field("onProgressChange", &CandyProgress::onProgressChange)
        .Field("onPieceCracked", &CandyProgress::onPieceCracked)
        .Field("lickShare", &CandyProgress::lickShare);
}
