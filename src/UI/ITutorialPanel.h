#pragma once
// The tutorial hint has no buttons; its listener is a marker, kept so that every panel has one.
namespace Game::Scripts::UI {

class ITutorialPanel {
public:
    // Polymorphic, so that the panel's handle can tell when the listener object is gone.
    virtual ~ITutorialPanel() = default;
};

} // namespace Game::Scripts::UI
