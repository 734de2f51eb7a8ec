#pragma once
// Physics layers (sw::GameObject::layer) the game gives its own meaning.

namespace game {

// Loose stones: rigid bodies the excavator's bucket can carry.
inline constexpr int kStoneLayer = 10;
// The solid inside of the excavator's bucket: it meets only stones, so it can carry them while
// the bucket's own colliders are triggers in the ground, and it never touches the terrain.
inline constexpr int kBucketCatchLayer = 11;

}  // namespace game
