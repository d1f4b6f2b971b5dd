#pragma once
// Sizes below which shapes are clamped, and Bullet's collision margin, shared by the collider types.
namespace Engine::ShapeLimits {

// Half a tenth of a millimetre: a box of zero size still has an inside for Bullet.
inline constexpr float MinExtent = 5e-5f;
inline constexpr float Margin = 0.04f;

} // namespace Engine::ShapeLimits
