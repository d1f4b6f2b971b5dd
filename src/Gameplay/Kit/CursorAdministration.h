#pragma once
// Keeps the mouse cursor shown or hidden, and locked to the window's centre or free, every frame.
//   {"type": "CursorAdministration", "fields": {"Visibility": true, "Locked": false}}
#include "Platform/Scene/ScriptComponent.h"

class CursorAdministration : public Engine::ScriptComponent {
public:
    bool Visibility = false;
    bool Locked = false;

protected:
    void OnFrame() override;
};
