#include "freedata/content.h"

// Placeholder until the walls, sprites and sounds are made.
PageContent BuildPageContent(const LayoutInfo&) { return {}; }
