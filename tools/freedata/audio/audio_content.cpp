#include "freedata/content.h"

// Placeholder until the effects and songs are composed.
AudioContent BuildAudioContent(const LayoutInfo&) { return {}; }
