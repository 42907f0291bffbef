#pragma once
// Where a block of text sits in its box: nine places, row by row from the upper left.
namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

}  // namespace engine
