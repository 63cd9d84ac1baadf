// The audio of the free data set: a PC-speaker and an FM effect for every
// logical sound the edition has, and a song for every logical song.
#include "freedata/audio/audio_parts.h"
#include "freedata/content.h"
#include "variants/variants.h"

AudioContent BuildAudioContent(const LayoutInfo& layout) {
    AudioContent content;
    const GameVariant& v = gameVariants[layout.variant];
    for (int sound = 0; sound < soundIds; ++sound) {
        if (LayoutLookup(v.soundMap, sound) == -1) continue;
        const SoundSpec spec = SoundSpecOf(sound);
        content.chunks[audioPcBase + sound] = BuildSpeakerEffect(spec);
        content.chunks[audioFmBase + sound] = BuildFmEffect(spec);
    }
    for (int song = 0; song < musicIds; ++song) {
        if (LayoutLookup(v.musicMap, song) == -1) continue;
        content.chunks[audioMusicBase + song] = CA_SongChunk(ComposeSong(v.isSecondGame, song));
    }
    return content;
}
