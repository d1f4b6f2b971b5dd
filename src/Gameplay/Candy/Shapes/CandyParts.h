#pragma once
// The meshes one candy is made of, from its layout: the licked outline's band and its thin white twin, the
// stamped middle and its front face, the outer pieces, the share of the band each piece carries away, and
// the intact disc (the same for every shape). The
// level generator names them in the level; the game makes them when the level loads (CandyPartMesh).
#include <string>
#include <string_view>
#include <vector>

#include "Gameplay/Candy/Shapes/CandyLayout.h"
#include "Platform/Rendering/Mesh.h"

namespace Velmora::LevelGen::CandyParts {

// Outline, Thin, Middle, MiddleFace, MiddleGroove, then Piece1 to PieceN and Groove<n> for each piece n that
// borders the shape (its share of the groove): the parts of `layout`.
std::vector<std::string> Names(const CandyLayout& layout);
// Fills `mesh` with the named part of `layout`; throws ShapeError for a name that is not one of its parts.
void Build(const CandyLayout& layout, std::string_view part, Engine::Mesh& mesh);
void Disc(Engine::Mesh& mesh);
// The parts every level shares, which need no layout: "Disc", "Needle" and "Shadow". False for another name.
bool BuildShared(std::string_view part, Engine::Mesh& mesh);
// Their names, in the order the level generator writes them.
inline constexpr std::string_view SharedParts[] = {"Disc", "Needle", "Shadow"};
// Rounds the arrays to a fixed precision, so that differences in the last bits of a float, from one compiler
// or platform to another, do not reach what is made from them.
void FixPrecision(Engine::Mesh& mesh);

} // namespace Velmora::LevelGen::CandyParts
