// stb's Ogg Vorbis decoder, compiled on its own: its internal macros stay out of the code that uses it.
#include <stb_vorbis.h>
