// OpenAL Soft's headers. For the platform layer's own sources.
#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace platform::openal {

// A source whose two channels go to the two speakers as they are; 0 when there are none left.
inline ALuint CreateStereoSource() {
  ALuint source = 0;
  alGenSources(1, &source);
  if (source) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  return source;
}

inline ALint SourceValue(ALuint source, ALenum name) {
  ALint value = 0;
  alGetSourcei(source, name, &value);
  return value;
}

}  // namespace platform::openal
