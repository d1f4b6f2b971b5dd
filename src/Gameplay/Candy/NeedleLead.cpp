#include "Gameplay/Candy/NeedleLead.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Runtime/Time.h"

using namespace Engine;

void NeedleLead::OnEnable() {
    _hasLast = false;
    _lead = Vec3::Zero();
}

void NeedleLead::OnFrame() {
    const Transform& needle = *crack->needle;
    const Vec3 now = needle.Position();
    const Vec3 moved = _hasLast ? now - _last : Vec3::Zero();
    _last = now;
    _hasLast = true;
    const float elapsed = Time::DeltaTime();
    // The share of the gap the controller closed this frame; what it left is moved × (1 − share) / share.
    const float share = Scalar::Clamp01(elapsed * crack->NeedleSpeed());
    Vec3 wanted = share > 0 ? moved * ((1 - share) / share) : Vec3::Zero();
    if (const float length = wanted.Length(); length > maxLead) wanted = wanted * (maxLead / length);
    _lead = Vec3::MoveTowards(_lead, wanted, leadRate * elapsed);
    holder->SetPosition(now + _lead);
}

VELMORA_REGISTER(NeedleLead) {
    // After the candy controller, so that this frame's move is seen.
    type.Base<ScriptComponent>()
        .Field("crack", &NeedleLead::crack)
        .Field("holder", &NeedleLead::holder)
        .Field("maxLead", &NeedleLead::maxLead)
        .Field("leadRate", &NeedleLead::leadRate)
        .ExecutionOrder(100);
}
