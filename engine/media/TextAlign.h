// Alignment of text lines inside a label's box (or inside the text's own extent when unboxed).
// Plain enums; no layout happens here.
#pragma once

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

}  // namespace engine
