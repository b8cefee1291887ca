// Cursor kinds: arrow, the two busy shapes, I-beam, control-animated.
#pragma once

#include <cstdint>

namespace Cursor {

void Init();

// The kind showing: 0 arrow, 1 busy A, 2 busy B, 3 I-beam, 4 control-animated.
std::int32_t CursorKind();
void Arrow();
// 1 busy A, 2 busy B, 3 I-beam, 4 control-animated, any other value the arrow.
void SetCursorKind(std::int32_t kind);
// Advances the busy cursor.
void AnimateBusy();

} // namespace Cursor
