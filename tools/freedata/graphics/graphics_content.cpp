#include "freedata/content.h"

// Placeholder until the pictures are drawn.
GraphicsContent BuildGraphicsContent(const LayoutInfo&) { return {}; }
